// Mending an index that a desktop left short when it died while writing it: between a
// record and its keys, or half-way through a node split. Each tag is walked and compared
// with what a build from the table would hold (every entry, in key order); only a tag
// that differs is built again, so a death that left the index whole costs no write.
//
// Where a mended tag goes: when no other work area is logged into the index (the
// semaphore's login marks; an exclusive table always), the whole file is written anew
// beside the old one and renamed over it, as a rebuild makes it. Otherwise other desktops
// hold the file open and know its tag headers by place, so the tag is built into blocks
// no tag reaches (left by earlier mends, splits and removals), and at the end of the file
// only when those run out, and its header then points at the new root. A walk that still
// stands on an old node reads what it read before (old nodes are only reused by a later
// mend, after every desktop has read the tag headers again), and a mend cut short leaves
// each tag either old or new (the semaphore's count of the dead section stays until a
// mend has finished, so the next desktop mends again); a rename cut short leaves the old
// file and a private "MDX*.TMP" beside the table.
//
// Who mends: the semaphore layer, in the first read or write section after a writer died
// (mendIndex hook); and the opening of an index, which compares the table's last record
// with every tag (one descent per tag) and mends when one lacks it - the trace a program
// killed while it had the table alone (no semaphore) or on another day leaves behind.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvutils.h"
#include "engine/mdxstate.h"
#include "engine/semaphore.h"
#include "platform/core/files.h"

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

void rebuildTag(IndexState& index, OpenTag& tag, TDbfTable& table, std::vector<std::uint32_t>* reuse)
{
    bool forMet = false;
    const std::uint32_t root = BuildTagTree(index.file, index.fileName, table, tag.shape, forMet, reuse);
    // Reused or new, the blocks the tag was built into are the file's own.
    ENGINE_CHECK(root >= 4 && static_cast<std::int64_t>(root) * kMdxBlockSize + kMdxNodeSize <= index.file.size(),
                 "a mended tag's root lies inside its index file, past the file header");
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

constexpr int kMaxDepth = 64;  // deeper than any real tree: a loop in a damaged file

// The entries a tag's tree holds, in the order of its walk, as sort records (key, record
// number); `sound` is false when the walk met a node no tree can hold.
struct TagWalk {
    bool sound = true;
    std::vector<std::uint8_t> entries;
};

// Walks a subtree, marking the blocks it reaches (by block / 2); a block reached twice, out
// of the file or too full makes the walk unsound.
void walkNode(IndexState& index, const OpenTag& tag, std::uint32_t block, int depth, std::vector<bool>& reached,
              TagWalk& out)
{
    const KeyShape& s = tag.shape;
    const std::size_t at = block / 2;
    if (!out.sound || depth > kMaxDepth || block < 4 || block % 2 != 0 || at >= reached.size() || reached[at]) {
        out.sound = false;
        return;
    }
    reached[at] = true;
    Node node;
    if (index.file.readAt(static_cast<std::int64_t>(block) * kMdxBlockSize, node.data(), node.size()) != 0 ||
        Count(node.data()) > s.M) {
        out.sound = false;
        return;
    }
    const int n = Count(node.data());
    if (IsLeaf(node.data(), s.L)) {
        for (int j = 0; j < n; ++j) {
            const std::uint8_t* key = KeyAt(node.data(), s.L, j);
            out.entries.insert(out.entries.end(), key, key + s.K);
            std::uint8_t record[4];
            Put32(record, PointerAt(node.data(), s.L, j));
            out.entries.insert(out.entries.end(), record, record + 4);
        }
        return;
    }
    for (int j = 0; j <= n && out.sound; ++j) walkNode(index, tag, PointerAt(node.data(), s.L, j), depth + 1, reached, out);
}

// The blocks a build of `entries` keys writes: its nodes (full, each inner node with one
// child more than its entries) and the tag header.
std::int64_t builtBlocks(std::size_t entries, int M)
{
    std::int64_t level = std::max<std::int64_t>(1, (static_cast<std::int64_t>(entries) + M - 1) / M);
    std::int64_t nodes = level;
    while (level > 1) {
        level = (level + M) / (M + 1);
        nodes += level;
    }
    return (nodes + 1) * (kMdxNodeSize / kMdxBlockSize);
}

// The tag holds what a build from the table would: the same entries (a unique tag the same
// keys; equal keys of other tags in any order of their records). `blocks` grows by what a
// build of the tag writes.
bool asBuilt(IndexState& index, OpenTag& tag, TDbfTable& table, TagWalk& walk, std::int64_t& blocks)
{
    std::vector<std::uint8_t> want;
    bool forMet = false;
    BuildTagTree(index.file, index.fileName, table, tag.shape, forMet, nullptr, &want);
    const KeyShape& s = tag.shape;
    const std::size_t R = static_cast<std::size_t>(s.K) + 4;
    blocks += builtBlocks(want.size() / R, s.M);
    if (!walk.sound || walk.entries.size() != want.size()) return false;
    std::vector<const std::uint8_t*> have;
    for (std::size_t i = 0; i < walk.entries.size(); i += R) have.push_back(walk.entries.data() + i);
    std::sort(have.begin(), have.end(), [&](const std::uint8_t* a, const std::uint8_t* b) {
        const int c = s.compare(a, b);
        return c != 0 ? c < 0 : Get32(a + s.K) < Get32(b + s.K);
    });
    for (std::size_t i = 0; i < have.size(); ++i) {
        const std::uint8_t* w = want.data() + i * R;
        if (s.compare(have[i], w) != 0) return false;
        if (!s.unique && Get32(have[i] + s.K) != Get32(w + s.K)) return false;
    }
    return true;
}

// Every tag anew in a file of its own beside the table, renamed over the index when whole;
// the area then works on the new file. Only when no other work area has the index open.
void compact(IndexState& index, TDbfTable& table)
{
    std::string building;
    platform::WinError e = platform::createUniqueFileBeside(table.fileName, "MDX", &building);
    platform::TempFileGuard guard(building);
    platform::File out;
    if (!e) e = out.open(building, platform::fmode::kExclusiveReadWrite);
    auto check = [&](platform::WinError err) {
        if (err) Fail(EngineCode(err), "Error writing index file:  " + index.fileName + " [MendIndex]");
    };
    check(e);
    std::array<std::uint8_t, kMdxHeaderSize> header = index.header;
    check(out.writeAt(0, header.data(), header.size()));
    for (int i = 1; i <= index.tagCount(); ++i) {
        OpenTag& tag = *index.slots[i];
        bool forMet = false;
        const std::uint32_t root = BuildTagTree(out, building, table, tag.shape, forMet);
        Node anchor{};
        std::memcpy(anchor.data(), tag.header.data(), kMdxTagHeaderUsed);
        Put32(anchor.data(), root);
        if (tag.hasFor()) anchor[246] = forMet ? 1 : 0;
        const std::int64_t size = out.size();
        check(size < 0 ? platform::winerr::kWriteError : out.writeAt(size, anchor.data(), anchor.size()));
        Put32(header.data() + 512 + 32 * i, static_cast<std::uint32_t>(size / kMdxBlockSize));
    }
    Put32(header.data() + 32, static_cast<std::uint32_t>(out.size() / kMdxBlockSize));
    check(out.writeAt(0, header.data(), header.size()));
    check(out.commit());
    out.close();
    const int mode = index.file.mode();
    const std::string name = platform::findExisting(index.fileName);
    check(platform::renameFile(building, name));
    guard.release();
    check(platform::syncFolder(std::filesystem::path(name).parent_path().string()));
    index.file.close();
    check(index.file.open(name, mode));
    if (!index.shared) index.file.mapExclusive();
    index.header = header;
    index.headerChanged = false;
    ReadTagHeaders(index);
    for (int i = 1; i <= index.tagCount(); ++i) index.slots[i]->headerChanged = false;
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
        // The tag headers as the file holds them: other desktops may have moved a root
        // since this area last read them, and their trees are not to be taken for free.
        ReadTagHeaders(*index);
        const std::int64_t size = index->file.size();
        std::vector<bool> reached(size > 0 ? static_cast<std::size_t>(size / kMdxNodeSize) : 0, false);
        for (std::size_t b = 0; b < 2 && b < reached.size(); ++b) reached[b] = true;  // the file header
        for (int i = 1; i <= index->tagCount(); ++i) {
            const std::size_t at = Get32(index->tagEntry(i)) / 2;
            if (at < reached.size()) reached[at] = true;
        }
        std::vector<OpenTag*> mend;
        std::int64_t built = kMdxHeaderSize / kMdxBlockSize;
        for (int i = 1; i <= index->tagCount(); ++i) {
            OpenTag& tag = *index->slots[i];
            TagWalk walk;
            walkNode(*index, tag, tag.root(), 0, reached, walk);
            if (!asBuilt(*index, tag, *table, walk, built)) mend.push_back(&tag);
        }
        // Alone, a file grown past twice a rebuild (half-full nodes of the splits, blocks
        // earlier mends left) is written anew too, whole tags or not.
        const bool alone = !OthersInIndex();
        if (alone && (!mend.empty() || size > 2 * built * kMdxBlockSize)) {
            compact(*index, *table);
        } else if (!mend.empty()) {
            std::vector<std::uint32_t> free;
            for (std::size_t at = 2; at < reached.size(); ++at)
                if (!reached[at]) free.push_back(static_cast<std::uint32_t>(at * 2));
            for (OpenTag* tag : mend) rebuildTag(*index, *tag, *table, &free);
            writeBlockCount(*index);
        }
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
