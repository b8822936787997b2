// A second desktop computing the per-article sales summary over the same shop:
//
//   vendaro_zprobe DATADIR YEAR
//
//   z DESDE HASTA   the summary of every sale line dated DESDE..HASTA ("dd/mm/yyyy") written
//                   into the year's "datos_z.dbf", its old files removed first: "done N"
//                   (N articles), "stuck" (an old file that cannot be removed) or "error TEXT"
//
// The probe says "ready" once started and ends when its input ends.
#include <iostream>
#include <sstream>
#include <string>

#include "datamodel/udatos.h"
#include "platform/core/values.h"
#include "statistics/resumenz.h"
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
    const std::string ruta = statistics::RutaDatosZ(argv[1], std::atoi(argv[2]));
    testsupport::probe::say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, desde, hasta;
        words >> command >> desde >> hasta;
        try {
            if (command == "z") {
                if (!statistics::BorrarDatosZ(ruta)) {
                    testsupport::probe::say("stuck");
                    continue;
                }
                statistics::PeticionZ p;
                p.desde = platform::strToDate(desde);
                p.hasta = platform::strToDate(hasta);
                const statistics::ResultadoZ r = statistics::RellenarDatosZ(dm, p, ruta, statistics::DisenoZ::Doce);
                testsupport::probe::say("done " + std::to_string(r.articulos));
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
