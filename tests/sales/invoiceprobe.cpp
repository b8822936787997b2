// A second desktop invoicing credit sales on a shared data folder, each sale on its own, as
// F6 on the credit screen invoices the shown sale.
//
//   vendaro_invoiceprobe DATADIR YEAR FIRST COUNT
//
// It opens the credit sale tables and prints "ready"; on one release byte it invoices the
// sales FIRST .. FIRST+COUNT-1 one after another through the invoicing routine, then prints
// "done <sale>:<invoice>,... notices <count>" (or "error ...") and ends when its input ends.
// An invoice another desktop's lock refused is made again, as the cashier presses F6 again
// (tryagain.h).
#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "sales/facturarventa.h"
#include "sales/tipoventa.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"
#include "tests/sales/sondaventas.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR FIRST COUNT\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int avisos = 0;
    salestest::ArrancarSonda(avisos);
    int rc = 0;
    {
        shell::TfMenu menu;
        salestest::EscritorioDeRed(menu, argv[1], argv[2]);
        menu.OpcionesGenerales.Asignar(std::string(30, 'N'));
        menu.TiposIva = {210000, 100000, 40000, 0};
        menu.TiposReq = {52000, 14000, 5000, 0};
        menu.ModoPrecios = "C";
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        datamodel::CreateDataModule();
        auto& dm = *datamodel::DM_TABLAS;
        const sales::TipoVenta& tipo = sales::TipoVenta::Credito();
        try {
            for (engine::TDvDbf* t : {&dm.TB_CONTROL, &dm.TB_CLIENTES, &dm.TB_CDTO_DET, &dm.TB_CDTO_CAB}) {
                t->SetHideDeletedRecs(true);
                t->Open();
            }
            dm.TB_CDTO_CAB.SetOrderToTag("DATOS_1");
            testsupport::probe::say("ready");
            if (testsupport::probe::awaitRelease()) {
                std::string hechas;
                const int primera = std::atoi(argv[3]);
                const int cuantas = std::atoi(argv[4]);
                for (int venta = primera; venta < primera + cuantas && rc == 0; ++venta) {
                    if (!dm.TB_CDTO_CAB.FindExact(std::to_string(venta))) {
                        testsupport::probe::say("error sale " + std::to_string(venta) + " not found");
                        rc = 1;
                        break;
                    }
                    sales::TResultadoFactura r;
                    testsupport::probe::confirm("invoice of sale " + std::to_string(venta), [&] {
                        dm.TB_CDTO_CAB.FindExact(std::to_string(venta));
                        r = sales::FacturarVenta(dm, tipo, menu, "");
                    });
                    if (r.estado != sales::EstadoFactura::Creada) {
                        testsupport::probe::say("error sale " + std::to_string(venta) + " not invoiced");
                        rc = 1;
                        break;
                    }
                    hechas += (hechas.empty() ? "" : ",") + std::to_string(venta) + ":" + std::to_string(r.numero);
                }
                if (rc == 0) testsupport::probe::say("done " + hechas + " notices " + std::to_string(avisos));
                std::string linea;
                while (std::getline(std::cin, linea) && linea != "quit") {}
            }
        } catch (const std::exception& e) {
            testsupport::probe::say(std::string("error ") + e.what());
            rc = 1;
        }
        for (engine::TDvDbf* t : dm.Tables()) t->Close();
        datamodel::FreeDataModule();
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    engine::ShutdownAreas();
    return rc;
}
