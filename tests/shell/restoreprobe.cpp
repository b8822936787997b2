// A desktop stopped at one chosen file call of a restore or of the annual closing:
//
//   vendaro_restoreprobe restore FOLDER ARCHIVE KIND N
//   vendaro_restoreprobe closing PROGRAMDIR YEAR KIND N
//   vendaro_restoreprobe sort PROGRAMDIR YEAR KIND N
//
// KIND is "rename", "remove" or "write". Just before call N of that kind the probe prints
// "stop <kind> <n> <file>" and waits to be killed; a run that gets to the end prints
// "done <1 or 0>" and the calls of KIND it made (the closing and the sort: their writes,
// whatever KIND).
// The restore extracts ARCHIVE (password "prueba") into FOLDER; the closing and the
// pack-and-reindex form run over the data module of PROGRAMDIR's shop.
#include <QApplication>

#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/faults.h"
#include "platform/qt/messagebox.h"
#include "shell/cierreanual.h"
#include "shell/fsort.h"
#include "shell/menusettings.h"
#include "shell/restauracion.h"
#include "tests/shell/sondaestado.h"
#include "tests/support/probestep.h"

namespace {

namespace pf = platform::faults;

pf::Kind kindOf(const std::string& k)
{
    if (k == "remove") return pf::Kind::Remove;
    if (k == "write") return pf::Kind::Write;
    return pf::Kind::Rename;
}

int restaurar(char** argv)
{
    platform::qt::ZipOpciones o;
    o.clave = "prueba";
    const pf::Kind kind = kindOf(argv[4]);
    pf::stopAt(kind, std::stol(argv[5]), 1);
    const shell::Restauracion r = shell::RestaurarEnCarpeta(argv[3], argv[2], false, o);
    const long made = pf::calls(kind);
    pf::disarm();
    testsupport::probe::say(std::string("done ") + (r.ok() ? "1 " : "0 ") + std::to_string(made));
    return 0;
}

// The closing or the pack-and-reindex form over the shop's data module.
int cerrar(char** argv, bool ordenar)
{
    shell::TMenuState state;
    shelltest::EstadoSonda(state, argv[2], argv[3]);
    shelltest::AjustesSonda settings(state);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    SetMenuSettings(&settings);
    bool ok = false;
    long writes = 0;
    {
        datamodel::TDM_TABLAS dm;
        datamodel::DM_TABLAS = &dm;
        pf::stopAt(kindOf(argv[4]), std::stol(argv[5]), 1);
        if (ordenar) {
            shell::forms::Tf_sort form(state);
            form.btn_aceptarClick();
            ok = form.result() == 1;
        } else {
            ok = shell::CerrarEjercicio();
        }
        writes = pf::calls(pf::Kind::Write);
        pf::disarm();
        if (!ordenar) shell::CerrarArticulosCierre();
        datamodel::DM_TABLAS = nullptr;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
    testsupport::probe::say(std::string("done ") + (ok ? "1 " : "0 ") + std::to_string(writes));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 6 && mode == "restore") return restaurar(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::qt::TMessageBox boxes;  // a failure's box goes to the log, not to a screen
    platform::qt::setMD(&boxes);
    if (argc == 6 && (mode == "closing" || mode == "sort")) return cerrar(argv, mode == "sort");
    std::cerr << "usage: " << argv[0] << " restore FOLDER ARCHIVE KIND N | closing|sort PROGRAMDIR YEAR KIND N\n";
    return 2;
}
