// A desktop importing the sweep's sheet (hojabarrido.h), adding its stock, over a test's
// shop, stopped at one chosen file call of the import (sondatienda.h):
//
//   vendaro_xlsprobe PROGRAMDIR YEAR KIND N
#include "tests/masters/hojabarrido.h"
#include "tests/masters/sondatienda.h"

int main(int argc, char** argv)
{
    return masterstest::CorrerSonda(argc, argv, [](masterstest::SondaTienda&, const masterstest::PasosSonda& pasos) {
        pasos.armar();
        const masters::ResultadoXls r = masters::ImportarArticulos(masterstest::HojaBarrido(), masters::OperacionXls::Anadir,
                                                                   {});
        pasos.terminar(!r.sinTablas && !r.ocupada && !r.filaFallida);
    });
}
