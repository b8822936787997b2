// A desktop importing the sweep's sheet (hojabarrido.h), adding its stock, over a test's
// shop, stopped at one chosen file call of the import (sondatienda.h):
//
//   vendaro_xlsprobe PROGRAMDIR YEAR KIND N
#include <QApplication>

#include "tests/masters/hojabarrido.h"
#include "tests/masters/sondatienda.h"
#include "tests/support/probestep.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " PROGRAMDIR YEAR KIND N\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool ok = false;
    std::string fin;
    {
        masterstest::SondaTienda sonda(argv[1], argv[2]);
        masterstest::SondaTienda::Armar(argv[3], std::stol(argv[4]));
        const masters::ResultadoXls r = masters::ImportarArticulos(masterstest::HojaBarrido(), masters::OperacionXls::Anadir,
                                                                   {});
        ok = !r.sinTablas && !r.ocupada && !r.filaFallida;
        fin = masterstest::SondaTienda::Fin(ok);
    }
    testsupport::probe::say(fin);
    return 0;
}
