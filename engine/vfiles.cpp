/*
 * Keeps a table's records in memory as a linked list of byte blocks and serves record operations
 * on it in place of a file. A request arrives as an operation and record number stored in the
 * table; the dispatcher picks the matching helper, which passes data through the table's record
 * buffer. The helpers share one invariant: the current iterator points at the node whose 1-based
 * number is the table's currentRecord, and recordCount equals the list's length. Helpers that
 * insert, erase or walk must therefore update iterator and numbers together. The ordering mode,
 * and a key maker for sorted modes, must be set before records are added.
 */
#include "engine/vfiles.h"

#include <algorithm>
#include <cstring>

#include "engine/dvcommon.h"

namespace engine {

namespace {

constexpr std::size_t kKeyLength = 100;

using Node = std::vector<std::uint8_t>;
using NodeIt = std::list<Node>::iterator;

bool& shuttingDown()
{
    static bool flag = false;
    return flag;
}

bool variableLength(const TDbfTable& t) { return t.recordLength == 0; }
// A variable-length record starts with its two length bytes, so its delete flag is the third byte;
// a fixed-length record has the flag first.
std::size_t flagOffset(const TDbfTable& t) { return variableLength(t) ? 2 : 0; }

// The buffer's record as it is stored in the list.
Node nodeFromBuffer(const TDbfTable& t)
{
    std::size_t size = t.recordLength;
    if (variableLength(t)) {
        // The length is stored low byte first and does not count its own two bytes: 05 01 gives 5
        // + 256 = 261, so the node takes 263 bytes. A buffer too short to hold a length counts as
        // length 0.
        const std::size_t l = t.record.size() >= 2 ? static_cast<std::size_t>(t.record[0] | (t.record[1] << 8)) : 0;
        size = l + 2;
    }
    // Zero-filled, so a buffer shorter than the record leaves zeros at the node's end.
    Node n(size, 0);
    std::memcpy(n.data(), t.record.data(), std::min(size, t.record.size()));
    return n;
}

void copyToBuffer(TDbfTable& t, const Node& n)
{
    // The buffer grows but never shrinks: after a shorter record, the bytes past its end are still
    // those of an earlier one.
    if (t.record.size() < n.size()) t.record.resize(n.size());
    std::memcpy(t.record.data(), n.data(), n.size());
}

std::string keyOf(const VirtualFileState& s, const Node& n)
{
    std::string k = s.keyMaker(n.data());
    // Keys that agree in their first 100 bytes count as equal when records are placed.
    if (k.size() > kKeyLength) k.resize(kKeyLength);
    return k;
}

// Resets the position only; the list itself must already be empty.
void setEmpty(TDbfTable& t, VirtualFileState& s)
{
    t.recordCount = 0;
    t.currentRecord = 0;
    t.bof = t.eof = true;
    s.current = s.records.end();
}

// Walks to record n (1 <= n <= count) from the nearest of first, last and current.
NodeIt walkTo(TDbfTable& t, VirtualFileState& s, std::int32_t n)
{
    const std::int32_t count = t.recordCount;
    const std::int32_t fromFirst = n - 1;
    const std::int32_t fromLast = count - n;
    // With no current record the distance is count, larger than either other distance (at most
    // count - 1), so the current iterator is not used as a starting point. Example: count 10,
    // current 7, n 9 gives distances 8, 1 and 2, and the walk takes one step back from the last.
    const std::int32_t fromCurrent = t.currentRecord > 0 ? std::abs(n - t.currentRecord) : count;
    NodeIt it;
    if (fromFirst < fromCurrent && fromFirst < fromLast) {
        it = s.records.begin();
        std::advance(it, fromFirst);
    } else if (fromLast < fromCurrent && fromLast <= fromFirst) {
        it = std::prev(s.records.end());
        std::advance(it, -fromLast);
    } else {
        it = s.current;
        std::advance(it, n - t.currentRecord);
    }
    s.current = it;
    t.currentRecord = n;
    return it;
}

// Inserts the node so that it becomes record `number` (1-based) and the current record.
void insertAt(TDbfTable& t, VirtualFileState& s, Node node, std::int32_t number)
{
    // A number past the count leaves the position at end(), which appends.
    NodeIt before = s.records.end();
    if (number <= t.recordCount) {
        before = s.records.begin();
        std::advance(before, number - 1);
    }
    s.current = s.records.insert(before, std::move(node));
    ++t.recordCount;
    t.currentRecord = number;
    t.eof = false;
    t.bof = false;
}

// Where a sorted list takes a record with this key: the number it will have.
std::int32_t sortedPlace(TDbfTable& t, VirtualFileState& s, const std::string& key, bool ascending)
{
    // Each probe walks the list and moves the current record, so the caller must set the position
    // again, as insertAt does. The list must hold at least one record and already be in key order.
    auto keyAt = [&](std::int32_t n) { return keyOf(s, *walkTo(t, s, n)); };
    auto notAfter = [&](const std::string& a, const std::string& b) { return ascending ? a <= b : a >= b; };
    // A key equal to the first record's goes in front of it, while one equal to the last record's
    // goes behind it.
    if (notAfter(key, keyAt(1))) return 1;
    const std::int32_t count = t.recordCount;
    if (count == 1) return 2;
    if (notAfter(keyAt(count), key)) return count + 1;
    // Record low sorts before the key and record high after it, until they are neighbours.
    // Ascending keys A C E G with new key D: probe 2 (C) raises low to 2, probe 3 (E) lowers high
    // to 3, and D becomes record 3.
    std::int32_t low = 1, high = count, probe = (count + 1) / 2;
    for (;;) {
        if (high == low + 1) return notAfter(keyAt(high), key) ? high + 1 : low + 1;
        const std::string k = keyAt(probe);
        if (k == key) return probe + 1;
        const bool sortsAfter = ascending ? k > key : k < key;
        if (sortsAfter) high = probe;
        else low = probe;
        probe = (low + high) / 2;
    }
}

// AddLL: the buffer as a new record, placed by the ordering mode.
void addRecord(TDbfTable& t, VirtualFileState& s)
{
    Node node = nodeFromBuffer(t);
    const bool sorted = s.order == static_cast<std::uint8_t>(VFileOrder::Ascending) ||
                        s.order == static_cast<std::uint8_t>(VFileOrder::Descending);
    // The mode is kept as a raw number and checked here, before the list is touched, so a failed
    // add changes no record.
    if (s.order > static_cast<std::uint8_t>(VFileOrder::Descending)) {
        SetError(errcode::kLinkedListOperation, std::to_string(s.order) + " is an invalid VFile mode set for " + s.alias +
                                                    " [(AddLL) VFiles INTERNAL ERROR]");
        return;
    }
    if (sorted && !s.keyMaker) {
        SetError(errcode::kLinkedListOperation,
                 s.alias + " is a \"Sorted\" virtual file with no keymaker function. [Append/InsertRec/PushRec]");
        return;
    }
    t.eof = false;
    if (t.recordCount == 0) {
        insertAt(t, s, std::move(node), 1);
        return;
    }
    std::int32_t number = 1;
    switch (static_cast<VFileOrder>(s.order)) {
    case VFileOrder::Fifo: number = t.recordCount + 1; break;
    case VFileOrder::Lifo: number = 1; break;
    // The new record goes in front of the current one and takes its number.
    case VFileOrder::Insertion: number = t.currentRecord <= 1 ? 1 : t.currentRecord; break;
    case VFileOrder::Ascending:
    case VFileOrder::Descending: {
        const std::string key = keyOf(s, node);
        number = sortedPlace(t, s, key, s.order == static_cast<std::uint8_t>(VFileOrder::Ascending));
        break;
    }
    }
    copyToBuffer(t, node);  // the probes of a sorted insertion used the buffer's record
    insertAt(t, s, std::move(node), number);
}

void removeCurrent(TDbfTable& t, VirtualFileState& s)
{
    if (t.recordCount == 0 || t.currentRecord == 0) return;
    const bool wasLast = t.currentRecord == t.recordCount;
    NodeIt next = s.records.erase(s.current);
    --t.recordCount;
    if (t.recordCount == 0) {
        setEmpty(t, s);
    } else if (wasLast) {
        s.current = std::prev(s.records.end());
        t.currentRecord = t.recordCount;
    } else {
        // The following record moves into the gap and takes the same number, so currentRecord
        // stays: removing 3 of 5 makes the old record 4 the current record 3.
        s.current = next;
    }
}

void setFlag(TDbfTable& t, VirtualFileState& s, std::uint8_t value)
{
    if (t.currentRecord == 0) return;
    const std::size_t at = flagOffset(t);
    // The flag is set in both the node and the buffer, so a later write of the buffer does not
    // undo it.
    if (s.current->size() > at) (*s.current)[at] = value;
    if (t.record.size() > at) t.record[at] = value;
}

// Order, alias and key maker stay, so the table can be filled again without setting them anew.
void releaseAll(TDbfTable& t, VirtualFileState& s)
{
    s.records.clear();
    setEmpty(t, s);
}

void readRecord(TDbfTable& t, VirtualFileState& s, std::int32_t n)
{
    // On a bad number the buffer and the position stay as they were.
    if (n < 1 || n > t.recordCount) {
        SetError(errcode::kRequestBeyondRange, "Attempted to position to record number " + std::to_string(n) +
                                                   "  Database record count is " + std::to_string(t.recordCount) + s.alias +
                                                   " [VFiles]");
        return;
    }
    copyToBuffer(t, *walkTo(t, s, n));
}

void writeRecord(TDbfTable& t, VirtualFileState& s, std::int32_t n)
{
    if (n > t.recordCount || n < 1) {
        addRecord(t, s);
        return;
    }
    NodeIt it = walkTo(t, s, n);
    const bool sorted = s.order == static_cast<std::uint8_t>(VFileOrder::Ascending) ||
                        s.order == static_cast<std::uint8_t>(VFileOrder::Descending);
    if (sorted) {
        if (!s.keyMaker) {
            addRecord(t, s);  // reports the missing key maker; the list stays as it was
            return;
        }
        // The key may have changed, so the record is taken out and placed again from the buffer,
        // which removal leaves alone. Ascending A C E with record 1 rewritten as D becomes C D E,
        // and D is now record 2.
        removeCurrent(t, s);
        addRecord(t, s);
        return;
    }
    // A variable-length record of a new size takes a node of that size at the same place.
    *it = nodeFromBuffer(t);
}

void packRecords(TDbfTable& t, VirtualFileState& s)
{
    const std::size_t at = flagOffset(t);
    s.records.remove_if([at](const Node& n) { return n.size() > at && n[at] != 0; });
    t.recordCount = static_cast<std::int32_t>(s.records.size());
    if (t.recordCount == 0) {
        setEmpty(t, s);
        return;
    }
    // The old current node may be among those removed, so the position restarts at record 1; the
    // buffer is not reloaded.
    s.current = s.records.begin();
    t.currentRecord = 1;
    t.bof = t.eof = false;
}

void popRecord(TDbfTable& t, VirtualFileState& s)
{
    if (t.recordCount == 0) {
        SetError(errcode::kLinkedListOperation,
                 "Virtual file empty - no more records to POP from " + s.alias + " [(PopRec) VFiles]");
        return;
    }
    if (s.order == static_cast<std::uint8_t>(VFileOrder::Insertion)) {
        SetError(errcode::kLinkedListOperation,
                 "Cannot POP a record in INSERTION mode from " + s.alias + " [(PopRec) VFiles]");
        return;
    }
    // Record 1 is the oldest in Fifo, the newest in Lifo, and the lowest or highest key in the
    // sorted modes. It is copied to the buffer before removal destroys the node.
    NodeIt it = walkTo(t, s, 1);
    copyToBuffer(t, *it);
    removeCurrent(t, s);
}

}  // namespace

VirtualFileState& VirtualFile(TDbfTable& table)
{
    if (!table.virtualState) {
        table.virtualState = std::make_shared<VirtualFileState>();
        // A default-made iterator belongs to no list; end() gives it a defined starting value.
        table.virtualState->current = table.virtualState->records.end();
    }
    return *table.virtualState;
}

void SetVirtualFileOrder(TDbfTable& table, VFileOrder order, const std::string& alias)
{
    SetVirtualFileOrder(table, static_cast<std::uint8_t>(order), alias);
}

void SetVirtualFileOrder(TDbfTable& table, std::uint8_t order, const std::string& alias)
{
    VirtualFileState& s = VirtualFile(table);
    // Records already in the list are not rearranged, yet a sorted add searches on the assumption
    // that they are in order; change to a sorted mode while the list is empty.
    s.order = order;
    s.alias = alias;
}

void SetKeyMaker(TDbfTable& table, KeyMaker keyMaker) { VirtualFile(table).keyMaker = std::move(keyMaker); }

void VFileDispatch(TDbfTable& table)
{
    VirtualFileState& s = VirtualFile(table);
    switch (table.virtualOp) {
    case VirtualOp::Close:
        // After shutdown a close leaves the records and field lists untouched; the other
        // operations still run.
        if (shuttingDown()) return;
        releaseAll(table, s);
        table.fields.clear();
        table.slotOffsets.clear();
        table.fieldCount = 0;
        break;
    case VirtualOp::Delete: setFlag(table, s, 1); break;
    case VirtualOp::Read: readRecord(table, s, table.virtualRecord); break;
    case VirtualOp::Start: releaseAll(table, s); break;
    case VirtualOp::Pack: packRecords(table, s); break;
    case VirtualOp::Pop: popRecord(table, s); break;
    case VirtualOp::Add: addRecord(table, s); break;
    case VirtualOp::Write: writeRecord(table, s, table.virtualRecord); break;
    case VirtualOp::Recall: setFlag(table, s, 0); break;
    case VirtualOp::Remove: removeCurrent(table, s); break;
    case VirtualOp::Zap: releaseAll(table, s); break;
    default: break;
    }
}

void VirtualOperation(TDbfTable& table, VirtualOp op, std::int32_t record)
{
    // The dispatcher takes only the table, so the operation and its record number travel in it.
    table.virtualOp = op;
    table.virtualRecord = record;
    VFileDispatch(table);
}

void VFilesStartup()
{
    // Cleared so that closes release their tables again when a startup follows a shutdown.
    shuttingDown() = false;
    SetVirtualFileHook(VFileDispatch);
}

void VFilesShutdown() { shuttingDown() = true; }

}  // namespace engine
