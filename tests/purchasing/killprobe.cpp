// A desktop doing one piece of bulk stock work, stopped at one chosen file call so that the
// test kills it there:
//
//   vendaro_purchasekillprobe DATADIR YEAR KIND N JOB [FOLDER APPDIR]
//
// KIND is "write", "truncate", "commit", "rename" or "remove"; just before call N of that
// kind (from 1; 0 never stops) it prints "stop <kind> <n> <file>" and waits to be killed.
// JOB:
//   count-apply     the inventory count in the data folder accepted (F5): every counted
//                   stock set, then the rows removed;
//   count-cancel    the count thrown away (F6): the rows removed;
//   transfer-read   the transfer set in FOLDER read into the working table, its dated
//                   copies made under APPDIR;
//   transfer-apply  the incoming lines of the working table applied.
// A run that gets to the end prints "done <calls>", the calls of KIND it made, or
// "failed <text>" when the work itself reported a failure.
#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/faults.h"
#include "purchasing/inventario.h"
#include "purchasing/traspasoaplicacion.h"
#include "purchasing/traspasolectura.h"
#include "tests/datamodel/sondadatos.h"
#include "tests/support/probestep.h"

namespace {

namespace pf = platform::faults;

bool kindOf(const std::string& name, pf::Kind& kind)
{
    const std::pair<const char*, pf::Kind> kinds[] = {{"write", pf::Kind::Write},
                                                      {"truncate", pf::Kind::Truncate},
                                                      {"commit", pf::Kind::Commit},
                                                      {"rename", pf::Kind::Rename},
                                                      {"remove", pf::Kind::Remove}};
    for (const auto& [text, k] : kinds)
        if (name == text) {
            kind = k;
            return true;
        }
    return false;
}

// What a job reports: empty when it was done.
std::string recuento(datamodel::TDM_TABLAS& dm, const std::string& dirDatos, bool aplicar, pf::Kind kind, long n)
{
    engine::TDvDbf temp;
    purchasing::PrepararTablaInventario(temp, dirDatos);
    temp.Open();
    dm.TB_ARTICULOS.SetHideDeletedRecs(true);
    dm.TB_ARTICULOS.Open();
    if (!temp.Active() || !dm.TB_ARTICULOS.Active()) return "tables not open";
    dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    if (n > 0) pf::stopAt(kind, n, 1);
    else pf::count();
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
                     const std::string& dirAplicacion, pf::Kind kind, long n)
{
    if (!abrirTraspaso(dm)) return "tables not open";
    if (n > 0) pf::stopAt(kind, n, 1);
    else pf::count();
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
    pf::Kind kind{};
    if (argc < 6 || !kindOf(argv[3], kind)) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR KIND N JOB [FOLDER APPDIR]\n";
        return 2;
    }
    const long n = std::stol(argv[4]);
    const std::string job = argv[5];
    testsupport::FakeMenu settings;
    testsupport::ArrancarSondaDatos(settings, argv[1], argv[2]);
    std::string error = "unknown job " + job;
    {
        datamodel::TDM_TABLAS dm;
        if (job == "count-apply" || job == "count-cancel") {
            error = recuento(dm, argv[1], job == "count-apply", kind, n);
        } else if ((job == "transfer-read" && argc == 8) || job == "transfer-apply") {
            error = traspaso(dm, settings.ano, job == "transfer-read", argc == 8 ? argv[6] : "",
                             argc == 8 ? argv[7] : "", kind, n);
        }
        pf::disarm();
    }
    testsupport::probe::say(error.empty() ? "done " + std::to_string(pf::calls(kind)) : "failed " + error);
    engine::ShutdownAreas();
    return 0;
}
