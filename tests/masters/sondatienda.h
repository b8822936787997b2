#pragma once
// A probe desktop over a test's scratch shop, for the kill sweeps of the bulk commands:
// the main window's state as the masters' and purchases' fixtures set it (the program
// folder and work year of the command line, the default options, tax rates of 21, 10, 4
// and 0 %, the work date 15/03/2024), the engine as the program starts it, the data
// module over the shop, and the notices written to standard error instead of shown.
// Before its work the probe stops, or only counts, the file calls (platform/core/faults.h):
//   KIND N   stops just before call N of KIND ("write", "truncate", "commit", "rename",
//            "remove"), printing "stop <kind> <n> <file>" and waiting to be killed;
//   count 0  makes every call and prints, at the end, the calls of each kind.
#include <QApplication>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/faults.h"
#include "platform/core/sysmsg.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"
#include "tests/support/probestep.h"

namespace masterstest {

namespace pf = platform::faults;

// The kinds of file call a sweep stops at, in the order a count reports them.
inline constexpr pf::Kind kTiposLlamada[] = {pf::Kind::Write, pf::Kind::Truncate, pf::Kind::Commit, pf::Kind::Rename,
                                             pf::Kind::Remove};
inline const char* NombreLlamada(pf::Kind k)
{
    switch (k) {
    case pf::Kind::Write: return "write";
    case pf::Kind::Truncate: return "truncate";
    case pf::Kind::Commit: return "commit";
    case pf::Kind::Rename: return "rename";
    case pf::Kind::Remove: return "remove";
    }
    return "?";
}

class SondaTienda {
public:
    SondaTienda(const std::string& programa, const std::string& ano)
    {
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        engine::SetFlushOnWriteState(true);
        platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
            std::cerr << "notice: " << text << "\n";
            return 1;
        });
        menu_ = std::make_unique<shell::TfMenu>();
        shell::fMenu = menu_.get();
        menu_->DirAplicacion = programa + "/";
        menu_->DirDatos = programa + "/Datos";
        menu_->AnoTrabajo = std::stoi(ano);
        menu_->OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        menu_->TiposIva = {210000, 100000, 40000, 0};
        menu_->FechaTrabajo = platform::encodeDate(2024, 3, 15);
        view_ = std::make_unique<shell::MenuSettingsView>(*menu_);
        SetMenuSettings(view_.get());
        dm_ = std::make_unique<datamodel::TDM_TABLAS>();
        datamodel::DM_TABLAS = dm_.get();
    }
    ~SondaTienda()
    {
        datamodel::DM_TABLAS = nullptr;
        dm_.reset();
        SetMenuSettings(nullptr);
        view_.reset();
        shell::fMenu = nullptr;
        menu_.reset();
        engine::ShutdownAreas();
    }
    SondaTienda(const SondaTienda&) = delete;
    SondaTienda& operator=(const SondaTienda&) = delete;

    datamodel::TDM_TABLAS& dm() { return *dm_; }

    // Arms the stop (or the count) of the command line's KIND and N.
    static void Armar(const std::string& kind, long n)
    {
        if (kind == "count") return pf::count();
        for (const pf::Kind k : kTiposLlamada)
            if (kind == NombreLlamada(k)) return pf::stopAt(k, n, 1);
    }
    // What a run that got to its end prints: "done <ok> " and the calls of each kind.
    static std::string Fin(bool ok)
    {
        std::string t = std::string("done ") + (ok ? "1" : "0");
        for (const pf::Kind k : kTiposLlamada) t += " " + std::to_string(pf::calls(k));
        pf::disarm();
        return t;
    }

private:
    std::unique_ptr<shell::TfMenu> menu_;
    std::unique_ptr<shell::MenuSettingsView> view_;
    std::unique_ptr<datamodel::TDM_TABLAS> dm_;
};

// What a probe's command calls around the calls that count: `armar` once the desktop
// stands where a form leaves it (the stop armed), `terminar` as soon as the command
// returns (whether it got to its end), before anything is closed.
struct PasosSonda {
    std::function<void()> armar;
    std::function<void(bool)> terminar;
};

// A probe's whole run, `argv` being PROGRAMDIR YEAR KIND N, then what `orden` reads of its
// own: the desktop started, `orden` run, and the end line printed once the desktop is
// closed.
inline int CorrerSonda(int argc, char** argv, const std::function<void(SondaTienda&, const PasosSonda&)>& orden)
{
    if (argc < 5) {
        std::cerr << "usage: " << argv[0] << " PROGRAMDIR YEAR KIND N ...\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string fin = "done 0";
    {
        SondaTienda sonda(argv[1], argv[2]);
        const std::string kind = argv[3];
        const long n = std::stol(argv[4]);
        orden(sonda, {[&] { SondaTienda::Armar(kind, n); }, [&](bool ok) { fin = SondaTienda::Fin(ok); }});
    }
    testsupport::probe::say(fin);
    return 0;
}

}  // namespace masterstest
