/*
 * Rebuilds the dBASE table that a separate label program reads, and starts that program. Both
 * writers hand reconstruir a function that appends their rows; reconstruir deletes the old files,
 * has preparar describe the new table, opens it, runs that function and then closes the table,
 * whether or not the rows went in. The import writer computes its values from the reviewed lines,
 * while the purchase writer copies them from the article each line names. Launching is a separate
 * call, to be made after a writer has returned true. All paths come from the menu's application
 * folder, read anew at each call.
 */
#include "purchasing/etiquetas.h"

#include <cmath>
#include <exception>
#include <functional>
#include <vector>

#include "datamodel/_func3.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "platform/core/redondeo.h"
#include "platform/core/values.h"
#include "purchasing/ayala.h"
#include "shell/programas.h"

namespace purchasing {

namespace {

constexpr const char* kPrograma = "rotulex.exe";

// Ends in a slash so that callers can append a name directly: "/opt/app" gives "/opt/app/". An
// empty setting stays empty, which makes the resulting paths relative to the working folder.
std::string carpetaAplicacion()
{
    std::string d = masters::Menu().DirAplicacion;
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

std::string carpetaReportes() { return platform::findExisting(carpetaAplicacion() + "Reportes"); }

// The fields both layouts share, in the file's order; `importacion` adds d_fam, act_stock
// and diseno and makes tipo two characters wide.
std::vector<std::string> campos(bool importacion)
{
    // Each entry is name, dBASE type, width and decimals. The width counts the decimal point, so a
    // 9,2 price holds at most 999999.99.
    std::vector<std::string> c = {"CODIGO,N,6,0",     "R_CODIGO,C,6,0",    "REFERENCIA,C,13,0",
                                  "REF_SECUN,C,13,0", "DESCRIPCIO,C,80,0", "FAMILIA,N,3,0"};
    if (importacion) c.push_back("D_FAM,C,50,0");
    for (const char* f :
         {"IVA,N,1,0",       "COSTO_EU,N,9,2",   "COSTOI_EU,N,9,2",  "PVP_EU,N,9,2",    "PVP0_EU,N,9,2",    "PVP1_EU,N,9,2",
          "PVP2_EU,N,9,2",   "PVP3_EU,N,9,2",    "PVP4_EU,N,9,2",    "PVP5_EU,N,9,2",   "PVPN1_EU,N,9,2",   "PVPN2_EU,N,9,2",
          "PVPN3_EU,N,9,2",  "PVPN4_EU,N,9,2",   "PVPN5_EU,N,9,2",   "STOCK_M,N,7,2",   "EXISTENCIA,N,8,2", "STOCK_I,N,8,2",
          "PROVEEDOR,N,6,0", "PROVEEDOR1,N,6,0", "PROVEEDOR2,N,6,0", "ULT_C,D,8,0",     "ULT_V,D,8,0",      "TALLA,C,7,0",
          "COLOR,C,15,0",    "MEDIDA,C,1,0",     "TARA,N,8,3",       "ETIQUETA,C,30,0", "FOTO,C,50,0",      "NOTAS,M,10,0",
          "OF_INICIO,D,8,0", "OF_FINAL,D,8,0",   "OF_PVP,N,9,2",     "OF_PVPI,N,9,2"})
        c.emplace_back(f);
    c.emplace_back(importacion ? "TIPO,C,2,0" : "TIPO,C,1,0");
    for (const char* f :
         {"COMISION,N,2,0", "CT_1,N,9,2", "CT_1I,N,9,2", "CT_2,N,9,2", "CT_2I,N,9,2", "CT_3,N,9,2", "CT_3I,N,9,2"})
        c.emplace_back(f);
    if (importacion) {
        c.emplace_back("ACT_STOCK,C,1,0");
        c.emplace_back("DISENO,C,2,0");
    }
    return c;
}

// Describes the table before it is opened. STR() in the last tag right-aligns the family number,
// so family 5 sorts before family 12 although the key is text, and descriptions sort within their
// family.
void preparar(engine::TDvDbf& t, bool importacion)
{
    t.DbfFields = campos(importacion);
    t.IndexList = {"DATOS_A1,F,F,codigo",
                   "",
                   "DATOS_A2,F,F,descripcio",
                   "",
                   "DATOS_A3,F,F,familia",
                   "",
                   "DATOS_A4,F,F,referencia",
                   "",
                   "DATOS_A5,F,F,STR(FAMILIA)+DESCRIPCIO",
                   ""};
    t.TableLanguage = engine::TDvTableLanguage::tlOem;
    // reconstruir has already deleted the old file, so opening finds none and creates it from the
    // fields and tags set above.
    t.CreateIfNotFound = true;
    t.SetExclusive(false);
    t.SetDbfFileName(FicheroEtiquetas());
}

// Steps 2-5 of both writers: the old files deleted, the table created anew and opened,
// the rows appended by `filas`, the table closed whatever happened.
bool reconstruir(engine::TDvDbf& origen, bool importacion, const std::function<void(engine::TDvDbf&)>& filas,
                 std::string* fallo)
{
    const std::string carpeta = carpetaReportes();
    const std::string fichero = FicheroEtiquetas();
    // Stores the message if the caller wants one and returns false, so that every failing exit is
    // a single return. `fallo` may be null.
    auto falla = [&](const std::string& texto) {
        if (fallo) *fallo = texto;
        return false;
    };
    if (!platform::directoryExists(carpeta))
        return falla("No se puede crear la tabla de etiquetas " + fichero + " :\rNo existe la carpeta " + carpeta + ".");
    std::vector<std::string> viejos = {"reportes.dbf", "reportes.mdx"};
    if (importacion) viejos.emplace_back("reportes.dbt");
    for (const std::string& nombre : viejos) {
        const std::string ruta = carpeta + "/" + nombre;
        // deleteFile gives 0 on success, and a file that does not exist is passed over. Leaving
        // here needs no clean-up, since the source's controls have not been disabled yet.
        if (platform::fileExists(ruta) && platform::deleteFile(ruta) != 0)
            return falla("No se ha podido borrar la tabla de etiquetas anterior " + platform::findExisting(ruta) +
                         " :\rPuede que el programa de etiquetas u otro puesto la tenga abierta.\r"
                         "Ciérrelo y vuelva a intentarlo.");
    }
    engine::TDvDbf reportes;
    std::string error;
    // Paired with EnableControls below. Nothing between the two may return early, or the grid
    // showing `origen` would stay frozen.
    origen.DisableControls();
    try {
        preparar(reportes, importacion);
        reportes.Open();
        // A table that is still inactive after Open becomes an exception, so it is reported by the
        // same path as a row that failed.
        if (!reportes.Active()) throw platform::Exception(engine::LastErrorText());
        filas(reportes);
    } catch (const std::exception& e) {
        error = platform::failureText(e);
        // An empty `error` means success further down, so a failure without a text must be given
        // one.
        if (error.empty()) error = "Error desconocido";
    } catch (...) {
        error = "Error desconocido";
    }
    // Drops the row a failure left between Append and Post, before the table is closed.
    platform::guarded([&] {
        if (reportes.State() != platform::DataSetState::Browse && reportes.Active()) reportes.Cancel();
    });
    platform::guarded([&] { reportes.Close(); });
    origen.EnableControls();
    if (error.empty()) return true;
    return falla("No se ha podido escribir la tabla de etiquetas " + fichero + " :\r" + error);
}

// Copies the value between fields of the same name, with no formatting on the way. Both tables
// must have `campo`.
void copiar(engine::TDvDbf& a, engine::TDvDbf& de, const char* campo)
{
    a.FieldByName(campo).SetValue(de.FieldByName(campo).Value());
}

}  // namespace

std::string FicheroEtiquetas() { return carpetaReportes() + "/reportes.dbf"; }

bool ExisteProgramaEtiquetas() { return platform::fileExists(carpetaAplicacion() + kPrograma); }

bool LanzarProgramaEtiquetas() { return shell::LanzarPrograma(carpetaAplicacion() + kPrograma, "ZDR"); }

double PrecioSinImpuesto(double pvpConIva, int iva)
{
    std::int64_t tasa = 0;  // percent x 10,000
    if (iva >= 1 && iva <= 4) tasa = masters::Menu().TiposIva[static_cast<std::size_t>(iva - 1)];
    // Works in raw ten-thousandths. A 21 % rate is stored as 210000; divided by 100 it is 2100,
    // and 10000 + 2100 = 12100 is the divisor 1.21, so 12.10 gives 10.00. With no tax the divisor
    // is 1.
    const platform::Money divisor = platform::Money::fromRaw(10000 + tasa / 100);
    return RedondeoCentimo(platform::Money::fromDouble(pvpConIva).divide(divisor).toDouble());
}

std::string TextoPrecioUnidad(const std::string& etiqueta, double pvp, double tara, const std::string& medida)
{
    // Compared in thousandths so that float noise does not matter: 1.0004 counts as 1. Leaving on
    // 0 also keeps the division below from dividing by zero.
    const long long milesimas = std::llround(tara * 1000);
    if (milesimas == 0 || milesimas == 1000) return etiqueta;
    const char* unidad = nullptr;
    double precio = pvp / tara;
    if (medida == "0") unidad = " la Unidad.";
    else if (medida == "1") unidad = "  el Litro.";
    else if (medida == "2") unidad = "  el Kg.";
    else if (medida == "3") unidad = "  el Metro.";
    else if (medida == "4") {
        unidad = " los 100 Ml.";
        // `tara` is in millilitres here: 2.50 for 250 is 0.01 per millilitre, shown as 1.00 per
        // 100.
        precio *= 100;
    }
    if (!unidad) return etiqueta;
    std::string numero = platform::formatFloat("#,##0.00", precio);
    // Prices are right-aligned in eight places: a four-character number gets four blanks in front.
    if (numero.size() < 8) numero.insert(0, 8 - numero.size(), ' ');
    return numero + unidad;
}

bool EscribirEtiquetasImportacion(engine::TDvDbf& detalle, std::string* fallo)
{
    return reconstruir(
        detalle, true,
        [&](engine::TDvDbf& r) {
            // The scan runs to the end of the table, so the record the user was on is kept and
            // returned to afterwards.
            const int volver = detalle.RecNo();
            for (detalle.First(); !detalle.Eof(); detalle.Next()) {
                if (detalle.FieldByName("VALOR4").AsString() != "X") continue;
                const double pvp = detalle.FieldByName("PVP_N_EU").AsFloat();
                // The cent-rounded price goes into the unit price text; the price fields take the
                // unrounded one.
                const double pvp2 = platform::AlCentimo(pvp);
                const int iva = static_cast<int>(detalle.FieldByName("IVA").AsInteger());
                r.Append();
                const std::int64_t codigo = detalle.FieldByName("CODIGO").AsInteger();
                r.FieldByName("CODIGO").SetAsInteger(codigo);
                r.FieldByName("R_CODIGO").SetAsString(std::to_string(codigo));
                copiar(r, detalle, "REFERENCIA");
                r.FieldByName("DESCRIPCIO").SetAsString(::Upper(detalle.FieldByName("DESCRIPCIO").AsString()));
                r.FieldByName("FAMILIA").SetAsInteger(0);
                r.FieldByName("IVA").SetAsInteger(iva);
                for (const char* c : {"COSTO_EU", "COSTOI_EU"})
                    r.FieldByName(c).SetAsFloat(detalle.FieldByName(c).AsFloat());
                r.FieldByName("PVP_EU").SetAsFloat(PrecioSinImpuesto(pvp, iva));
                // These six hold the price with tax, whereas PVP_EU above holds it without.
                for (const char* c : {"PVP0_EU", "PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"})
                    r.FieldByName(c).SetAsFloat(pvp);
                const double tara = detalle.FieldByName("TARA").AsFloat();
                const std::string medida = detalle.FieldByName("MEDIDA").AsString();
                r.FieldByName("TARA").SetAsFloat(tara);
                r.FieldByName("MEDIDA").SetAsString(medida);
                for (const char* c : {"STOCK_M", "EXISTENCIA", "STOCK_I", "PROVEEDOR", "PROVEEDOR1", "PROVEEDOR2"})
                    r.FieldByName(c).SetAsFloat(0);
                r.FieldByName("TALLA").SetAsString("");
                r.FieldByName("COLOR").SetAsString("");
                r.FieldByName("ETIQUETA")
                    .SetAsString(TextoPrecioUnidad(detalle.FieldByName("ETIQUETA").AsString(), pvp2, tara, medida));
                r.Post();
            }
            if (volver > 0) detalle.Go(volver);
        },
        fallo);
}

bool EscribirEtiquetasCompra(engine::TDvDbf& lineas, engine::TDvDbf& articulos, bool porUnidad, std::string* fallo)
{
    return reconstruir(
        lineas, false,
        [&](engine::TDvDbf& r) {
            // Find below looks articles up by code and needs this order. `articulos` is left on it
            // when the rows are done.
            articulos.SetOrderToTag("Datos_A1");
            const int volver = lineas.RecNo();
            for (lineas.First(); !lineas.Eof(); lineas.Next()) {
                // nearbyint rounds halves to even in the default mode: 2.5 gives 2 labels, 3.5
                // gives 4, and 0.5 gives 0, so that line is skipped.
                const int n = porUnidad ? static_cast<int>(std::nearbyint(lineas.FieldByName("CANTIDAD").AsFloat())) : 1;
                if (n <= 0) continue;
                // A line whose code is not among the articles gets no label, and the scan goes on.
                if (!articulos.Find(std::to_string(lineas.FieldByName("CODIGO").AsInteger()))) continue;
                for (int i = 0; i < n; ++i) {
                    r.Append();
                    // Everything on the label comes from the article, not from the purchase line,
                    // so the prices are those the article has when the labels are written.
                    for (const char* c : {"CODIGO",   "R_CODIGO", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "FAMILIA",
                                          "IVA",      "COSTO_EU", "COSTOI_EU",  "PVP_EU",    "PVP0_EU",    "PVP1_EU",
                                          "PVP2_EU",  "PVP3_EU",  "PVP4_EU",    "PVP5_EU",   "PVPN1_EU",   "PVPN2_EU",
                                          "PVPN3_EU", "PVPN4_EU", "PVPN5_EU",   "STOCK_M",   "EXISTENCIA", "ETIQUETA",
                                          "STOCK_I",  "TALLA",    "COLOR",      "ULT_C",     "ULT_V"})
                        copiar(r, articulos, c);
                    r.Post();
                }
            }
            if (volver > 0) lineas.Go(volver);
        },
        fallo);
}

}  // namespace purchasing
