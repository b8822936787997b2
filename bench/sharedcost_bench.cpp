// What a table costs in file calls: every call of the file layer is a round trip to the
// server when the data folder is on the network. Each case reports the calls per
// operation (all kinds, and the reads, writes and locks among them) beside its time, on a
// table of 100,000 articles with tags CODIGO, UPPER(NOMBRE) and DTOS(FECHA), open
// exclusively or shared with nobody else in; the walk of one sale's lines runs on a table
// of 1,000,000 lines. The tables are built once in the bench's folder (VENDARO_BENCH_DIR,
// or /var/tmp/vendaro-sharedcost: a local disk, not a memory file system) and reused.
//
// The append and the key rewrite are also measured as the program writes them, each write
// committed (the ...Committed cases).
//
// What a whole scan at the counter costs is measured on the real screen, not modelled
// here: bench_scan reports its file calls by kind (and scripts/bench-netfolder runs it on
// the network-folder simulator), and the test sales.netfolder.scan holds them.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/filecalls.h"
#include "platform/core/files.h"

using namespace engine;

namespace {

constexpr std::int32_t kArticles = 100000;
constexpr std::int32_t kLines = 1000000;
constexpr std::int32_t kLinesPerSale = 20;

std::string folder()
{
    const char* d = std::getenv("VENDARO_BENCH_DIR");
    std::string f = d && *d ? d : "/var/tmp/vendaro-sharedcost";
    platform::createDirectory(f);
    return f;
}

std::string articles() { return folder() + "/articulo.dbf"; }
std::string lines() { return folder() + "/lineas.dbf"; }

std::string code(std::int32_t i)
{
    char text[16];
    std::snprintf(text, sizeof text, "84%011u", static_cast<unsigned>((static_cast<std::uint64_t>(i) * 7919u) % 100000000u));
    return text;
}

std::string name(std::int32_t i) { return "articulo numero " + std::to_string(i); }

std::string date(std::int32_t i)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", 1 + i % 28, 1 + (i / 28) % 12, 2000 + i % 25);
    return text;
}

std::string sale(std::int32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08d", n);
    return text;
}

void setArticle(std::int32_t i)
{
    ClearRecord();
    SetSlotText(FieldAddress(1), code(i), 13);
    SetSlotText(FieldAddress(2), name(i), 40);
    SetSlotText(FieldAddress(3), date(i), 10);
}

// Builds a table once: records appended with no index open, the tags built after.
void build(const std::string& path, std::vector<TDbfField> fields, std::int32_t records, void (*fill)(std::int32_t),
           const std::vector<TagDefinition>& tags)
{
    if (platform::fileExists(path) && platform::fileExists(ChangeExtension(path, "MDX"))) return;
    const auto t0 = std::chrono::steady_clock::now();
    EngineStartup();
    TDbfTable t;
    CreateDbf(t, path, fields);
    Select(1);
    UseRequest r;
    r.path = path;
    r.exclusive = true;
    Use(r);
    for (std::int32_t i = 1; i <= records; ++i) {
        fill(i);
        Append();
    }
    MakeIndex(tags, "");
    CloseAllAreas();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "built %s: %d records in %.1f s\n", path.c_str(), records, s);
}

void buildArticles()
{
    build(articles(), {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}, {"FECHA", 'D', 8, 0}, {"STOCK", 'N', 10, 2}},
          kArticles, setArticle,
          {{"CODIGO", "CODIGO", "", false, false},
           {"NOMBRE", "UPPER(NOMBRE)", "", false, false},
           {"FECHA", "DTOS(FECHA)", "", false, false}});
}

void setLine(std::int32_t i)
{
    ClearRecord();
    // Sales of 20 lines each, their lines spread over the table as tills interleave them.
    const std::int32_t sales = kLines / kLinesPerSale;
    SetSlotText(FieldAddress(1), sale(1 + (i - 1) % sales), 8);
    SetSlotText(FieldAddress(2), code(i % kArticles + 1), 13);
    SetSlotText(FieldAddress(3), "1.00", 10);
}

void buildLines()
{
    build(lines(), {{"VENTA", 'C', 8, 0}, {"CODIGO", 'C', 13, 0}, {"CANT", 'N', 10, 2}}, kLines, setLine,
          {{"VENTA", "VENTA", "", false, false}});
}

void open(const std::string& path, bool shared, const std::string& tag)
{
    EngineStartup();
    SetImmediateErrors(false);
    Select(1);
    UseRequest r;
    r.path = path;
    r.exclusive = !shared;
    Use(r);
    SetIndexTo("");
    SetOrderToTag(tag);
}

// The kinds called, each with its calls per operation: "read 2.0 lock 6.0".
std::string perKind(const platform::FileCallCounts& d, double operations)
{
    std::string out;
    for (std::size_t k = 0; k < platform::kFileCallKinds; ++k) {
        if (d.calls[k] == 0) continue;
        char part[48];
        std::snprintf(part, sizeof part, "%s%s %.2f", out.empty() ? "" : " ",
                      platform::fileCallName(static_cast<platform::FileCall>(k)),
                      static_cast<double>(d.calls[k]) / operations);
        out += part;
    }
    return out;
}

// Calls per operation as counters of the case, and the error slot checked.
class Calls {
public:
    explicit Calls(benchmark::State& state) : state_(state), start_(platform::fileCalls()) {}
    void report(double operations)
    {
        const platform::FileCallCounts d = platform::fileCalls() - start_;
        auto per = [&](long n) { return benchmark::Counter(static_cast<double>(n) / operations); };
        state_.counters["calls"] = per(d.total());
        state_.counters["read"] = per(d.of(platform::FileCall::Read));
        state_.counters["write"] = per(d.of(platform::FileCall::Write));
        state_.counters["lock"] = per(d.of(platform::FileCall::Lock) + d.of(platform::FileCall::LockTest));
        state_.SetLabel(perKind(d, operations));
        if (ErrorCode() != 0) state_.SkipWithError(LastErrorText().c_str());
    }

private:
    benchmark::State& state_;
    platform::FileCallCounts start_;
};

void finish() { CloseAllAreas(); }

void BM_SeekAndRead(benchmark::State& state)
{
    buildArticles();
    open(articles(), state.range(0) != 0, "CODIGO");
    std::mt19937 rng(11);
    long ops = 0;
    Calls calls(state);
    for (auto _ : state) {
        Find(code(1 + static_cast<std::int32_t>(rng() % kArticles)));
        benchmark::DoNotOptimize(FieldAddress(2)[0]);
        ++ops;
    }
    calls.report(static_cast<double>(ops));
    finish();
}

// One move per iteration; at the end of the tag the walk starts again from the top.
void walk(benchmark::State& state, bool records)
{
    buildArticles();
    open(articles(), state.range(0) != 0, "NOMBRE");
    GoTop();
    long ops = 0;
    Calls calls(state);
    for (auto _ : state) {
        if (records) {
            Skip(1);
            if (dEOF()) GoTop();
            benchmark::DoNotOptimize(FieldAddress(2)[0]);
        } else if (FindNextRec() > kArticles + 1000000) {
            break;
        } else if (!FoundFlag()) {
            FindFirstRec();
        }
        ++ops;
    }
    calls.report(static_cast<double>(ops));
    finish();
}

void BM_WalkKeys(benchmark::State& state) { walk(state, false); }
void BM_WalkRecords(benchmark::State& state) { walk(state, true); }

// The same walk in runs of 20 moves, each run one ReadRun as a grid's window reads them.
void walkInRuns(benchmark::State& state, bool records)
{
    constexpr int kMovesPerRun = 20;
    buildArticles();
    open(articles(), state.range(0) != 0, "NOMBRE");
    GoTop();
    long ops = 0;
    Calls calls(state);
    for (auto _ : state) {
        ReadRun([records] {
            for (int i = 0; i < kMovesPerRun; ++i) {
                if (records) {
                    Skip(1);
                    if (dEOF()) GoTop();
                    benchmark::DoNotOptimize(FieldAddress(2)[0]);
                } else {
                    FindNextRec();
                    if (!FoundFlag()) FindFirstRec();
                }
            }
        });
        ops += kMovesPerRun;
    }
    calls.report(static_cast<double>(ops));
    finish();
}

void BM_WalkKeysInRuns(benchmark::State& state) { walkInRuns(state, false); }
void BM_WalkRecordsInRuns(benchmark::State& state) { walkInRuns(state, true); }

// The program writes as the shop's tills do: every record write commits the table (an
// append writes the header and end mark at once) and every index write is committed.
class ProgramWrites {
public:
    explicit ProgramWrites(bool on) : flush_(FlushOnWrite()), index_(IndexFlush())
    {
        SetFlushOnWriteState(on);
        SetIndexFlushState(on);
    }
    ~ProgramWrites()
    {
        SetFlushOnWriteState(flush_);
        SetIndexFlushState(index_);
    }
    ProgramWrites(const ProgramWrites&) = delete;
    ProgramWrites& operator=(const ProgramWrites&) = delete;

private:
    bool flush_, index_;
};

void appendThreeTags(benchmark::State& state, bool committed)
{
    buildArticles();
    const bool shared = state.range(0) != 0;
    open(articles(), shared, "CODIGO");
    ProgramWrites writes(committed);
    std::int32_t next = kArticles + 1 + static_cast<std::int32_t>(RecNo() % 7);
    long ops = 0;
    Calls calls(state);
    for (auto _ : state) {
        if (shared) ALock();
        setArticle(next++);
        Append();
        if (shared) Unlock();
        ++ops;
    }
    calls.report(static_cast<double>(ops));
    finish();
}

void BM_AppendThreeTags(benchmark::State& state) { appendThreeTags(state, false); }
void BM_AppendThreeTagsCommitted(benchmark::State& state) { appendThreeTags(state, true); }

// The stock rewrite's shape on a key field: the record locked, its code changed, written
// and unlocked; the record chosen first, uncounted.
// The shared and the exclusive case draw other codes, so that neither rewrites the codes
// the other has already written (a key left as it was writes no index node).
void rewriteKey(benchmark::State& state, bool committed)
{
    buildArticles();
    const bool shared = state.range(0) != 0;
    open(articles(), shared, "CODIGO");
    ProgramWrites writes(committed);
    std::mt19937 rng(13 + (shared ? 1 : 0) + (committed ? 2 : 0));
    long ops = 0;
    platform::FileCallCounts spent{};
    for (auto _ : state) {
        state.PauseTiming();
        const std::int32_t record = 1 + static_cast<std::int32_t>(rng() % kArticles);
        Go(record);
        state.ResumeTiming();
        const platform::FileCallCounts before = platform::fileCalls();
        if (shared) RLock();
        SetSlotText(FieldAddress(1), code(static_cast<std::int32_t>(rng() % 100000000u)), 13);
        Replace();
        if (shared) Unlock();
        const platform::FileCallCounts d = platform::fileCalls() - before;
        for (std::size_t k = 0; k < platform::kFileCallKinds; ++k) spent.calls[k] += d.calls[k];
        ++ops;
    }
    auto per = [&](long n) { return benchmark::Counter(static_cast<double>(n) / static_cast<double>(ops)); };
    state.counters["calls"] = per(spent.total());
    state.counters["read"] = per(spent.of(platform::FileCall::Read));
    state.counters["write"] = per(spent.of(platform::FileCall::Write));
    state.counters["lock"] = per(spent.of(platform::FileCall::Lock) + spent.of(platform::FileCall::LockTest));
    state.SetLabel(perKind(spent, static_cast<double>(ops)));
    if (ErrorCode() != 0) state.SkipWithError(LastErrorText().c_str());
    finish();
}

void BM_RewriteKey(benchmark::State& state) { rewriteKey(state, false); }
void BM_RewriteKeyCommitted(benchmark::State& state) { rewriteKey(state, true); }

// The lines of one sale: a seek of its number, then forward inside the WHILE range.
long saleWalk(std::int32_t number)
{
    const std::string key = sale(number);
    Set_While_To("");
    Find(key);
    Set_While_To("VENTA = \"" + key + "\"");
    long seen = 0;
    while (!dEOF()) {
        ++seen;
        Skip(1);
    }
    return seen;
}

// The same walk in one read batch, as the totals and the grid's window read their lines.
long saleWalkInOneBatch(std::int32_t number)
{
    ReadBatch batch;
    return saleWalk(number);
}

// The same walk as one run of reads, as the totals and the grid's window now read them.
long saleWalkInOneRun(std::int32_t number)
{
    long seen = 0;
    ReadRun([&] { seen = saleWalk(number); });
    return seen;
}

// The lines of random sales walked one after another by `walk`.
void saleWalks(benchmark::State& state, long (*walk)(std::int32_t))
{
    buildLines();
    open(lines(), state.range(0) != 0, "VENTA");
    std::mt19937 rng(17);
    long ops = 0, seen = 0;
    Calls calls(state);
    for (auto _ : state) {
        seen += walk(1 + static_cast<std::int32_t>(rng() % (kLines / kLinesPerSale)));
        ++ops;
    }
    calls.report(static_cast<double>(ops));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(seen) / static_cast<double>(ops));
    finish();
}

void BM_SaleWalk(benchmark::State& state) { saleWalks(state, saleWalk); }
void BM_SaleWalkInOneBatch(benchmark::State& state) { saleWalks(state, saleWalkInOneBatch); }
void BM_SaleWalkInOneRun(benchmark::State& state) { saleWalks(state, saleWalkInOneRun); }

// A till writes a sale's lines one after another: on a table of 1,000,000 lines whose sales
// each lie side by side, one run of reads.
void setLineTogether(std::int32_t i)
{
    setLine(i);
    SetSlotText(FieldAddress(1), sale(1 + (i - 1) / kLinesPerSale), 8);
}

void BM_SaleWalkSideBySideInOneRun(benchmark::State& state)
{
    const std::string path = folder() + "/lineasj.dbf";
    build(path, {{"VENTA", 'C', 8, 0}, {"CODIGO", 'C', 13, 0}, {"CANT", 'N', 10, 2}}, kLines, setLineTogether,
          {{"VENTA", "VENTA", "", false, false}});
    open(path, state.range(0) != 0, "VENTA");
    std::mt19937 rng(17);
    long ops = 0, seen = 0;
    Calls calls(state);
    for (auto _ : state) {
        seen += saleWalkInOneRun(1 + static_cast<std::int32_t>(rng() % (kLines / kLinesPerSale)));
        ++ops;
    }
    calls.report(static_cast<double>(ops));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(seen) / static_cast<double>(ops));
    finish();
}

}  // namespace

BENCHMARK(BM_SeekAndRead)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkKeys)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkRecords)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkKeysInRuns)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkRecordsInRuns)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendThreeTags)->ArgName("shared")->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteKey)->ArgName("shared")->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendThreeTagsCommitted)->ArgName("shared")->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteKeyCommitted)->ArgName("shared")->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleWalk)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleWalkInOneBatch)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleWalkInOneRun)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleWalkSideBySideInOneRun)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
