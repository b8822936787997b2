/*
 * Adds up the sales headers of a period by day and writes one record per day with sales into a
 * work table. ResumirDias drives it: sumar walks the sales file and returns the sums in a map
 * keyed by Julian day, the sums are checked against the field width, the old work files are
 * deleted, and the new table is filled in date order. DeclaracionDias describes that table for the
 * writer here and for the form that opens it afterwards, and the Periodo functions turn list
 * positions into first and last dates. Nobody may hold the work table open while ResumirDias runs.
 */
#include "reports/resumendias.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <map>

#include "datamodel/recorridotabla.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "platform/core/decimaltext.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "reports/formatotienda.h"
#include "reports/tiposeleccion.h"

namespace reports {

using datamodel::RecorrerTabla;
using datamodel::Registro;

using platform::Money;

namespace {

// The ten amounts of a day, in the work table's order after FECHA.
constexpr const char* kImportes[] = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU",  "IVA1_EU",
                                     "IVA2_EU",  "IVA3_EU",  "IVA4_EU",  "TTBASE_EU", "TOTAL_EU"};
constexpr std::size_t kN = std::size(kImportes);
// Characters per amount field, counting the decimal point and a minus sign.
constexpr int kAncho = 9;
using Sumas = std::array<Money, kN>;

// Expects mes from 1 to 12, as it indexes the array with mes - 1. By the leap rule 2024 and 2000
// give February 29 days, and 1900 gives 28.
int diasDelMes(int ano, int mes)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bisiesto ? 29 : dias[mes - 1];
}

// Both ends belong to the period: months 1 to 3 of 2024 run from 1 January to 31 March.
Periodo meses(int ano, int primero, int ultimo)
{
    return {platform::encodeDate(ano, primero, 1), platform::encodeDate(ano, ultimo, diasDelMes(ano, ultimo))};
}

engine::TDvDbf& abrir(engine::TDvDbf& t)
{
    t.Open();
    if (!t.Active()) throw platform::Exception(engine::LastErrorText());
    return t;
}

// The days of the period with their sums, from the headers at `ruta`, in date order.
std::map<long, Sumas> sumar(const std::string& ruta, VentasDia tipo, const Periodo& p)
{
    engine::TDvDbf t;
    datamodel::ConfigureTable(t, *datamodel::FindTable(tipo == VentasDia::Contado ? "TB_CTDO_CAB" : "TB_CDTO_CAB"));
    // A missing sales file must not be replaced by a new empty one.
    t.CreateIfNotFound = false;
    t.SetExclusive(false);
    t.SetHideDeletedRecs(true);  // as the data module's copies of these tables
    t.SetDbfFileName(ruta);
    abrir(t).SetOrderToTag("Datos_2");
    // Whole day numbers, so a time of day cannot push a sale out of the last day.
    const long desde = platform::julianFromDateTime(p.desde), hasta = platform::julianFromDateTime(p.hasta);
    std::map<long, Sumas> dias;
    // 0 means the field numbers have not been looked up yet; the first record visited resolves
    // them for the rest.
    int fecha = 0;
    std::array<int, kN> campos{};
    try {
        // From the first day on or after the start, in the tag's order, to the end's day.
        RecorrerTabla(
            t, TramoDe(TipoSeleccion::Fecha, "FECHA", platform::dateToStr(p.desde), platform::dateToStr(p.hasta)),
            [&] { dias.clear(); },
            [&](const Registro& r) {
                if (fecha == 0) {
                    fecha = r.Campo("FECHA");
                    for (std::size_t k = 0; k < kN; ++k) campos[k] = r.Campo(kImportes[k]);
                }
                const long dia = r.Dia(fecha);
                // Checks the exact day again, whatever range the walk delivers.
                if (dia < desde || dia > hasta) return;
                // The first sale of a day creates its entry, so days without sales get no record.
                Sumas& s = dias[dia];
                // Each amount becomes Money before it is added, which keeps the adding out of
                // floating point.
                for (std::size_t k = 0; k < kN; ++k) s[k] += Money::fromDouble(r.Numero(campos[k]));
            });
    } catch (...) {
        t.Close();
        throw;
    }
    t.Close();
    return dias;
}

// A sum as its field stores it: two decimals, half away from zero.
std::string almacenado(Money m) { return platform::roundedDecimalText(m.toText(), 2); }

}  // namespace

// Quarter 3 gives months 3 * 3 - 2 = 7 to 9. Anything outside 1 to 4, including the list's 0,
// means the whole year.
Periodo PeriodoTrimestre(int ano, int trimestre)
{
    if (trimestre < 1 || trimestre > 4) return meses(ano, 1, 12);
    return meses(ano, 3 * trimestre - 2, 3 * trimestre);
}

// Anything outside 1 to 12 means the whole year.
Periodo PeriodoMes(int ano, int mes)
{
    if (mes < 1 || mes > 12) return meses(ano, 1, 12);
    return meses(ano, mes, mes);
}

std::string CarpetaAno(const std::string& dirDatos, int ano) { return dirDatos + "/" + std::to_string(ano); }

const char* FicheroVentas(VentasDia tipo) { return tipo == VentasDia::Contado ? "datos_cc.dbf" : "datos_dc.dbf"; }
const char* FicheroDias(VentasDia tipo) { return tipo == VentasDia::Contado ? "datos_z1.dbf" : "datos_z2.dbf"; }

// The columns are FECHA followed by kImportes in order, and DATOS_1 is the date tag that the form
// selects after opening.
datamodel::TableDecl DeclaracionDias(VentasDia tipo, const char* componente)
{
    datamodel::TableDecl t;
    t.component = componente;
    t.file = FicheroDias(tipo);
    t.folder = datamodel::Folder::Year;
    t.hideDeletedRecs = false;
    t.createIndex = datamodel::CreateIndex::Always;
    t.alwaysCreate = true;
    t.tags = {{"DATOS_1", "fecha", "", true}};
    t.columns.push_back({"FECHA", 'D', 10, 0});
    // One object is reused for all the fields; push_back copies it, so FECHA keeps no display
    // format although the amounts set one.
    datamodel::FieldObject f;
    f.fieldName = "FECHA";
    f.fieldClass = datamodel::FieldClass::TDvDateField;
    t.fields.push_back(f);
    for (const char* nombre : kImportes) {
        t.columns.push_back({nombre, 'N', kAncho, 2});
        f.fieldName = nombre;
        f.fieldClass = datamodel::FieldClass::TFloatField;
        f.displayFormat = MascaraCifra(2);
        t.fields.push_back(f);
    }
    return t;
}

// Returns the number of days written. A period without sales is no error: it leaves an empty table
// and returns 0.
int ResumirDias(const std::string& carpeta, VentasDia tipo, const Periodo& periodo)
{
    if (!platform::directoryExists(carpeta))
        throw ErrorResumenDias("No existe la carpeta del año " + carpeta + "\rNo hay ventas de ese año que resumir.");
    const std::string ventas = carpeta + "/" + FicheroVentas(tipo);
    if (!platform::fileExists(ventas))
        throw ErrorResumenDias("No se encuentra el fichero de ventas " + ventas + "\rNo hay ventas de ese año que resumir.");
    const std::map<long, Sumas> dias = sumar(platform::findExisting(ventas), tipo, periodo);
    // Checked before the old days are removed, so a refused summary leaves them as they were.
    for (const auto& [dia, sumas] : dias)
        for (std::size_t k = 0; k < kN; ++k)
            if (static_cast<int>(almacenado(sumas[k]).size()) > kAncho)
                throw ErrorResumenDias("Error de Cálculo :\rLa suma " + std::string(kImportes[k]) + " del día " +
                                       platform::dateToStr(platform::dateTimeFromJulian(dia)) +
                                       " no cabe en el fichero de trabajo.\rElija un periodo más corto.");

    const std::string ruta = carpeta + "/" + FicheroDias(tipo);
    // The index goes too, since an old one would not match the records of the new table.
    for (const std::string& f : {ruta, engine::ChangeExtension(ruta, "mdx")}) {
        const std::string existente = platform::findExisting(f);
        std::error_code ec;
        if (!std::filesystem::exists(existente, ec)) continue;
        // Looks at the disk again after deleting, so a file that is still there stops the summary
        // before anything is written over it.
        if (platform::deleteFile(existente) != 0 || std::filesystem::exists(existente, ec))
            throw ErrorResumenDias("Error de Borrado :\rNo se puede borrar el fichero de trabajo " + existente +
                                   "\rCompruebe los permisos de la carpeta del año y repita el resumen.");
    }
    engine::TDvDbf w;
    datamodel::ConfigureTable(w, DeclaracionDias(tipo, "temp_z"));
    w.CreateIfNotFound = true;
    w.SetExclusive(true);
    w.SetDbfFileName(ruta);
    // Stays in force until the function returns, so it spans the opening, the appends and the
    // final Close.
    datamodel::SinCommitPorRegistro sinCommits;
    abrir(w);
    try {
        // Fields are looked up once, after opening, and reused for each record.
        platform::Field& fecha = w.FieldByName("FECHA");
        std::array<platform::Field*, kN> campos{};
        for (std::size_t k = 0; k < kN; ++k) campos[k] = &w.FieldByName(kImportes[k]);
        // The map iterates by ascending Julian day, so records are stored in date order.
        for (const auto& [dia, sumas] : dias) {
            w.Append();
            fecha.SetAsDateTime(platform::dateTimeFromJulian(dia));
            for (std::size_t k = 0; k < kN; ++k) campos[k]->SetAsFloat(sumas[k].toDouble());
            w.Post();
        }
    } catch (...) {
        // Closes the table before passing the error on, so the exclusive hold on the file ends
        // here.
        w.Close();
        throw;
    }
    w.Close();
    return static_cast<int>(dias.size());
}

}  // namespace reports
