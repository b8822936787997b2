/*
 * Turns the checked rows of a wholesaler reading into work table records and returns the list of
 * their deliveries. Each record is appended with the file's values and neutral defaults, completed
 * through two lookups, reference to code and code to article, and then posted. The lookups move
 * the cursors of both master tables. Afterwards the table is closed and reopened, and it is left
 * without indexes on its first record.
 */
#include "purchasing/cargamayorista.h"

#include <cmath>

#include "datamodel/_func3.h"
#include "datamodel/sincommit.h"

namespace purchasing {

namespace {

void poner(engine::TDvDbf& t, const char* campo, double v) { t.FieldByName(campo).SetAsFloat(v); }
void poner(engine::TDvDbf& t, const char* campo, const std::string& v) { t.FieldByName(campo).SetAsString(v); }
double valor(engine::TDvDbf& t, const char* campo) { return t.FieldByName(campo).AsFloat(); }

}  // namespace

// Works on the pending record and leaves the Post to the caller. REFERENCIA, COSTOI_EU and
// COSTOOI_EU must be filled beforehand, since they are read here.
void CompletarLineaArticulo(engine::TDvDbf& linea, engine::TDvDbf& referencias, engine::TDvDbf& articulos, int beneficio)
{
    const std::string referencia = linea.FieldByName("REFERENCIA").AsString();
    const std::string clave = ClaveReferencia(referencia);
    const double costoi = valor(linea, "COSTOI_EU");
    // An empty key is not searched for and counts as not found.
    const bool hallada = !clave.empty() && referencias.FindExact(clave);
    if (hallada && articulos.FindExact(::AllTrim(referencias.FieldByName("CODIGO").AsString()))) {
        poner(linea, "VALOR1", std::string(" "));
        linea.FieldByName("CODIGO").SetAsInteger(articulos.FieldByName("CODIGO").AsInteger());
        poner(linea, "DESCRIPCIO", ::Upper(articulos.FieldByName("DESCRIPCIO").AsString()));
        poner(linea, "MEDIDA", articulos.FieldByName("MEDIDA").AsString());
        poner(linea, "TARA", valor(articulos, "TARA"));
        poner(linea, "ETIQUETA", articulos.FieldByName("ETIQUETA").AsString());
        poner(linea, "COSTO_O_EU", valor(articulos, "COSTO_EU"));
        poner(linea, "COSTOOI_EU", valor(articulos, "COSTOI_EU"));
        poner(linea, "PVP_O_EU", valor(articulos, "PVP0_EU"));
        // With a margin the new price comes from the line's own cost, not the article's; with
        // margin 0 the current price stays.
        poner(linea, "PVP_N_EU", beneficio != 0 ? PrecioConMargen(costoi, beneficio) : valor(articulos, "PVP0_EU"));
    } else if (!hallada) {
        poner(linea, "VALOR1", std::string("X"));
        poner(linea, "COSTO_O_EU", 0.0);
        poner(linea, "PVP_O_EU", 0.0);
        poner(linea, "PVP_N_EU", beneficio != 0 ? PrecioConMargen(costoi, beneficio) : 0.0);
    }
    poner(linea, "VALOR2", std::string(::AllTrim(referencia).empty() ? "X" : " "));
    // As the table holds them: thousandths.
    const bool distinto = std::llround(valor(linea, "COSTOOI_EU") * 1000) != std::llround(costoi * 1000);
    // Rounding keeps float noise from marking a line: 1.2341 and 1.2344 both give 1234, while
    // 1.234 and 1.235 differ. An unknown reference is compared with the 0 set at append, so a cost
    // of 0.50 is marked.
    poner(linea, "VALOR3", std::string(distinto ? "X" : " "));
}

ListaAlbaranes EscribirLectura(const LecturaMayorista& lectura, int beneficio, DestinoLectura& destino)
{
    engine::TDvDbf& t = destino.detalle;
    // A reading is one desktop's bulk write, read again from the file if it is cut short:
    // its rows are not committed one by one, and the index, built anew when the table is
    // opened again below, is not kept row by row either (rows go in file order).
    const datamodel::SinCommitPorRegistro sinCommit;
    destino.abrir();
    t.CloseIndexes();
    t.DisableControls();
    try {
        std::size_t i = 0;
        for (const FilaMayorista& f : lectura.filas) {
            if (destino.progreso) destino.progreso(++i, lectura.lineasFichero);
            t.Append();
            poner(t, "N_ALBARAN", f.albaran);
            t.FieldByName("LINEA").SetAsInteger(f.linea);
            t.FieldByName("CODIGO").SetAsInteger(0);
            poner(t, "REFERENCIA", f.referencia);
            poner(t, "DESCRIPCIO", f.descripcio);
            t.FieldByName("CANTIDAD").SetAsInteger(f.cantidad);
            t.FieldByName("BENEFICIO").SetAsInteger(beneficio);
            for (const char* c : {"VALOR1", "VALOR2", "VALOR3", "VALOR4"}) poner(t, c, std::string(" "));
            t.FieldByName("IVA").SetAsInteger(f.iva);
            poner(t, "COSTO_EU", f.costo);
            poner(t, "COSTOI_EU", f.costoi);
            // Must come before the completion, which reads COSTOOI_EU but does not set it for an
            // unknown reference.
            for (const char* c : {"COSTOOI_EU", "COSTO_O_EU", "PVP_O_EU", "PVP_N_EU", "PVPOI_EU", "PVPNI_EU", "TARA"})
                poner(t, c, 0.0);
            CompletarLineaArticulo(t, destino.referencias, destino.articulos, beneficio);
            t.Post();
        }
    } catch (...) {
        // Drops only the half-filled record; those already posted stay.
        if (t.Active()) t.Cancel();
        t.EnableControls();
        throw;
    }
    t.EnableControls();
    t.Close();
    destino.abrir();
    ListaAlbaranes lista;
    if (lectura.unSoloAlbaran) {
        // A reading without rows returns an empty list.
        if (!lectura.filas.empty()) lista.Anadir(lectura.filas.front().albaran);
    } else {
        lista = AlbaranesDe(t);
    }
    t.Close();
    destino.abrir();
    // Without an index the records follow file order.
    t.CloseIndexes();
    t.First();
    return lista;
}

}  // namespace purchasing
