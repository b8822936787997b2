#pragma once
// Virtual files: tables whose records live in memory as a list of record copies. The
// record routines of the table file hand every operation on such a table to the
// virtual-file hook, which VFilesStartup fills with VFileDispatch. The list is kept as a
// queue (FIFO), a stack (LIFO), an insertion list, or sorted by a caller-supplied key.
//
// Records are copied between the table's record buffer and the list. Fixed-length
// records (record length > 0) carry their deletion flag in byte 0; variable-length
// records (record length 0) start with a 16-bit length L of the data that follows and
// carry the flag in byte 2. The flag is 1 for a deleted record, 0 otherwise.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"

namespace engine {

enum class VFileOrder : std::uint8_t { Fifo = 0, Lifo = 1, Insertion = 2, Ascending = 3, Descending = 4 };

// Answers the key text of the record it is given (compared as unsigned bytes, at most
// 100 characters).
using KeyMaker = std::function<std::string(const std::uint8_t* record)>;

struct VirtualFileState {
    std::uint8_t order = 0;  // a VFileOrder; anything else is refused when a record is added
    std::string alias;
    KeyMaker keyMaker;
    std::list<std::vector<std::uint8_t>> records;
    std::list<std::vector<std::uint8_t>>::iterator current;  // valid while currentRecord > 0
};

// The manager's state of a virtual table, made on first use.
VirtualFileState& VirtualFile(TDbfTable& table);
// Set by the virtual USE before it starts the list (operation Start).
void SetVirtualFileOrder(TDbfTable& table, VFileOrder order, const std::string& alias);
void SetVirtualFileOrder(TDbfTable& table, std::uint8_t order, const std::string& alias);
void SetKeyMaker(TDbfTable& table, KeyMaker keyMaker);

// Performs the operation named by table.virtualOp (target table.virtualRecord).
void VFileDispatch(TDbfTable& table);
// Sets the operation and target record and dispatches it.
void VirtualOperation(TDbfTable& table, VirtualOp op, std::int32_t record = 0);

// Engine start: fills the virtual-file hook. Engine end: closing a virtual table no
// longer releases anything (the process is ending).
void VFilesStartup();
void VFilesShutdown();

}  // namespace engine
