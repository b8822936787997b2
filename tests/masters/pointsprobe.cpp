// A second desktop at the counter adding points to loyalty cards, asked one line at a time:
//
//   vendaro_pointsprobe DATADIR YEAR
//
//   add CARD N    the client of that card is put in edit (its record locked and read as the
//                 file holds it), N points added to its balance and posted: "added BALANCE",
//                 "missing" or "failed"
//   hold CARD     the client of that card is locked and kept so: "held", "refused" or
//                 "missing"
//   release       the locks are released: "released"
//
// The probe says "ready" once started and ends when its input ends.
#include <iostream>
#include <sstream>
#include <string>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/datamodel/sondadatos.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR\n";
        return 2;
    }
    testsupport::FakeMenu settings;
    testsupport::ArrancarSondaDatos(settings, argv[1], argv[2]);
    datamodel::TDM_TABLAS dm;
    engine::TDvDbf& clientes = dm.TEMP_CLIENTES;
    clientes.SetHideDeletedRecs(true);
    clientes.Open();
    clientes.SetOrderToTag("Datos_c3");
    testsupport::probe::say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, card;
        long long points = 0;
        words >> command >> card >> points;
        try {
            if (command == "add") {
                if (!clientes.FindExact(card)) {
                    testsupport::probe::say("missing");
                    continue;
                }
                // As a counter does: the record locked, read again under the lock, posted.
                if (!testsupport::probe::retryWithin([&] { return clientes.RLock(); })) {
                    testsupport::probe::say("failed locked");
                    continue;
                }
                clientes.Edit();
                platform::Field& balance = clientes.FieldByName("PUNTOS");
                balance.SetAsInteger(balance.AsInteger() + points);
                clientes.Post();
                clientes.UnLock();
                testsupport::probe::say("added " + std::to_string(clientes.FieldByName("PUNTOS").AsInteger()));
            } else if (command == "hold") {
                if (!clientes.FindExact(card)) testsupport::probe::say("missing");
                else testsupport::probe::say(clientes.RLock() ? "held" : "refused");
            } else if (command == "release") {
                clientes.UnLock();
                testsupport::probe::say("released");
            } else if (command == "quit") {
                break;
            } else {
                testsupport::probe::say("error unknown " + command);
            }
        } catch (const std::exception& e) {
            testsupport::probe::say(std::string("failed ") + e.what());
        }
    }
    return 0;
}
