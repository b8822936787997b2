#pragma once
// Inside the index layer: the key shape of a tag, open tag records, the per-area index
// state, the shared path stack and the node and key helpers the units share.
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "platform/core/files.h"

namespace engine::mdx {

using Node = std::array<std::uint8_t, kMdxNodeSize>;

inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void Put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// The file header's block counter (offset 32) holds the number of 512-byte blocks in the
// file, i.e. the next free block: each object appended at block b (tag header or node,
// two blocks) moves it to b + 2.
inline void CountAppendedObject(std::uint8_t* fileHeader, std::uint32_t block)
{
    Put32(fileHeader + 32, block + kMdxNodeSize / kMdxBlockSize);
}

// Stops an index operation whose error is already in the error slot.
struct Stop {};
[[noreturn]] void Fail(std::uint16_t code, const std::string& detail);
// Records the error and raises EDorvoError even while the engine's exceptions are off.
[[noreturn]] void FailAlways(std::uint16_t code, const std::string& detail);

// Key type, lengths, comparison and the compiled expressions of a tag.
struct KeyShape {
    char type = 'C';  // C, N, D (F is kept as N)
    int K = 0;        // key length
    int L = 0;        // entry length
    int M = 0;        // entries per node
    bool descending = false;
    bool unique = false;
    bool oem = false;
    CompiledExpr* key = nullptr;
    CompiledExpr* forExpr = nullptr;

    int compare(const std::uint8_t* a, const std::uint8_t* b) const;
    // Equality as seeks test it: BCD for numbers, bytes otherwise.
    bool equal(const std::uint8_t* a, const std::uint8_t* b) const;
    // Evaluates the key on the current record; false with the error recorded.
    bool keyOf(std::uint8_t* out) const;
    // True when there is no FOR condition or the current record passes it.
    bool passes() const;
    void setLengths(int keyLength);
    void release();
};
int RawCompare(char type, const std::uint8_t* a, const std::uint8_t* b, int K);

// Entry access in a node image.
inline int Count(const std::uint8_t* node) { return Get16(node); }
inline std::uint8_t* Entry(std::uint8_t* node, int L, int j) { return node + 8 + j * L; }
inline const std::uint8_t* Entry(const std::uint8_t* node, int L, int j) { return node + 8 + j * L; }
inline const std::uint8_t* KeyAt(const std::uint8_t* node, int L, int j) { return node + 12 + j * L; }
inline std::uint32_t PointerAt(const std::uint8_t* node, int L, int j) { return Get32(node + 8 + j * L); }
inline bool IsLeaf(const std::uint8_t* node, int L) { return PointerAt(node, L, Count(node)) == 0; }

struct IndexState;

struct OpenTag {
    int number = 0;  // position in the tag table
    IndexState* index = nullptr;
    std::array<std::uint8_t, kMdxNodeSize> header{};  // first 983 bytes used
    std::string name;
    KeyShape shape;
    bool headerChanged = false;
    bool bof = false;
    bool eof = false;
    std::array<std::uint8_t, kMdxMaxKey + 1> currentKey{};
    // Cursor: block 0 = not yet placed; sentinel = sent to end of file.
    std::uint32_t nodeBlock = 0;
    Node node{};
    int pos = 0;
    bool sentinel = false;

    std::uint32_t root() const { return Get32(header.data()); }
    bool hasFor() const { return header[245] != 0; }
    bool forEmpty() const { return header[245] != 0 && header[246] == 0; }
    std::uint16_t stamp() const;
    std::string description() const;
};

// Node images of one index file as they stand on disk, by block. Only even blocks (where
// every object of the file starts) are kept; the whole cache is dropped when it holds
// kCachedNodes nodes.
class NodeCache {
public:
    static constexpr std::size_t kCachedNodes = 16384;  // 16 MB per open index file at most
    // A node found stays where it is until the next keep, drop or clear.
    Node* find(std::uint32_t block) const
    {
        const std::size_t i = block / 2;
        if (block % 2 != 0 || i >= slots_.size() || slots_[i] == 0) return nullptr;
        return &pool_[slots_[i] - 1];
    }
    void keep(std::uint32_t block, const Node& node);
    void drop(std::uint32_t block)
    {
        const std::size_t i = block / 2;
        if (block % 2 == 0 && i < slots_.size() && slots_[i]) {
            free_.push_back(slots_[i] - 1);
            slots_[i] = 0;
            --count_;
        }
    }
    // Forgets every node; the room they took is used again by the next ones (a long walk
    // fills and clears the cache many times, and would otherwise allocate every node).
    void clear()
    {
        slots_.clear();
        free_.clear();
        used_ = 0;
        count_ = 0;
    }

private:
    std::vector<std::uint32_t> slots_;  // by block / 2: the node's place in pool_ + 1, 0 for none
    mutable std::deque<Node> pool_;     // places never move while the pool grows
    std::vector<std::uint32_t> free_;   // places dropped since the last clear
    std::size_t used_ = 0;              // places handed out since the last clear
    std::size_t count_ = 0;
};

struct IndexState {
    int area = 0;
    platform::File file;
    std::string fileName;
    std::array<std::uint8_t, kMdxHeaderSize> header{};
    bool headerChanged = false;
    std::array<std::unique_ptr<OpenTag>, kMdxMaxTags + 1> slots;  // slot 1 controls
    bool naturalOrder = false;
    bool shared = false;  // the table is open for other desktops too
    // Set inside a read or write section of a shared file once the change counter showed
    // whether anybody else wrote the file since the cache was filled (the tag headers and
    // the cache are renewed when somebody did): nobody else can write the file until the
    // section ends, so the nodes kept from earlier sections are still the file's.
    bool cacheTrusted = false;
    // Nodes read or written: used and filled only while no other desktop can change the
    // file (an exclusive table, or a trusted section); dropped whenever the tag headers
    // are read again. A node this area writes outside a trusted section leaves the cache.
    // A mapped file needs none: reading it is a copy already.
    NodeCache nodes;
    // Blocks [spareNext, spareEnd) were added to the end of the file, zeroed, for the nodes
    // the splits of one record's key upkeep will need: the file grows before any node of
    // the tree changes, so a refused growth (a full disk) leaves every tag as it was.
    // Good for one upkeep only (another desktop's mend may reuse blocks nobody reaches).
    std::uint32_t spareNext = 0;
    std::uint32_t spareEnd = 0;
    // A write of the key upkeep was refused after the tags began to change (or a record
    // stands without its keys): the tags no longer match the table and are mended before
    // this area's next key upkeep.
    bool mendDue = false;

    bool cacheUsable() const { return (!shared || cacheTrusted) && !file.isMapped(); }

    int tagCount() const { return header[28]; }
    std::uint8_t* tagEntry(int i) { return header.data() + 512 + 32 * i; }
};

// Per-area state; none when the area has no index open.
IndexState* AreaIndex(int area);
IndexState& NewAreaIndex(int area);
void DropAreaIndex(int area);

// The current area and its table; Fail 215 "No database in use [op]" without one.
struct AreaRef {
    int area = 0;
    TDbfTable* table = nullptr;
    IndexState* index = nullptr;
};
AreaRef CurrentAreaRef(const std::string& operation);
IndexAreaAccess& Access();

// The shared path stack: the nodes from the root down to the cursor's leaf.
struct PathLevel {
    std::uint32_t block = 0;
    int pos = 0;  // the branch or entry taken
    Node node{};
};
struct PathStack {
    std::vector<PathLevel> levels;
    std::uint16_t stamp = 0;
    int openFiles = 0;
};
PathStack& Path();

// Node transfer of a tag's file; reads prefer the path stack's copy when it is the tag's.
void ReadNode(OpenTag& tag, std::uint32_t block, Node& out);
// While one stands over an index whose cache is usable (nobody else writes the file
// meanwhile), a node the cache does not hold is read with the nodes after it, many in one
// call, and the next ones are taken from that stretch: a walk along a long run of equal
// keys steps through leaves a build wrote one after another, and on a network folder each
// call is a round trip. A node taken from the stretch is checked and kept as if read
// alone. The stretch goes with the walk (and with any node written meanwhile).
class ReadAhead {
public:
    explicit ReadAhead(IndexState& index);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

private:
    bool owner_ = false;
};
// Writes a node at its block and keeps the node cache in step.
void WriteNode(OpenTag& tag, std::uint32_t block, const Node& node);
void ReadTagHeaders(IndexState& index);

// Tag table and tag tree of a header image.
void RebuildTagTree(std::uint8_t* header);
int FindTag(const std::uint8_t* header, const std::string& upperName);
std::string TagName(const std::uint8_t* header, int i);

// Compiles a stored key or FOR text as opening does (normalised first).
std::string NormaliseKeyText(const std::string& text);

// A tag keyed on one field of its table (a text, number or date field as it stands) takes
// its key straight from the current record's bytes, the very bytes the expression gives:
// a build or a walk evaluates the key on every record. False when the key is not of that
// kind, or the record is a virtual file's or an empty table's: the expression is evaluated.
bool DirectFieldKey(const KeyShape& shape, std::uint8_t* out);
// Whether keys are taken so (on); the tests switch it off to compare with the expression.
bool& DirectFieldKeys();

// The number of sort records a build holds before it writes a run (kMdxSortRun); the
// tests raise it to compare a run build with an in-memory one.
int& SortRunLimit();
// Reads every record of the table, sorts the keys of a tag of that shape and appends its
// tree to the end of `file` (named `fileName`, for the free-space check); the root block.
// The progress steps of a build are given as usual. With `reuse` the nodes go first into
// those blocks (unused by any tag, lowest first; the ones taken leave the list). With
// `sorted` nothing is written: the sort records (key, record number) the tree would hold
// go there in the tag's order, and the answer is 0.
std::uint32_t BuildTagTree(platform::File& file, const std::string& fileName, TDbfTable& table, const KeyShape& shape,
                           bool& forMet, std::vector<std::uint32_t>* reuse = nullptr,
                           std::vector<std::uint8_t>* sorted = nullptr);
// Opening an index: the table's last record against every tag; a tag that lacks it is
// mended (MendAreaIndex) before anybody walks it.
void CheckIndexAtOpen(int area);
// An unlocked read (BeginUnlockedIndexRead) is open on `area` and the area's change check
// was made inside it: what the area holds of its index is what the run's opening read saw.
bool UnlockedReadChecked(int area);
// The tag holds an entry of `record` under `key` (a unique tag: an entry of the key).
bool TagHoldsKey(OpenTag& tag, const std::uint8_t* key, std::uint32_t record);

// Fills a tag's key shape from its header image; false when the key or FOR text does
// not compile or the type is unknown.
// Writes a tag's header image back to its block (and commits the file when the index
// flush switch is on); clears the tag's changed flag.
void WriteAnchor(OpenTag& tag);

bool ShapeFromHeader(KeyShape& shape, const std::uint8_t* header, bool oem);

}  // namespace engine::mdx

namespace engine {
// The key upkeep entries of the index hook table (capture, append and replace keys).
void RegisterIndexUpkeepHooks();
}  // namespace engine
