// A desktop booking the sweep's review (trasvasebarrido.h) over a test's shop, stopped at
// one chosen file call of the booking (tests/masters/sondatienda.h):
//
//   vendaro_bookingprobe PROGRAMDIR YEAR KIND N
#include <QApplication>

#include "purchasing/contabilizacion.h"
#include "tests/masters/sondatienda.h"
#include "tests/purchasing/trasvasebarrido.h"
#include "tests/support/probestep.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " PROGRAMDIR YEAR KIND N\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string fin;
    {
        masterstest::SondaTienda sonda(argv[1], argv[2]);
        datamodel::TDM_TABLAS& dm = sonda.dm();
        dm.TB_ARTICULOS.SetHideDeletedRecs(true);
        dm.TB_ARTICULOS.Open();
        dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
        dm.TB_REFERENCIA.SetHideDeletedRecs(true);
        dm.TB_REFERENCIA.Open();
        dm.TB_REFERENCIA.SetOrderToTag("Datos_2");
        engine::TDvDbf trabajo;
        const purchasing::DatosTrasvase datos = purchasingtest::AbrirRevisionBarrido(
            trabajo, std::string(argv[1]) + "/Datos", std::stoi(argv[2]), "15/03/2024");
        masterstest::SondaTienda::Armar(argv[3], std::stol(argv[4]));
        const purchasing::ResultadoTrasvase r = purchasing::ContabilizarTrasvase(trabajo, datos, dm);
        if (r.estado != purchasing::ResultadoTrasvase::Estado::Hecho) std::cerr << r.mensaje << "\n";
        fin = masterstest::SondaTienda::Fin(r.estado == purchasing::ResultadoTrasvase::Estado::Hecho);
        trabajo.Close();
    }
    testsupport::probe::say(fin);
    return 0;
}
