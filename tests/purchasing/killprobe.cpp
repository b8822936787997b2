// A desktop doing one piece of bulk stock work over a test's shop, stopped at one chosen
// file call of it (tests/masters/sondatienda.h):
//
//   vendaro_purchasekillprobe PROGRAMDIR YEAR KIND N JOB [FOLDER APPDIR]
//
// JOB:
//   count-apply     the inventory count in the data folder accepted (F5): every counted
//                   stock set, then the rows removed;
//   count-cancel    the count thrown away (F6): the rows removed;
//   transfer-read   the transfer set in FOLDER read into the working table, its dated
//                   copies made under APPDIR;
//   transfer-apply  the incoming lines of the working table applied.
// The calls count from the moment the tables stand as the form leaves them; a failure the
// work itself reports goes to standard error.
#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "purchasing/inventario.h"
#include "purchasing/traspasoaplicacion.h"
#include "purchasing/traspasolectura.h"
#include "tests/masters/sondatienda.h"

namespace {

// What a job reports: empty when it was done. The count's table is closed before it
// returns, its close among the calls that count.
std::string recuento(datamodel::TDM_TABLAS& dm, const std::string& dirDatos, bool aplicar,
                     const masterstest::PasosSonda& pasos)
{
    engine::TDvDbf temp;
    purchasing::PrepararTablaInventario(temp, dirDatos);
    temp.Open();
    dm.TB_ARTICULOS.SetHideDeletedRecs(true);
    dm.TB_ARTICULOS.Open();
    if (!temp.Active() || !dm.TB_ARTICULOS.Active()) return "tables not open";
    dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    pasos.armar();
    if (aplicar) {
        const purchasing::ResultadoRecuento r = purchasing::AplicarRecuento(temp, dm.TB_ARTICULOS);
        if (!r.hecho) return purchasing::TextoFalloRecuento(r);
    }
    std::string error;
    if (!purchasing::VaciarRecuento(temp, &error)) return error;
    return {};
}

// The transfer's tables as the form opens them.
bool abrirTraspaso(datamodel::TDM_TABLAS& dm)
{
    for (engine::TDvDbf* t : {&dm.TB_FAMILIAS, &dm.TB_REFERENCIA, &dm.TB_ARTICULOS, &dm.TB_PROVEEDORES, &dm.TB_TRASPASO}) {
        t->SetHideDeletedRecs(true);
        t->Open();
        if (!t->Active()) return false;
    }
    dm.TB_REFERENCIA.SetOrderToTag("Datos_2");
    dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    return true;
}

std::string traspaso(datamodel::TDM_TABLAS& dm, int ano, bool leer, const std::string& carpeta,
                     const std::string& dirAplicacion, const masterstest::PasosSonda& pasos)
{
    if (!abrirTraspaso(dm)) return "tables not open";
    pasos.armar();
    if (leer) {
        purchasing::DatosEntrada d;
        d.carpeta = carpeta;
        d.dirAplicacion = dirAplicacion;
        d.fechaTrabajo = platform::encodeDate(2025, 11, 9);
        const purchasing::ResultadoLectura r = purchasing::LeerDisco(dm, d);
        return r.hecho ? std::string() : r.error;
    }
    const purchasing::ResultadoAplicacion r = purchasing::AplicarTraspaso(dm, ano);
    return r.hecho ? std::string() : r.error;
}

}  // namespace

int main(int argc, char** argv)
{
    return masterstest::CorrerSonda(argc, argv, [&](masterstest::SondaTienda& sonda, const masterstest::PasosSonda& pasos) {
        const std::string job = argc > 5 ? argv[5] : "";
        std::string error = "unknown job " + job;
        if (job == "count-apply" || job == "count-cancel")
            error = recuento(sonda.dm(), std::string(argv[1]) + "/Datos", job == "count-apply", pasos);
        else if ((job == "transfer-read" && argc == 8) || job == "transfer-apply")
            error = traspaso(sonda.dm(), std::stoi(argv[2]), job == "transfer-read", argc == 8 ? argv[6] : "",
                             argc == 8 ? argv[7] : "", pasos);
        pasos.terminar(error.empty());
        if (!error.empty()) std::cerr << error << "\n";
    });
}
