// Index file layout, per-area index state, node transfer, opening and closing.
//
// The mapped index file: an index of a table open exclusively is mapped (the file layer's
// mapExclusive), so node reads and writes are copies into the system's file cache; a
// shared index keeps plain reads and writes, which the other desktops see under the
// index semaphore. States and a desktop that dies in each:
//   opened     mapped, header and tag headers read: nothing written yet.
//   writing    nodes copied into the mapping, a split's new nodes before the parent and
//              the tag header that name them: a process killed here loses nothing a
//              write would have kept (the bytes are in the file cache), but a tag may be
//              short of the entry being added. The next open's check finds a tag that
//              lacks the table's last record and rebuilds every tag; an entry missing
//              for an older record (a rewrite cut short) is not seen there and needs a
//              reindex. A cut in power loses what was not yet committed.
//   committed  with flushing on, each insertion is committed; writes then go through the
//              system again and reads stay copies.
//   closed     the mapping released with the file.
#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvutils.h"
#include "engine/mdxstate.h"
#include "platform/core/codepage.h"

namespace engine {

void IndexAreaAccess::Go(int area, std::int32_t n)
{
    TDbfTable* t = Table(area);
    if (!t) return;
    if (n >= 1 && n <= t->recordCount) {
        GetDbfRecord(*t, n);
        return;
    }
    t->currentRecord = t->recordCount + 1;
    std::fill(t->record.begin(), t->record.end(), ' ');
    t->eof = true;
}

void IndexAreaAccess::SavePlace(int area, Place& place)
{
    const TDbfTable* t = Table(area);
    if (!t) return;
    place.recordCount = t->recordCount;
    place.currentRecord = t->currentRecord;
    place.bof = t->bof;
    place.eof = t->eof;
    place.record = t->record;
}

void IndexAreaAccess::RestorePlace(int area, const Place& place)
{
    TDbfTable* t = Table(area);
    if (!t) return;
    t->recordCount = place.recordCount;
    t->currentRecord = place.currentRecord;
    t->bof = place.bof;
    t->eof = place.eof;
    // The area's values are taken from the buffer again only when it changed: an edit
    // not yet written stays when the area never left its record.
    if (place.record.size() != t->record.size() || place.record == t->record) return;
    t->record = place.record;
    RecordRestored(area);
}

namespace {
IndexAreaAccess* gAccess = nullptr;
}

void SetIndexAreaAccess(IndexAreaAccess* access) { gAccess = access; }
IndexAreaAccess* GetIndexAreaAccess() { return gAccess; }

IndexSemaphoreSlot& IndexSemaphore()
{
    static IndexSemaphoreSlot slot;
    return slot;
}

namespace mdx {

void Fail(std::uint16_t code, const std::string& detail)
{
    SetError(code, detail);  // raises in raise mode
    throw Stop{};
}

void FailAlways(std::uint16_t code, const std::string& detail)
{
    SetError(code, detail);
    throw EDorvoError(ErrorText(code) + "\r\n" + detail);
}

// --- Keys ------------------------------------------------------------------------------------

int RawCompare(char type, const std::uint8_t* a, const std::uint8_t* b, int K)
{
    switch (type) {
    case 'N': return CompareNumKeys(a, b);
    case 'D': return CompareDateKeys(a, b);
    default: return CompareBytes(a, b, static_cast<std::size_t>(K));
    }
}

int KeyShape::compare(const std::uint8_t* a, const std::uint8_t* b) const
{
    return descending ? RawCompare(type, b, a, K) : RawCompare(type, a, b, K);
}

bool KeyShape::equal(const std::uint8_t* a, const std::uint8_t* b) const
{
    if (type == 'N') return CompareNumKeys(a, b) == 0;
    return std::memcmp(a, b, static_cast<std::size_t>(K)) == 0;
}

bool KeyShape::keyOf(std::uint8_t* out) const
{
    if (DirectFieldKey(*this, out)) return true;
    const void* r = Evaluate(key);
    if (!r) return false;
    switch (type) {
    case 'N': NumToNumKey(*static_cast<const double*>(r), key->decimals, out); break;
    case 'D': JulianToDateKey(*static_cast<const double*>(r), out); break;
    default: {
        const char* s = static_cast<const char*>(r);
        const std::size_t n = strnlen(s, static_cast<std::size_t>(K));
        std::memcpy(out, s, n);
        std::memset(out + n, ' ', static_cast<std::size_t>(K) - n);
        if (oem) platform::ansiToOemInPlace(reinterpret_cast<char*>(out), static_cast<std::size_t>(K));
    }
    }
    return true;
}

bool KeyShape::passes() const
{
    if (!forExpr) return true;
    const void* r = Evaluate(forExpr);
    return r && *static_cast<const std::int32_t*>(r) != 0;
}

void KeyShape::setLengths(int keyLength)
{
    K = keyLength;
    L = (K + 3) / 4 * 4 + 4;
    M = 1012 / L;
}

void KeyShape::release()
{
    if (key) FreeExpr(key);
    if (forExpr) FreeExpr(forExpr);
}

std::string NormaliseKeyText(const std::string& text)
{
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) {
                out += '"';
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            out += '"';
        } else if (c == ' ' || c == '\t') {
            // Keep one blank between a name and a dotted operator so ".AND." stays an operator.
            const char prev = out.empty() ? 0 : out.back();
            std::size_t j = i;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
            const char next = j < text.size() ? text[j] : 0;
            const bool nameBefore = std::isalnum(static_cast<unsigned char>(prev)) || prev == '_';
            const bool nameAfter = std::isalnum(static_cast<unsigned char>(next)) || next == '_';
            if ((nameBefore && next == '.') || (prev == '.' && nameAfter)) out += ' ';
            i = j - 1;
        } else {
            out += static_cast<char>(platform::ansiUpper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

bool ShapeFromHeader(KeyShape& shape, const std::uint8_t* h, bool oem)
{
    const char type = static_cast<char>(h[9]);
    if (type != 'C' && type != 'N' && type != 'F' && type != 'D') return false;
    const int K = Get16(h + 12);
    if (K < 1 || K > kMdxMaxKey) return false;
    if ((type == 'N' || type == 'F') && K != kNumKeyLength) return false;
    if (type == 'D' && K != kDateKeyLength) return false;
    shape.type = type == 'F' ? 'N' : type;
    shape.setLengths(K);
    if (Get16(h + 18) != shape.L || Get16(h + 14) != shape.M) return false;
    shape.descending = (h[8] & 0x08) != 0;
    shape.unique = (h[8] & 0x40) != 0;
    shape.oem = oem;
    const std::string keyText(reinterpret_cast<const char*>(h + 24), strnlen(reinterpret_cast<const char*>(h + 24), 220));
    const std::string forText(reinterpret_cast<const char*>(h + 762), strnlen(reinterpret_cast<const char*>(h + 762), 220));
    shape.key = AssignExpr(NormaliseKeyText(keyText));
    if (!shape.key) return false;
    const char rt = shape.key->type;
    if (!((rt == 'C' && shape.type == 'C') || (rt == 'N' && shape.type == 'N') || (rt == 'D' && shape.type == 'D'))) {
        shape.release();
        return false;
    }
    if (h[245] && !TrimBoth(forText).empty()) {
        shape.forExpr = AssignExpr(NormaliseKeyText(forText));
        if (!shape.forExpr || shape.forExpr->type != 'L') {
            shape.release();
            return false;
        }
    }
    return true;
}

// --- Tag table ---------------------------------------------------------------------------------

std::string TagName(const std::uint8_t* header, int i)
{
    const char* p = reinterpret_cast<const char*>(header + 512 + 32 * i + 4);
    return std::string(p, strnlen(p, 10));
}

int FindTag(const std::uint8_t* header, const std::string& upperName)
{
    const int n = header[28];
    for (int i = 1; i <= n && i <= kMdxMaxTags; ++i) {
        if (TagName(header, i) == upperName) return i;
    }
    return 0;
}

void RebuildTagTree(std::uint8_t* header)
{
    const int n = std::min<int>(header[28], kMdxMaxTags);
    for (int i = 0; i <= kMdxMaxTags; ++i) {
        std::uint8_t* e = header + 512 + 32 * i;
        e[16] = e[17] = e[18] = 0;
    }
    if (n == 0) return;
    header[512 + 17] = 1;
    auto name = [&](int i) { return header + 512 + 32 * i + 4; };
    for (int i = 2; i <= n; ++i) {
        int at = 1;
        for (;;) {
            std::uint8_t* e = header + 512 + 32 * at;
            const int link = std::memcmp(name(i), name(at), 11) < 0 ? 16 : 17;
            if (e[link] == 0) {
                e[link] = static_cast<std::uint8_t>(i);
                header[512 + 32 * i + 18] = static_cast<std::uint8_t>(at);
                break;
            }
            at = e[link];
        }
    }
}

// --- State -------------------------------------------------------------------------------------

namespace {
// By work area number: looked up on every record move and field read, so a plain array.
// Kept for the whole run, so closing at program end never meets a destroyed one.
std::vector<std::unique_ptr<IndexState>>& areas()
{
    static auto* v = new std::vector<std::unique_ptr<IndexState>>;
    return *v;
}
}  // namespace

IndexState* AreaIndex(int area)
{
    const std::vector<std::unique_ptr<IndexState>>& v = areas();
    return area >= 0 && static_cast<std::size_t>(area) < v.size() ? v[static_cast<std::size_t>(area)].get() : nullptr;
}

IndexState& NewAreaIndex(int area)
{
    std::vector<std::unique_ptr<IndexState>>& v = areas();
    ENGINE_CHECK(area >= 0, "an index belongs to a work area");
    const auto at = static_cast<std::size_t>(area);
    if (at >= v.size()) v.resize(at + 1);
    auto& p = v[at];
    p = std::make_unique<IndexState>();
    p->area = area;
    return *p;
}

void DropAreaIndex(int area)
{
    std::vector<std::unique_ptr<IndexState>>& v = areas();
    if (area >= 0 && static_cast<std::size_t>(area) < v.size()) v[static_cast<std::size_t>(area)].reset();
}

IndexAreaAccess& Access()
{
    if (!gAccess) Fail(215, "No database in use [index]  WorkArea = 0");
    return *gAccess;
}

AreaRef CurrentAreaRef(const std::string& operation)
{
    AreaRef r;
    r.area = gAccess ? gAccess->CurrentArea() : 0;
    r.table = gAccess && r.area > 0 ? gAccess->Table(r.area) : nullptr;
    if (!r.table || r.table->state == DbfState::Closed)
        Fail(215, "No database in use [" + operation + "]  WorkArea = " + std::to_string(r.area));
    r.index = AreaIndex(r.area);
    return r;
}

PathStack& Path()
{
    static auto* p = new PathStack;
    return *p;
}

std::uint16_t OpenTag::stamp() const { return static_cast<std::uint16_t>((index->file.handle() & 0xFFFF) + 256 * number); }

std::string OpenTag::description() const { return index->fileName + " [tag: " + name + "]"; }

void NodeCache::keep(std::uint32_t block, const Node& node)
{
    if (block % 2 != 0) return;
    const std::size_t i = block / 2;
    if (i < slots_.size() && slots_[i]) {
        pool_[slots_[i] - 1] = node;
        return;
    }
    if (count_ >= kCachedNodes) clear();
    std::uint32_t place = 0;
    if (!free_.empty()) {
        place = free_.back();
        free_.pop_back();
    } else {
        if (used_ == pool_.size()) pool_.emplace_back();
        place = static_cast<std::uint32_t>(used_++);
    }
    pool_[place] = node;
    if (i >= slots_.size()) slots_.resize(i + 1, 0);
    slots_[i] = place + 1;
    ++count_;
}

namespace {

// The nodes a ReadAhead read in one call: from block `first` on, whole nodes only.
struct Stretch {
    IndexState* index = nullptr;  // none while no ReadAhead stands
    std::uint32_t first = 0;
    std::vector<std::uint8_t> bytes;
};
Stretch gStretch;
// 64 KB a call: the leaves of a run of a few thousand entries in a handful of reads.
constexpr std::size_t kStretchNodes = 64;

// Node `block` of the stretch, read from the file from that block on when the stretch
// does not hold it; false when it cannot be had that way (the plain read then says why).
bool fromStretch(IndexState& index, std::uint32_t block, Node& out)
{
    if (gStretch.index != &index || !index.cacheUsable()) return false;
    const auto holds = [&] {
        return block >= gStretch.first && block % 2 == gStretch.first % 2 &&
               static_cast<std::size_t>(block - gStretch.first) * kMdxBlockSize + kMdxNodeSize <= gStretch.bytes.size();
    };
    if (!holds()) {
        gStretch.bytes.resize(kStretchNodes * kMdxNodeSize);
        std::size_t got = 0;
        if (index.file.readAtUpTo(static_cast<std::int64_t>(block) * kMdxBlockSize, gStretch.bytes.data(),
                                  gStretch.bytes.size(), &got) != 0)
            got = 0;
        gStretch.bytes.resize(got / kMdxNodeSize * kMdxNodeSize);
        gStretch.first = block;
        if (!holds()) return false;
    }
    std::memcpy(out.data(), gStretch.bytes.data() + static_cast<std::size_t>(block - gStretch.first) * kMdxBlockSize,
                out.size());
    return true;
}

}  // namespace

ReadAhead::ReadAhead(IndexState& index)
{
    if (gStretch.index) return;  // the outer one reads ahead already
    gStretch.index = &index;
    gStretch.bytes.clear();
    owner_ = true;
}

ReadAhead::~ReadAhead()
{
    if (!owner_) return;
    gStretch.index = nullptr;
    gStretch.bytes.clear();
}

void ReadNode(OpenTag& tag, std::uint32_t block, Node& out)
{
    if (block == 0)
        Fail(254, "Invalid Node Number (0) in DBF Area " + std::to_string(tag.index->area) + ", Order " +
                      std::to_string(tag.number) + " " + tag.description() + " [GetNode]");
    PathStack& p = Path();
    if (p.stamp == tag.stamp()) {
        for (auto it = p.levels.rbegin(); it != p.levels.rend(); ++it) {
            if (it->block == block) {
                out = it->node;
                return;
            }
        }
    }
    IndexState& index = *tag.index;
    if (index.cacheUsable()) {
        if (const Node* cached = index.nodes.find(block)) {
            out = *cached;
            return;
        }
    }
    if (!fromStretch(index, block, out)) {
        const platform::WinError e = index.file.readAt(static_cast<std::int64_t>(block) * kMdxBlockSize, out.data(),
                                                       out.size());
        if (e) Fail(EngineCode(e), "Error reading index file: " + tag.description() + " [SeekAndRead]");
    }
    // A count beyond what a node holds means a damaged file: refuse it before any walk.
    if (Count(out.data()) > tag.shape.M)
        Fail(254, "Invalid Node Number (" + std::to_string(block) + ") in DBF Area " + std::to_string(tag.index->area) +
                      ", Order " + std::to_string(tag.number) + " " + tag.description() + " [GetNode]");
    if (index.cacheUsable()) index.nodes.keep(block, out);
}

void WriteNode(OpenTag& tag, std::uint32_t block, const Node& node)
{
    IndexState& index = *tag.index;
    if (gStretch.index == &index) gStretch.bytes.clear();  // what it read is no longer the file's
    // Where the file's image of the node is known, only the span of bytes that changed is
    // written and the file ends up the same: an insertion stops after the node's last
    // entry, a new separator is one key, an unchanged node is not written at all.
    std::size_t from = 0, to = node.size();
    Node* before = index.cacheUsable() ? index.nodes.find(block) : nullptr;
    if (before) {
        // Compared eight bytes at a time, the span widened to whole words.
        constexpr std::size_t kWord = sizeof(std::uint64_t);
        auto word = [](const Node& n, std::size_t at) {
            std::uint64_t w;
            std::memcpy(&w, n.data() + at, kWord);
            return w;
        };
        while (from < to && word(*before, from) == word(node, from)) from += kWord;
        while (to > from && word(*before, to - kWord) == word(node, to - kWord)) to -= kWord;
        if (from == to) return;
    }
    const platform::WinError e = index.file.writeAt(
        static_cast<std::int64_t>(block) * kMdxBlockSize + static_cast<std::int64_t>(from), node.data() + from, to - from);
    if (e) {
        // The tree may be half changed: it is mended before this area's next upkeep.
        index.mendDue = true;
        Fail(EngineCode(e), "Error writing index file: " + tag.description() + " [SeekAndWrite]");
    }
    // The cached image takes the written span only: the rest of it is the same already.
    if (before) std::memcpy(before->data() + from, node.data() + from, to - from);
    else if (index.cacheUsable()) index.nodes.keep(block, node);
    else index.nodes.drop(block);
}

void ReadTagHeaders(IndexState& index)
{
    index.nodes.clear();
    for (int s = 1; s <= kMdxMaxTags; ++s) {
        OpenTag* t = index.slots[s].get();
        if (!t) continue;
        const std::uint32_t block = Get32(index.tagEntry(t->number));
        platform::WinError e = index.file.seek(static_cast<std::int64_t>(block) * kMdxBlockSize, platform::SeekFrom::Begin);
        if (!e) e = index.file.readExact(t->header.data(), kMdxTagHeaderUsed);
        if (e) Fail(EngineCode(e), "Error reading index file:  " + t->description() + " [ReadAnchorNodes]");
    }
}

}  // namespace mdx

using namespace mdx;

std::string IndexFileName(const TDbfTable& table, const std::string& name)
{
    std::string n = TrimBoth(name);
    if (n.empty()) return platform::findExisting(CompanionFileName(table.fileName, "MDX"));
    n = DefaultExtension(n, "MDX");
    if (n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n.find(':') == std::string::npos)
        n = SplitFileName(table.fileName).folder + n;
    return platform::findExisting(n);
}

// --- Opening and closing -------------------------------------------------------------------

namespace {

// A tag header the key upkeep left changed goes back to the file; in shared use under
// the 1-byte lock at offset 0, so two desktops never write tag headers at once.
void writeChangedAnchor(IndexState& index, OpenTag& tag)
{
    try {
        if (!index.shared) {
            WriteAnchor(tag);
            return;
        }
        if (platform::WinError e = index.file.lock(0, 1)) {
            SetError(EngineCode(e), "Could not lock index for writing anchor node " + tag.description());
            return;
        }
        try {
            WriteAnchor(tag);
        } catch (...) {
            index.file.unlock(0, 1);
            throw;
        }
        if (platform::WinError e = index.file.unlock(0, 1))
            SetError(EngineCode(e), "Could not unlock index after writing anchor node " + tag.description());
    } catch (const EDorvoError&) {
    } catch (const Stop&) {
    }
}

// Closes an area's indexes; a failed logout is kept in `logoutError` when given, else
// dropped.
void closeArea(int area, std::exception_ptr* logoutError = nullptr)
{
    IndexState* index = AreaIndex(area);
    if (!index) return;
    for (int s = 1; s <= kMdxMaxTags; ++s) {
        OpenTag* t = index->slots[s].get();
        if (!t) continue;
        if (t->headerChanged && index->file.isOpen()) writeChangedAnchor(*index, *t);
        t->shape.release();
        index->slots[s].reset();
    }
    const bool wasOpen = index->file.isOpen();
    if (wasOpen) {
        index->file.close();
        PathStack& p = Path();
        if (--p.openFiles <= 0) {
            p.openFiles = 0;
            p.levels.clear();
            p.levels.shrink_to_fit();
            p.stamp = 0;
        }
    }
    DropAreaIndex(area);
    // The semaphore acts on the current area only; the work areas close each area's
    // indexes with that area current.
    if (wasOpen && IndexSemaphore().login && gAccess && gAccess->CurrentArea() == area) {
        try {
            IndexSemaphore().login(false);
        } catch (const EDorvoError&) {
            if (logoutError && !*logoutError) *logoutError = std::current_exception();
        }
    }
}

// What a tag header says of itself agrees: a FOR flag has its FOR text, the root is a whole
// node inside the file and is not the header's own block, and the entry length and the
// entries per node are those of the key length.
bool HeaderConsistent(const std::uint8_t* h, std::uint32_t headerBlock, std::int64_t fileSize)
{
    const int K = Get16(h + 12);
    if (K < 1 || K > kMdxMaxKey) return false;
    const int L = (K + 3) / 4 * 4 + 4;
    if (Get16(h + 18) != L || Get16(h + 14) != (kMdxNodeSize - 12) / L) return false;
    const std::string forText(reinterpret_cast<const char*>(h + 762), strnlen(reinterpret_cast<const char*>(h + 762), 220));
    if (h[245] && TrimBoth(forText).empty()) return false;
    const std::uint32_t root = Get32(h);
    if (root < 4 || root == headerBlock) return false;
    return static_cast<std::int64_t>(root) * kMdxBlockSize + kMdxNodeSize <= fileSize;
}

// The tag headers a file of up to this many tags keeps right after its file header (one
// node each, as the engine writes them) come in the opening read.
constexpr std::int64_t kTagsInOpeningRead = 16;

// The file header and what follows it up to the tag headers of the first tags, capped by
// the file's length; empty when it cannot be read.
std::vector<std::uint8_t> ReadOpeningSpan(platform::File& file, std::int64_t fileSize)
{
    const std::int64_t length = std::min<std::int64_t>(fileSize, kMdxHeaderSize + kTagsInOpeningRead * kMdxNodeSize);
    std::vector<std::uint8_t> head(static_cast<std::size_t>(length));
    if (file.readAt(0, head.data(), head.size())) return {};
    return head;
}

// A tag header from the opening read when it lies inside it, from the file otherwise.
bool TagHeaderFrom(platform::File& file, const std::vector<std::uint8_t>& head, std::uint32_t block, std::uint8_t* out)
{
    const std::int64_t at = static_cast<std::int64_t>(block) * kMdxBlockSize;
    if (at + kMdxTagHeaderUsed <= static_cast<std::int64_t>(head.size())) {
        std::memcpy(out, head.data() + at, kMdxTagHeaderUsed);
        return true;
    }
    return !file.readAt(at, out, kMdxTagHeaderUsed);
}

bool openIndex(const AreaRef& a, const std::string& name)
{
    IndexState& index = NewAreaIndex(a.area);
    index.fileName = name;
    const bool shared = (a.table->openMode & 0xF0) == platform::fmode::kShareDenyNone;
    index.shared = shared;
    const int mode = shared ? platform::fmode::kSharedReadWrite : platform::fmode::kOpenReadWrite;
    const std::string unable = "Unable to open index: " + name + " [OpenIndex/Set_Index_To]";
    if (platform::WinError e = index.file.open(name, mode)) {
        DropAreaIndex(a.area);
        FailAlways(EngineCode(e), unable);
    }
    Path().openFiles++;
    // Nobody else can open an exclusive index: its node reads and writes become copies
    // into the file cache instead of one system call each (a shared one keeps plain
    // reads and writes, which other desktops see through their locks).
    if (!shared) index.file.mapExclusive();
    // On a network folder every read and size check is a round trip: the file header and
    // the tag headers that follow it are read in one read, and the size asked once.
    const std::int64_t fileSize = index.file.size();
    if (fileSize < kMdxHeaderSize + kMdxNodeSize) FailAlways(222, unable);
    const std::vector<std::uint8_t> head = ReadOpeningSpan(index.file, fileSize);
    if (head.empty()) FailAlways(222, unable);
    std::memcpy(index.header.data(), head.data(), index.header.size());
    const std::string corrupt = "Invalid dBASE key expression or corrupted index file " + name + " [OpenIndex/Set_Index_To]";
    const int count = index.tagCount();
    if (count > kMdxMaxTags) FailAlways(222, corrupt);
    for (int i = 1; i <= count; ++i) {
        auto tag = std::make_unique<OpenTag>();
        tag->number = i;
        tag->index = &index;
        tag->name = TagName(index.header.data(), i);
        const std::uint32_t block = Get32(index.tagEntry(i));
        if (block < 4 || !TagHeaderFrom(index.file, head, block, tag->header.data())) FailAlways(222, corrupt);
        const char letter = static_cast<char>(index.tagEntry(i)[20]);
        if (letter != 'C' && letter != 'N' && letter != 'F' && letter != 'D') FailAlways(222, corrupt);
        // A header that contradicts itself would walk part of the tag without a word: the
        // shop is told which tag to rebuild instead.
        if (!HeaderConsistent(tag->header.data(), block, fileSize))
            FailAlways(222, "Invalid dBASE key expression or corrupted index file " + name + " TAG " + tag->name +
                                " [OpenIndex/Set_Index_To]");
        if (!ShapeFromHeader(tag->shape, tag->header.data(), a.table->oem)) FailAlways(222, corrupt);
        index.slots[i] = std::move(tag);
    }
    // Character keys must keep their length on a blank record.
    std::vector<std::uint8_t> saved = a.table->record;
    const std::int32_t savedRec = a.table->currentRecord;
    std::fill(a.table->record.begin(), a.table->record.end(), ' ');
    a.table->currentRecord = a.table->recordCount + 1;
    for (int i = 1; i <= count; ++i) {
        OpenTag& t = *index.slots[i];
        if (t.shape.type != 'C') continue;
        const void* r = Evaluate(t.shape.key);
        if (!r || static_cast<int>(std::strlen(static_cast<const char*>(r))) != t.shape.K) {
            a.table->record = saved;
            a.table->currentRecord = savedRec;
            FailAlways(266, "Incorrect key length: Must be 1 to 100. " + name + " [OpenIndex/Set_Index_To]");
        }
    }
    a.table->record = saved;
    a.table->currentRecord = savedRec;
    if (IndexSemaphore().changedElsewhere) IndexSemaphore().changedElsewhere();  // seen as opened
    Path().levels.clear();
    Path().stamp = 0;
    for (int i = 1; i <= count; ++i) {
        OpenTag& t = *index.slots[i];
        if (a.table->recordCount <= 0) {
            t.bof = t.eof = true;
            std::memset(t.currentKey.data(), t.shape.type == 'C' ? ' ' : 0, static_cast<std::size_t>(t.shape.K));
        }
    }
    // A desktop killed while writing may have left a tag without its last record.
    CheckIndexAtOpen(a.area);
    if (count > 0 && a.table->recordCount > 0) {
        std::int32_t rec = FindFirstRec();
        Access().Go(a.area, rec);
        while (!index.slots[1]->eof && Access().Hidden(a.area)) {
            rec = FindNextRec();
            if (index.slots[1]->eof) break;
            Access().Go(a.area, rec);
        }
        if (index.slots[1]->eof) Access().Go(a.area, a.table->recordCount + 1);
        for (int i = 1; i <= count; ++i) {
            OpenTag& t = *index.slots[i];
            if (!t.shape.keyOf(t.currentKey.data())) throw Stop{};
        }
    }
    return true;
}

}  // namespace

bool SetIndexTo(const std::string& fileName)
{
    try {
        const AreaRef a = CurrentAreaRef("SetIndexTo");
        const std::string name = IndexFileName(*a.table, fileName);
        CloseIndexes();
        if (!platform::fileExists(name)) Fail(2, "SetIndexTo(" + TrimBoth(fileName) + ")");
        if (IndexSemaphore().login) {
            try {
                IndexSemaphore().login(true);
            } catch (const EDorvoError&) {
                return false;
            }
        }
        try {
            return openIndex(a, name);
        } catch (...) {
            closeArea(a.area);
            if (IndexSemaphore().login) {
                try {
                    IndexSemaphore().login(false);  // nothing when closing did it already
                } catch (const EDorvoError&) {
                }
            }
            throw;
        }
    } catch (const Stop&) {
        return false;
    }
}

void CloseIndexes()
{
    const int area = gAccess ? gAccess->CurrentArea() : 0;
    const bool was = SetImmediateErrors(false);
    closeArea(area);
    SetImmediateErrors(was);
}

void CloseAllAreaIndexes()
{
    // A failed logout does not keep the later areas open and logged in: they close too,
    // and the first failure is reported at the end.
    const int current = gAccess ? gAccess->CurrentArea() : 0;
    const bool was = SetImmediateErrors(false);
    std::exception_ptr failure;
    for (int area = 1; area <= kIndexAreas; ++area) {
        if (!AreaIndex(area)) continue;
        if (gAccess) gAccess->MakeCurrent(area);
        closeArea(area, &failure);
    }
    if (gAccess) gAccess->MakeCurrent(current);
    SetImmediateErrors(was);
    if (failure) std::rethrow_exception(failure);
}

void CommitAreaIndex(int area)
{
    IndexState* index = AreaIndex(area);
    if (index && index->file.isOpen()) FlushFile(index->file);
}

int TagCount()
{
    IndexState* index = gAccess ? AreaIndex(gAccess->CurrentArea()) : nullptr;
    return index ? index->tagCount() : 0;
}

}  // namespace engine
