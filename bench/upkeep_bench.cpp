// Key upkeep: appending records through a work area to a table with three open tags
// (code, name, date), with the flush switches off and on, the table open exclusively or
// shared (then every append runs inside the index semaphore's write section).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/workarea.h"

using namespace engine;

namespace {

// A fresh table with its three-tag production index open in area 1; a shared table holds
// its append lock.
std::string freshTable(int run, bool shared)
{
    const std::string folder = platform::tempFolder() + "/vendaro-upkeepbench-" + std::to_string(::getpid()) + "-" +
                               std::to_string(run);
    platform::createDirectory(folder);
    const std::string path = folder + "/articulo.dbf";
    TDbfTable t;
    std::vector<TDbfField> fields = {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}, {"FECHA", 'D', 8, 0}};
    CreateDbf(t, path, fields);
    Select(1);
    UseRequest r;
    r.path = path;
    r.exclusive = true;
    Use(r);
    const std::vector<TagDefinition> tags = {{"CODIGO", "CODIGO", "", false, false},
                                             {"NOMBRE", "NOMBRE", "", false, false},
                                             {"FECHA", "FECHA", "", false, false}};
    MakeIndex(tags, "");
    if (shared) {
        r.exclusive = false;
        Use(r);
        ALock();
    }
    SetIndexTo("");
    return folder;
}

void appendRecords(benchmark::State& state, bool flush, bool shared)
{
    EngineStartup();
    SetImmediateErrors(false);
    SetFlushOnWriteState(flush);
    if (flush) SetIndexFlush();  // nothing switches it off again: this case runs last
    const auto records = static_cast<std::int32_t>(state.range(0));
    std::mt19937 rng(7);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = freshTable(++run, shared);
        state.ResumeTiming();
        char date[16];
        for (std::int32_t i = 1; i <= records; ++i) {
            ClearRecord();
            char code[16];
            std::snprintf(code, sizeof code, "84%011u", static_cast<unsigned>(rng() % 100000000u));
            SetSlotText(FieldAddress(1), code, 13);
            SetSlotText(FieldAddress(2), "articulo numero " + std::to_string(rng() % 50000), 40);
            std::snprintf(date, sizeof date, "%02u/%02u/%04u", 1 + static_cast<unsigned>(rng() % 28),
                          1 + static_cast<unsigned>(rng() % 12), 2000 + static_cast<unsigned>(rng() % 25));
            SetSlotText(FieldAddress(3), date, 10);
            Append();
        }
        state.PauseTiming();
        if (ErrorCode() != 0) state.SkipWithError(LastErrorText().c_str());
        CloseAllAreas();
        EraseFiles(folder + "/*.*");
        ::rmdir(folder.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
}

void BM_AppendThreeTagsFlushOff(benchmark::State& state) { appendRecords(state, false, false); }
void BM_AppendThreeTagsSharedFlushOff(benchmark::State& state) { appendRecords(state, false, true); }
void BM_AppendThreeTagsFlushOn(benchmark::State& state) { appendRecords(state, true, false); }

}  // namespace

BENCHMARK(BM_AppendThreeTagsFlushOff)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendThreeTagsSharedFlushOff)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendThreeTagsFlushOn)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
