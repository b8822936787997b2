// Index key upkeep: inserting the key of an appended record into every open tag, moving
// the entry of a rewritten record whose key changed, the node splits and removals that
// keep each tree valid, and the writes of tag headers and the file header.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvutils.h"
#include "engine/mdxstate.h"

namespace engine {

using namespace mdx;

namespace {

using Key = std::array<std::uint8_t, kMdxMaxKey + 1>;

// One node on the way from the root to a leaf: the branch (or entry) taken in it. The
// same shape as the navigation's path, so a walk ending on the controlling tag's new
// entry becomes its path without copying nodes.
using Level = PathLevel;
using Way = std::vector<Level>;

constexpr int kMaxDepth = 64;

// The end of the bytes a node of `count` entries uses: header, entries, trailing pointer;
// at most the node's size, whatever count a damaged node gives.
[[maybe_unused]] int usedEnd(int L, int count)
{
    const long long end = 8LL + static_cast<long long>(count) * L + 4;
    return static_cast<int>(std::clamp<long long>(end, 8, kMdxNodeSize));
}

// True when the node's bytes from `from` up to `to` are all zero.
[[maybe_unused]] bool zeroBetween(const Node& node, int from, int to)
{
    return std::all_of(node.begin() + from, node.begin() + std::max(from, to), [](std::uint8_t b) { return b == 0; });
}

// Node copies held by the navigation no longer match the file once a node changed.
void forgetPaths(IndexState& index)
{
    Path().levels.clear();
    Path().stamp = 0;
    for (auto& t : index.slots)
        if (t) t->nodeBlock = 0;
}

void writeNode(OpenTag& tag, std::uint32_t block, const Node& node) { WriteNode(tag, block, node); }

Node readNode(OpenTag& tag, std::uint32_t block)
{
    Node n{};
    ReadNode(tag, block, n);
    return n;
}

constexpr std::uint32_t kBlocksPerNode = kMdxNodeSize / kMdxBlockSize;

// A new node: one of the blocks set aside for this upkeep (reserveNodes), else at the end
// of the file; the file header counts it.
std::uint32_t newBlock(OpenTag& tag)
{
    IndexState& index = *tag.index;
    if (index.spareNext < index.spareEnd) {
        // The file header counts them already.
        const std::uint32_t block = index.spareNext;
        index.spareNext += kBlocksPerNode;
        return block;
    }
    const std::int64_t size = index.file.size();
    if (size < 0) Fail(254, "Error writing index file: " + tag.description() + " [SeekAndWrite]");
    const auto block = static_cast<std::uint32_t>((size + kMdxBlockSize - 1) / kMdxBlockSize);
    CountAppendedObject(index.header.data(), block);
    index.headerChanged = true;
    return block;
}

// Makes sure `nodes` new nodes are set aside at the end of the file, zeroed, in one write:
// the only write of a key insertion that makes the file longer, made before any node
// changes. Refused (a full disk), it leaves every tree as it was.
void reserveNodes(IndexState& index, int nodes)
{
    const int have = static_cast<int>((index.spareEnd - index.spareNext) / kBlocksPerNode);
    if (nodes <= have) return;
    const std::int64_t size = index.file.size();
    if (size < 0) Fail(254, "Error writing index file: " + index.fileName + " [SeekAndWrite]");
    const auto end = static_cast<std::uint32_t>((size + kMdxBlockSize - 1) / kMdxBlockSize);
    // Blocks set aside before stay usable when they still end the file.
    const bool joins = have > 0 && index.spareEnd == end;
    const int more = joins ? nodes - have : nodes;
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(more) * kMdxNodeSize, 0);
    const platform::WinError e = index.file.writeAt(static_cast<std::int64_t>(end) * kMdxBlockSize, zeros.data(),
                                                    zeros.size());
    if (e) Fail(EngineCode(e), "Error writing index file: " + index.fileName + " [SeekAndWrite]");
    if (!joins) index.spareNext = end;
    index.spareEnd = end + static_cast<std::uint32_t>(more) * kBlocksPerNode;
    // The block counter follows the file's length, blocks set aside and left unused (a
    // rewrite's removal made room) included: they are the file's, as a split's half-empty
    // nodes are, until a mend or a rebuild.
    CountAppendedObject(index.header.data(), index.spareEnd - kBlocksPerNode);
    index.headerChanged = true;
    for (std::uint32_t b = end; b < index.spareEnd; b += kBlocksPerNode) index.nodes.drop(b);
}

// Blocks set aside serve one upkeep only: a later one of another desktop may have mended
// into them (blocks no tag reaches).
void dropSpare(IndexState& index) { index.spareNext = index.spareEnd = 0; }

class SpareAtEnd {
public:
    explicit SpareAtEnd(IndexState& index) : index_(index) {}
    ~SpareAtEnd() { dropSpare(index_); }
    SpareAtEnd(const SpareAtEnd&) = delete;
    SpareAtEnd& operator=(const SpareAtEnd&) = delete;

private:
    IndexState& index_;
};

int lowerBound(const OpenTag& tag, const std::uint8_t* node, const std::uint8_t* key)
{
    const int L = tag.shape.L;
    int lo = 0, hi = Count(node);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (tag.shape.compare(KeyAt(node, L, mid), key) < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// From the root to the leaf holding the first entry not lower than key. `way` keeps its
// storage from one call to the next.
void descend(OpenTag& tag, const std::uint8_t* key, Way& way)
{
    std::uint32_t block = tag.root();
    for (std::size_t depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            Fail(254, "Invalid Node Number in DBF Area " + std::to_string(tag.index->area) + ", Order " +
                          std::to_string(tag.number) + " " + tag.description() + " [GetNode]");
        // Levels left from the last walk are overwritten in place: nodes are read straight
        // into them.
        if (depth >= way.size()) way.emplace_back();
        Level& lv = way[depth];
        lv.block = block;
        ReadNode(tag, block, lv.node);
        lv.pos = lowerBound(tag, lv.node.data(), key);
        if (IsLeaf(lv.node.data(), tag.shape.L)) {
            way.resize(depth + 1);
            return;
        }
        block = PointerAt(lv.node.data(), tag.shape.L, lv.pos);
    }
}

// The highest key below `block`: down the last children to a leaf. False when that leaf
// is empty.
bool highestKey(OpenTag& tag, std::uint32_t block, Key& out)
{
    const int L = tag.shape.L;
    for (int depth = 0; depth <= kMaxDepth; ++depth) {
        const Node n = readNode(tag, block);
        const int c = Count(n.data());
        if (IsLeaf(n.data(), L)) {
            if (c == 0) return false;
            std::memcpy(out.data(), KeyAt(n.data(), L, c - 1), static_cast<std::size_t>(tag.shape.K));
            return true;
        }
        block = PointerAt(n.data(), L, c);
    }
    return false;
}

// The same for a node whose image is at hand (one just split): a leaf answers at once.
bool highestKeyOf(OpenTag& tag, const Node& node, Key& out)
{
    const int L = tag.shape.L;
    const int c = Count(node.data());
    if (!IsLeaf(node.data(), L)) return highestKey(tag, PointerAt(node.data(), L, c), out);
    if (c == 0) return false;
    std::memcpy(out.data(), KeyAt(node.data(), L, c - 1), static_cast<std::size_t>(tag.shape.K));
    return true;
}

// The new nodes an insertion of `key` at the end of `way` (a descent to it) makes: its
// leaf's split, the splits of the full nodes above it, and a new root when every level
// splits.
int nodesNeeded(const OpenTag& tag, const Way& way, const std::uint8_t* key)
{
    const int L = tag.shape.L;
    const Level& leaf = way.back();
    const int n = Count(leaf.node.data());
    if (tag.shape.unique && leaf.pos < n && tag.shape.equal(KeyAt(leaf.node.data(), L, leaf.pos), key)) return 0;
    if (n < tag.shape.M) return 0;
    int nodes = 1;
    for (int d = static_cast<int>(way.size()) - 2; d >= 0; --d) {
        if (Count(way[static_cast<std::size_t>(d)].node.data()) < tag.shape.M) return nodes;
        ++nodes;
    }
    return nodes + 1;
}

// Puts (pointer, key) at position j, moving later entries and the trailing pointer up.
void insertAt(const OpenTag& tag, Node& node, int j, std::uint32_t pointer, const std::uint8_t* key)
{
    const int L = tag.shape.L;
    const int n = Count(node.data());
    std::uint8_t* at = Entry(node.data(), L, j);
    std::memmove(at + L, at, static_cast<std::size_t>(n - j) * static_cast<std::size_t>(L) + 4);
    std::memset(at, 0, static_cast<std::size_t>(L));
    Put32(at, pointer);
    std::memcpy(at + 4, key, static_cast<std::size_t>(tag.shape.K));
    Put16(node.data(), static_cast<std::uint32_t>(n + 1));
}

// Takes out entry j, moving later entries and the trailing pointer down.
void removeAt(const OpenTag& tag, Node& node, int j)
{
    const int L = tag.shape.L;
    const int n = Count(node.data());
    std::uint8_t* at = Entry(node.data(), L, j);
    std::memmove(at, at + L, static_cast<std::size_t>(n - j - 1) * static_cast<std::size_t>(L) + 4);
    std::memset(Entry(node.data(), L, n - 1) + 4, 0, static_cast<std::size_t>(L));
    Put16(node.data(), static_cast<std::uint32_t>(n - 1));
    ENGINE_CHECK(zeroBetween(node, usedEnd(L, n - 1), usedEnd(L, n)), "an entry's removal zeroes the bytes it frees");
}

void setKey(const OpenTag& tag, Node& node, int j, const std::uint8_t* key)
{
    std::memcpy(Entry(node.data(), tag.shape.L, j) + 4, key, static_cast<std::size_t>(tag.shape.K));
}

// Splits a full node: the upper n div 2 entries and the trailing pointer go to a new node.
// An inner node gives up the key of its last kept entry, whose child becomes its trailing one.
void splitNode(OpenTag& tag, Node& old, Node& fresh, bool leaf)
{
    const int L = tag.shape.L;
    const int n = Count(old.data());
    const int d = n / 2;
    const int keep = n - d;
    fresh.fill(0);
    std::memcpy(Entry(fresh.data(), L, 0), Entry(old.data(), L, keep),
                static_cast<std::size_t>(d) * static_cast<std::size_t>(L) + 4);
    Put16(fresh.data(), static_cast<std::uint32_t>(d));
    std::memset(Entry(old.data(), L, keep), 0, static_cast<std::size_t>(d) * static_cast<std::size_t>(L) + 4);
    if (leaf) {
        Put16(old.data(), static_cast<std::uint32_t>(keep));
    } else {
        // Entry keep-1 keeps only its pointer, as the trailing child.
        std::memset(Entry(old.data(), L, keep - 1) + 4, 0, static_cast<std::size_t>(L - 4));
        Put16(old.data(), static_cast<std::uint32_t>(keep - 1));
    }
    ENGINE_CHECK(zeroBetween(old, usedEnd(L, Count(old.data())), usedEnd(L, n)),
                 "a split zeroes the bytes the old node gave up");
    ENGINE_CHECK(zeroBetween(fresh, usedEnd(L, d), kMdxNodeSize), "a split's new node is zero beyond its entries");
}

// The inner node at way[d] learns that its child at pos split into `oldChild` and
// `newChild` (their images as written); splits itself when full, up to a new root.
void tellParent(OpenTag& tag, Way& way, int d, std::uint32_t oldChild, const Node& oldImage, std::uint32_t newChild,
                const Node& newImage)
{
    const int L = tag.shape.L;
    Key oldHigh{}, newHigh{};
    highestKeyOf(tag, oldImage, oldHigh);
    highestKeyOf(tag, newImage, newHigh);
    if (d < 0) {
        Node root{};
        const std::uint32_t b = newBlock(tag);
        Put32(Entry(root.data(), L, 0), oldChild);
        std::memcpy(Entry(root.data(), L, 0) + 4, oldHigh.data(), static_cast<std::size_t>(tag.shape.K));
        Put16(root.data(), 1);
        Put32(Entry(root.data(), L, 1), newChild);
        writeNode(tag, b, root);
        Put32(tag.header.data(), b);
        tag.headerChanged = true;
        return;
    }
    Level& lv = way[static_cast<std::size_t>(d)];
    Node* target = &lv.node;
    int pos = lv.pos;
    Node fresh{};
    std::uint32_t freshBlock = 0;
    if (Count(lv.node.data()) >= tag.shape.M) {
        const int n = Count(lv.node.data());
        const int keep = n - n / 2;
        splitNode(tag, lv.node, fresh, false);
        freshBlock = newBlock(tag);
        if (pos >= keep) {
            target = &fresh;
            pos -= keep;
        }
    }
    const int n = Count(target->data());
    if (pos < n) {
        setKey(tag, *target, pos, oldHigh.data());
        insertAt(tag, *target, pos + 1, newChild, newHigh.data());
    } else {
        // The old child was the trailing one: it becomes an ordinary entry.
        insertAt(tag, *target, n, oldChild, oldHigh.data());
        Put32(Entry(target->data(), L, n + 1), newChild);
    }
    // The new node first: until the old one gives up its upper half, the tree does not
    // reach it.
    if (freshBlock) writeNode(tag, freshBlock, fresh);
    writeNode(tag, lv.block, lv.node);
    if (freshBlock) tellParent(tag, way, d - 1, lv.block, lv.node, freshBlock, fresh);
}

// With the flush switch on, the index file is committed once for all the tags one record
// write changed, after the file header, instead of once per tag: the keys of a record
// reach the disk together, before the write section that made them ends.
IndexState* gCommitDue = nullptr;

void commitDue()
{
    if (!gCommitDue) return;
    IndexState& index = *gCommitDue;
    gCommitDue = nullptr;
    FlushFile(index.file);
}

void commitLater(IndexState& index)
{
    if (!IndexFlush()) return;
    if (gCommitDue != &index) commitDue();  // another file's commit is not held back
    gCommitDue = &index;
}

// One record's key upkeep: the commit it owes is made when it ends normally (now()); an
// upkeep that fails on the way owes none any more, and no file is left waiting.
class CommitAtEnd {
public:
    CommitAtEnd() = default;
    ~CommitAtEnd() { gCommitDue = nullptr; }
    void now() { commitDue(); }
    CommitAtEnd(const CommitAtEnd&) = delete;
    CommitAtEnd& operator=(const CommitAtEnd&) = delete;
};

void writeAnchorOnly(OpenTag& tag)
{
    IndexState& index = *tag.index;
    const std::uint32_t block = Get32(index.tagEntry(tag.number));
    const platform::WinError e = index.file.writeAt(static_cast<std::int64_t>(block) * kMdxBlockSize, tag.header.data(),
                                                    kMdxTagHeaderUsed);
    if (e) {
        index.mendDue = true;
        FailAlways(EngineCode(e), "Error writing index file:  " + tag.description() + " [WriteAnchor]");
    }
    tag.headerChanged = false;
}

// Inside a record's key upkeep: the commit waits for the upkeep's end.
void writeAnchor(OpenTag& tag)
{
    writeAnchorOnly(tag);
    commitLater(*tag.index);
}

void writeFileHeader(IndexState& index)
{
    if (!index.headerChanged) return;
    const platform::WinError e = index.file.writeAt(0, index.header.data(), kMdxHeaderSize);
    if (e) {
        index.mendDue = true;
        FailAlways(EngineCode(e), "Error writing index file:  " + index.fileName + " [WriteAnchor]");
    }
    index.headerChanged = false;
}

// Set when an insertion left the controlling tag's cursor on its new entry.
bool gControlPlaced = false;

// The controlling tag's cursor on the leaf entry `way` ends at, its path as walked. The
// walk becomes the path; `way` is left with the old path's levels, to be overwritten.
void placeControl(OpenTag& tag, Way& way)
{
    PathStack& p = Path();
    std::swap(p.levels, way);
    p.stamp = tag.stamp();
    const Level& leaf = p.levels.back();
    tag.nodeBlock = leaf.block;
    tag.node = leaf.node;
    tag.pos = leaf.pos;
    tag.sentinel = false;
    tag.bof = tag.eof = false;
    gControlPlaced = true;
}

// Inserts the current record's key; a record failing the FOR condition gets no entry,
// nor does a key a unique tag already holds.
bool appendIndex(OpenTag& tag, const std::uint8_t* key, std::uint32_t record)
{
    if (tag.shape.forExpr) {
        if (!tag.shape.passes()) return false;
        if (tag.header[246] == 0) {
            tag.header[246] = 1;
            tag.headerChanged = true;
        }
    }
    static Way way;  // not re-entered: splits and the parents they tell use this one walk
    descend(tag, key, way);
    Level& leaf = way.back();
    const int L = tag.shape.L;
    const int n = Count(leaf.node.data());
    if (tag.shape.unique && leaf.pos < n && tag.shape.equal(KeyAt(leaf.node.data(), L, leaf.pos), key)) {
        // The key belongs to its lowest record, as a rebuild would have it.
        const bool takes = PointerAt(leaf.node.data(), L, leaf.pos) > record;
        if (takes) {
            Put32(Entry(leaf.node.data(), L, leaf.pos), record);
            writeNode(tag, leaf.block, leaf.node);
            forgetPaths(*tag.index);
        }
        if (tag.headerChanged) writeAnchor(tag);
        return takes;
    }
    if (n >= tag.shape.M) {
        // Set aside before the upkeep began as a rule; a refusal here leaves the record
        // without this tag's key.
        try {
            reserveNodes(*tag.index, nodesNeeded(tag, way, key));
        } catch (...) {
            tag.index->mendDue = true;
            throw;
        }
    }
    if (n < tag.shape.M) {
        insertAt(tag, leaf.node, leaf.pos, record, key);
        writeNode(tag, leaf.block, leaf.node);
        if (tag.index->slots[1].get() == &tag) placeControl(tag, way);
    } else {
        Node fresh{};
        splitNode(tag, leaf.node, fresh, true);
        const std::uint32_t freshBlock = newBlock(tag);
        const int fn = Count(fresh.data());
        if (tag.shape.compare(key, KeyAt(fresh.data(), L, fn - 1)) > 0) insertAt(tag, fresh, fn, record, key);
        else if (tag.shape.compare(key, KeyAt(leaf.node.data(), L, Count(leaf.node.data()) - 1)) <= 0)
            insertAt(tag, leaf.node, lowerBound(tag, leaf.node.data(), key), record, key);
        else insertAt(tag, fresh, lowerBound(tag, fresh.data(), key), record, key);
        writeNode(tag, freshBlock, fresh);
        writeNode(tag, leaf.block, leaf.node);
        tellParent(tag, way, static_cast<int>(way.size()) - 2, leaf.block, leaf.node, freshBlock, fresh);
        forgetPaths(*tag.index);  // the walked nodes changed
        gControlPlaced = false;
        if (tag.index->slots[1].get() == &tag) {
            // The new entry is the first one not lower than its key, wherever the split
            // put it: a walk down to the key finds it.
            descend(tag, key, way);
            const Level& at = way.back();
            if (at.pos < Count(at.node.data()) && PointerAt(at.node.data(), L, at.pos) == record) placeControl(tag, way);
        }
    }
    // The tag header's bytes change only with a new root or the FOR byte; an unchanged
    // header is not written again, but the flush switch still commits the insertion (at
    // the end of the record's upkeep).
    if (tag.headerChanged) writeAnchor(tag);
    else commitLater(*tag.index);
    return true;
}

// Moves `way` to the first entry of the next leaf; false at the end of the tag. The levels
// below the branch that moves are read again into the room they had: a long run of equal
// keys steps through thousands of leaves, and a fresh level for each would clear and copy
// a node's worth of bytes more every step.
bool nextLeaf(OpenTag& tag, Way& way)
{
    const int L = tag.shape.L;
    int d = static_cast<int>(way.size()) - 2;
    while (d >= 0 && way[static_cast<std::size_t>(d)].pos >= Count(way[static_cast<std::size_t>(d)].node.data())) --d;
    if (d < 0) return false;
    Level& branch = way[static_cast<std::size_t>(d)];
    branch.pos++;
    std::uint32_t block = PointerAt(branch.node.data(), L, branch.pos);
    std::size_t at = static_cast<std::size_t>(d) + 1;
    for (int depth = 0; depth <= kMaxDepth; ++depth, ++at) {
        if (at == way.size()) way.emplace_back();
        Level& lv = way[at];
        lv.block = block;
        ReadNode(tag, block, lv.node);
        lv.pos = 0;
        if (IsLeaf(lv.node.data(), L)) {
            way.resize(at + 1);
            return true;
        }
        block = PointerAt(lv.node.data(), L, 0);
    }
    return false;
}

// Moves the leaves' parent in `way` past the next leaves that hold only entries of `key`,
// none of them `record`'s, as long as the node cache has them: they are looked at where
// the cache keeps them, not copied into the way one by one. The next nextLeaf then reads
// the first leaf that may hold the entry.
void passHeldLeaves(OpenTag& tag, const std::uint8_t* key, std::uint32_t record, Way& way)
{
    IndexState& index = *tag.index;
    if (way.size() < 2 || !index.cacheUsable()) return;
    const int L = tag.shape.L;
    Level& parent = way[way.size() - 2];
    while (parent.pos < Count(parent.node.data())) {
        const Node* next = index.nodes.find(PointerAt(parent.node.data(), L, parent.pos + 1));
        if (!next) return;
        const std::uint8_t* node = next->data();
        const int n = Count(node);
        if (n == 0 || n > tag.shape.M || !IsLeaf(node, L)) return;
        if (!tag.shape.equal(KeyAt(node, L, 0), key) || !tag.shape.equal(KeyAt(node, L, n - 1), key)) return;
        for (int i = 0; i < n; ++i)
            if (PointerAt(node, L, i) == record) return;
        parent.pos++;
    }
}

// Walks `way` to the entry of `record` among the entries of `key`; false when the tag
// does not hold it.
bool findEntry(OpenTag& tag, const std::uint8_t* key, std::uint32_t record, Way& way)
{
    const int L = tag.shape.L;
    descend(tag, key, way);
    // A key of many equal entries (a tag of few distinct values) walks many leaves.
    const ReadAhead ahead(*tag.index);
    for (;;) {
        Level& leaf = way.back();
        const std::uint8_t* node = leaf.node.data();
        const int n = Count(node);
        if (leaf.pos >= n) {
            passHeldLeaves(tag, key, record, way);
            if (!nextLeaf(tag, way)) return false;
            continue;
        }
        if (!tag.shape.equal(KeyAt(node, L, leaf.pos), key)) return false;
        if (tag.shape.equal(KeyAt(node, L, n - 1), key)) {
            // Entries lie in key order, so every one between two of the key holds it: only
            // their record numbers need looking at.
            for (; leaf.pos < n; ++leaf.pos)
                if (PointerAt(node, L, leaf.pos) == record) return true;
            continue;
        }
        if (PointerAt(node, L, leaf.pos) == record) return true;
        leaf.pos++;
    }
}

// Takes the pointer at way[d].pos out of the inner node at way[d].
void removeChild(OpenTag& tag, Way& way, int d)
{
    const int L = tag.shape.L;
    Level& lv = way[static_cast<std::size_t>(d)];
    const int n = Count(lv.node.data());
    if (lv.pos < n) {
        removeAt(tag, lv.node, lv.pos);
    } else if (n > 0) {
        // The trailing child goes: the last entry's child takes its place, its key is
        // dropped and the separator above stays as it was.
        const std::uint32_t last = PointerAt(lv.node.data(), L, n - 1);
        std::memset(Entry(lv.node.data(), L, n - 1), 0, static_cast<std::size_t>(L) + 4);
        Put32(Entry(lv.node.data(), L, n - 1), last);
        Put16(lv.node.data(), static_cast<std::uint32_t>(n - 1));
        ENGINE_CHECK(zeroBetween(lv.node, usedEnd(L, n - 1), usedEnd(L, n)),
                     "a trailing child's removal zeroes the bytes it frees");
    } else {
        // Its only child is gone: the node is empty like a leaf.
        lv.node.fill(0);
        writeNode(tag, lv.block, lv.node);
        if (d == 0) {
            if (tag.hasFor()) tag.header[246] = 0;
            tag.headerChanged = true;
            return;
        }
        removeChild(tag, way, d - 1);
        return;
    }
    writeNode(tag, lv.block, lv.node);
    if (Count(lv.node.data()) > 0) return;
    const std::uint32_t child = PointerAt(lv.node.data(), L, 0);
    if (d == 0) {
        Put32(tag.header.data(), child);  // the root collapses onto its one child
        tag.headerChanged = true;
        return;
    }
    // Bypassed: the grandparent points at the remaining child directly.
    Level& up = way[static_cast<std::size_t>(d - 1)];
    Put32(Entry(up.node.data(), L, up.pos), child);
    if (up.pos < Count(up.node.data())) {
        Key high{};
        if (highestKey(tag, child, high)) setKey(tag, up.node, up.pos, high.data());
    }
    writeNode(tag, up.block, up.node);
}

// Removes the entry of `record` under `key`: 1, or 0 when a unique or FOR tag does not
// hold it, -1 when another tag does not.
int removeKey(OpenTag& tag, const std::uint8_t* key, std::uint32_t record)
{
    forgetPaths(*tag.index);
    const int L = tag.shape.L;
    static Way way;
    // A unique tag holds one record per key, which need not be this one; a FOR tag may
    // lack the record altogether.
    if (!findEntry(tag, key, record, way)) return tag.shape.unique || tag.shape.forExpr ? 0 : -1;
    Level& leaf = way.back();
    const int n = Count(leaf.node.data());
    const bool wasLast = leaf.pos == n - 1;
    const int d = static_cast<int>(way.size()) - 1;
    if (n == 1) {
        leaf.node.fill(0);
        writeNode(tag, leaf.block, leaf.node);
        if (d == 0) {
            if (tag.hasFor()) tag.header[246] = 0;
            tag.headerChanged = true;
        } else {
            removeChild(tag, way, d - 1);
        }
    } else {
        removeAt(tag, leaf.node, leaf.pos);
        writeNode(tag, leaf.block, leaf.node);
        if (wasLast && d > 0) {
            const std::uint8_t* high = KeyAt(leaf.node.data(), L, n - 2);
            for (int up = d - 1; up >= 0; --up) {
                Level& lv = way[static_cast<std::size_t>(up)];
                if (lv.pos < Count(lv.node.data())) {
                    setKey(tag, lv.node, lv.pos, high);
                    writeNode(tag, lv.block, lv.node);
                    break;
                }
            }
        }
    }
    if (tag.headerChanged) writeAnchor(tag);
    return 1;
}

// The table's record buffer and position, put back on every way out of a walk of other
// records.
class RecordKept {
public:
    explicit RecordKept(TDbfTable& table)
        : table_(table), record_(table.record), current_(table.currentRecord), eof_(table.eof), bof_(table.bof)
    {
    }
    ~RecordKept()
    {
        table_.record = record_;
        table_.currentRecord = current_;
        table_.eof = eof_;
        table_.bof = bof_;
    }
    RecordKept(const RecordKept&) = delete;
    RecordKept& operator=(const RecordKept&) = delete;

private:
    TDbfTable& table_;
    const std::vector<std::uint8_t> record_;
    const std::int32_t current_;
    const bool eof_, bof_;
};

// A unique tag gave up `key` of record `gone`: the lowest other record with that key
// (meeting the FOR condition) takes it over, as a rebuild would have it.
void reassignUnique(OpenTag& tag, TDbfTable& table, const std::uint8_t* key, std::int32_t gone)
{
    const RecordKept kept(table);
    Key other{};
    for (std::int32_t r = 1; r <= table.recordCount; ++r) {
        if (r == gone) continue;
        GetDbfRecord(table, r);
        if (ErrorCode() != 0) break;
        if (!tag.shape.keyOf(other.data())) throw Stop{};
        if (!tag.shape.equal(other.data(), key) || !tag.shape.passes()) continue;
        appendIndex(tag, other.data(), static_cast<std::uint32_t>(r));
        break;
    }
}

// Upkeep state of the tags of the current area, filled by the capture before a rewrite.
struct Captured {
    std::uint32_t record = 0;
    bool passes = false;
};
Captured gCaptured[kMdxMaxTags + 1];

IndexState* currentIndex(TDbfTable*& table)
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    if (!access) return nullptr;
    const int area = access->CurrentArea();
    table = access->Table(area);
    IndexState* index = AreaIndex(area);
    return table && index && index->slots[1] ? index : nullptr;
}

// Another desktop changed the index: its tag headers (roots) are read again and the
// node cache is dropped.
void catchUp(IndexState& index)
{
    if (IndexSemaphore().changedElsewhere && IndexSemaphore().changedElsewhere()) {
        ReadTagHeaders(index);
        forgetPaths(index);
    }
}

// A shared file's node cache serves one key upkeep when the area holds its write section:
// the change counter read on entering it showed (catchUp) whether anybody else wrote the
// file since the cache was filled, and nobody else can write it until the section ends.
// Without the semaphore every node comes from the file.
class TrustedCache {
public:
    explicit TrustedCache(IndexState& index) : index_(index)
    {
        const auto inSection = IndexSemaphore().writeSection;
        index.cacheTrusted = index.shared && inSection && inSection();
    }
    ~TrustedCache() { index_.cacheTrusted = false; }
    TrustedCache(const TrustedCache&) = delete;
    TrustedCache& operator=(const TrustedCache&) = delete;

private:
    IndexState& index_;
};

void finish(IndexState& index, TDbfTable& table, bool sync)
{
    writeFileHeader(index);
    if (sync) {
        forgetPaths(index);
        SyncIndex(false);
    }
    OpenTag& control = *index.slots[1];
    if (table.currentRecord >= 1 && table.currentRecord <= table.recordCount) {
        if (!control.shape.keyOf(control.currentKey.data())) throw Stop{};
    }
}

class NaturalOrderOff {
public:
    explicit NaturalOrderOff(IndexState& index) : index_(index), was_(index.naturalOrder) { index.naturalOrder = false; }
    ~NaturalOrderOff() { index_.naturalOrder = was_; }
    NaturalOrderOff(const NaturalOrderOff&) = delete;
    NaturalOrderOff& operator=(const NaturalOrderOff&) = delete;

private:
    IndexState& index_;
    bool was_;
};

// Tags a refused write left unlike the table are built again from it before the next
// record's upkeep begins (the record buffer and position kept): a mend of the tags as the
// table stands, the next record not yet in it.
void mendIfDue(IndexState& index, TDbfTable& table)
{
    if (!index.mendDue) return;
    {
        const RecordKept kept(table);
        MendAreaIndex();
    }
    index.mendDue = false;
}

// Before an append, its values in the buffer: the nodes the new keys' splits will need
// are set aside in one write (reserveNodes), so that a full disk refuses the append before
// the record or any key is written.
void prepareAppend()
{
    TDbfTable* table = nullptr;
    IndexState* index = currentIndex(table);
    if (!index) return;
    dropSpare(*index);
    mendIfDue(*index, *table);
    try {
        catchUp(*index);
        TrustedCache trusted(*index);
        static Way way;
        int nodes = 0;
        for (int s = 1; s <= kMdxMaxTags; ++s) {
            OpenTag* tag = index->slots[s].get();
            if (!tag) continue;
            if (tag->shape.forExpr && !tag->shape.passes()) continue;
            Key key{};
            if (!tag->shape.keyOf(key.data())) throw Stop{};
            descend(*tag, key.data(), way);
            nodes += nodesNeeded(*tag, way, key.data());
        }
        reserveNodes(*index, nodes);
    } catch (const Stop&) {
    }
}

void appendNewKey()
{
    TDbfTable* table = nullptr;
    IndexState* index = currentIndex(table);
    if (!index) return;
    bool controlHolds = false;
    CommitAtEnd commit;
    SpareAtEnd spare(*index);
    try {
        catchUp(*index);
        TrustedCache trusted(*index);
        {
            NaturalOrderOff off(*index);
            forgetPaths(*index);
            gControlPlaced = false;
            const auto record = static_cast<std::uint32_t>(table->currentRecord);
            for (int s = 1; s <= kMdxMaxTags; ++s) {
                OpenTag* tag = index->slots[s].get();
                if (!tag) continue;
                Key key{};
                if (!tag->shape.keyOf(key.data())) throw Stop{};
                const bool entered = appendIndex(*tag, key.data(), record);
                if (s == 1) controlHolds = entered;
            }
        }
        // A record the controlling tag left out has no entry to stand on.
        finish(*index, *table, !index->naturalOrder && controlHolds && !gControlPlaced);
    } catch (const Stop&) {
    }
    commit.now();
}

// Before a rewrite: each tag's key of the record as stored. Whether the tags hold the
// record is checked once the rewrite's own values are known (checkKeys), for the tags the
// rewrite changes only: a tag whose key stays is not walked at all, which spares a node
// read per tag on a shared file.
void captureKeys()
{
    TDbfTable* table = nullptr;
    IndexState* index = currentIndex(table);
    if (!index) return;
    const bool onRecord = table->recordCount > 0 && table->currentRecord >= 1 && table->currentRecord <= table->recordCount;
    mendIfDue(*index, *table);
    try {
        catchUp(*index);
        TrustedCache trusted(*index);
        const auto record = static_cast<std::uint32_t>(table->currentRecord);
        for (int s = 1; s <= kMdxMaxTags; ++s) {
            OpenTag* tag = index->slots[s].get();
            if (!tag) continue;
            Captured& c = gCaptured[s];
            c = Captured{};
            if (!onRecord) {
                std::memset(tag->currentKey.data(), tag->shape.type == 'C' ? ' ' : 0,
                            static_cast<std::size_t>(tag->shape.K));
                continue;
            }
            if (!tag->shape.keyOf(tag->currentKey.data())) throw Stop{};
            c.record = record;
            c.passes = tag->shape.passes();
        }
    } catch (const Stop&) {
    }
}

// The rewrite's values in the buffer, before anything is written: a tag that must hold the
// record (neither unique nor FOR-restricted) and whose entry the rewrite moves, yet does not
// hold it - a damaged or stale index - refuses the rewrite with error 254: its upkeep could
// not take the old entry out, and the other tags would be left behind the record. A tag
// the rewrite leaves as it is keeps whatever it holds.
void checkKeys()
{
    TDbfTable* table = nullptr;
    IndexState* index = currentIndex(table);
    if (!index) return;
    try {
        catchUp(*index);
        TrustedCache trusted(*index);
        static Way way;
        for (int s = 1; s <= kMdxMaxTags; ++s) {
            OpenTag* tag = index->slots[s].get();
            if (!tag) continue;
            const Captured& c = gCaptured[s];
            if (c.record == 0 || tag->shape.unique || tag->shape.forExpr) continue;
            Key key{};
            if (!tag->shape.keyOf(key.data())) throw Stop{};
            const bool changed = std::memcmp(key.data(), tag->currentKey.data(), static_cast<std::size_t>(tag->shape.K)) !=
                                 0;
            if (!changed && tag->shape.passes() == c.passes) continue;
            if (!findEntry(*tag, tag->currentKey.data(), c.record, way))
                Fail(254, "Record number " + std::to_string(c.record) + " not found in index. " + tag->description() +
                              " [CompareKeys]");
        }
        // The nodes the moved entries' splits will need, set aside before the record is
        // rewritten: a full disk refuses the rewrite with nothing written.
        dropSpare(*index);
        int nodes = 0;
        for (int s = 1; s <= kMdxMaxTags; ++s) {
            OpenTag* tag = index->slots[s].get();
            if (!tag || gCaptured[s].record == 0) continue;
            Key key{};
            if (!tag->shape.keyOf(key.data())) throw Stop{};
            const bool passes = tag->shape.passes();
            const bool changed = std::memcmp(key.data(), tag->currentKey.data(), static_cast<std::size_t>(tag->shape.K)) !=
                                 0;
            if ((!changed && passes == gCaptured[s].passes) || !passes) continue;
            descend(*tag, key.data(), way);
            const int need = nodesNeeded(*tag, way, key.data());
            // An entry that moves within its own full leaf makes room for itself: nothing is
            // set aside that would stay unused in the file.
            static Way from;
            const bool sameLeaf = need > 0 && gCaptured[s].passes &&
                                  findEntry(*tag, tag->currentKey.data(), gCaptured[s].record, from) &&
                                  from.back().block == way.back().block;
            if (!sameLeaf) nodes += need;
        }
        reserveNodes(*index, nodes);
    } catch (const Stop&) {
    }
}

void compareKeys()
{
    TDbfTable* table = nullptr;
    IndexState* index = currentIndex(table);
    if (!index) return;
    CommitAtEnd commit;
    SpareAtEnd spare(*index);
    try {
        catchUp(*index);
        TrustedCache trusted(*index);
        {
            NaturalOrderOff off(*index);
            forgetPaths(*index);
            const auto record = static_cast<std::uint32_t>(table->currentRecord);
            for (int s = 1; s <= kMdxMaxTags; ++s) {
                OpenTag* tag = index->slots[s].get();
                if (!tag) continue;
                const Captured& c = gCaptured[s];
                Key key{};
                if (!tag->shape.keyOf(key.data())) throw Stop{};
                if (c.record != record && !tag->shape.unique)
                    Fail(254, "Record number " + std::to_string(record) + " not found in index. " + tag->description() +
                                  " [CompareKeys]");
                const bool passes = tag->shape.passes();
                const bool changed = std::memcmp(key.data(), tag->currentKey.data(),
                                                 static_cast<std::size_t>(tag->shape.K)) != 0;
                // A record that starts or stops meeting the FOR condition moves in or out
                // of the tag even when its key stayed the same.
                if (!changed && passes == c.passes) continue;
                const int removed = c.passes ? removeKey(*tag, tag->currentKey.data(), record) : 0;
                if (removed < 0) {
                    SetErrorCode(1);
                    break;
                }
                if (removed > 0 && tag->shape.unique)
                    reassignUnique(*tag, *table, tag->currentKey.data(), static_cast<std::int32_t>(record));
                appendIndex(*tag, key.data(), record);
                std::memcpy(tag->currentKey.data(), key.data(), static_cast<std::size_t>(tag->shape.K));
                gCaptured[s] = Captured{record, passes};
            }
        }
        const OpenTag& control = *index->slots[1];
        finish(*index, *table, !index->naturalOrder && control.shape.forExpr && !control.shape.unique);
    } catch (const Stop&) {
    }
    commit.now();
}

}  // namespace

namespace mdx {
void WriteAnchor(OpenTag& tag)
{
    writeAnchorOnly(tag);
    if (IndexFlush()) FlushFile(tag.index->file);
}

// Whether the last entry of `key`'s run of equal keys is `record`'s: one walk down, taking
// at each level the first child past the key. A run that ends where a leaf begins is not
// looked for here (false), so the caller walks the run.
bool lastOfRunIs(OpenTag& tag, const std::uint8_t* key, std::uint32_t record)
{
    const int L = tag.shape.L;
    std::uint32_t block = tag.root();
    for (int depth = 0; depth <= kMaxDepth; ++depth) {
        const Node n = readNode(tag, block);
        int lo = 0, hi = Count(n.data());
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (tag.shape.compare(KeyAt(n.data(), L, mid), key) <= 0) lo = mid + 1;
            else hi = mid;
        }
        if (IsLeaf(n.data(), L))
            return lo > 0 && tag.shape.equal(KeyAt(n.data(), L, lo - 1), key) && PointerAt(n.data(), L, lo - 1) == record;
        block = PointerAt(n.data(), L, lo);
    }
    return false;
}

bool TagHoldsKey(OpenTag& tag, const std::uint8_t* key, std::uint32_t record)
{
    Way way;
    // A run of equal keys holds a newly added record at its front and a rebuilt tag holds
    // the highest record at its end: both ends are looked at before the run is walked,
    // which on a tag of few distinct keys would read most of its leaves.
    if (lastOfRunIs(tag, key, record)) return true;
    if (findEntry(tag, key, record, way)) return true;
    if (!tag.shape.unique) return false;
    descend(tag, key, way);
    while (way.back().pos >= Count(way.back().node.data()))
        if (!nextLeaf(tag, way)) return false;
    const Level& leaf = way.back();
    return tag.shape.equal(KeyAt(leaf.node.data(), tag.shape.L, leaf.pos), key);
}
}  // namespace mdx

void RegisterIndexUpkeepHooks()
{
    IndexHooks& h = Indexes();
    h.captureKeys = captureKeys;
    h.checkKeys = checkKeys;
    h.prepareAppend = prepareAppend;
    h.appendKeys = appendNewKey;
    h.replaceKeys = compareKeys;
}

}  // namespace engine
