// Index files over 100,000 records: building three tags, random exact seeks on the code
// tag and a full walk of the name tag.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "engine/dvutils.h"
#include "engine/startup.h"

using namespace engine;

namespace {

// Times an index layer over one generated table that lives in a temporary folder for the length of
// the process. A single object fills the table and answers the index and expression layers'
// questions about area 1, so it has to exist before an index is built or opened. The benchmarks
// share that object, its current record and the index file on disk. Building is timed by itself;
// the seeks and walks build the index first if it is not there, then time only movement through a
// tag.
constexpr std::int32_t kRecords = 100000;

// The multiplier scatters the codes, so records are not appended in key order. 100003 is prime and
// larger than kRecords, so records 1 to 100000 get distinct codes: record 1 gives 8400000007919,
// and record 13 wraps (102947 - 100003) to 8400000002944. The product stays below 792 million,
// within 32 bits. The text is 13 characters, the exact width of CODIGO.
std::string codeOf(std::int32_t i)
{
    char c[16];
    std::snprintf(c, sizeof c, "84%011d", (i * 7919) % 100003);
    return c;
}

// One table file in area 1, served to the expression compiler and the index layer.
class Articles : public ExprAreaAccess, public IndexAreaAccess {
public:
    Articles()
    {
        EngineStartup();
        SetImmediateErrors(false);
        RegisterExpressionHooks();
        RegisterIndexHooks();
        SetExprAreaAccess(this);
        SetIndexAreaAccess(this);
        // The process id keeps two simultaneous runs out of each other's files.
        folder_ = platform::tempFolder() + "/vendaro-mdxbench-" + std::to_string(::getpid());
        platform::createDirectory(folder_);
        std::vector<TDbfField> fields = {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}, {"FECHA", 'D', 8, 0}};
        const std::string path = folder_ + "/articulo.dbf";
        CreateDbf(table_, path, fields);
        table_.fileName = path;
        OpenDbf(table_);
        std::mt19937 rng(3);
        char rec[64];
        for (std::int32_t i = 1; i <= kRecords; ++i) {
            // The leading blank is the record's not-deleted mark; with 13 + 40 + 8 field
            // characters the record is 62 bytes, which fits rec with its terminator. Names come
            // from 50,000 values, so the name tag holds many duplicates. Days stop at 28 so that
            // each date is valid in any month.
            std::snprintf(rec, sizeof rec, " %s%-40s%04d%02d%02d", codeOf(i).c_str(),
                          ("articulo numero " + std::to_string(rng() % 50000)).c_str(), 2000 + static_cast<int>(rng() % 25),
                          1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28));
            std::copy_n(rec, table_.recordLength, table_.record.begin());
            AppendDbfRecord(table_);
        }
        GetDbfRecord(table_, 1);
    }
    ~Articles() override
    {
        // Indexes close before their table, and the files go before the folder because rmdir
        // removes only an empty one.
        CloseAllAreaIndexes();
        CloseDbf(table_);
        EraseFiles(folder_ + "/*.*");
        ::rmdir(folder_.c_str());
    }

    int CurrentArea() const override { return 1; }
    std::string Alias(int area) const override { return area == 1 ? "ARTICULO" : std::string(); }
    const TDbfTable* Table(int area) const override { return area == 1 ? &table_ : nullptr; }
    TDbfTable* Table(int area) override { return area == 1 ? &table_ : nullptr; }
    const std::uint8_t* RecordBuffer(int) const override { return table_.record.data(); }
    std::int32_t RecordNumber(int) const override { return table_.currentRecord; }
    std::vector<std::string> MemoLines(int, std::int32_t) override { return {}; }

    TDbfTable table_;
    std::string folder_;
};

Articles& articles()
{
    // Built on first use, which the benchmarks make before their timed loops, so filling the table
    // is not measured.
    static Articles a;
    return a;
}

// DTOS turns a date into year, month, day text, so text order is date order.
const std::vector<TagDefinition> kTags = {{"CODIGO", "CODIGO"}, {"NOMBRE", "UPPER(NOMBRE)"}, {"FECHA", "DTOS(FECHA)"}};

bool openIndex(const char* tag)
{
    if (!platform::fileExists(articles().folder_ + "/articulo.mdx")) MakeIndex(kTags, "");
    return SetIndexTo("") && SetOrderToTag(tag);
}

void BM_BuildThreeTags(benchmark::State& state)
{
    Articles& a = articles();
    for (auto _ : state) {
        if (!MakeIndex(kTags, "")) state.SkipWithError("build failed");
    }
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process so far, table
    // filling included.
    state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    state.counters["records"] = a.table_.recordCount;
}
BENCHMARK(BM_BuildThreeTags)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RandomExactSeeks(benchmark::State& state)
{
    Articles& a = articles();
    if (!openIndex("CODIGO")) state.SkipWithError("open failed");
    ExactOn();
    std::mt19937 rng(9);
    std::vector<std::string> keys;
    // Keys are drawn before timing from records 1 to kRecords, so each one exists, and the fixed
    // seed repeats the same sequence in every run.
    for (int i = 0; i < kRecords; ++i) keys.push_back(codeOf(1 + static_cast<std::int32_t>(rng() % kRecords)));
    std::int64_t found = 0;
    for (auto _ : state) {
        for (const std::string& k : keys) found += Find(k) ? 1 : 0;
    }
    if (found != static_cast<std::int64_t>(state.iterations()) * kRecords) state.SkipWithError("a key was not found");
    state.counters["seeks_per_s"] = benchmark::Counter(static_cast<double>(kRecords),
                                                       benchmark::Counter::kIsIterationInvariantRate);
    ExactOff();
    (void)a;
}
BENCHMARK(BM_RandomExactSeeks)->Unit(benchmark::kMillisecond);

// The walk of the name tag: the index moves only (the work area reads no record).
void BM_WalkNameTag(benchmark::State& state)
{
    Articles& a = articles();
    if (!openIndex("NOMBRE")) state.SkipWithError("open failed");
    const IndexHooks& h = Indexes();
    std::int64_t keys = 0;
    for (auto _ : state) {
        keys = 0;
        std::int32_t r = h.goTop();
        while (!h.eof() && r > 0) {
            // RecordNumber answers from this field, so setting it keeps the area in step with the
            // index without a read.
            a.table_.currentRecord = r;
            ++keys;
            r = h.skipNext();
        }
    }
    // The count restarts with each pass, so this checks the last one; duplicate names must each be
    // visited.
    if (keys != kRecords) state.SkipWithError("walk lost keys");
    state.counters["keys_per_s"] = benchmark::Counter(static_cast<double>(kRecords),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WalkNameTag)->Unit(benchmark::kMillisecond);

// The same walk reading each record as the work area would.
void BM_WalkNameTagReadingRecords(benchmark::State& state)
{
    Articles& a = articles();
    if (!openIndex("NOMBRE")) state.SkipWithError("open failed");
    const IndexHooks& h = Indexes();
    for (auto _ : state) {
        std::int32_t r = h.goTop();
        while (!h.eof() && r > 0) {
            // Records were appended without regard to name, so these reads jump about the table
            // file.
            GetDbfRecord(a.table_, r);
            r = h.skipNext();
        }
    }
    state.counters["keys_per_s"] = benchmark::Counter(static_cast<double>(kRecords),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WalkNameTagReadingRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
