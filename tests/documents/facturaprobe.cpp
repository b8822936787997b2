// A second desktop making invoices of delivery notes through the same operations as the
// invoicing form, asked one line at a time:
//
//   vendaro_facturaprobe DATADIR YEAR
//
//   new          a new invoice being inserted: "proposed N"
//   add N        delivery note N added: "marked", "invoiced" or "missing"
//   accept       the invoice posted: "stored N", "empty" or "refused"
//   cancel       the invoice cancelled and its notes released: "cancelled"
//   waitaccept   blocks on one release byte (so two desktops accept together), then as accept
//   lockcontrol  the year's control record locked: "locked" or "refused"
//   unlock       every lock of the control table released: "unlocked"
//
// The probe says "ready" once its tables are open and ends when its input ends.
#include <iostream>
#include <sstream>
#include <string>

#include "datamodel/udatos.h"
#include "documents/ffactura_notas.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/datamodel/sondadatos.h"
#include "tests/support/probestep.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR\n";
        return 2;
    }
    testsupport::FakeMenu settings;
    testsupport::ArrancarSondaDatos(settings, argv[1], argv[2]);
    // Every write reaches the disk at once, for the other desktop to read it.
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    datamodel::TDM_TABLAS dm;
    documents::TFacturacion factura(documents::ClaseAlbaranes(), dm);
    for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CLIENTES, &dm.TB_CDTO_CAB, &dm.TB_FAC_CDTO}) {
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    dm.TB_CDTO_CAB.SetOrderToTag("Datos_5");
    factura.InstalarEnlace();
    testsupport::probe::say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        try {
            if (command == "new") {
                factura.Nueva(platform::encodeDate(settings.ano, 3, 7));
                testsupport::probe::say("proposed " + factura.NumeroFactura());
            } else if (command == "add") {
                const auto marca = factura.Anadir(argument);
                factura.Sumar({52000, 14000, 5000, 0});
                using M = documents::TFacturacion::Marca;
                testsupport::probe::say(marca == M::Marcada ? "marked" : marca == M::YaFacturada ? "invoiced" : "missing");
            } else if (command == "accept" || command == "waitaccept") {
                if (command == "waitaccept") testsupport::probe::awaitRelease();
                using R = documents::TFacturacion::Resultado;
                const R r = factura.Aceptar();
                testsupport::probe::say(r == R::Hecha      ? "stored " + factura.NumeroFactura()
                                        : r == R::SinNotas ? "empty"
                                                           : "refused");
            } else if (command == "cancel") {
                factura.Cancelar();
                testsupport::probe::say("cancelled");
            } else if (command == "lockcontrol") {
                if (!dm.TB_CONTROL.Active()) dm.TB_CONTROL.Open();
                const bool found = dm.TB_CONTROL.FindExact(std::to_string(settings.ano));
                testsupport::probe::say(found && dm.TB_CONTROL.RLock() ? "locked" : "refused");
            } else if (command == "unlock") {
                if (dm.TB_CONTROL.Active()) dm.TB_CONTROL.UnLock();
                testsupport::probe::say("unlocked");
            } else {
                testsupport::probe::say("error unknown " + command);
            }
        } catch (const std::exception& e) {
            testsupport::probe::say(std::string("error ") + e.what());
        }
    }
    return 0;
}
