// A desktop booking the sweep's review (trasvasebarrido.h) over a test's shop, stopped at
// one chosen file call of the booking (tests/masters/sondatienda.h):
//
//   vendaro_bookingprobe PROGRAMDIR YEAR KIND N
//
// The tables are opened as the review form leaves them before the booking's calls count.
#include "purchasing/contabilizacion.h"
#include "tests/masters/sondatienda.h"
#include "tests/purchasing/trasvasebarrido.h"

int main(int argc, char** argv)
{
    return masterstest::CorrerSonda(argc, argv, [&](masterstest::SondaTienda& sonda, const masterstest::PasosSonda& pasos) {
        datamodel::TDM_TABLAS& dm = sonda.dm();
        for (const auto& [t, tag] : {std::pair{&dm.TB_ARTICULOS, "Datos_a1"}, std::pair{&dm.TB_REFERENCIA, "Datos_2"}}) {
            t->SetHideDeletedRecs(true);
            t->Open();
            t->SetOrderToTag(tag);
        }
        engine::TDvDbf trabajo;
        const purchasing::DatosTrasvase datos = purchasingtest::AbrirRevisionBarrido(
            trabajo, std::string(argv[1]) + "/Datos", std::stoi(argv[2]), "15/03/2024");
        pasos.armar();
        const purchasing::ResultadoTrasvase r = purchasing::ContabilizarTrasvase(trabajo, datos, dm);
        pasos.terminar(r.estado == purchasing::ResultadoTrasvase::Estado::Hecho);
        if (r.estado != purchasing::ResultadoTrasvase::Estado::Hecho) std::cerr << r.mensaje << "\n";
        trabajo.Close();
    });
}
