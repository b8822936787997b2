// A second desktop over a shop's master files, asked one line at a time:
//
//   vendaro_masterprobe DATADIR YEAR
//
//   lock TABLE CODE   the record of that code is sought and locked: "locked", "refused"
//                     (another desktop holds it) or "missing"
//   unlock            every lock of the table is released: "unlocked"
//   lockrec TABLE N   record number N locked: "locked" or "refused"
//   append TABLE N    N records appended and posted, each numbered by the data module:
//                     their codes, blank-separated, on one line
//
// TABLE is a component of the data module (TB_CLIENTES, TB_FAMILIAS...), opened on first
// use. The probe says "ready" once started and ends when its input ends. An append another
// desktop's lock refused is made again (tryagain.h); a lock asked for is tried once.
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

namespace {
// The table of the data module named, opened on first use; none (and the error said) when
// the module has no such table.
engine::TDvDbf* abrir(datamodel::TDM_TABLAS& dm, const std::string& name)
{
    engine::TDvDbf* t = dm.Table(name);
    if (!t) {
        testsupport::probe::say("error no table " + name);
        return nullptr;
    }
    if (!t->Active()) {
        t->SetHideDeletedRecs(true);
        t->Open();
    }
    return t;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR\n";
        return 2;
    }
    testsupport::FakeMenu settings;
    testsupport::ArrancarSondaDatos(settings, argv[1], argv[2]);
    datamodel::TDM_TABLAS dm;
    engine::TDvDbf* table = nullptr;
    testsupport::probe::say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, name, code;
        words >> command >> name >> code;
        try {
            if (command == "lock") {
                table = abrir(dm, name);
                if (!table) continue;
                if (!table->FindExact(code)) testsupport::probe::say("missing");
                else testsupport::probe::say(table->RLock() ? "locked" : "refused");
            } else if (command == "lockrec") {
                table = dm.Table(name);
                if (!table) {
                    testsupport::probe::say("error no table " + name);
                    continue;
                }
                if (!table->Active()) table->Open();
                table->Go(std::stoi(code));
                testsupport::probe::say(table->RLock() ? "locked" : "refused");
            } else if (command == "append") {
                // `name` new records, each numbered by the data module; their codes on one line.
                table = abrir(dm, name);
                if (!table) continue;
                // Written through to the files at once, as the program writes: the other
                // desktop sees each record the moment it is posted.
                engine::SetFlushOnWriteState(true);
                std::string codes;
                for (int i = std::stoi(code); i > 0; --i) {
                    // Each takes its code under the control record's lock.
                    testsupport::probe::confirm("new record", [table] { table->Append(); });
                    codes += (codes.empty() ? "" : " ") + table->FieldByName("CODIGO").AsString();
                    testsupport::probe::confirm("record", [table] { table->Post(); });
                }
                testsupport::probe::say(codes);
            } else if (command == "unlock") {
                if (table) table->UnLock();
                testsupport::probe::say("unlocked");
            } else if (command == "quit") {
                break;
            } else {
                testsupport::probe::say("error unknown " + command);
            }
        } catch (const std::exception& e) {
            testsupport::probe::say(std::string("error ") + e.what());
        }
    }
    return 0;
}
