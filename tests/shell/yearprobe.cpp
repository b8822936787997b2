// A second desktop loading the work year's record, as the start-up does, one step per line
// of its standard input:
//
//   vendaro_yearprobe PROGRAMDIR YEAR
//
//   seek     opens the control table and seeks the year: "found" or "missing"; when missing
//            it stands on the previous year's record ("previous") or on none ("none")
//   new      creates the year from the record it stands on (as a missing year is created
//            from the previous one) and says "loaded <IVA1 x 10,000> <N_CLIENTES>"
//   default  creates the year from defaults and says "loaded <IVA1 x 10,000>"
//   load     the whole start-up load, "loaded <IVA1 x 10,000>"
//   lock     seeks the year and tries its record lock once: "locked" or "refused"
//            ("missing" when the year has no record)
//   unlock   releases the table's locks: "unlocked"
//   read F   the year's record read again from the file: "value <text of field F>"
//
// A failure is said as "error <text>". A year's record whose lock another desktop held
// too long is made again, as the program would be started again (tryagain.h).
#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "shell/ejercicio.h"
#include "shell/menusettings.h"
#include "tests/shell/sondaestado.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

std::string rates(const shell::TMenuState& s) { return std::to_string(s.TiposIva[0]); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " PROGRAMDIR YEAR\n";
        return 2;
    }
    shell::TMenuState state;
    shelltest::EstadoSonda(state, argv[1], argv[2]);
    shelltest::AjustesSonda settings(state);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    SetMenuSettings(&settings);
    {
        datamodel::TDM_TABLAS dm;
        datamodel::DM_TABLAS = &dm;
        engine::TDvDbf& t = dm.TB_CONTROL;
        std::string line;
        while (std::getline(std::cin, line) && line != "quit") {
            try {
                if (line == "seek") {
                    t.SetHideDeletedRecs(true);
                    if (!t.Active()) t.Open();
                    if (t.FindExact(std::to_string(state.AnoTrabajo))) testsupport::probe::say("found");
                    else testsupport::probe::say(t.FindExact(std::to_string(state.AnoTrabajo - 1)) ? "previous" : "none");
                } else if (line == "new") {
                    testsupport::probe::confirm("new year", [&state] { shell::NuevoEjercicio(state); });
                    testsupport::probe::say("loaded " + rates(state) + " " + t.FieldByName("N_CLIENTES").AsString());
                } else if (line == "default") {
                    testsupport::probe::confirm("default year", [&state] { shell::EjercicioPorDefecto(state); });
                    testsupport::probe::say("loaded " + rates(state));
                } else if (line == "load") {
                    testsupport::probe::confirm("start-up load", [&state, &t] {
                        if (t.Active()) t.Close();
                        shell::CargarParametros(state, state.DirAplicacion);
                    });
                    testsupport::probe::say("loaded " + rates(state));
                } else if (line == "lock") {
                    t.SetHideDeletedRecs(true);
                    if (!t.Active()) t.Open();
                    if (!t.FindExact(std::to_string(state.AnoTrabajo))) testsupport::probe::say("missing");
                    else testsupport::probe::say(t.RLock() ? "locked" : "refused");
                } else if (line == "unlock") {
                    t.UnLock();
                    testsupport::probe::say("unlocked");
                } else if (line.rfind("read ", 0) == 0) {
                    if (t.Active()) t.Close();
                    t.SetHideDeletedRecs(true);
                    t.Open();
                    if (!t.FindExact(std::to_string(state.AnoTrabajo))) testsupport::probe::say("missing");
                    else testsupport::probe::say("value " + t.FieldByName(line.substr(5)).AsString());
                } else {
                    testsupport::probe::say("error unknown step " + line);
                }
            } catch (const std::exception& e) {
                testsupport::probe::say(std::string("error ") + e.what());
            }
        }
        if (t.Active()) t.Close();
        datamodel::DM_TABLAS = nullptr;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
    return 0;
}
