#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/dvcommon.h"
#include "engine/dvparser.h"
#include "engine/startup.h"

using namespace engine;

namespace {

constexpr std::int32_t kRecords = 1000000;

// One table of a million records held in one block of record bytes; moving to a record
// is only a change of the record number, so what is timed is the evaluation.
class MillionRecords : public ExprAreaAccess {
public:
    MillionRecords()
    {
        table_.fields = {{"NOMBRE", 'C', 20, 0, 1}, {"FECHA", 'D', 8, 0, 21}, {"TOTAL", 'N', 10, 2, 29}};
        table_.recordLength = 39;
        table_.recordCount = kRecords;
        bytes_.resize(static_cast<std::size_t>(kRecords) * table_.recordLength);
        char rec[40];
        for (std::int32_t i = 0; i < kRecords; ++i) {
            // Dates spread over 2022 to 2026, so the filter keeps about one in five.
            const int year = 2022 + i % 5;
            const int month = 1 + (i / 5) % 12;
            const int day = 1 + (i / 60) % 28;
            std::snprintf(rec, sizeof rec, " %-20s%04d%02d%02d%10.2f", "CLIENTE", year, month, day, (i % 1000) * 1.25);
            std::copy_n(rec, table_.recordLength, bytes_.begin() + static_cast<std::ptrdiff_t>(i) * table_.recordLength);
        }
    }
    void go(std::int32_t recno) { current_ = recno; }

    int CurrentArea() const override { return 1; }
    std::string Alias(int area) const override { return area == 1 ? "VENTAS" : std::string(); }
    const TDbfTable* Table(int area) const override { return area == 1 ? &table_ : nullptr; }
    const std::uint8_t* RecordBuffer(int) const override
    {
        return bytes_.data() + static_cast<std::size_t>(current_ - 1) * table_.recordLength;
    }
    std::int32_t RecordNumber(int) const override { return current_; }
    std::vector<std::string> MemoLines(int, std::int32_t) override { return {}; }

private:
    TDbfTable table_;
    std::vector<std::uint8_t> bytes_;
    std::int32_t current_ = 1;
};

MillionRecords& records()
{
    static MillionRecords r;
    return r;
}

// The date filter the forms build, over a million records.
void BM_DateFilterOverOneMillionRecords(benchmark::State& state)
{
    EngineStartup();
    MillionRecords& r = records();
    SetExprAreaAccess(&r);
    CompiledExpr* filter = AssignExpr("Fecha>=ctod('01/01/2024') .AND. Fecha<=ctod('31/12/2024')");
    if (!filter) {
        state.SkipWithError("the filter does not compile");
        return;
    }
    std::int64_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (std::int32_t i = 1; i <= kRecords; ++i) {
            r.go(i);
            kept += *static_cast<const std::int32_t*>(Evaluate(filter));
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["kept"] = static_cast<double>(kept);
    FreeExpr(filter);
    SetExprAreaAccess(nullptr);
}
BENCHMARK(BM_DateFilterOverOneMillionRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
