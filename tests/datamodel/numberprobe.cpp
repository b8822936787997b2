// A second desktop inserting cash-sale headers through the data module, as the sale
// screen does: each insert takes the next number of the year's control record.
//
//   vendaro_numberprobe DATADIR YEAR COUNT START_MS
//
// Waits until START_MS (milliseconds since the epoch, so two desktops start together),
// inserts and posts COUNT headers and prints the number each one took, one per line.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/ucommon.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"

namespace {

class Settings : public TMenuSettings {
public:
    std::string dirDatos;
    int ano = 0;
    std::string DirDatos() const override { return dirDatos; }
    std::string DirRed() const override { return "//servidor"; }  // never creates a table
    int AnoTrabajo() const override { return ano; }
    std::array<std::int64_t, 4> TiposIva() const override { return {210000, 100000, 40000, 0}; }
    std::string ModoPrecios() const override { return "C"; }
    std::string OpcionesGenerales() const override { return std::string(30, 'N'); }
    std::string IdxImpresoraTicket() const override { return "-1"; }
    void MD(const std::string& text) override { std::cerr << text << "\n"; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR COUNT START_MS\n";
        return 2;
    }
    Settings settings;
    settings.dirDatos = argv[1];
    settings.ano = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const long long start = std::atoll(argv[4]);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    SetMenuSettings(&settings);
    int rc = 0;
    try {
        datamodel::TDM_TABLAS dm;
        dm.TB_CONTROL.Open();
        dm.TB_CTDO_CAB.Open();
        // The other desktop appends too: a refused append lock is tried again shortly.
        dm.TB_CTDO_CAB.OnALockFailedOnInsert = [](engine::TDvFileDataSet&, bool& retry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            retry = true;
        };
        std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::milliseconds(start)));
        for (int i = 0; i < count; ++i) {
            dm.TB_CTDO_CAB.Append();
            const std::int64_t number = dm.TB_CTDO_CAB.FieldByName("N_ALBARAN").AsInteger();
            dm.TB_CTDO_CAB.Post();
            std::cout << number << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        rc = 1;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
    return rc;
}
