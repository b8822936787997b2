// Building index files: the header, one tag at a time (keys read straight from the table
// file, sorted in memory or in runs through a private temporary file, the tree written
// bottom-up), rebuilding an open index and reading a file's tag list.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numeric>
#include <queue>
#include <utility>

#include <unistd.h>

#include "engine/dvcommon.h"
#include "engine/dvndxlow.h"
#include "engine/dvutils.h"
#include "engine/mdxstate.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"

namespace engine {

using namespace mdx;

namespace {

// Upper bound in bytes of one read of table records in BuildTagTree, and so also the longest
// record that can be indexed.
constexpr int kTransferHalf = 32756;
constexpr int kNodesPerWrite = 63;

// State of the one index under construction, shared by CreateMdxHeader, AddIndexTag and
// CloseMdxBuild. New tag entries live in this header and reach the disk only in CloseMdxBuild;
// until then the tags cannot be found from the file. MakeIndex clears fileFailed before a build
// and reads it after the close; CreateMdxHeader does not reset it.
struct BuildContext {
    bool active = false;
    int area = 0;
    TDbfTable* table = nullptr;
    platform::File file;
    std::string fileName;
    std::array<std::uint8_t, kMdxHeaderSize> header{};
    bool headerChanged = false;
    bool fileFailed = false;  // a read or write of a file refused since the build began
};

BuildContext& build()
{
    static BuildContext c;
    return c;
}

// A refused file call: the index being built is not whole, whatever tags were refused
// for their own definitions.
[[noreturn]] void failFile(platform::WinError e, const std::string& detail)
{
    build().fileFailed = true;
    Fail(EngineCode(e), detail);
}

struct Progress {
    void (*tick)() = nullptr;
    int count = 0;
} gProgress;

// Calls the progress routine exactly `count` times over one tag build.
struct ProgressTicker {
    // BuildTagTree steps once per record read and once per sort record emitted, up to twice the
    // record count, hence the factor 2. With 1000 records and a count of 10 the spacing is 200:
    // five ticks while reading, five while writing. More ticks than records would give a spacing
    // of 0 and a division by zero in step(), so 2 is used. finish() makes up the ticks lost to
    // filtered records and rounding.
    int done = 0;
    std::int64_t spacing = 2;
    explicit ProgressTicker(std::int32_t records)
    {
        if (gProgress.count > 0) spacing = 2 * (records / gProgress.count);
        if (spacing == 0) spacing = 2;
    }
    void step(std::int64_t i)
    {
        if (gProgress.tick && done < gProgress.count && i % spacing == 0) {
            ++done;
            gProgress.tick();
        }
    }
    void finish()
    {
        while (gProgress.tick && done < gProgress.count) {
            ++done;
            gProgress.tick();
        }
    }
};

// Three bytes in local time: the year counted from 1900 modulo 256, the month from 1 to 12, the
// day. 2024 is stored as 124.
void putDate(std::uint8_t* p)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    p[0] = static_cast<std::uint8_t>(tm.tm_year % 256);
    p[1] = static_cast<std::uint8_t>(tm.tm_mon + 1);
    p[2] = static_cast<std::uint8_t>(tm.tm_mday);
}

// Sort records: K key bytes then the record number.
struct SortOrder {
    // Equal keys are ordered by record number, so no two sort records tie: the sequence does not
    // depend on the sort used, and of several equal keys the lowest record number comes first,
    // which is the one a unique tag keeps.
    const KeyShape* shape;
    int K;
    bool operator()(const std::uint8_t* a, const std::uint8_t* b) const
    {
        const int c = shape->compare(a, b);
        if (c != 0) return c < 0;
        return Get32(a + K) < Get32(b + K);
    }
};

// Collects finished nodes and appends them to the index file 63 at a time.
class TreeWriter {
public:
    // Block numbers are handed out from the file's size at this moment, before the nodes are
    // written, so nothing else may be appended until finish(). levels_[0] is the leaf being
    // filled, each higher element the open node one level up. With M = 10 and 1000 records the
    // loop gives 5 levels, more than get filled; finish() skips the empty ones.
    TreeWriter(platform::File& file, const KeyShape& shape, std::int32_t records, std::vector<std::uint32_t>* reuse)
        : file_(file), shape_(shape), reuse_(reuse)
    {
        int levels = 2;
        for (std::int64_t n = records; n / shape.M > 0; n /= shape.M) ++levels;
        levels_.assign(static_cast<std::size_t>(levels), Node{});
        nextBlock_ = static_cast<std::uint32_t>(file.size() / kMdxBlockSize);
        buffer_.reserve(static_cast<std::size_t>(kNodesPerWrite) * kMdxNodeSize);
    }

    // Takes the keys in tag order. A full leaf is written only when another key arrives; its block
    // and last key then go into the parent. With M = 2, the third key writes leaf 1-2 and the
    // fifth leaf 3-4, which fills the parent. The seventh finds it full, so leaf 5-6 becomes its
    // keyless third child, the parent is written, and key 6 goes one level up with the parent's
    // block.
    void add(std::uint32_t record, const std::uint8_t* key)
    {
        const int L = shape_.L;
        Node& leaf = levels_[0];
        if (Count(leaf.data()) == shape_.M) {
            std::uint32_t child = write(leaf);
            // The leaf's last key serves each level the loop climbs, since this leaf is the last
            // child under every node closed on the way; the leaf is therefore cleared only after
            // the loop.
            const std::uint8_t* lastKey = KeyAt(leaf.data(), L, shape_.M - 1);
            std::size_t lvl = 1;
            for (;; ++lvl) {
                if (lvl == levels_.size()) levels_.push_back(Node{});
                Node& node = levels_[lvl];
                const int n = Count(node.data());
                Put32(Entry(node.data(), L, n), child);
                if (n < shape_.M) {
                    std::memcpy(Entry(node.data(), L, n) + 4, lastKey, static_cast<std::size_t>(shape_.K));
                    Put16(node.data(), static_cast<std::uint32_t>(n + 1));
                    break;
                }
                child = write(node);
                node.fill(0);
            }
            leaf.fill(0);
        }
        const int n = Count(leaf.data());
        std::uint8_t* e = Entry(leaf.data(), L, n);
        Put32(e, record);
        std::memcpy(e + 4, key, static_cast<std::size_t>(shape_.K));
        Put16(leaf.data(), static_cast<std::uint32_t>(n + 1));
    }

    // Closes the open nodes from the leaf up: each level that holds keys takes the block just
    // written as its keyless last child and is written in turn. The last block written is the
    // root. When the keys fit in one leaf that leaf is the root, and with no keys an empty leaf is
    // written, so there is always a root block.
    std::uint32_t finish()
    {
        std::uint32_t last = write(levels_[0]);
        for (std::size_t lvl = 1; lvl < levels_.size(); ++lvl) {
            Node& node = levels_[lvl];
            const int n = Count(node.data());
            if (n == 0) continue;
            Put32(Entry(node.data(), shape_.L, n), last);
            last = write(node);
        }
        flush();
        // Blocks taken from the list leave it here, after the last write; a list that ran out was
        // already emptied by write().
        if (reuse_ && reused_ > 0) reuse_->erase(reuse_->begin(), reuse_->begin() + static_cast<std::ptrdiff_t>(reused_));
        reused_ = 0;
        return last;
    }

private:
    // Answers the block where the node is or will be. Blocks of the reuse list are taken first and
    // written at once in place; after them nodes are gathered in the buffer and numbered ahead,
    // two blocks to a node, to land at the end of the file in that same order.
    std::uint32_t write(const Node& node)
    {
        if (reuse_ && reuse_->size() > reused_) {
            const std::uint32_t block = (*reuse_)[reused_++];
            if (platform::WinError e = file_.writeAt(static_cast<std::int64_t>(block) * kMdxBlockSize, node.data(),
                                                     node.size()))
                failFile(e, " [MakeIndex]");
            if (reused_ == reuse_->size()) {
                reuse_->clear();
                reused_ = 0;
            }
            return block;
        }
        buffer_.insert(buffer_.end(), node.begin(), node.end());
        const std::uint32_t block = nextBlock_;
        nextBlock_ += 2;
        if (buffer_.size() >= static_cast<std::size_t>(kNodesPerWrite) * kMdxNodeSize) flush();
        return block;
    }
    void flush()
    {
        if (buffer_.empty()) return;
        platform::WinError e = file_.seek(0, platform::SeekFrom::End);
        if (!e) e = file_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
        if (e) failFile(e, " [MakeIndex]");
    }

    platform::File& file_;
    const KeyShape& shape_;
    std::vector<Node> levels_;
    std::vector<std::uint8_t> buffer_;
    std::uint32_t nextBlock_ = 0;
    std::vector<std::uint32_t>* reuse_;
    std::size_t reused_ = 0;  // blocks of reuse_ taken so far
};

// Reads every record of the table, sorts the keys and writes the tree; the root block.
std::uint32_t buildTree(BuildContext& c, const KeyShape& shape, bool& forMet)
{
    return BuildTagTree(c.file, c.fileName, *c.table, shape, forMet);
}

void addTagEntry(std::uint8_t* header, const std::string& upperName, std::uint32_t block, char letter);

}  // namespace

// Reads every record, keeps key and record number of those that pass the tag's condition, sorts
// them and feeds them in order to a TreeWriter; answers the root block. With `sorted` given, the
// sort records are appended there instead, no node is written and the answer is 0. forMet is set
// when a record passes and never reset, so the caller starts it at false. Failures leave as a
// thrown Stop.
std::uint32_t mdx::BuildTagTree(platform::File& file, const std::string& fileName, TDbfTable& t, const KeyShape& shape,
                                bool& forMet, std::vector<std::uint32_t>* reuse, std::vector<std::uint8_t>* sorted)
{
    const std::int32_t count = t.recordCount;
    const int R = shape.K + 4;
    const std::size_t recLen = t.recordLength;
    // A record longer than the buffer would make perChunk 0, and the reading loop would never
    // advance; a length of 0 would divide by zero.
    if (recLen == 0 || recLen > static_cast<std::size_t>(kTransferHalf)) Fail(266, "Record too long to index [MakeIndex]");

    const std::vector<std::uint8_t> savedRecord = t.record;
    const std::int32_t savedNumber = t.currentRecord;
    // The scan overwrites the table's own record buffer and record number for each record; this
    // puts both back on every way out, a thrown Stop included.
    struct Restore {
        TDbfTable& t;
        const std::vector<std::uint8_t>& rec;
        std::int32_t n;
        ~Restore()
        {
            t.record = rec;
            t.currentRecord = n;
        }
    } restore{t, savedRecord, savedNumber};

    ProgressTicker ticker(count);
    std::vector<std::uint8_t> held;  // sort records not yet in a run
    // A damaged header's count may be negative: nothing to hold then.
    held.reserve(static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, kMdxSortRun)) * R);
    // Pointers into `held`, valid only from sortHeld() until `held` next grows or is cleared.
    std::vector<const std::uint8_t*> order;
    SortOrder less{&shape, shape.K};
    platform::File runFile;
    std::unique_ptr<platform::TempFileGuard> runGuard;
    std::vector<std::int64_t> runs;  // record count of each run, in file order

    // Whether every run written so far follows the one before it whole (a table written in
    // the tag's order: a work table written by code); the last sort record of the last run.
    bool runsInOrder = true;
    std::vector<std::uint8_t> lastOfRuns;
    auto sortHeld = [&]() {
        order.clear();
        for (std::size_t i = 0; i < held.size(); i += static_cast<std::size_t>(R)) order.push_back(held.data() + i);
        // Keys read in the tag's order already need no sort (the order is total: the same
        // sequence either way); the check stops at the first pair out of order.
        if (!std::is_sorted(order.begin(), order.end(), less)) std::sort(order.begin(), order.end(), less);
    };
    // Sorts what is held and appends it to the temporary file as one run. The file is created on
    // the first call, so a table whose keys stay under the limit uses none. The run's last record
    // is copied into lastOfRuns because `held` is cleared at the end.
    auto spillRun = [&]() {
        if (!runFile.isOpen()) {
            std::string path;
            platform::WinError e = platform::createUniqueTempFile("MDX", &path);
            if (!e) {
                runGuard = std::make_unique<platform::TempFileGuard>(path);
                e = runFile.open(path, platform::fmode::kExclusiveReadWrite);
            }
            if (e) failFile(e, " [MakeIndex]");
        }
        sortHeld();
        if (!order.empty()) {
            if (!lastOfRuns.empty() && less(order.front(), lastOfRuns.data())) runsInOrder = false;
            lastOfRuns.assign(order.back(), order.back() + R);
        }
        std::vector<std::uint8_t> out;
        out.reserve(held.size());
        for (const std::uint8_t* p : order) out.insert(out.end(), p, p + R);
        platform::WinError e = runFile.seek(0, platform::SeekFrom::End);
        if (!e) e = runFile.write(out.data(), out.size());
        if (e) failFile(e, " [MakeIndex]");
        runs.push_back(static_cast<std::int64_t>(order.size()));
        held.clear();
    };

    std::vector<std::uint8_t> key(static_cast<std::size_t>(shape.K));
    // A false answer from passes() means either that the record is filtered out or that the
    // evaluation failed; the error code tells the two apart.
    auto takeRecord = [&](std::int32_t n) {
        t.currentRecord = n;
        ticker.step(n);
        if (!shape.passes()) {
            if (ErrorCode()) throw Stop{};
            return;
        }
        forMet = true;
        if (!shape.keyOf(key.data())) throw Stop{};
        held.insert(held.end(), key.begin(), key.end());
        std::uint8_t num[4];
        Put32(num, static_cast<std::uint32_t>(n));
        held.insert(held.end(), num, num + 4);
        if (held.size() / static_cast<std::size_t>(R) == static_cast<std::size_t>(SortRunLimit())) spillRun();
    };

    // Records of a virtual table are fetched one by one through GetDbfRecord, without the disk
    // space check of the other branch.
    if (t.isVirtual) {
        for (std::int32_t n = 1; n <= count; ++n) {
            GetDbfRecord(t, n);
            if (ErrorCode()) throw Stop{};
            takeRecord(n);
        }
    } else {
        // Whole records only: with 100-byte records a chunk is 327 records, 32700 bytes. The table
        // file is read directly here, so each chunk goes through TranslateRecords before keys are
        // taken from it.
        const std::size_t perChunk = static_cast<std::size_t>(kTransferHalf) / recLen;
        std::vector<std::uint8_t> chunk(perChunk * recLen);
        std::int32_t n = 1;
        bool first = true;
        while (n <= count) {
            const std::size_t want = std::min<std::size_t>(perChunk, static_cast<std::size_t>(count - n + 1));
            platform::WinError e = t.file.seek(DbfRecordOffset(t, n), platform::SeekFrom::Begin);
            if (!e) e = t.file.readExact(chunk.data(), want * recLen);
            if (e) failFile(e, "File:  " + t.fileName + " [MakeIndex]");
            TranslateRecords(Translate::Read, t, chunk.data(), want * recLen);
            // Space estimate, made once: the sort records plus, for each level i, count / M^i
            // nodes and one more. With 1000 records, M = 10 and R = 24 that is 24000 bytes and
            // 100+10+1+0+0 nodes plus 5, 116 nodes in all. The power is held at INT32_MAX so that
            // it cannot overflow. A negative answer from DiskFreeKB skips the check.
            if (first) {
                first = false;
                int levels = 2;
                for (std::int64_t m = count; m / shape.M > 0; m /= shape.M) ++levels;
                std::int64_t needed = static_cast<std::int64_t>(R) * count;
                std::int64_t power = 1;
                for (int i = 1; i <= levels; ++i) {
                    power = std::min<std::int64_t>(power * shape.M, INT32_MAX);
                    needed += (count / power) * kMdxNodeSize + kMdxNodeSize;
                }
                const std::int64_t freeKB = DiskFreeKB(fileName);
                if (freeKB >= 0 && freeKB < needed / 1024)
                    Fail(227, "Available disk space: " + std::to_string(freeKB) + " KBytes;" +
                                  "needed: " + std::to_string(needed / 1024) + " KBytes [MakeIndex]");
            }
            // n advances with i, so it is the first unread record when the outer loop seeks again.
            for (std::size_t i = 0; i < want; ++i, ++n) {
                std::memcpy(t.record.data(), chunk.data() + i * recLen, recLen);
                takeRecord(n);
            }
        }
    }
    t.record = savedRecord;

    TreeWriter tree(file, shape, count, reuse);
    // Points at previousCopy, not at the record emitted, since the merge refills the buffers the
    // records lie in. For a unique tag, a record whose key equals the last one kept is dropped;
    // the ticker counts it all the same.
    const std::uint8_t* previous = nullptr;
    std::vector<std::uint8_t> previousCopy(static_cast<std::size_t>(R));
    std::int64_t written = 0;
    auto emit = [&](const std::uint8_t* rec) {
        ticker.step(++written);
        if (shape.unique && previous && shape.compare(rec, previous) == 0) return;
        std::memcpy(previousCopy.data(), rec, static_cast<std::size_t>(R));
        previous = previousCopy.data();
        if (sorted) sorted->insert(sorted->end(), rec, rec + R);
        else tree.add(Get32(rec + shape.K), rec);
    };

    if (runs.empty()) {
        sortHeld();
        for (const std::uint8_t* p : order) emit(p);
    } else {
        // Once one run exists the remainder becomes the last run, so the merge reads everything
        // from the file.
        if (!held.empty()) spillRun();
        // Merge: each run reads through its own share of the buffer.
        struct Run {
            std::int64_t start = 0;  // first record in the file
            std::int64_t left = 0;   // records not yet read
            std::vector<std::uint8_t> buf;
            std::size_t at = 0, have = 0;
        };
        // The runs divide the memory of one run between them: a limit of 1000 records and 4 runs
        // give 250 each. With more runs than the limit each still gets one record, or the merge
        // could not advance.
        const std::size_t share = std::max<std::size_t>(1, static_cast<std::size_t>(SortRunLimit()) / runs.size());
        std::vector<Run> rs(runs.size());
        std::int64_t start = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            rs[i].start = start;
            rs[i].left = runs[i];
            rs[i].buf.resize(share * static_cast<std::size_t>(R));
            start += runs[i];
        }
        // Loads the run's next share. All runs lie in the same file, so each refill first seeks to
        // its own position. A short read is an error; a run with nothing left comes back with have
        // == 0, which is what ends the in-order loop below.
        auto refill = [&](Run& r) {
            const std::size_t take = std::min<std::size_t>(share, static_cast<std::size_t>(r.left));
            std::size_t got = 0;
            platform::WinError e = runFile.seek(r.start * R, platform::SeekFrom::Begin);
            if (!e) e = runFile.read(r.buf.data(), take * static_cast<std::size_t>(R), &got);
            if (!e && got != take * static_cast<std::size_t>(R)) e = 100;
            if (e) failFile(e, " [MakeIndex]");
            r.start += static_cast<std::int64_t>(take);
            r.left -= static_cast<std::int64_t>(take);
            r.at = 0;
            r.have = take;
        };
        auto head = [&](std::size_t i) { return rs[i].buf.data() + rs[i].at * static_cast<std::size_t>(R); };
        // Runs that follow each other whole merge into themselves, one after the other.
        for (std::size_t i = 0; runsInOrder && i < rs.size(); ++i) {
            for (refill(rs[i]); rs[i].have > 0; refill(rs[i]))
                for (; rs[i].at < rs[i].have; ++rs[i].at) emit(head(i));
        }
        // Reversed because priority_queue keeps the largest on top: the run with the smallest head
        // comes out first. When the runs are in order the heap stays empty and the merge loop is
        // passed over.
        auto greater = [&](std::size_t a, std::size_t b) { return less(head(b), head(a)); };
        std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(greater)> heap(greater);
        for (std::size_t i = 0; !runsInOrder && i < rs.size(); ++i) {
            refill(rs[i]);
            if (rs[i].have) heap.push(i);
        }
        while (!heap.empty()) {
            // The run leaves the heap before its head moves and returns after: the heap compares
            // runs by their current heads, so moving one inside it would break its order. A run
            // that is used up is not put back.
            const std::size_t i = heap.top();
            heap.pop();
            emit(head(i));
            Run& r = rs[i];
            if (++r.at == r.have) {
                if (r.left == 0) continue;
                refill(r);
            }
            heap.push(i);
        }
        runFile.close();
    }
    const std::uint32_t root = sorted ? 0 : tree.finish();
    ticker.finish();
    return root;
}

namespace {

// Entries are numbered from 1, at 512 + 32 * i, and byte 28 holds their count. A tag of the same
// name is taken out first: the last entry moves into its place and the new one goes to the end, so
// replacing A in A, B, C gives C, B, A and tag numbers change. The 10-character limit of tagNameOf
// keeps the name clear of bytes 19 and 20.
void addTagEntry(std::uint8_t* header, const std::string& upperName, std::uint32_t block, char letter)
{
    auto entry = [&](int i) { return header + 512 + 32 * i; };
    if (int old = FindTag(header, upperName)) {
        const int last = header[28];
        if (old != last) std::memcpy(entry(old), entry(last), 32);
        std::memset(entry(last), 0, 32);
        header[28] = static_cast<std::uint8_t>(last - 1);
        RebuildTagTree(header);
    }
    const int n = header[28] + 1;
    header[28] = static_cast<std::uint8_t>(n);
    std::uint8_t* e = entry(n);
    std::memset(e, 0, 32);
    Put32(e, block);
    std::copy(upperName.begin(), upperName.end(), e + 4);
    e[19] = 2;
    e[20] = static_cast<std::uint8_t>(letter);
    RebuildTagTree(header);
}

// Names that agree in their first 10 characters, whatever their case, are one tag: the later
// definition replaces the earlier.
std::string tagNameOf(const std::string& name) { return platform::ansiUpper(TrimBoth(name).substr(0, 10)); }

}  // namespace

// Answered by reference so that the limit can be changed; it bounds both the records held per run
// and the merge's buffers.
int& mdx::SortRunLimit()
{
    static int limit = kMdxSortRun;
    return limit;
}

// Starts a build on the current area, ending any earlier one first. An existing file is opened and
// its header read, so AddIndexTag adds to its tags or replaces them; otherwise a header with no
// tags is written. `active` is set only when all went well, and AddIndexTag refuses to work
// without it.
bool CreateMdxHeader(const std::string& fileName)
{
    BuildContext& c = build();
    try {
        const AreaRef a = CurrentAreaRef("MakeIndex");
        CloseMdxBuild();
        c.area = a.area;
        c.table = a.table;
        c.fileName = fileName;
        c.header.fill(0);
        c.headerChanged = false;
        if (platform::fileExists(fileName)) {
            platform::WinError e = c.file.open(fileName, platform::fmode::kExclusiveReadWrite);
            if (!e) e = c.file.readExact(c.header.data(), c.header.size());
            if (e) failFile(e, " [MakeIndex]");
        } else {
            std::uint8_t* h = c.header.data();
            h[0] = 2;
            putDate(h + 1);
            // At most 16 characters, which fill bytes 4 to 19, up to the next field.
            const std::string base = FileBaseName(a.table->fileName).substr(0, 16);
            std::copy(base.begin(), base.end(), h + 4);
            Put16(h + 20, 2);
            Put16(h + 22, kMdxNodeSize);
            h[24] = 1;
            h[25] = 48;
            Put16(h + 26, 32);
            std::memcpy(h + 44, h + 1, 3);
            platform::WinError e = c.file.create(fileName, platform::fmode::kExclusiveReadWrite);
            if (!e) e = c.file.write(h, kMdxHeaderSize);
            if (e) failFile(e, " [MakeIndex]");
        }
        c.active = true;
        return true;
    } catch (const Stop&) {
        c.file.close();
        return false;
    }
}

// Answers nothing: a refused header write or commit shows in fileFailed and the error code, which
// MakeIndex checks afterwards. With no file open it only resets the state.
void CloseMdxBuild()
{
    BuildContext& c = build();
    if (c.file.isOpen()) {
        if (c.headerChanged && !c.file.seek(0, platform::SeekFrom::Begin)) {
            if (platform::WinError e = c.file.write(c.header.data(), c.header.size())) {
                c.fileFailed = true;
                SetError(EngineCode(e), " [MakeIndex]");
            }
        }
        // Whole on disk before it can take the old index's place: a power cut after the
        // rename must not find the new name over blocks never written.
        if (!c.fileFailed)
            if (platform::WinError e = c.file.commit()) {
                c.fileFailed = true;
                SetError(EngineCode(e), " [MakeIndex]");
            }
        c.file.close();
    }
    c.headerChanged = false;
    c.active = false;
    c.table = nullptr;
}

// Compiles the expressions, fixes the key length, writes the tree, then appends the tag's own
// header and enters the tag in the index header in memory. A definition refused before the tree is
// written leaves the file as it was, so other tags can still be added.
bool AddIndexTag(const TagDefinition& def)
{
    BuildContext& c = build();
    // BuildTagTree takes a non-zero code after a record that does not pass for an evaluation
    // error, so a code left from an earlier call would stop the build.
    SetErrorCode(0);
    const std::string name = tagNameOf(def.name);
    KeyShape shape;
    struct Release {
        KeyShape& s;
        ~Release() { s.release(); }
    } release{shape};
    try {
        if (!c.active || !c.table) Fail(215, "No database in use [AddIndexTag()]  WorkArea = " + std::to_string(c.area));
        // 220 bytes is the room the tag header gives each text: the key from byte 24 to 243, just
        // short of the flags at 245 and 246, the condition from byte 762.
        const std::string forText = TrimBoth(def.forExpr).substr(0, 220);
        if (!forText.empty()) {
            if (int code = CheckCondition(forText))
                Fail(static_cast<std::uint16_t>(code), "Invalid FOR expression for " + name + " [AddIndexTag()]");
        }
        const std::string keyText = def.key.substr(0, 220);
        shape.key = AssignExpr(keyText);
        if (!shape.key) return false;
        // 'F' is built as 'N', with the numeric key length, but the tag header and the tag entry
        // keep 'F'.
        const char rt = shape.key->type;
        if (rt != 'C' && rt != 'D' && rt != 'N' && rt != 'F') Fail(254, "Wrong parser return type [AddIndexTag()]");
        shape.type = rt == 'F' ? 'N' : rt;
        shape.descending = def.descending;
        shape.unique = def.unique;
        shape.oem = c.table->oem;
        int K = rt == 'D' ? kDateKeyLength : kNumKeyLength;
        // A character key gets the length of its value on the current record, measured once for
        // the whole tag.
        if (rt == 'C') {
            const void* r = Evaluate(shape.key);
            if (!r) throw Stop{};
            K = static_cast<int>(std::strlen(static_cast<const char*>(r)));
        }
        if (K < 1 || K > kMdxMaxKey) Fail(266, "Incorrect key length: Must be 1 to 100. [AddIndexTag()]");
        shape.setLengths(K);
        if (!forText.empty()) {
            shape.forExpr = AssignExpr(forText);
            if (!shape.forExpr) throw Stop{};
        }
        // A tag that replaces one of the same name does not raise the count, so it is allowed in a
        // full file.
        if (!FindTag(c.header.data(), name) && c.header[28] >= kMdxMaxTags)
            Fail(220, "Too many tags: at most 47 in one index file. " + name + " [AddIndexTag()]");

        bool forMet = false;
        const std::uint32_t root = buildTree(c, shape, forMet);

        // The tag header, read back by Reindex and ReadTagList. Byte 8 carries 0x08 for descending
        // and 0x40 for unique over a fixed 0x10: a tag with both has 0x58. Byte 245 tells that
        // there is a condition, byte 246 that some record met it.
        Node h{};
        Put32(h.data(), root);
        h[8] = static_cast<std::uint8_t>(0x10 | (def.descending ? 0x08 : 0) | (def.unique ? 0x40 : 0));
        h[9] = static_cast<std::uint8_t>(rt);
        Put16(h.data() + 12, static_cast<std::uint32_t>(shape.K));
        Put16(h.data() + 14, static_cast<std::uint32_t>(shape.M));
        Put16(h.data() + 16, rt == 'D' ? 1 : 0);
        Put16(h.data() + 18, static_cast<std::uint32_t>(shape.L));
        h[23] = def.unique ? 1 : 0;
        std::memcpy(h.data() + 24, keyText.data(), keyText.size());
        h[245] = forText.empty() ? 0 : 1;
        h[246] = !forText.empty() && forMet ? 1 : 0;
        std::memcpy(h.data() + 762, forText.data(), forText.size());
        // The size is taken after the tree has been flushed, so this is the block where the tag
        // header will land, and the one the tag entry names.
        const std::int64_t size = c.file.size();
        const std::uint32_t block = static_cast<std::uint32_t>(size / kMdxBlockSize);
        addTagEntry(c.header.data(), name, block, rt);
        platform::WinError e = c.file.seek(0, platform::SeekFrom::End);
        if (!e) e = c.file.write(h.data(), h.size());
        if (e) failFile(e, " [MakeIndex]");
        CountAppendedObject(c.header.data(), block);
        c.headerChanged = true;
        return true;
    } catch (const Stop&) {
        return false;
    }
}

// Makes a new index from the definitions and puts it under the index's name. The area's indexes
// are closed first and not opened again here. An answer of false does not mean that nothing
// changed: a tag refused for its definition is left out while the others are still put in place.
bool MakeIndex(const std::vector<TagDefinition>& tags, const std::string& fileName)
{
    std::string name;
    AreaRef a;
    try {
        a = CurrentAreaRef("MakeIndex");
        name = IndexFileName(*a.table, fileName);
    } catch (const Stop&) {
        return false;
    }
    CloseIndexes();
    bool reopened = false;
    const bool exclusive = (a.table->openMode & 0xF0) != platform::fmode::kShareDenyNone;
    // With the table shared, 5 (access denied) or 32 (sharing violation) from the erase means the
    // index is held elsewhere, and the area is reopened exclusively; if that is refused, error 225
    // ends the call before anything is built. The table pointer is fetched again after the reopen.
    if (!exclusive) {
        const bool was = SetImmediateErrors(false);
        const std::uint16_t e = EraseFile(name);
        SetImmediateErrors(was);
        if (e == 5 || e == 32) {
            if (Access().Reopen(a.area, true) != 0) {
                SetError(225, a.table->shortName + " MakeIndex(" + name + ")");
                return false;
            }
            reopened = true;
            a.table = Access().Table(a.area);
        }
    }
    // The new index is built in a private file beside the table and renamed over the old
    // one only when it is whole: a write refused half-way leaves the old index as it was.
    std::string building;
    platform::WinError made = platform::createUniqueFileBeside(a.table->fileName, "MDX", &building);
    platform::TempFileGuard guard(building);
    // Only the unique name is wanted: CreateMdxHeader takes an existing file for an index to add
    // to and would fail reading a header from this one.
    if (!made && ::unlink(building.c_str()) != 0) made = 5;
    if (made) {
        SetError(EngineCode(made), " [MakeIndex]");
        if (reopened) Access().Reopen(a.area, false);
        return false;
    }
    build().fileFailed = false;
    bool ok = CreateMdxHeader(building);
    std::uint16_t code = ok ? 0 : ErrorCode();
    if (ok) {
        // A blank name ends the list, whatever follows it; a refused tag does not.
        for (const TagDefinition& t : tags) {
            if (TrimBoth(t.name).empty()) break;
            // Each tag starts with a clear code; the caller learns of the first failure.
            if (!AddIndexTag(t) && std::exchange(ok, false)) code = ErrorCode();
        }
    }
    // Must come before the rename, since the tag entries are written and the file committed only
    // here.
    CloseMdxBuild();
    if (build().fileFailed && !code) code = ErrorCode();  // the header's write at the close
    // A tag refused for its definition leaves the others in a whole file, which takes the
    // old index's place; a refused file call leaves the old index as it was.
    if (!build().fileFailed) {
        const std::string target = platform::findExisting(name);
        if (platform::WinError e = platform::renameFile(building, target)) {
            if (!code) code = EngineCode(e);
            ok = false;
        } else {
            guard.release();
            // The rename itself made durable before the index is reported built.
            if (platform::WinError e = platform::syncFolder(std::filesystem::path(target).parent_path().string())) {
                if (!code) code = EngineCode(e);
                ok = false;
            }
        }
    } else {
        ok = false;
    }
    // Each AddIndexTag clears the code, so a good tag after a refused one would otherwise hide the
    // failure.
    if (code) SetErrorCode(code);
    // Back to shared use. If that fails the answer is false, even when the new index is already in
    // place.
    if (reopened) {
        if (std::uint16_t e = Access().Reopen(a.area, false)) {
            SetError(e, "Cannot_Reopen_Database_Sharable MakeIndex(" + name + ")");
            return false;
        }
    }
    return ok;
}

// MakeIndex closes the area's indexes, so the open is tried even after a failure, to bring
// whatever index stands under the name back into use. True only when both steps succeed.
bool MakeIndexAndOpen(const std::vector<TagDefinition>& tags, const std::string& fileName)
{
    const bool made = MakeIndex(tags, fileName);
    const std::uint16_t code = made ? 0 : ErrorCode();
    const bool opened = SetIndexTo(fileName);
    // Opening the index kept in its place must not hide that the new one was not made.
    if (code && ErrorCode() == 0) SetErrorCode(code);
    return made && opened;
}

// Makes an index of a single tag, stored as DUMMY_TAG, and opens it. Unlike MakeIndexAndOpen it
// opens nothing when the build fails.
bool IndexOnOne(const std::string& expression, const std::string& fileName)
{
    TagDefinition t;
    t.name = "dummy_tag";
    t.key = expression;
    if (!MakeIndex({t}, fileName)) return false;
    return SetIndexTo(fileName);
}

// Stays in force for later tag builds until set again. A count of 0 or less, or a null routine,
// gives no ticks.
void SetIndexProgress(void (*tick)(), int count)
{
    gProgress.tick = count > 0 ? tick : nullptr;
    gProgress.count = count > 0 ? count : 0;
}

// Rebuilds the open index from its own tag headers. The definitions are copied out first because
// MakeIndex closes the index they are read from; the controlling tag is remembered by name, empty
// for natural order, and chosen again after the reopen.
void Reindex()
{
    std::vector<TagDefinition> defs;
    std::string fileName, controlling;
    try {
        const AreaRef a = CurrentAreaRef("Reindex");
        if (!a.index) return;
        IndexState& index = *a.index;
        controlling = index.naturalOrder ? std::string() : CurrentTagName();
        if (index.tagCount() > 0) Set_Order_To(1);
        fileName = index.fileName;
        for (int i = 1; i <= index.tagCount(); ++i) {
            const OpenTag* t = index.slots[i].get();
            if (!t) continue;
            const auto* h = reinterpret_cast<const char*>(t->header.data());
            TagDefinition d;
            d.name = TagName(index.header.data(), i);
            // A text of the full 220 bytes has no terminating zero, hence the bounded length.
            d.key = std::string(h + 24, strnlen(h + 24, 220));
            d.forExpr = t->hasFor() ? std::string(h + 762, strnlen(h + 762, 220)) : std::string();
            d.descending = (t->header[8] & 0x08) != 0;
            d.unique = (t->header[8] & 0x40) != 0;
            defs.push_back(d);
        }
    } catch (const Stop&) {
        return;
    }
    MakeIndexAndOpen(defs, fileName);
    const std::uint16_t code = ErrorCode();
    // Guarded because the rebuild may have left the area without an open index; the build's error
    // code was saved first, as choosing the order may change it.
    if (GetIndexAreaAccess() && AreaIndex(GetIndexAreaAccess()->CurrentArea())) SetOrderToTag(controlling);
    if (code && ErrorCode() == 0) SetErrorCode(code);
}

// Gives two lines per tag: name, descending, unique and key, then the condition or an empty line.
// A unique ascending tag NAME on CODE gives "NAME,F,T,CODE" and "". The key comes last, so commas
// inside it do not disturb the fields before it. Failures are not reported; the list is then empty
// or short.
void ReadTagList(std::vector<std::string>& lines, const std::string& fileName)
{
    lines.clear();
    if (TrimBoth(fileName).empty()) return;
    std::string name;
    try {
        const AreaRef a = CurrentAreaRef("ReadTagList");
        name = IndexFileName(*a.table, fileName);
    } catch (const Stop&) {
        return;
    }
    if (!platform::fileExists(name)) return;
    platform::File f;
    platform::WinError e = f.open(name, platform::fmode::kSharedReadWrite);
    if (e == 5 || e == 32) e = f.open(name, platform::fmode::kSharedRead);
    std::array<std::uint8_t, kMdxHeaderSize> header{};
    if (e || f.readExact(header.data(), header.size())) return;
    // Clamped so that a damaged count byte cannot lead past the tag entries.
    const int count = std::min<int>(header[28], kMdxMaxTags);
    std::array<std::uint8_t, kMdxTagHeaderUsed> th{};
    for (int i = 1; i <= count; ++i) {
        const std::uint32_t block = Get32(header.data() + 512 + 32 * i);
        if (f.seek(static_cast<std::int64_t>(block) * kMdxBlockSize, platform::SeekFrom::Begin) ||
            f.readExact(th.data(), th.size()))
            break;
        const auto* h = reinterpret_cast<const char*>(th.data());
        const std::string tag = TrimBoth(TagName(header.data(), i));
        const std::string key = TrimBoth(std::string(h + 24, strnlen(h + 24, 220)));
        // Skips both lines of the tag, which keeps the pairs aligned for the caller.
        if (tag.empty() || key.empty()) continue;
        lines.push_back(tag + ((th[8] & 0x08) ? ",T," : ",F,") + ((th[8] & 0x40) ? "T," : "F,") + key);
        lines.push_back(th[245] ? TrimBoth(std::string(h + 762, strnlen(h + 762, 220))) : std::string());
    }
}

}  // namespace engine
