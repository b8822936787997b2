/*
 * Reads and writes the mark that a working line carries in NUEVO, and works out from the marks
 * which direction the table holds. The readers build on each other: the live record numbers are
 * gathered first, the marks are fetched by visiting those records, and the direction and the
 * refusal texts follow from the marks. Both walks move the shared table's cursor with its controls
 * disabled and put it back at the end. The other functions fill a line from the current article,
 * empty the table and restore the index orders that line entry expects.
 */
#include "purchasing/traspasolineas.h"

#include <algorithm>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace purchasing {

namespace {

std::string recortado(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    // An empty or all-blank field has no first character to cut from, so it gives "" and can be
    // compared directly with the unmarked value.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::string NombreTienda(int posicion)
{
    // Position 0 gives "TIENDA 01" and position 9 gives "TIENDA 10". The zero matters because
    // TIENDA_D is matched against this exact text.
    const int n = posicion + 1;
    return "TIENDA " + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

std::string LineasPendientes(engine::TDvDbf& traspaso, bool salida)
{
    const SentidoLineas sentido = SentidoDeLineas(traspaso);
    if (sentido == SentidoLineas::Salida && !salida)
        return "Error en la operación!!\rHay mercancias pendientes de salir,\rFinalice primero la salida de "
               "mercancias.";
    if (sentido == SentidoLineas::Entrada)
        return "Error en la operación!!\rHay mercancias pendientes de entrar,\rFinalice primero la entrada de "
               "mercancias.";
    return {};
}

int TiendaDeLineas(engine::TDvDbf& traspaso)
{
    if (traspaso.IsEmpty()) return -1;
    // The cursor is left on the first record of the current order, not put back as the walks below
    // do, so a caller that needs its place must save it.
    traspaso.First();
    const std::string nombre = recortado(traspaso.FieldByName("TIENDA_D").AsString());
    for (int i = 0; i < kTiendas; ++i)
        if (NombreTienda(i) == nombre) return i;
    return -1;
}

int TiendaDestino(int elegida, engine::TDvDbf& traspaso)
{
    if (elegida >= 0) return elegida;
    // With nothing chosen, the -1 of an empty table or an unlisted name becomes 0, the first shop.
    return std::max(TiendaDeLineas(traspaso), 0);
}

std::vector<std::int32_t> LineasDelTraspaso(engine::TDvDbf& traspaso)
{
    std::vector<std::int32_t> lineas;
    if (!traspaso.Active()) return lineas;
    // Record numbers start at 1, so 0 can stand for an empty table and select First() instead of
    // Go() at the end.
    const std::int32_t estaba = traspaso.IsEmpty() ? 0 : traspaso.RecNo();
    traspaso.DisableControls();
    try {
        const std::int32_t total = traspaso.RecCount();
        // Records are visited by number and not through the index, so the active tag doesn't
        // affect the result: three records with the second deleted give {1, 3}.
        for (std::int32_t n = 1; n <= total; ++n) {
            traspaso.Go(n);
            if (!traspaso.Deleted()) lineas.push_back(n);
        }
        if (estaba > 0) traspaso.Go(estaba);
        else traspaso.First();
    } catch (...) {
        traspaso.EnableControls();
        throw;
    }
    traspaso.EnableControls();
    return lineas;
}

std::string MarcaDe(engine::TDvDbf& traspaso) { return recortado(traspaso.FieldByName("NUEVO").AsString()); }

std::vector<std::string> MarcasDeLineas(engine::TDvDbf& traspaso)
{
    const std::vector<std::int32_t> lineas = LineasDelTraspaso(traspaso);
    std::vector<std::string> marcas;
    // Returning here keeps RecNo and the final Go away from a table without live lines.
    if (lineas.empty()) return marcas;
    const std::int32_t estaba = traspaso.RecNo();
    traspaso.DisableControls();
    try {
        for (const std::int32_t n : lineas) {
            traspaso.Go(n);
            marcas.push_back(MarcaDe(traspaso));
        }
        traspaso.Go(estaba);
    } catch (...) {
        traspaso.EnableControls();
        throw;
    }
    traspaso.EnableControls();
    return marcas;
}

SentidoLineas SentidoDeLineas(engine::TDvDbf& traspaso)
{
    const std::vector<std::string> marcas = MarcasDeLineas(traspaso);
    if (marcas.empty()) return SentidoLineas::Ninguno;
    // One incoming mark decides for the whole table: {"", "E"} is Entrada, while {"", "S"} is
    // Salida because neither mark is an incoming one.
    for (const std::string& m : marcas)
        if (m == kMarcaEntrada || m == kMarcaArticulo) return SentidoLineas::Entrada;
    return SentidoLineas::Salida;
}

void Marcar(engine::TDvDbf& traspaso, const char* marca)
{
    platform::DataSet::NotifyEvent regla = std::move(traspaso.BeforePost);
    // Cleared explicitly, since a move need not leave its source empty and the rule must not run
    // during this Post.
    traspaso.BeforePost = nullptr;
    try {
        traspaso.Edit();
        traspaso.FieldByName("NUEVO").SetAsString(marca);
        traspaso.Post();
    } catch (...) {
        // The Cancel is guarded so that a failure inside it cannot skip putting the rule back or
        // replace the exception being passed on.
        platform::guarded([&] {
            if (platform::isEditState(traspaso.State())) traspaso.Cancel();
        });
        traspaso.BeforePost = std::move(regla);
        throw;
    }
    traspaso.BeforePost = std::move(regla);
}

void VaciarLineas(engine::TDvDbf& traspaso)
{
    // An edit still open is dropped and not posted, as its line is about to go.
    if (platform::isEditState(traspaso.State())) traspaso.Cancel();
    engine::SetErrorCode(0);
    if (traspaso.Zap()) {
        traspaso.Reindex();
        return;
    }
    // Another desktop has the table open: the lines go one by one.
    engine::SetErrorCode(0);
    // The record numbers are complete before the first Delete, so the loop does not search a table
    // that it is changing.
    for (const std::int32_t n : LineasDelTraspaso(traspaso)) {
        traspaso.Go(n);
        traspaso.Delete();
    }
    traspaso.First();
}

void RestaurarOrdenes(datamodel::TDM_TABLAS& dm)
{
    // Each table has its own guard, so a failure on one still lets the others be restored. This
    // also runs from a destructor, where an escaping exception would end the program.
    platform::guarded([&] {
        if (!dm.TB_REFERENCIA.Active()) return;
        if (dm.TB_REFERENCIA.IsWhileOn()) dm.TB_REFERENCIA.SetWhileTo("");
        dm.TB_REFERENCIA.SetOrderToTag("Datos_2");
    });
    platform::guarded([&] {
        if (dm.TB_ARTICULOS.Active()) dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    });
    platform::guarded([&] {
        if (!dm.TB_TRASPASO.Active()) return;
        if (dm.TB_TRASPASO.IsWhileOn()) dm.TB_TRASPASO.SetWhileTo("");
        dm.TB_TRASPASO.SetOrderToTag("DATOS_1");
    });
}

OrdenesDeEntrada::~OrdenesDeEntrada() { RestaurarOrdenes(dm_); }

void LlenarLineaTraspaso(engine::TDvDbf& traspaso, engine::TDvDbf& articulos, const EleccionTraspaso& e)
{
    // Nothing here starts or posts an edit, so the caller must already have the line in an edit or
    // insert state and the article table on the wanted article.
    auto copia = [&](const char* campo) { traspaso.FieldByName(campo).SetValue(articulos.FieldByName(campo).Value()); };
    traspaso.FieldByName("DISCO").SetAsString(std::to_string(e.tarifa));
    traspaso.FieldByName("DISCO1").SetAsString(e.ofertas ? "1" : "0");
    for (const char* campo : {"CODIGO", "FAMILIA", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "IVA"}) copia(campo);
    traspaso.FieldByName("TIENDA_O").SetAsString(e.origen);
    traspaso.FieldByName("TIENDA_D").SetAsString(e.destino);
    traspaso.FieldByName("FECHA").SetAsDateTime(e.fecha);
    for (const char* campo : {"TALLA", "COLOR", "DISENO", "MEDIDA", "TARA", "ETIQUETA"}) copia(campo);
    // TIPO keeps the first two characters at most: "ABC" becomes "AB", and shorter text passes
    // unchanged.
    traspaso.FieldByName("TIPO").SetAsString(articulos.FieldByName("TIPO").AsString().substr(0, 2));
}

void LlenarLineaElegida(engine::TDvDbf& traspaso, engine::TDvDbf& articulos)
{
    for (const char* campo : {"CODIGO", "FAMILIA", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "COSTO_EU", "TALLA", "COLOR",
                              "DISENO", "IVA", "MEDIDA", "TARA", "ETIQUETA"})
        traspaso.FieldByName(campo).SetValue(articulos.FieldByName(campo).Value());
    traspaso.FieldByName("TIPO").SetAsString(articulos.FieldByName("TIPO").AsString().substr(0, 2));
}

}  // namespace purchasing
