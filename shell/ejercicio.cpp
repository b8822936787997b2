// The work year's control record (see ejercicio.h).
//
// Creating a missing year between desktops: the record is inserted under the control
// table's append lock, and the year is sought again once the lock is held, so two
// desktops that both found the year missing leave one record. States, and a desktop that
// dies in each:
//   sought     the year is missing; nothing held: the others go on as if it never looked.
//   waiting    tries for the append lock, nothing held.
//   locked     the year sought again: found (another desktop made it) -> loaded as it is;
//              missing -> inserted and posted. A desktop that dies here loses the lock with
//              its process; the record is in the file or not there at all, and the next
//              desktop to start creates it.
//   released   the year's record exists once.
#include "shell/ejercicio.h"

#include <QCoreApplication>

#include <functional>
#include <utility>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_bloqueos.h"
#include "datamodel/udatos_campos.h"
#include "engine/dvcommon.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "platform/core/sysmsg.h"

namespace shell {

using namespace datamodel::campos;

namespace {

engine::TDvDbf& control() { return datamodel::DM_TABLAS->TB_CONTROL; }

std::string textoAno(int ano) { return std::to_string(ano); }

std::int64_t cuatroDecimales(platform::DataSet& t, const char* campo)
{
    return platform::Money::fromDouble(D(t, campo)).raw();
}

// The decimal fields copied into a new year pass through four-decimal fixed point.
const char* const kDecimales[] = {"IVA1", "IVA2", "IVA3", "IVA4", "REQ1", "REQ2", "REQ3", "REQ4", "C_EUROS"};
// Everything else a new year takes from the year it is made from; the document counters
// (N_CONTADO, N_CREDITO, N_PRESUP, N_PEDIDO, N_PEDIDOC, N_FACT_CO, N_FACT_CR) start at 0.
const char* const kCopiados[] = {"EMPRESA",    "DOMICILIO",  "POBLACION",  "COD_POSTAL", "PROVINCIA", "TELEFONO",
                                 "FAX",        "CIF",        "ACCESO",     "MODO",       "PUNTOS",    "C_PUNTOS",
                                 "N_FAMILIAS", "N_CLIENTES", "N_PROVEEDO", "N_FPAGO",    "NIVEL",     "N_ARTICULO",
                                 "FACT_1",     "FACT_2",     "SERIE_FS",   "SERIE_FA"};
const char* const kContadoresDocumento[] = {"N_CONTADO", "N_CREDITO", "N_PRESUP", "N_PEDIDO",
                                            "N_PEDIDOC", "N_FACT_CO", "N_FACT_CR"};

using Valores = std::vector<std::pair<std::string, platform::Variant>>;

Valores valoresNuevoAno(platform::DataSet& t)
{
    Valores v;
    for (const char* campo : kCopiados) v.emplace_back(campo, F(t, campo).Value());
    for (int i = 1; i <= 20; ++i) {
        const std::string emp = "EMP" + std::to_string(i);
        const std::string acceso = (i < 10 ? "ACCESO0" : "ACCESO") + std::to_string(i);
        v.emplace_back(emp, t.FieldByName(emp).Value());
        v.emplace_back(acceso, t.FieldByName(acceso).Value());
    }
    for (const char* campo : kDecimales) {
        if (F(t, campo).IsNull()) v.emplace_back(campo, platform::Variant());
        else v.emplace_back(campo, platform::Money::fromRaw(cuatroDecimales(t, campo)).toDouble());
    }
    for (const char* campo : kContadoresDocumento) v.emplace_back(campo, platform::Variant(std::int64_t{0}));
    return v;
}

Valores valoresPorDefecto()
{
    return {{"IVA1", 21.0},
            {"IVA2", 10.0},
            {"IVA3", 4.0},
            {"IVA4", 0.0},
            {"REQ1", 0.0},
            {"REQ2", 0.0},
            {"REQ3", 0.0},
            {"REQ4", 0.0},
            {"N_CONTADO", std::int64_t{0}},
            {"N_CREDITO", std::int64_t{0}},
            {"N_FACT_CO", std::int64_t{0}},
            {"N_FACT_CR", std::int64_t{0}},
            {"EMPRESA", std::string(kEmpresaPorDefecto)},
            {"NIVEL", std::int64_t{0}},
            {"MODO", std::string("C")},
            {"PUNTOS", std::string("N")}};
}

// Inserts the year's record with these values unless it is there once the control
// table's append lock is held (see the note at the top). The table then stands on it.
void crearAno(int ano, const Valores& valores)
{
    engine::TDvDbf& t = control();
    if (!datamodel::WaitForLock(datamodel::DM_TABLAS->lockWait, [&] { return t.ALock(); }))
        throw platform::Exception("Lock failed [Insert]");
    try {
        if (!t.FindExact(textoAno(ano))) {
            t.Append();
            SetS(t, "REFERENCIA", textoAno(ano));
            for (const auto& [campo, valor] : valores) t.FieldByName(campo).SetValue(valor);
            t.Post();
        }
    } catch (...) {
        t.Cancel();
        t.UnLock();
        throw;
    }
    t.UnLock();
    if (!t.FindExact(textoAno(ano))) throw platform::Exception("No se encuentra el ejercicio " + textoAno(ano));
}

void comprobarRed(TMenuState& state, const std::string& carpetaPrograma)
{
    if (::AllTrim(state.DirRed).empty() || platform::fileExists(state.DirDatos + "/control.dbf")) return;
    platform::showSystemMessage(platform::utf8ToAnsi("La ubicación especificada en parámetros de Red no existe.\r"
                                                     "Ejecute de nuevo la aplicación y reconfigure la conexión a red."),
                                platform::utf8ToAnsi("Error de Conexión a la red."),
                                platform::mb::kOk | platform::mb::kIconError);
    state.DirAplicacion = carpetaPrograma;
    state.DirDatos = state.DirAplicacion + "Datos";
}

// Runs `paso` on the open control table and closes it however it ends. A table that
// cannot be opened fails the load with that message; a failed read or write with its own.
void conControl(const std::function<void(engine::TDvDbf&)>& paso)
{
    engine::TDvDbf& t = control();
    try {
        t.SetHideDeletedRecs(true);
        t.Open();
        if (!t.Active()) throw platform::Exception(engine::LastErrorText());
    } catch (const std::exception& e) {
        t.Close();
        throw platform::Exception(std::string("Se ha producido un Error: No se puede abrir el Fichero de Control\r") +
                                  e.what());
    }
    try {
        paso(t);
    } catch (...) {
        t.Close();
        throw;
    }
    t.Close();
}

void cargarAno(TMenuState& state, engine::TDvDbf& t, bool modosPorDefecto = true)
{
    const int ano = state.AnoTrabajo;
    if (t.FindExact(textoAno(ano))) {
        AplicarEjercicio(state, t, modosPorDefecto);
    } else if (t.FindExact(textoAno(ano - 1))) {
        NuevoEjercicio(state);
    } else {
        EjercicioPorDefecto(state);
    }
}

}  // namespace

void AplicarEjercicio(TMenuState& state, platform::DataSet& c, bool modosPorDefecto)
{
    for (std::size_t i = 0; i < 4; ++i) {
        state.TiposIva[i] = cuatroDecimales(c, ("IVA" + std::to_string(i + 1)).c_str());
        state.TiposReq[i] = cuatroDecimales(c, ("REQ" + std::to_string(i + 1)).c_str());
    }
    state.ClaveAcceso = S(c, "ACCESO");
    state.ModoPrecios = S(c, "MODO");
    if (modosPorDefecto && ::AllTrim(state.ModoPrecios).empty()) state.ModoPrecios = "C";
    state.ModoPuntos = S(c, "PUNTOS");
    if (modosPorDefecto && ::AllTrim(state.ModoPuntos).empty()) state.ModoPuntos = "N";
    state.PuntosPorTramo = cuatroDecimales(c, "C_PUNTOS");
    state.EurosPorTramo = cuatroDecimales(c, "C_EUROS");
    state.NivelSeguridad = static_cast<int>(I(c, "NIVEL"));
    state.SerieFS = S(c, "SERIE_FS");
    if (::AllTrim(state.SerieFS).empty()) state.SerieFS = "FS";
    state.SerieFA = S(c, "SERIE_FA");
    if (::AllTrim(state.SerieFA).empty()) state.SerieFA = "FA";
    state.Empresa = ::AllTrim(S(c, "EMPRESA"));
}

void NuevoEjercicio(TMenuState& state)
{
    engine::TDvDbf& t = control();
    crearAno(state.AnoTrabajo, valoresNuevoAno(t));
    AplicarEjercicio(state, t, false);
}

void EjercicioPorDefecto(TMenuState& state)
{
    crearAno(state.AnoTrabajo, valoresPorDefecto());
    AplicarEjercicio(state, control(), true);
}

void CargarParametros(TMenuState& state, const std::string& carpetaPrograma)
{
    comprobarRed(state, carpetaPrograma);
    conControl([&](engine::TDvDbf& t) { cargarAno(state, t); });
}

void CargarParametros(TMenuState& state)
{
    CargarParametros(state, QCoreApplication::applicationDirPath().toStdString() + "/");
}

void RecargarEjercicio(TMenuState& state, bool modosPorDefecto)
{
    conControl([&](engine::TDvDbf& t) { cargarAno(state, t, modosPorDefecto); });
}

std::string TextoOperador(const TMenuState& state)
{
    return "Operador Actual : " + state.OpcionesGenerales.OperadorActual() + "-" +
           (state.OpcionesGenerales.En(Opcion::OperadorFijo)
                ? std::string(1, state.OpcionesGenerales.En(Opcion::OperadorFijo))
                : std::string());
}

}  // namespace shell
