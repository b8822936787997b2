// A second desktop invoicing in the same shop, asked one line at a time:
//
//   vendaro_numeracionprobe DATADIR YEAR
//
//   factura    a credit-note invoice of client 99 posted through the data module, which
//              takes the next invoice number: "took N"
//
// The probe says "ready" once started and ends when its input ends. A write another
// desktop's lock refused is made again (tryagain.h).
#include <iostream>
#include <sstream>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR\n";
        return 2;
    }
    testsupport::FakeMenu settings;
    settings.dirDatos = argv[1];
    settings.ano = std::atoi(argv[2]);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    SetMenuSettings(&settings);
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::cerr << "notice: " << text << "\n";
        return 1;
    });
    datamodel::TDM_TABLAS dm;
    engine::TDvDbf& facturas = dm.TB_FAC_CDTO;
    testsupport::probe::say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            if (line == "factura") {
                if (!facturas.Active()) facturas.Open();
                facturas.Append();
                facturas.FieldByName("CLIENTE").SetAsInteger(99);
                testsupport::probe::confirm("invoice", [&facturas] { facturas.Post(); });
                testsupport::probe::say("took " + AllTrim(facturas.FieldByName("C_FACTURA").AsString()));
            } else if (line != "quit") {
                testsupport::probe::say("error unknown " + line);
            }
        } catch (const std::exception& e) {
            testsupport::probe::say(std::string("error ") + e.what());
        }
    }
    return 0;
}
