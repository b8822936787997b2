// Mending an index that a desktop left short when it died while writing it: between a
// record and its keys, or half-way through a node split. Every tag is built again from
// the table into fresh blocks at the end of the file and its header then points at the
// new root, so a walk that still stands on an old node reads what it read before, and a
// mend cut short leaves each tag either old or new (the semaphore's count of the dead
// section stays until a mend has finished, so the next desktop mends again).
//
// Who mends: the semaphore layer, in the first read or write section after a writer died
// (mendIndex hook); and the opening of an index, which compares the table's last record
// with every tag (one descent per tag) and mends when one lacks it - the trace a program
// killed while it had the table alone (no semaphore) or on another day leaves behind.
#include <cstring>

#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvutils.h"
#include "engine/mdxstate.h"

namespace engine {

using namespace mdx;

namespace {

// Every tag of the file is open in its slot (the index is not half-way through opening).
bool wholeIndex(const IndexState& index)
{
    if (index.tagCount() < 1) return false;
    for (int i = 1; i <= index.tagCount(); ++i)
        if (!index.slots[i]) return false;
    return true;
}

// On a shared table other desktops may have appended since the count was taken.
void countRecords(TDbfTable& t, bool shared)
{
    if (!shared || t.isVirtual || t.recordLength == 0) return;
    const std::int64_t size = t.file.size();
    if (size <= t.headerLength) return;
    const std::int64_t whole = (size - t.headerLength) / t.recordLength;
    t.recordCount = static_cast<std::int32_t>(std::min<std::int64_t>(whole, INT32_MAX - 1));
}

void rebuildTag(IndexState& index, OpenTag& tag, TDbfTable& table)
{
    bool forMet = false;
    const std::uint32_t root = BuildTagTree(index.file, index.fileName, table, tag.shape, forMet);
    Put32(tag.header.data(), root);
    if (tag.hasFor()) tag.header[246] = forMet ? 1 : 0;
    tag.headerChanged = true;
    WriteAnchor(tag);
}

void writeBlockCount(IndexState& index)
{
    const std::int64_t size = index.file.size();
    if (size < 0) Fail(254, "Error writing index file: " + index.fileName + " [SeekAndWrite]");
    Put32(index.header.data() + 32, static_cast<std::uint32_t>((size + kMdxBlockSize - 1) / kMdxBlockSize));
    if (platform::WinError e = index.file.writeAt(0, index.header.data(), kMdxHeaderSize))
        Fail(EngineCode(e), "Error writing index file:  " + index.fileName + " [WriteAnchor]");
    index.headerChanged = false;
    if (IndexFlush()) FlushFile(index.file);
}

// Node copies held by the cursors and the path name blocks of the old trees.
void forgetNodes(IndexState& index)
{
    index.nodes.clear();
    Path().levels.clear();
    Path().stamp = 0;
    for (auto& t : index.slots)
        if (t) {
            t->nodeBlock = 0;
            t->sentinel = false;
        }
}

// The table's last record lacks its entry in some tag that should hold it.
bool lastRecordMissing(IndexState& index, TDbfTable& table, int area)
{
    const std::int32_t n = table.recordCount;
    if (n < 1) return false;
    Access().Go(area, n);
    // A table cut short has no last record to compare: its walks report the damage, and a
    // rebuild from what is missing would fail the open.
    if (ErrorCode()) {
        SetErrorCode(0);
        return false;
    }
    std::array<std::uint8_t, kMdxMaxKey + 1> key{};
    for (int i = 1; i <= index.tagCount(); ++i) {
        OpenTag& tag = *index.slots[i];
        if (!tag.shape.passes()) {
            if (ErrorCode()) throw Stop{};
            continue;
        }
        if (!tag.shape.keyOf(key.data())) throw Stop{};
        if (!TagHoldsKey(tag, key.data(), static_cast<std::uint32_t>(n))) return true;
    }
    return false;
}

// A bracket of the current area's semaphore, closed on every way out.
class Bracket {
public:
    Bracket(void (*bracket)(bool), bool open) : bracket_(open ? bracket : nullptr)
    {
        if (bracket_) bracket_(true);
    }
    ~Bracket() noexcept(false)
    {
        if (bracket_) bracket_(false);
    }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

private:
    void (*bracket_)(bool);
};

}  // namespace

void MendAreaIndex()
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    if (!access) return;
    const int area = access->CurrentArea();
    IndexState* index = AreaIndex(area);
    TDbfTable* table = access->Table(area);
    if (!index || !table || !index->file.isOpen() || !wholeIndex(*index)) return;
    try {
        countRecords(*table, index->shared);
        for (int i = 1; i <= index->tagCount(); ++i) rebuildTag(*index, *index->slots[i], *table);
        writeBlockCount(*index);
    } catch (const Stop&) {
        forgetNodes(*index);
        const std::uint16_t code = ErrorCode() ? ErrorCode() : 222;
        FailAlways(code, "Cannot mend index " + index->fileName + " [MendIndex]");
    }
    forgetNodes(*index);
}

namespace mdx {

void CheckIndexAtOpen(int area)
{
    IndexState* index = AreaIndex(area);
    TDbfTable* table = Access().Table(area);
    if (!index || !table || !wholeIndex(*index)) return;
    // An index opened for reading only is left as it is: it cannot be mended here.
    if ((index->file.mode() & 0x0F) == platform::fmode::kOpenRead) return;
    const std::vector<std::uint8_t> saved = table->record;
    const std::int32_t savedRec = table->currentRecord;
    bool missing = false;
    {
        // Inside a read section no writer is half-way: a missing entry was left by one
        // that died (the section's entry has mended it already when the semaphore showed
        // the death).
        Bracket read(IndexSemaphore().readBracket, index->shared);
        missing = lastRecordMissing(*index, *table, area);
    }
    if (missing) {
        Bracket write(IndexSemaphore().lockBracket, index->shared);
        MendAreaIndex();
    }
    table->record = saved;
    table->currentRecord = savedRec;
}

}  // namespace mdx

}  // namespace engine
