#pragma once
// Record and file locks of shared tables, and the commands that mark records.
//
// Lock regions are byte ranges of the table file far beyond its data, from the lock base
// B = 0x40000000: the base byte (B, 1 byte) for the index semaphores, the append lock
// (B + 1, 1 byte) and record n (B + header length + (n - 1) x record length, one record
// length). Every lock request makes exactly one attempt; a refusal answers false and is
// no error. Tables open exclusively need no append or record locks.
#include <cstdint>

#include "engine/dvdbflow.h"
#include "platform/core/files.h"

namespace engine {

// Offsets of the lock regions of the current table layout.
std::uint64_t AppendLockOffset();
std::uint64_t RecordLockOffset(std::uint16_t headerLength, std::uint16_t recordLength, std::int32_t record);

// LockFile / UnlockFile on one range: 0 or the platform's error code.
std::uint16_t DbfLockRange(bool unlock, platform::File& file, std::uint32_t offset, std::uint32_t length);
// Waits `ms` milliseconds; for more than 9 ms pending messages run meanwhile (user input
// held back). Returns early when the program is ending.
void PumpWait(unsigned ms);
// One turn of the application's messages inside an engine wait. A handler that runs then
// (a grid painting its rows, a label refreshed) may select its own table's area; the
// waiting table's area is made current again afterwards, so the wait's bracket or lock
// closes on the table it was opened on.
void PumpWaitMessages();

bool LockBaseByte();
void UnlockBaseByte();
bool ALock();
bool RLock();
bool IsLocked(std::int32_t record);
void Unlock();
// Reopens the current table for exclusive (true) or shared use: 0 or the error code.
std::uint16_t ReopenTable(bool exclusive);
void DeleteRec();
void RecallRec();

}  // namespace engine
