// The disk refuses one step of a write: for each operation of the table below (append,
// rewrite, a run of appends that splits index nodes, memo add, pack) the calls it makes
// are counted first, then it is run again and again on the same files with the nth
// write, truncate or commit failing (n from the first call to the last, the failure once
// or from then on as on a full disk), on an exclusive table whose index is mapped and on
// a shared table that flushes every write. Each run must report the failure, and a fresh
// reader must then find every acknowledged record whole with its memo, nothing doubled,
// and every tag equal to a rebuild, or exactly what the case says a reindex mends.
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/mdxstate.h"
#include "engine/memo.h"
#include "engine/reclocks.h"
#include "engine/tablecmds.h"
#include "platform/core/faults.h"
#include "tests/engine/stresscheck.h"

using namespace engine;
namespace pf = platform::faults;

namespace {

constexpr int kBaseRecords = 60;
constexpr int kRewritten = 5;   // the record of the rewrite case
constexpr int kRunLength = 12;  // appends of the splitting case

bool BaseDeleted(int n) { return n % 7 == 0; }
int BaseVersion(int n) { return n % 3 == 0 ? 2 : 1; }

// What the operations had acknowledged: each code's version, and the deleted records.
struct Model {
    std::map<std::string, int> live;
    std::set<std::string> deleted;
    std::map<std::int32_t, std::string> memos;  // memo add: block -> text
};

Model BaseModel()
{
    Model m;
    for (int n = 1; n <= kBaseRecords; ++n) {
        if (BaseDeleted(n)) m.deleted.insert(stresstable::Code(1, n));
        else m.live[stresstable::Code(1, n)] = BaseVersion(n);
    }
    return m;
}

struct Sharing {
    const char* name;
    bool shared;  // shared: every write flushed, index unmapped; else exclusive, index mapped
};
const Sharing kSharings[] = {{"exclusive, mapped index", false}, {"shared, flushed", true}};

struct KindRow {
    const char* name;
    pf::Kind kind;
    platform::WinError error;  // what the system would answer
};
const KindRow kKinds[] = {{"write", pf::Kind::Write, platform::winerr::kWriteError},
                          {"truncate", pf::Kind::Truncate, platform::winerr::kDiskFull},
                          {"commit", pf::Kind::Commit, platform::winerr::kGeneralFailure}};

// Writes the record's fields and a new memo; false with the error left when the memo
// could not be stored.
bool SetRecord(const std::string& code, std::int32_t num, int version)
{
    const std::int32_t block = Memos().addMemo(stresstable::MemoText(code, version));
    if (ErrorCode() != 0 || block <= 0) return false;
    SetSlotText(FieldAddress(1), code, static_cast<std::size_t>(FieldLen(1)));
    SetSlotInt(FieldAddress(2), num);
    SetSlotInt(FieldAddress(3), version);
    SetSlotInt(FieldAddress(4), block);
    return true;
}

// One append as a till makes it; acknowledged in the model when it reports no error.
bool AppendOne(Model& m, int desktop, int n, bool shared)
{
    if (shared && !ALock()) return false;
    const std::string code = stresstable::Code(desktop, n);
    ClearRecord();
    bool ok = SetRecord(code, stresstable::Num(desktop, n, 1), 1);
    if (ok) {
        Append();
        ok = ErrorCode() == 0;
    }
    if (shared) Unlock();
    if (ok) m.live[code] = 1;
    return ok;
}

bool RewriteOne(Model& m, bool shared)
{
    const std::string code = stresstable::Code(1, kRewritten);
    Go(kRewritten);
    if (ErrorCode() != 0 || (shared && !RLock())) return false;
    const int version = m.live.at(code) + 1;
    bool ok = SetRecord(code, stresstable::Num(1, kRewritten, version), version);
    if (ok) {
        Replace();
        ok = ErrorCode() == 0;
    }
    if (shared) Unlock();
    if (ok) m.live[code] = version;
    return ok;
}

bool AddMemo(Model& m)
{
    const std::string text = stresstable::MemoText("NOTA-LARGA", 7) + stresstable::MemoText("NOTA-2", 3);
    const std::int32_t block = Memos().addMemo(text);
    if (ErrorCode() != 0 || block <= 0) return false;
    m.memos[block] = text;
    return true;
}

bool PackAll(Model& m)
{
    if (!Pack() || ErrorCode() != 0) return false;
    m.deleted.clear();
    return true;
}

struct Operation {
    const char* name;
    std::function<bool(Model&, bool shared)> run;  // true when it reported success
};

const Operation kAppend{"append", [](Model& m, bool shared) { return AppendOne(m, 2, 1, shared); }};
const Operation kRewrite{"rewrite", [](Model& m, bool shared) { return RewriteOne(m, shared); }};
const Operation kSplitting{"appends splitting nodes", [](Model& m, bool shared) {
                               for (int n = 1; n <= kRunLength; ++n)
                                   if (!AppendOne(m, 2, n, shared)) return false;
                               return true;
                           }};
const Operation kMemoAdd{"memo add", [](Model& m, bool) { return AddMemo(m); }};
const Operation kPack{"pack", [](Model& m, bool) { return PackAll(m); }};

// What one run left.
struct Outcome {
    bool acknowledged = false;  // the operation reported success
    bool threw = false;
    long failedCalls = 0;    // calls made to fail during the operation
    long failedAtClose = 0;  // and while closing
    std::uint16_t closeError = 0;
    std::string failedFile;  // extension of the file of the first failed call ("MDX")
};

class faults : public stresscheck::SharedTableTest {
protected:
    std::string path;
    std::map<std::string, std::string> pristine;  // file name -> bytes

    void SetUp() override
    {
        stresscheck::SharedTableTest::SetUp();
        path = makeTable("caja.dbf");
        openExclusive(path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        Model ignored;
        for (int n = 1; n <= kBaseRecords; ++n) {
            ClearRecord();
            ASSERT_TRUE(SetRecord(stresstable::Code(1, n), stresstable::Num(1, n, BaseVersion(n)), BaseVersion(n)));
            Append();
            ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
            if (BaseDeleted(n)) DeleteRec();
        }
        CloseAllAreas();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            pristine[e.path().filename().string()] = dir.read(e.path().filename().string());
        ASSERT_EQ(pristine.size(), 3u) << "the table, its index and its memo file";
    }
    void TearDown() override
    {
        pf::disarm();
        stresscheck::SharedTableTest::TearDown();
    }

    // The files as the operations start them; anything else in the folder goes.
    void restore()
    {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (!pristine.count(e.path().filename().string())) std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : pristine) dir.write(name, bytes);
    }

    // A fresh engine set as the program runs a table shared or alone, the table open in
    // area 1 with its index.
    void openAs(bool shared)
    {
        EngineStartup();
        SetImmediateErrors(false);
        if (shared) {
            SetFlushOnWrite();
            SetIndexFlush();
        } else {
            SetFlushOnWriteState(false);
            SetIndexFlushState(false);
        }
        Select(1);
        UseRequest r;
        r.path = path;
        r.exclusive = !shared;
        Use(r);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    }

    // Runs the operation and closes the table, with the failure armed by `arm` (before
    // the operation) in force until the table is closed.
    Outcome runOnce(const Operation& op, bool shared, Model& model, const std::function<void()>& arm)
    {
        Outcome run;
        restore();
        openAs(shared);
        arm();
        try {
            run.acknowledged = op.run(model, shared);
        } catch (const std::exception& e) {
            run.threw = true;
        }
        run.failedCalls = pf::failed();
        SetErrorCode(0);
        try {
            CloseAllAreas();
        } catch (const std::exception&) {
        }
        run.closeError = ErrorCode();
        run.failedAtClose = pf::failed() - run.failedCalls;
        const std::string failedPath = pf::firstFailedPath();
        run.failedFile = UpperText(failedPath.substr(failedPath.rfind('.') + 1));
        pf::disarm();
        SetErrorCode(0);
        return run;
    }

    // Opens the files as a fresh reader and checks them against what was acknowledged;
    // answers whether the tags as found equal a rebuild (they must after the reindex).
    bool checkFiles(const Model& m, const std::string& attempted)
    {
        EngineStartup();
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
        openExclusive(path);
        const bool indexOpened = SetIndexTo("");
        SetErrorCode(0);
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        SetErrorCode(0);
        std::map<std::string, int> seen;
        for (const auto& s : rows) {
            ++seen[s.code];
            const auto live = m.live.find(s.code);
            if (live != m.live.end()) {
                EXPECT_TRUE(stresscheck::Whole(s));
                EXPECT_FALSE(s.deleted) << s.code;
                // A rewrite whose record was written before a later step failed.
                EXPECT_TRUE(s.version == live->second || (s.code == attempted && s.version == live->second + 1))
                    << s.code << " holds version " << s.version << ", acknowledged " << live->second;
            } else if (m.deleted.count(s.code)) {
                EXPECT_TRUE(s.deleted) << s.code;
            } else {
                // Only a record whose append failed after its bytes went out, whole.
                EXPECT_TRUE(s.code.rfind("W2-", 0) == 0 && stresscheck::Whole(s)) << "stray record \"" << s.code << "\"";
            }
        }
        for (const auto& [code, version] : m.live) EXPECT_EQ(seen[code], 1) << code;
        for (const auto& [code, n] : seen) EXPECT_LE(n, 1) << code;
        for (const auto& [block, text] : m.memos) {
            std::string read;
            EXPECT_TRUE(Memos().readText(block, read)) << "memo at block " << block;
            EXPECT_EQ(read, text) << "memo at block " << block;
        }
        bool tagsHeld = indexOpened;
        if (indexOpened)
            for (int tag = 1; tag <= 3; ++tag) {
                const std::vector<std::int32_t> walked = stresscheck::Walk(tag);
                SetErrorCode(0);
                tagsHeld = tagsHeld && walked == stresscheck::ExpectedOrder(rows, tag);
            }
        // The mend: the index rebuilt from its own tag definitions.
        if (!indexOpened) {
            EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
            SetErrorCode(0);
        }
        Reindex();
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag << " after a reindex";
        CloseAllAreas();
        SetErrorCode(0);
        return tagsHeld;
    }

    // Counts the operation's calls, then fails each of them in turn.
    void sweep(const Operation& op, const std::function<void(const Sharing&, std::int64_t indexGrowth)>& counted = {})
    {
        for (const Sharing& sharing : kSharings) {
            SCOPED_TRACE(std::string(op.name) + ", " + sharing.name);
            Model model = BaseModel();
            const std::int64_t indexBefore = static_cast<std::int64_t>(pristine.at("caja.mdx").size());
            const Outcome clean = runOnce(op, sharing.shared, model, [] { pf::count(); });
            ASSERT_TRUE(clean.acknowledged) << LastErrorText();
            ASSERT_EQ(clean.closeError, 0);
            std::map<pf::Kind, long> calls;
            for (const KindRow& k : kKinds) calls[k.kind] = pf::calls(k.kind);
            ASSERT_TRUE(checkFiles(model, ""));
            if (counted)
                counted(sharing, static_cast<std::int64_t>(std::filesystem::file_size(dir.file("caja.mdx"))) - indexBefore);
            for (const KindRow& k : kKinds) {
                for (long n = 1; n <= calls[k.kind]; ++n) {
                    for (const bool lasting : {false, true}) {
                        SCOPED_TRACE(std::string(k.name) + " " + std::to_string(n) + " of " + std::to_string(calls[k.kind]) +
                                     (lasting ? ", from then on" : ", once"));
                        Model m = BaseModel();
                        const Outcome run = runOnce(op, sharing.shared, m, [&] { pf::arm(k.kind, n, k.error, lasting); });
                        // Unflushed, the writes of an exclusive table are only sure once it
                        // is closed: a failed close acknowledges nothing.
                        if (!sharing.shared && run.closeError != 0) m = BaseModel();
                        if (run.failedCalls > 0) {
                            EXPECT_FALSE(run.acknowledged) << "a failed call reported as success";
                        } else if (run.failedFile != "@S@") {
                            // Closing logs out of the semaphore file whatever happens: a count
                            // it could not take back stays as a dead desktop's does.
                            EXPECT_NE(run.closeError, 0) << "a failed call while closing reported as success";
                        }
                        const bool tagsHeld = checkFiles(m, stresstable::Code(1, kRewritten));
                        // What a reindex mends: a refused index write leaves the keys of a record
                        // the table took out of the tags it had not reached yet, and a refused
                        // header leaves the table without records whose keys the index holds.
                        // Refused memo, semaphore, truncate and commit calls leave the tags whole,
                        // unless the disk goes on refusing and the header goes with them.
                        if (!lasting && run.failedFile != "MDX" && run.failedFile != "DBF") {
                            EXPECT_TRUE(tagsHeld) << "tags differ from a rebuild";
                        }
                        record(k.name, n, lasting, run, tagsHeld);
                        if (::testing::Test::HasFailure()) return;
                    }
                }
            }
        }
    }

    // A line of the sweep's outcome, printed at the end.
    void record(const char* kind, long n, bool lasting, const Outcome& run, bool tagsHeld)
    {
        std::ostringstream line;
        line << kind << " " << n << (lasting ? " lasting" : " once") << ": " << (run.acknowledged ? "ack" : "refused")
             << (run.threw ? " threw" : "") << " failedInOp=" << run.failedCalls << " atClose=" << run.failedAtClose
             << " closeErr=" << run.closeError << " file=" << run.failedFile << (tagsHeld ? "" : " TAGS NEED REINDEX");
        log.push_back(line.str());
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(faults, append)
{
    sweep(kAppend);
    if (HasFailure())
        for (const auto& l : log) std::cout << l << "\n";
}

TEST_F(faults, rewrite)
{
    sweep(kRewrite);
    if (HasFailure())
        for (const auto& l : log) std::cout << l << "\n";
}

TEST_F(faults, appendsSplittingNodes)
{
    sweep(kSplitting, [](const Sharing&, std::int64_t growth) { EXPECT_GT(growth, 0) << "no node was split"; });
    if (HasFailure())
        for (const auto& l : log) std::cout << l << "\n";
}

TEST_F(faults, memoAdd)
{
    sweep(kMemoAdd);
    if (HasFailure())
        for (const auto& l : log) std::cout << l << "\n";
}

// A memo pack refused part way used to leave kept records naming the memos of other
// records (renumbered in place, the undo refused as well), and a reindex refused part way
// an index file that no longer opened (built again in place).
TEST_F(faults, pack)
{
    sweep(kPack);
    if (HasFailure())
        for (const auto& l : log) std::cout << l << "\n";
}
