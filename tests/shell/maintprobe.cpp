// A second desktop with one of the data module's tables open, as a form holds it:
//
//   vendaro_maintprobe PROGRAMDIR YEAR COMPONENT
//
// opens COMPONENT shared through the data module and says "ready" (or "error <text>"),
// then keeps it open until a line other than "append" or the end of its input arrives,
// and closes it. "append" adds a blank record and says "written <record count>" (or
// "error <text>"); a write another desktop's lock refused is made again (tryagain.h).
#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "shell/menusettings.h"
#include "tests/shell/sondaestado.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " PROGRAMDIR YEAR COMPONENT\n";
        return 2;
    }
    shell::TMenuState state;
    shelltest::EstadoSonda(state, argv[1], argv[2]);
    shelltest::AjustesSonda settings(state);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    SetMenuSettings(&settings);
    {
        datamodel::TDM_TABLAS dm;
        datamodel::DM_TABLAS = &dm;
        engine::TDvDbf* t = dm.Table(argv[3]);
        try {
            if (!t) throw std::runtime_error(std::string("no table ") + argv[3]);
            t->Open();
            testsupport::probe::say(t->Active() ? "ready" : "error not open");
        } catch (const std::exception& e) {
            testsupport::probe::say(std::string("error ") + e.what());
        }
        std::string line;
        while (std::getline(std::cin, line) && line == "append" && t && t->Active()) {
            try {
                testsupport::probe::confirm("new record", [t] { t->Append(); });
                testsupport::probe::confirm("record", [t] { t->Post(); });
                testsupport::probe::say("written " + std::to_string(t->RecCount()));
            } catch (const std::exception& e) {
                testsupport::probe::say(std::string("error ") + e.what());
            }
        }
        if (t && t->Active()) t->Close();
        datamodel::DM_TABLAS = nullptr;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
    return 0;
}
