/*
 * Works out the review's marks, counts, prices and delivery list from table rows, keeping state
 * only in the two small classes a caller holds. Marking and counting share the comparison in
 * thousandths and the padded reference key. A count first has the remembered answers checked
 * against the references table's change mark, then asks them row by row. Walks and seeks move the
 * cursors of the tables passed in, and only the count puts its work table back on its row.
 */
#include "purchasing/ayala.h"

#include <algorithm>
#include <cmath>

#include "datamodel/_func3.h"
#include "engine/udvfds.h"
#include "platform/core/clock.h"
#include "platform/core/fields.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "platform/core/redondeo.h"

namespace purchasing {

namespace {

std::string S(engine::TDvDbf& t, const char* campo) { return t.FieldByName(campo).AsString(); }
double D(engine::TDvDbf& t, const char* campo) { return t.FieldByName(campo).AsFloat(); }

// Values of the work table's N 9 3 fields compared as the file holds them (thousandths),
// so a float's last bits never make a mark.
bool distintos(double a, double b) { return std::llround(a * 1000) != std::llround(b * 1000); }

const char* marca(bool si) { return si ? "X" : " "; }

// The reference as the references table keys it; empty when it cannot be there.
std::string claveReferencia(const std::string& referencia)
{
    // Trimming comes before the length test, so "ABC" from a 15-wide field becomes "ABC" plus ten
    // spaces, while 14 characters left after trimming give an empty key instead of a shortened one
    // that could match another reference.
    const std::string r = ::AllTrim(referencia);
    if (r.empty() || r.size() > 13) return {};
    return ::PadR(r, 13);
}

}  // namespace

std::string ClaveReferencia(const std::string& referencia) { return claveReferencia(referencia); }

void PrepararTablaAyala(engine::TDvDbf& tabla, const std::string& dirDatos)
{
    tabla.DbfFields = {"N_ALBARAN,C,15,0", "LINEA,N,4,0",     "CODIGO,N,6,0",   "REFERENCIA,C,15,0", "DESCRIPCIO,C,50,0",
                       "CANTIDAD,N,5,0",   "COSTOI_EU,N,9,3", "COSTO_EU,N,9,3", "BENEFICIO,N,3,0",   "COSTOOI_EU,N,9,3",
                       "COSTO_O_EU,N,9,3", "PVP_O_EU,N,9,3",  "PVP_N_EU,N,9,3", "PVPOI_EU,N,9,3",    "PVPNI_EU,N,9,3",
                       "IVA,N,1,0",        "VALOR1,C,1,0",    "VALOR2,C,1,0",   "VALOR3,C,1,0",      "VALOR4,C,1,0",
                       "ETIQUETA,C,30,0",  "TARA,N,9,3",      "MEDIDA,C,1,0"};
    tabla.IndexList = {"DATOS_1,F,T,n_albaran+str(linea)", ""};
    tabla.CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciAlways;
    tabla.TableLanguage = engine::TDvTableLanguage::tlAnsi;
    tabla.CreateIfNotFound = true;
    tabla.SetExclusive(false);
    tabla.SetHideDeletedRecs(false);
    tabla.SetDbfFileName(dirDatos + "/" + kFicheroAyala);
}

bool ExisteRevision(const std::string& dirDatos) { return platform::fileExists(dirDatos + "/" + kFicheroAyala); }

bool BorrarRevision(const std::string& dirDatos, std::string* fallo)
{
    bool bien = true;
    for (const char* nombre : {"ayala.dbf", "ayala.mdx", "ayala.@s@"}) {
        const std::string ruta = dirDatos + "/" + nombre;
        if (!platform::fileExists(ruta)) continue;
        // A failed delete does not end the loop: the remaining files are still tried, and fallo
        // keeps the first one that stayed.
        if (platform::deleteFile(ruta) != 0) {
            if (fallo && bien) *fallo = ruta;
            bien = false;
        }
    }
    return bien;
}

void MarcarLinea(engine::TDvDbf& linea, engine::TDvDbf& referencias, engine::TDvDbf& articulos)
{
    const std::string clave = claveReferencia(S(linea, "REFERENCIA"));
    linea.FieldByName("VALOR2").SetAsString(marca(::AllTrim(S(linea, "REFERENCIA")).empty()));
    linea.FieldByName("VALOR3").SetAsString(marca(distintos(D(linea, "COSTOOI_EU"), D(linea, "COSTOI_EU"))));
    linea.FieldByName("VALOR4").SetAsString(marca(distintos(D(linea, "PVP_N_EU"), D(linea, "PVP_O_EU"))));
    // The seek must succeed first, because it leaves referencias on the record whose CODIGO is
    // looked up next. Otherwise VALOR1 keeps what it held: a 14-character reference gets a blank
    // VALOR2 and no new VALOR1.
    if (clave.empty() || !referencias.Active() || !referencias.FindExact(clave)) return;
    const bool articulo = articulos.Active() && articulos.FindExact(::AllTrim(S(referencias, "CODIGO")));
    linea.FieldByName("VALOR1").SetAsString(marca(!articulo));
}

void ReferenciasConocidas::Comprobar(engine::TDvDbf& referencias)
{
    const engine::TDvFileDataSet::ChangeMark marca = referencias.CurrentChangeMark(true);
    const std::uint64_t ahora = platform::tickCountMs();
    // Each successful check restarts the time limit, so counts at 0, 8000 and 16000 ms keep the
    // answers, while a gap of 10001 ms drops them. Testing ahora >= confirmada_ first keeps the
    // unsigned subtraction from wrapping.
    if (valido_ && marca.quiet && marca.counter == contador_ && marca.ownWrites == propias_ && ahora >= confirmada_ &&
        ahora - confirmada_ <= kConfirmMs) {
        confirmada_ = ahora;
        return;
    }
    vistas_.clear();
    // Without a quiet mark nothing is remembered, and Existe seeks every time until a later check
    // finds the table quiet.
    valido_ = marca.quiet;
    contador_ = marca.counter;
    propias_ = marca.ownWrites;
    confirmada_ = ahora;
}

bool ReferenciasConocidas::Existe(engine::TDvDbf& referencias, const std::string& clave)
{
    if (!valido_) return referencias.FindExact(clave);
    const auto it = vistas_.find(clave);
    if (it != vistas_.end()) return it->second;
    const bool hallada = referencias.FindExact(clave);
    // Misses are kept as well as hits, so a new reference repeated on many rows costs one seek.
    vistas_.emplace(clave, hallada);
    return hallada;
}

Recuento ContarMarcas(engine::TDvDbf& tabla, engine::TDvDbf& referencias, ReferenciasConocidas* conocidas)
{
    Recuento r;
    if (!tabla.Active()) return r;
    const bool abierta = referencias.Active();
    if (conocidas && abierta) conocidas->Comprobar(referencias);
    auto existe = [&](const std::string& clave) {
        return conocidas ? conocidas->Existe(referencias, clave) : referencias.FindExact(clave);
    };
    const std::int32_t volver = tabla.RecNo();
    tabla.DisableControls();
    try {
        for (tabla.First(); !tabla.Eof(); tabla.Next()) {
            ++r.total;
            if (distintos(D(tabla, "COSTO_O_EU"), D(tabla, "COSTO_EU"))) ++r.costos;
            if (distintos(D(tabla, "PVP_N_EU"), D(tabla, "PVP_O_EU"))) ++r.precios;
            const std::string clave = claveReferencia(S(tabla, "REFERENCIA"));
            if (::AllTrim(S(tabla, "REFERENCIA")).empty()) ++r.sinReferencia;
            // A blank reference counts here and in sinReferencia, one too long for a key only
            // here. The order of the tests avoids seeking an empty key or a closed table; when
            // referencias is closed, every row counts as new.
            if (clave.empty() || !abierta || !existe(clave)) ++r.nuevas;
        }
        // Only a completed walk returns to the noted row; after an exception the controls are
        // enabled again but the cursor is not put back.
        if (volver > 0) tabla.Go(volver);
    } catch (...) {
        tabla.EnableControls();
        throw;
    }
    tabla.EnableControls();
    return r;
}

double RedondeoCentimo(double valor)
{
    // To four decimals half to even first, then to the cent by the program's rule: a
    // negative cost goes down by its half cent as a positive one goes up.
    return static_cast<double>(platform::Centimos(platform::Money::fromDouble(valor))) / 100.0;
}

double PrecioConMargen(double costoConIva, double beneficio)
{
    // The margin is in whole percent and is added to the cost: 12.10 at 30 gives 12.10 + 3.63 =
    // 15.73.
    return RedondeoCentimo(costoConIva + costoConIva * beneficio / 100.0);
}

std::string MargenAnterior(double pvpActual, double costoConIvaActual)
{
    // A cost that rounds to zero thousandths, such as 0.0004, must not reach the division below.
    // Otherwise a price of 9 over a cost of 8 gives 12.5, shown as "12 %".
    if (std::llround(costoConIvaActual * 1000) == 0) return "00 %";
    const double margen = (pvpActual - costoConIvaActual) * 100.0 / costoConIvaActual;
    return std::to_string(static_cast<long long>(std::nearbyint(margen))) + " %";
}

bool ListaAlbaranes::Anadir(const std::string& albaran)
{
    const std::string texto = ::AllTrim(albaran);
    if (texto.empty()) return false;
    const std::string clave = ::Upper(texto);
    auto antes = [&](const std::string& t) {
        const std::string c = ::Upper(t);
        return c != clave ? c < clave : t < texto;
    };
    for (const std::string& t : textos_)
        if (::Upper(t) == clave) return false;
    // The list is already sorted, so the first text not before the new one marks its place. The
    // first spelling stays: after "ab1", "AB1" is refused.
    textos_.insert(std::find_if_not(textos_.begin(), textos_.end(), antes), texto);
    return true;
}

ListaAlbaranes AlbaranesDe(engine::TDvDbf& tabla)
{
    ListaAlbaranes lista;
    // Blank and repeated deliveries are dropped by Anadir. The walk leaves the table at its end,
    // so a caller that needs its current row must note it beforehand.
    for (tabla.First(); !tabla.Eof(); tabla.Next()) lista.Anadir(S(tabla, "N_ALBARAN"));
    return lista;
}

std::string TextoAlbaranes(std::size_t n) { return "Este pedido contiene " + std::to_string(n) + " albaran/es"; }

}  // namespace purchasing
