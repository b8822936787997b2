// A walk of a 100,000-record article table of twelve fields (texts, numbers with and
// without decimals, dates, a logical), reading one field per record: through the work
// area (Skip and the field's value slot) and through the file dataset (Next and a
// field's text), on the table opened exclusively and shared. The table is written once
// per run into the temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"

using namespace engine;

namespace {

constexpr std::int32_t kRecords = 100000;

std::string folderName() { return platform::tempFolder() + "/vendaro-walkbench-" + std::to_string(::getpid()); }

void fillRecord(std::int32_t i)
{
    char text[48];
    std::snprintf(text, sizeof text, "84%011d", i);
    SetSlotText(FieldAddress(1), text, 13);
    std::snprintf(text, sizeof text, "ARTICULO NUMERO %d DE LA TIENDA", i);
    SetSlotText(FieldAddress(2), text, 40);
    SetSlotText(FieldAddress(3), "FAM" + std::to_string(i % 97), 6);
    SetSlotInt(FieldAddress(4), i % 500);
    SetSlotDouble(FieldAddress(5), (i % 10000) / 100.0);
    SetSlotDouble(FieldAddress(6), (i % 7000) / 1000.0);
    SetSlotDouble(FieldAddress(7), 21.0);
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", 1 + i % 28, 1 + i % 12, 2000 + i % 25);
    SetSlotText(FieldAddress(8), text, 10);
    SetSlotText(FieldAddress(9), text, 10);
    FieldAddress(10)[0] = static_cast<std::uint8_t>(i % 3 != 0);
    SetSlotText(FieldAddress(11), "84" + std::to_string(1000000 + i), 13);
    SetSlotText(FieldAddress(12), "NOTA DEL ARTICULO", 30);
}

// The table, made on first use and removed when the program ends.
const std::string& table()
{
    static const std::string path = [] {
        EngineStartup();
        SetImmediateErrors(false);
        const std::string folder = folderName();
        platform::createDirectory(folder);
        const std::string file = folder + "/articulo.dbf";
        TDbfTable t;
        std::vector<TDbfField> fields = {{"CODIGO", 'C', 13, 0}, {"NOMBRE", 'C', 40, 0}, {"FAMILIA", 'C', 6, 0},
                                         {"STOCK", 'N', 8, 0},   {"PRECIO", 'N', 12, 2}, {"COSTE", 'N', 12, 3},
                                         {"IVA", 'N', 5, 2},     {"ALTA", 'D', 8, 0},    {"VENTA", 'D', 8, 0},
                                         {"ACTIVO", 'L', 1, 0},  {"BARRAS", 'C', 13, 0}, {"NOTA", 'C', 30, 0}};
        CreateDbf(t, file, fields);
        Select(1);
        UseRequest r;
        r.path = file;
        r.exclusive = true;
        Use(r);
        for (std::int32_t i = 1; i <= kRecords; ++i) {
            ClearRecord();
            fillRecord(i);
            Append();
        }
        CloseAllAreas();
        std::atexit([] {
            EraseFiles(folderName() + "/*.*");
            ::rmdir(folderName().c_str());
        });
        return file;
    }();
    return path;
}

// Skip through every record reading the name's value slot.
void walkArea(benchmark::State& state, bool exclusive)
{
    const std::string& file = table();
    Select(1);
    UseRequest r;
    r.path = file;
    r.exclusive = exclusive;
    Use(r);
    std::size_t characters = 0;
    for (auto _ : state) {
        GoTop();
        while (!dEOF()) {
            characters += SlotText(FieldAddress(2)).size();
            Skip(1);
        }
    }
    if (ErrorCode() != 0) state.SkipWithError(LastErrorText().c_str());
    benchmark::DoNotOptimize(characters);
    CloseAllAreas();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Next through every record reading the name as the dataset's field text.
void walkDataset(benchmark::State& state, bool exclusive)
{
    const std::string& file = table();
    TDvFileDataSet ds;
    ds.SetName("ARTICULO");
    ds.SetDbfFileName(file);
    ds.SetExclusive(exclusive);
    ds.CreateIndex = TDvFileDataSet::TCreateIndexType::ciNever;
    ds.Open();
    platform::Field& name = ds.FieldByName("NOMBRE");
    std::size_t characters = 0;
    for (auto _ : state) {
        ds.First();
        while (!ds.Eof()) {
            characters += name.AsString().size();
            ds.Next();
        }
    }
    benchmark::DoNotOptimize(characters);
    ds.Close();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_WalkAreaExclusive(benchmark::State& state) { walkArea(state, true); }
void BM_WalkAreaShared(benchmark::State& state) { walkArea(state, false); }
void BM_WalkDatasetExclusive(benchmark::State& state) { walkDataset(state, true); }
void BM_WalkDatasetShared(benchmark::State& state) { walkDataset(state, false); }

}  // namespace

BENCHMARK(BM_WalkAreaExclusive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAreaShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkDatasetExclusive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkDatasetShared)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
