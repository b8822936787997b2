// Index order, seek and navigation: the controlling tag, descending to a key, moving
// through the entries in key order, keeping the tags' cursors on the current record and
// the index hook table the work-area layer calls.
#include <algorithm>
#include <cstring>

#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvutils.h"
#include "engine/mdxstate.h"
#include "platform/core/codepage.h"

namespace engine {

using namespace mdx;

namespace {

bool gFound = false;
bool gExact = false;
bool gNear = false;
constexpr int kMaxDepth = 64;  // deeper than any real tree: a loop in a damaged file

struct Ctx {
    AreaRef a;
    IndexState* index = nullptr;
    OpenTag* tag = nullptr;
};

std::string tableName(const TDbfTable& t) { return t.shortName.empty() ? t.fileName : t.shortName; }

Ctx controlling(const std::string& operation)
{
    Ctx c;
    c.a = CurrentAreaRef(operation);
    c.index = c.a.index;
    if (!c.index || !c.index->slots[1])
        FailAlways(221, "Index not open. (DBF=" + tableName(*c.a.table) + ") [" + operation + "]");
    c.tag = c.index->slots[1].get();
    return c;
}

// The read bracket of the current area around a walk (closed on every exit path). The
// node cache's trust, granted inside it by the change check, ends with it.
class ReadBracket {
public:
    explicit ReadBracket(int area) : area_(area), index_(AreaIndex(area))
    {
        if (index_) trusted_ = index_->cacheTrusted;
        if (IndexSemaphore().readBracket) IndexSemaphore().readBracket(true);
    }
    ~ReadBracket() noexcept(false)
    {
        // Compared, not followed: the walk may have closed the index.
        if (index_ && index_ == AreaIndex(area_)) index_->cacheTrusted = trusted_;
        if (IndexSemaphore().readBracket) IndexSemaphore().readBracket(false);
    }
    ReadBracket(const ReadBracket&) = delete;
    ReadBracket& operator=(const ReadBracket&) = delete;

private:
    int area_;
    IndexState* index_;
    bool trusted_ = false;
};

// --- Cursor and path ---------------------------------------------------------------------------

void cursorFromPath(OpenTag& tag)
{
    const PathLevel& leaf = Path().levels.back();
    tag.nodeBlock = leaf.block;
    tag.node = leaf.node;
    tag.pos = leaf.pos;
    tag.sentinel = false;
}

bool onEntry(const OpenTag& tag) { return tag.pos >= 0 && tag.pos < Count(tag.node.data()); }
// Record number and key of the cursor's entry; 0 and zero bytes when it stands on none.
std::uint32_t entryRecord(const OpenTag& tag) { return onEntry(tag) ? PointerAt(tag.node.data(), tag.shape.L, tag.pos) : 0; }
const std::uint8_t* entryKey(const OpenTag& tag)
{
    static const std::array<std::uint8_t, kMdxMaxKey + 1> none{};
    return onEntry(tag) ? KeyAt(tag.node.data(), tag.shape.L, tag.pos) : none.data();
}

// Reads a node, first from the copies the path held before this walk began.
void readCached(OpenTag& tag, std::uint32_t block, Node& out, const std::vector<PathLevel>& old)
{
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        if (it->block == block) {
            out = it->node;
            return;
        }
    }
    ReadNode(tag, block, out);
}

void corrupt(const OpenTag& tag)
{
    Fail(254, "Invalid Node Number in DBF Area " + std::to_string(tag.index->area) + ", Order " +
                  std::to_string(tag.number) + " " + tag.description() + " [GetNode]");
}

// Descends along the first (last) child of every inner node from `block`, pushing levels.
// False when the leaf reached is empty.
bool descendEdge(OpenTag& tag, std::uint32_t block, bool last)
{
    PathStack& p = Path();
    const int L = tag.shape.L;
    for (int depth = 0;; ++depth) {
        if (p.levels.size() > kMaxDepth || depth > kMaxDepth) corrupt(tag);
        PathLevel level;
        level.block = block;
        ReadNode(tag, block, level.node);
        const int n = Count(level.node.data());
        const bool leaf = IsLeaf(level.node.data(), L);
        level.pos = last ? (leaf ? n - 1 : n) : 0;
        p.levels.push_back(level);
        if (leaf) return n > 0;
        block = PointerAt(level.node.data(), L, level.pos);
    }
}

// One entry forward (or back) along the path; false at the end (the cursor stays).
bool stepFor(OpenTag& tag, bool forward)
{
    PathStack& p = Path();
    auto& lv = p.levels;
    const int L = tag.shape.L;
    std::vector<PathLevel> saved;
    for (;;) {
        PathLevel& leaf = lv.back();
        const int n = Count(leaf.node.data());
        if (forward ? leaf.pos + 1 < n : leaf.pos > 0 && leaf.pos - 1 < n) {
            // Inside the leaf the tag's node copy is already this leaf.
            leaf.pos += forward ? 1 : -1;
            tag.pos = leaf.pos;
            return true;
        }
        int d = static_cast<int>(lv.size()) - 2;
        while (d >= 0 && (forward ? lv[d].pos >= Count(lv[d].node.data()) : lv[d].pos <= 0)) --d;
        if (d < 0) {
            if (!saved.empty()) lv = std::move(saved);
            return false;
        }
        if (saved.empty()) saved = lv;
        lv.resize(static_cast<std::size_t>(d) + 1);
        lv[d].pos += forward ? 1 : -1;
        if (descendEdge(tag, PointerAt(lv[d].node.data(), L, lv[d].pos), !forward)) {
            cursorFromPath(tag);
            return true;
        }
        lv.back().pos = forward ? -1 : 0;  // an empty leaf: keep climbing
    }
}

// Moves the cursor to the first or last entry; false for an empty tag.
bool toEdge(OpenTag& tag, bool last)
{
    PathStack& p = Path();
    p.levels.clear();
    p.stamp = tag.stamp();
    if (!descendEdge(tag, tag.root(), last)) {
        // An empty leaf below an inner node: step on from it.
        if (p.levels.size() == 1) {
            cursorFromPath(tag);
            tag.pos = 0;
            return false;
        }
        p.levels.back().pos = last ? 0 : -1;
        cursorFromPath(tag);
        return stepFor(tag, !last);
    }
    cursorFromPath(tag);
    return true;
}

bool stepNext(OpenTag& tag) { return stepFor(tag, true); }
bool stepPrior(OpenTag& tag) { return stepFor(tag, false); }

// Descends to the first entry not lower than key. True when that entry exists in the leaf
// reached; false when the key is higher than every key of that leaf (pos = n).
bool descend(OpenTag& tag, const std::uint8_t* key)
{
    PathStack& p = Path();
    // The levels of the previous walk stand in for file reads; both vectors keep their
    // storage from one seek to the next.
    static std::vector<PathLevel> old;
    old.clear();
    if (p.stamp == tag.stamp()) std::swap(old, p.levels);
    p.levels.clear();
    p.stamp = tag.stamp();
    const int L = tag.shape.L;
    std::uint32_t block = tag.root();
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth) corrupt(tag);
        PathLevel& level = p.levels.emplace_back();
        readCached(tag, block, level.node, old);
        level.block = block;  // only now: the read must not find this level's empty copy
        const std::uint8_t* node = level.node.data();
        const int n = Count(node);
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (tag.shape.compare(KeyAt(node, L, mid), key) < 0) lo = mid + 1;
            else hi = mid;
        }
        level.pos = lo;
        const bool leaf = IsLeaf(node, L);
        if (leaf) {
            cursorFromPath(tag);
            return lo < n;
        }
        block = PointerAt(node, L, lo);
    }
}

// Plain seek: on a miss past the leaf's end the cursor moves one entry on; at the end of
// the tag it stays on the last entry with EOF set. True when an entry was reached.
bool seekPlain(OpenTag& tag, const std::uint8_t* key)
{
    tag.eof = false;
    tag.bof = false;
    if (descend(tag, key)) return true;
    const int n = Count(tag.node.data());
    Path().levels.back().pos = n - 1;
    if (n > 0) cursorFromPath(tag);
    if (n > 0 && stepNext(tag)) return true;
    if (n == 0 && Path().levels.size() > 1) {
        Path().levels.back().pos = -1;
        if (stepNext(tag)) return true;
    }
    tag.eof = true;
    return false;
}

void goLast(OpenTag& tag) { toEdge(tag, true); }

void goEndOfFile(Ctx& c)
{
    goLast(*c.tag);
    Access().GoEndOfFile(c.a.area);
    c.tag->eof = true;
    c.tag->sentinel = true;
}

// The area could not go to the record an entry names (past the table's end, or a read that
// failed): it goes to end of file and the error is reported.
[[noreturn]] void lostEntry(Ctx& c, std::int32_t record, const std::string& routine)
{
    std::uint16_t code = ErrorCode();
    std::string detail = TakeErrorDetail();
    goEndOfFile(c);
    if (code == 0) {
        code = 222;
        detail = "Index entry names record " + std::to_string(record) + ", past the end of \"" + c.a.table->fileName +
                 "\" (" + std::to_string(c.a.table->recordCount) + " records) [" + routine + "]";
    }
    Fail(code, detail);
}

void refreshKey(OpenTag& tag, const TDbfTable& t)
{
    if (t.recordCount <= 0 || t.currentRecord < 1 || t.currentRecord > t.recordCount) {
        std::memset(tag.currentKey.data(), tag.shape.type == 'C' ? ' ' : 0, static_cast<std::size_t>(tag.shape.K));
        return;
    }
    if (!tag.shape.keyOf(tag.currentKey.data())) throw Stop{};
}

std::string keyText(const OpenTag& tag, const std::uint8_t* key)
{
    return std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(tag.shape.K));
}

// Puts the cursor on the entry of the current record: a seek of its key, then forward
// over equal keys. A unique tag has one entry per key, the first such record's: any record
// with that key stands on it. False when the entry is not there.
bool toCurrentEntry(OpenTag& tag, const std::uint8_t* key, std::int32_t record)
{
    if (!seekPlain(tag, key)) return false;
    if (tag.shape.unique) return tag.shape.equal(entryKey(tag), key);
    for (;;) {
        if (!tag.shape.equal(entryKey(tag), key)) return false;
        if (static_cast<std::int32_t>(entryRecord(tag)) == record) return true;
        if (!stepNext(tag)) return false;
    }
}

void softSync(Ctx& c)
{
    OpenTag& tag = *c.tag;
    const TDbfTable& t = *c.a.table;
    if (t.currentRecord < 1 || t.currentRecord > t.recordCount) return;
    std::array<std::uint8_t, kMdxMaxKey + 1> key{};
    if (!tag.shape.keyOf(key.data())) throw Stop{};
    if (!toCurrentEntry(tag, key.data(), t.currentRecord) && tag.shape.passes())
        Fail(212, "Record with key: \"" + keyText(tag, key.data()) + "\" not in index: " + tag.description() +
                      ". [SoftSyncIndex]");
}

// Re-reads the tag headers when another desktop changed the index since this area last
// looked; before a skip also re-reads the current record and finds its entry again. With
// `freshRecord` the current record is read again too (its key may be another now), and
// the caller finds its entry.
void noteChangesChecked(int area);

void checkChanges(Ctx& c, bool beforeSkip, bool freshRecord = false)
{
    const auto changed = IndexSemaphore().changedElsewhere;
    const bool renew = changed && changed();
    noteChangesChecked(c.a.area);
    // From here to the end of the section the file is what this area last saw of it (or
    // what it reads again now): nodes it kept may stand in for reads.
    const auto inSection = IndexSemaphore().inSection;
    if (c.index->shared && changed && inSection && inSection()) c.index->cacheTrusted = true;
    if (!renew) return;
    ReadTagHeaders(*c.index);
    Path().levels.clear();
    Path().stamp = 0;
    if (freshRecord && !beforeSkip) {
        const TDbfTable& t = *c.a.table;
        if (t.currentRecord >= 1 && t.currentRecord <= t.recordCount) Access().Go(c.a.area, t.currentRecord);
        return;
    }
    if (!beforeSkip) return;
    TDbfTable& t = *c.a.table;
    if (t.currentRecord > t.recordCount) {
        goEndOfFile(c);
        return;
    }
    if (t.currentRecord >= 1) Access().Go(c.a.area, t.currentRecord);
    if (!c.index->naturalOrder) softSync(c);
}

std::int32_t firstOrLast(bool last)
{
    Ctx c = controlling("_FindFirst/LastRec");
    gFound = false;
    const TDbfTable& t = *c.a.table;
    if (c.index->naturalOrder) {
        gFound = t.recordCount > 0;
        return last ? std::max<std::int32_t>(1, t.recordCount) : 1;
    }
    ReadBracket bracket(c.a.area);
    checkChanges(c, false);
    OpenTag& tag = *c.tag;
    if (!toEdge(tag, last)) {
        tag.bof = tag.eof = true;
        return t.recordCount + 1;
    }
    tag.bof = tag.eof = false;
    gFound = true;
    std::memcpy(tag.currentKey.data(), entryKey(tag), static_cast<std::size_t>(tag.shape.K));
    return static_cast<std::int32_t>(entryRecord(tag));
}

// The cursor on the current record's entry when another tag used the path since.
void reclaimPath(Ctx& c, const char* routine)
{
    OpenTag& tag = *c.tag;
    if (Path().stamp == tag.stamp() && tag.nodeBlock != 0 && !tag.sentinel && !Path().levels.empty() &&
        Path().levels.back().block == tag.nodeBlock)
        return;
    const std::int32_t record = c.a.table->currentRecord;
    if (!toCurrentEntry(tag, tag.currentKey.data(), record)) {
        SetError(254, std::string(" [") + routine + "]");
        seekPlain(tag, tag.currentKey.data());
        throw Stop{};
    }
}

std::int32_t skip(bool forward)
{
    gFound = false;
    Ctx c = controlling(forward ? "_FindNextRec" : "_FindPriorRec");
    TDbfTable& t = *c.a.table;
    OpenTag& tag = *c.tag;
    ReadBracket bracket(c.a.area);
    checkChanges(c, true);
    if (t.recordCount <= 0 || (!c.index->naturalOrder && tag.forEmpty())) {
        tag.bof = tag.eof = true;
        return t.recordCount + 1;
    }
    if (c.index->naturalOrder) {
        if (forward) {
            t.bof = false;
            if (t.currentRecord < t.recordCount) return t.currentRecord + 1;
            t.eof = true;
            return t.recordCount;
        }
        t.eof = false;
        if (t.currentRecord > 1) return std::min(t.currentRecord - 1, t.recordCount);
        t.bof = true;
        return 1;
    }
    if (forward) {
        tag.bof = false;
        if (tag.eof) {
            goLast(tag);
            tag.sentinel = true;
            return static_cast<std::int32_t>(entryRecord(tag));
        }
    } else {
        // Only a cursor past the last entry goes back to it; one that a WHILE range stopped
        // on (EOF set, cursor on its entry) steps back from there.
        tag.eof = false;
        if (tag.sentinel) {
            goLast(tag);
            gFound = true;
            std::memcpy(tag.currentKey.data(), entryKey(tag), static_cast<std::size_t>(tag.shape.K));
            return static_cast<std::int32_t>(entryRecord(tag));
        }
        if (tag.bof) return t.currentRecord;
    }
    reclaimPath(c, forward ? "_FindNextRec" : "_FindPriorRec");
    const std::uint32_t stood = entryRecord(tag);
    if (!(forward ? stepNext(tag) : stepPrior(tag))) {
        toEdge(tag, forward);
        const std::uint32_t edge = entryRecord(tag);
        if (forward) tag.eof = stood == edge || stood == 0;
        else tag.bof = stood == edge;
        std::memcpy(tag.currentKey.data(), entryKey(tag), static_cast<std::size_t>(tag.shape.K));
        gFound = !(forward ? tag.eof : tag.bof);
        return static_cast<std::int32_t>(edge);
    }
    gFound = true;
    std::memcpy(tag.currentKey.data(), entryKey(tag), static_cast<std::size_t>(tag.shape.K));
    return static_cast<std::int32_t>(entryRecord(tag));
}

void syncTags(Ctx& c, bool allTags, bool freshRecord = false)
{
    TDbfTable& t = *c.a.table;
    for (int s = 1; s <= kMdxMaxTags; ++s) {
        OpenTag* tag = c.index->slots[s].get();
        if (!tag) continue;
        if (s > 1 && !allTags) break;
        // Read for each tag: a controlling tag whose FOR condition the record fails has
        // sent the area to end of file, and the other tags follow it there.
        const std::int32_t record = t.currentRecord;
        if (record >= 1 && record <= t.recordCount && tag->shape.passes()) {
            checkChanges(c, false, freshRecord);
            std::array<std::uint8_t, kMdxMaxKey + 1> key{};
            if (!tag->shape.keyOf(key.data())) throw Stop{};
            if (!seekPlain(*tag, key.data()) || !tag->shape.equal(entryKey(*tag), key.data()))
                Fail(212, "Key: \"" + keyText(*tag, key.data()) + "\" not in index: " + tag->description() +
                              ". [SyncIndex-1] Record: " + std::to_string(record));
            // A unique tag holds only the first record of a key: the others stand on its entry.
            // A key of many equal entries (a tag of few distinct values: a family nobody
            // filled in) is walked to the record's entry in reads of many leaves each.
            const ReadAhead ahead(*c.index);
            while (!tag->shape.unique && static_cast<std::int32_t>(entryRecord(*tag)) != record) {
                if (!stepNext(*tag) || !tag->shape.equal(entryKey(*tag), key.data()))
                    Fail(212, "Record with key: \"" + keyText(*tag, key.data()) + "\" not in index: " + tag->description() +
                                  ". [SyncIndex-2]");
            }
            std::memcpy(tag->currentKey.data(), key.data(), static_cast<std::size_t>(tag->shape.K));
        } else if (s == 1 && !c.index->naturalOrder) {
            goEndOfFile(c);
        } else {
            goLast(*tag);
        }
    }
}

template <typename R, typename F> R guarded(R onError, F f)
{
    try {
        return f();
    } catch (const EDorvoError&) {
        return onError;
    } catch (const Stop&) {
        return onError;
    }
}

// --- Unlocked reads ----------------------------------------------------------------------------

// Where a tag's cursor stood before an unlocked read.
struct TagPlace {
    OpenTag* tag = nullptr;
    bool bof = false;
    bool eof = false;
    bool sentinel = false;
    std::uint32_t nodeBlock = 0;
    int pos = 0;
    std::array<std::uint8_t, kMdxMaxKey + 1> currentKey{};
    Node node{};
};

// One area's unlocked read: the cursors, the path and the area's place as they stood
// before it, put back when it does not stand. The storage is kept from one read to the
// next.
struct UnlockedRead {
    bool open = false;
    // The change check (checkChanges) made since it began: the tag's path and cursor are
    // the file's as the run's opening read found it.
    bool checked = false;
    IndexState* index = nullptr;
    std::array<OpenTag*, kMdxMaxTags + 1> order{};  // the tag in each slot
    bool naturalOrder = false;
    std::vector<TagPlace> tags;
    std::vector<PathLevel> path;
    std::uint16_t stamp = 0;
    bool found = false;
    IndexAreaAccess::Place place;
};

UnlockedRead* unlockedReadOf(int area)
{
    static std::array<UnlockedRead, kIndexAreas + 1> reads;
    return area >= 1 && area <= kIndexAreas ? &reads[static_cast<std::size_t>(area)] : nullptr;
}

void noteChangesChecked(int area)
{
    if (UnlockedRead* r = unlockedReadOf(area); r && r->open) r->checked = true;
}

// The areas of the unlocked reads open, innermost last (a filter may seek in another
// area inside a move): each ends on the area it began on, whichever is current then.
std::vector<int>& openUnlockedReads()
{
    static std::vector<int> areas;
    return areas;
}

void keepPlaces(UnlockedRead& r, IndexState& index, int area)
{
    r.index = &index;
    r.naturalOrder = index.naturalOrder;
    r.tags.clear();
    for (int s = 1; s <= kMdxMaxTags; ++s) {
        OpenTag* t = index.slots[s].get();
        r.order[static_cast<std::size_t>(s)] = t;
        if (!t) continue;
        TagPlace& p = r.tags.emplace_back();
        p.tag = t;
        p.bof = t->bof;
        p.eof = t->eof;
        p.sentinel = t->sentinel;
        p.nodeBlock = t->nodeBlock;
        p.pos = t->pos;
        p.currentKey = t->currentKey;
        p.node = t->node;
    }
    r.path = Path().levels;
    r.stamp = Path().stamp;
    r.found = gFound;
    Access().SavePlace(area, r.place);
}

void restorePlaces(const UnlockedRead& r, int area)
{
    IndexState* index = AreaIndex(area);
    if (index && index == r.index) {
        // A change of order swapped slots: each tag goes back to the slot it held.
        for (int s = 1; s <= kMdxMaxTags; ++s) {
            const OpenTag* held = r.order[static_cast<std::size_t>(s)];
            for (int from = s + 1; index->slots[s].get() != held && from <= kMdxMaxTags; ++from) {
                if (index->slots[from].get() == held) std::swap(index->slots[s], index->slots[from]);
            }
        }
        index->naturalOrder = r.naturalOrder;
        for (const TagPlace& p : r.tags) {
            OpenTag& t = *p.tag;
            t.bof = p.bof;
            t.eof = p.eof;
            t.sentinel = p.sentinel;
            t.nodeBlock = p.nodeBlock;
            t.pos = p.pos;
            t.currentKey = p.currentKey;
            t.node = p.node;
        }
        // Nodes read meanwhile may be half-written ones: none is kept.
        index->nodes.clear();
        index->cacheTrusted = false;
    }
    Path().levels = r.path;
    Path().stamp = r.stamp;
    gFound = r.found;
    Access().RestorePlace(area, r.place);
}

// Runs a read of the current area unlocked when it may, and again in a read section
// when what it read does not stand. Inside the unlocked attempt errors are only kept:
// whatever went wrong may come of bytes another desktop was writing, so it is the run
// in the read section that reports it. The attempt starts from a clear error code, which
// a read that stands leaves as it is, clear.
template <typename R, typename F> R unlockedOrLocked(F f)
{
    if (!BeginUnlockedIndexRead()) return f();
    const std::uint16_t before = ErrorCode();
    SetErrorCode(0);
    R result{};
    bool keep = false;
    {
        ErrorsKept quiet;
        try {
            result = f();
            keep = ErrorCode() == 0;
        } catch (...) {
            keep = false;
        }
    }
    if (EndUnlockedIndexRead(keep)) return result;
    if (ErrorCode() != 0) TakeErrorDetail();
    SetErrorCode(before);
    return f();
}

}  // namespace

bool mdx::UnlockedReadChecked(int area)
{
    const UnlockedRead* r = unlockedReadOf(area);
    return r && r->open && r->checked;
}

bool BeginUnlockedIndexRead()
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    const int area = access ? access->CurrentArea() : 0;
    UnlockedRead* r = unlockedReadOf(area);
    IndexState* index = AreaIndex(area);
    if (!r || r->open || !index || !index->shared || !index->slots[1] || !access->Table(area)) return false;
    const auto begin = IndexSemaphore().beginUnlockedRead;
    if (!begin || !begin()) return false;
    try {
        keepPlaces(*r, *index, area);
        openUnlockedReads().push_back(area);
    } catch (...) {
        IndexSemaphore().endUnlockedRead(false);
        throw;
    }
    r->open = true;
    r->checked = false;
    return true;
}

bool EndUnlockedIndexRead(bool keep)
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    std::vector<int>& open = openUnlockedReads();
    if (!access || open.empty()) return true;
    const int area = open.back();
    open.pop_back();
    UnlockedRead* r = unlockedReadOf(area);
    if (!r || !r->open) return true;
    r->open = false;
    // The semaphore acts on the current area.
    const int current = access->CurrentArea();
    if (current != area) access->MakeCurrent(area);
    const auto end = IndexSemaphore().endUnlockedRead;
    const bool stands = end && end(keep);
    if (!stands) restorePlaces(*r, area);
    if (current != area) access->MakeCurrent(current);
    return stands;
}

// --- Public operations -----------------------------------------------------------------------

std::int32_t FindFirstRec()
{
    return unlockedOrLocked<std::int32_t>([] { return guarded<std::int32_t>(0, [] { return firstOrLast(false); }); });
}
std::int32_t FindLastRec()
{
    return unlockedOrLocked<std::int32_t>([] { return guarded<std::int32_t>(0, [] { return firstOrLast(true); }); });
}
std::int32_t FindNextRec()
{
    return unlockedOrLocked<std::int32_t>([] { return guarded<std::int32_t>(0, [] { return skip(true); }); });
}
std::int32_t FindPriorRec()
{
    return unlockedOrLocked<std::int32_t>([] { return guarded<std::int32_t>(0, [] { return skip(false); }); });
}

void SyncIndex(bool allTags, bool freshRecord)
{
    try {
        Ctx c = controlling("SyncIndex");
        ReadBracket bracket(c.a.area);
        syncTags(c, allTags, freshRecord);
    } catch (const Stop&) {
    }
}

void SoftSyncIndex()
{
    try {
        Ctx c = controlling("SoftSyncIndex");
        if (!c.index->naturalOrder) softSync(c);
    } catch (const Stop&) {
    }
}

namespace {

void setOrderTo(int n)
{
    try {
        const AreaRef a = CurrentAreaRef("Set_Order_To");
        const std::string order = "Set_Order_To(" + std::to_string(n) + ")";
        if (!a.index || !a.index->slots[1])
            FailAlways(221, "Index not open.. (DBF=" + tableName(*a.table) + ") [" + order + "]");
        IndexState& index = *a.index;
        if (n < 0 || n > index.tagCount())
            FailAlways(220,
                       "Invalid Index Order Specified: SET_ORDER_TO. [" + order + "] (DBF=" + tableName(*a.table) + ")");
        if (n == 0) {
            index.naturalOrder = true;
            return;
        }
        ReadBracket bracket(a.area);
        index.naturalOrder = false;
        TDbfTable& t = *a.table;
        if (t.currentRecord >= 1 && t.currentRecord <= t.recordCount) Access().Go(a.area, t.currentRecord);
        if (index.slots[1]->number == n) return;
        const bool oldEof = index.slots[1]->eof;
        // Back to slot i = tag i, then tag n into slot 1.
        const int home = index.slots[1]->number;
        std::swap(index.slots[1], index.slots[home]);
        std::swap(index.slots[1], index.slots[n]);
        Path().levels.clear();
        Path().stamp = 0;
        Ctx c{a, &index, index.slots[1].get()};
        if (t.recordCount <= 0) refreshKey(*c.tag, t);
        if (oldEof) goEndOfFile(c);
        syncTags(c, true);
        refreshKey(*c.tag, t);
    } catch (const EDorvoError&) {
    } catch (const Stop&) {
    }
}

}  // namespace

void Set_Order_To(int n)
{
    // Natural order reads nothing of the index.
    if (n == 0) return setOrderTo(n);
    unlockedOrLocked<int>([n] {
        setOrderTo(n);
        return 0;
    });
}

bool SetOrderToTag(const std::string& name)
{
    try {
        const std::string wanted = TrimBoth(name).substr(0, 10);
        const AreaRef a = CurrentAreaRef("SetOrderToTag");
        if (!a.index) FailAlways(221, "Index not open. (DBF=" + tableName(*a.table) + ") [SetOrderToTag(" + wanted + ")]");
        if (wanted.empty()) {
            a.index->naturalOrder = true;
            return true;
        }
        if (int i = FindTag(a.index->header.data(), platform::ansiUpper(wanted))) {
            Set_Order_To(i);
            return true;
        }
        FailAlways(220, "Invalid Index Order Specified: SET_ORDER_TO. [SetOrderToTag(" + wanted +
                            ")] (DBF=" + tableName(*a.table) + ")");
    } catch (const Stop&) {
    }
    return false;
}

int CurrentOrder()
{
    IndexState* index = GetIndexAreaAccess() ? AreaIndex(GetIndexAreaAccess()->CurrentArea()) : nullptr;
    if (!index || index->naturalOrder || !index->slots[1]) return 0;
    return index->slots[1]->number;
}

std::string CurrentTagName()
{
    IndexState* index = GetIndexAreaAccess() ? AreaIndex(GetIndexAreaAccess()->CurrentArea()) : nullptr;
    if (!index || index->naturalOrder || !index->slots[1]) return {};
    return index->slots[1]->name;
}

std::string TagDescription()
{
    IndexState* index = GetIndexAreaAccess() ? AreaIndex(GetIndexAreaAccess()->CurrentArea()) : nullptr;
    if (!index || !index->slots[1]) return {};
    return index->slots[1]->description();
}

bool& FoundFlag() { return gFound; }

bool ExactOn()
{
    const bool was = gExact;
    gExact = true;
    return was;
}

bool ExactOff()
{
    const bool was = gExact;
    gExact = false;
    return was;
}

namespace {

bool findKey(const std::string& input)
{
    const std::string text = input.substr(0, 100);
    gFound = false;
    try {
        const AreaRef a = CurrentAreaRef("Find");
        if (!a.index || !a.index->slots[1]) FailAlways(221, "Index not open. (DBF=" + tableName(*a.table) + ") [Find]");
        if (a.index->naturalOrder) Fail(254, "Cannot use Find() with index order 0 (natural order) [Find]");
        if (text.empty()) return false;
        Ctx c{a, a.index, a.index->slots[1].get()};
        OpenTag& tag = *c.tag;
        TDbfTable& t = *a.table;
        if (tag.nodeBlock == 0 || t.recordCount <= 0 || tag.forEmpty()) {
            ReadBracket bracket(a.area);
            // Checked first, as the seek below is: the nodes this area kept stand in for
            // reads only once the change counter shows nobody else wrote the file since.
            checkChanges(c, false);
            if (!toEdge(tag, false)) {
                tag.bof = tag.eof = true;
                return false;
            }
            tag.eof = false;
        }
        const int K = tag.shape.K;
        std::array<std::uint8_t, kMdxMaxKey + 1> key{};
        int compareLength = K;
        if (tag.shape.type == 'C') {
            std::string s = text.substr(0, static_cast<std::size_t>(K));
            const int typed = static_cast<int>(s.size());
            if (gExact) s.resize(static_cast<std::size_t>(K), ' ');
            if (tag.shape.oem) s = platform::ansiToOem(s);
            std::memcpy(key.data(), s.data(), s.size());
            // Ascending: a short text sorts before every key it begins; descending: after.
            std::memset(key.data() + s.size(), tag.shape.descending ? 0xFE : 0x00, static_cast<std::size_t>(K) - s.size());
            if (!gExact && typed < K) compareLength = typed;
        } else if (tag.shape.type == 'N') {
            TextToNumKey(text, 0, key.data());
        } else {
            JulianToDateKey(TextToJulian(TrimBoth(text)), key.data());
        }
        {
            ReadBracket bracket(a.area);
            checkChanges(c, false);
            seekPlain(tag, key.data());  // at the end it stays on the last entry, EOF set
        }
        // A key that is not there sends the cursor to the last entry: walked in a bracket
        // of its own after the change check, as the seek was.
        auto toEndOfFile = [&] {
            ReadBracket bracket(a.area);
            checkChanges(c, false);
            goEndOfFile(c);
        };
        if (!onEntry(tag)) {
            toEndOfFile();
            return false;
        }
        const auto entry = static_cast<std::int32_t>(entryRecord(tag));
        Access().Go(a.area, entry);
        if (t.currentRecord != entry) lostEntry(c, entry, "Find");
        while (!tag.eof && Access().Hidden(a.area)) {
            const std::int32_t next = skip(true);
            if (tag.eof) break;
            Access().Go(a.area, next);
            if (t.currentRecord != next) lostEntry(c, next, "Find");
        }
        std::memcpy(tag.currentKey.data(), entryKey(tag), static_cast<std::size_t>(K));
        bool equal;
        if (tag.shape.type == 'N') equal = CompareNumKeys(key.data(), entryKey(tag)) == 0;
        else equal = std::memcmp(key.data(), entryKey(tag), static_cast<std::size_t>(compareLength)) == 0;
        gFound = equal && !tag.eof;
        if (gFound || gNear) {
            refreshKey(tag, t);
        } else {
            toEndOfFile();
            gFound = false;
        }
        return gFound;
    } catch (const Stop&) {
        return false;
    }
}

}  // namespace

bool Find(const std::string& input)
{
    return unlockedOrLocked<bool>([&] { return findKey(input); });
}

bool FindNear(const std::string& text)
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    const int area = access ? access->CurrentArea() : 0;
    const bool afterMove = access && area > 0 && access->HasAfterMove(area);
    const bool wasExact = gExact;
    gExact = false;
    gNear = true;
    bool found = false;
    try {
        found = Find(text);
    } catch (...) {
        gExact = wasExact;
        gNear = false;
        throw;
    }
    gExact = wasExact;
    gNear = false;
    if (afterMove) access->RunAfterMove(area);
    try {
        IndexState* index = AreaIndex(area);
        if (index && index->slots[1] && access->Table(area)) refreshKey(*index->slots[1], *access->Table(area));
    } catch (const Stop&) {
    }
    return found;
}

// --- Hook table --------------------------------------------------------------------------------

namespace {

OpenTag* controllingTag()
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    IndexState* index = access ? AreaIndex(access->CurrentArea()) : nullptr;
    return index ? index->slots[1].get() : nullptr;
}

TDbfTable* currentTable()
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    return access ? access->Table(access->CurrentArea()) : nullptr;
}

bool naturalOrder()
{
    IndexAreaAccess* access = GetIndexAreaAccess();
    IndexState* index = access ? AreaIndex(access->CurrentArea()) : nullptr;
    return index && index->naturalOrder;
}

bool hookIndexOpen() { return controllingTag() != nullptr; }
// Without an index on the area there is no cursor to put anywhere.
// Moves between the records (a range set, the end of file met) may follow another
// desktop's change of the record this area stands on: its key is read afresh.
void hookSync()
{
    if (controllingTag()) SyncIndex(false, true);
}
bool hookEof()
{
    OpenTag* t = controllingTag();
    if (naturalOrder()) return currentTable() && currentTable()->eof;
    return t && t->eof;
}
bool hookBof()
{
    OpenTag* t = controllingTag();
    if (naturalOrder()) return currentTable() && currentTable()->bof;
    return t && t->bof;
}
void hookSetBof()
{
    if (OpenTag* t = controllingTag()) t->bof = true;
}
void hookSetEof()
{
    if (OpenTag* t = controllingTag()) t->eof = true;
}
bool* hookFound() { return &gFound; }
void hookRefreshKey()
{
    OpenTag* t = controllingTag();
    TDbfTable* table = currentTable();
    if (!t || !table) return;
    try {
        refreshKey(*t, *table);
    } catch (const Stop&) {
    }
}
void hookReadBracket(bool begin)
{
    if (IndexSemaphore().readBracket) IndexSemaphore().readBracket(begin);
}
void hookLockBracket(bool begin)
{
    if (IndexSemaphore().lockBracket) IndexSemaphore().lockBracket(begin);
}

}  // namespace

void RegisterIndexHooks()
{
    IndexHooks& h = Indexes();
    h.indexOpen = hookIndexOpen;
    h.sync = hookSync;
    h.skipNext = FindNextRec;
    h.skipPrior = FindPriorRec;
    h.goTop = FindFirstRec;
    h.goBottom = FindLastRec;
    h.eof = hookEof;
    h.bof = hookBof;
    h.setBof = hookSetBof;
    h.setEof = hookSetEof;
    h.foundFlag = hookFound;
    h.refreshKey = hookRefreshKey;
    h.reindex = Reindex;
    h.close = CloseIndexes;
    h.readBracket = hookReadBracket;
    h.lockBracket = hookLockBracket;
    h.beginUnlockedRead = BeginUnlockedIndexRead;
    h.endUnlockedRead = EndUnlockedIndexRead;
    RegisterIndexUpkeepHooks();
}

}  // namespace engine
