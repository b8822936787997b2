// A second desktop inserting cash-sale headers through the data module, as the sale
// screen does: each insert takes the next number of the year's control record.
//
//   vendaro_numberprobe DATADIR YEAR COUNT
//
// Opens the tables and says "ready", blocks on one release byte (so two desktops start
// together), then inserts and posts COUNT headers and prints the number each one took,
// one per line, as it is posted. A write another desktop's lock refused is confirmed
// again (tryagain.h).
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/ucommon.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

// The main window's settings for a network terminal that never creates a table; its
// messages go to the test's log.
class Settings : public testsupport::FakeMenu {
public:
    Settings()
    {
        dirRed = "//servidor";
        opciones = std::string(30, 'N');
    }
    void MD(const std::string& text) override { std::cerr << text << "\n"; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR COUNT\n";
        return 2;
    }
    Settings settings;
    settings.dirDatos = argv[1];
    settings.ano = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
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
        // The other desktop appends too: a refused append lock is tried again shortly,
        // as many times as the probe allows (past them the insert is refused and the
        // probe fails).
        long tries = 0;
        dm.TB_CTDO_CAB.OnALockFailedOnInsert = [&tries](engine::TDvFileDataSet&, bool& retry) {
            retry = ++tries < testsupport::probe::lockTries();
            if (retry) std::this_thread::sleep_for(std::chrono::microseconds(200));
        };
        testsupport::probe::say("ready");
        if (!testsupport::probe::awaitRelease()) throw std::runtime_error("never released");
        engine::TDvDbf& headers = dm.TB_CTDO_CAB;
        for (int i = 0; i < count; ++i) {
            tries = 0;
            // The new header takes its number from the control record, whose lock the
            // other desktop may hold a while.
            testsupport::probe::confirm("new header", [&headers] { headers.Append(); });
            const std::int64_t number = headers.FieldByName("N_ALBARAN").AsInteger();
            testsupport::probe::confirm("header", [&headers] { headers.Post(); });
            testsupport::probe::say(std::to_string(number));
        }
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        rc = 1;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
    return rc;
}
