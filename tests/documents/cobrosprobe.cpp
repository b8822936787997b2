// A second desktop over a shop's pending collections, asked one line at a time:
//
//   vendaro_cobrosprobe DATADIR YEAR
//
//   lock N     record N of TB_IMPAGADOS is locked: "locked", "refused" or "missing"
//   unlock     every lock of the table is released: "unlocked"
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

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR\n";
        return 2;
    }
    testsupport::FakeMenu settings;
    testsupport::ArrancarSondaDatos(settings, argv[1], argv[2]);
    datamodel::TDM_TABLAS dm;
    engine::TDvDbf& table = dm.TB_IMPAGADOS;
    testsupport::probe::say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        int record = 0;
        words >> command >> record;
        try {
            if (command == "lock") {
                if (!table.Active()) table.Open();
                table.Go(record);
                if (table.RecNo() != record) testsupport::probe::say("missing");
                else testsupport::probe::say(table.RLock() ? "locked" : "refused");
            } else if (command == "unlock") {
                if (table.Active()) table.UnLock();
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
