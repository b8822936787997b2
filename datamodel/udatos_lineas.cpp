// The rules of document lines: numbering a new line, pricing and valuing it when it is
// posted (ValoracionLinea), moving the article's stock (MovimientoExistencias) and a
// header deleting its lines (BorradoEnCascada).
//
// A stock movement happens only once the line's own write has been made: an edited
// line's old quantity goes back to its article after the line is rewritten, and a
// deleted line's quantity after the line is deleted. A write that is refused (a check of
// the rule, a lock another desktop holds) therefore moves no stock, and trying again
// cannot give the same quantity back twice.
//
// Several desktops sell the same articles, so an article is only ever changed under its
// record lock and from the record as the file holds it once the lock is held (read
// again by the edit): no desktop overwrites another's movement. Every lock a line's write
// needs is taken before anything is written: the articles' in the order of their codes,
// then the line's own (a desktop holding a line lock waits for nothing, so no two
// desktops can wait on each other, and the lines table is locked only for its write):
//   nothing held -> articles locked -> articles and line locked -> line written (its
//   lock goes with the write) -> each article changed and posted (its lock goes with it).
// A lock that stays refused in the first steps leaves nothing written. A line that
// changes its article writes two articles, and the post of the first gives up the
// second's lock; the second is then locked again, and only if that stays refused does
// the line stand written with its new article's stock not yet moved (the write fails
// with the notice, and the move stays owed in the journal: this desktop completes it
// before its next move). A desktop that dies holds no lock any more (the system drops them);
// the moves its line's write owed are in the stock journal (udatos_diario.cpp), recorded
// once the locks are held and before the line is written, for another desktop to complete.
#include <algorithm>
#include <utility>

#include "datamodel/_func3.h"
#include "datamodel/camposlinea.h"
#include "datamodel/opciones.h"
#include "datamodel/preciolinea.h"
#include "datamodel/totalesventa.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"
#include "platform/core/money.h"
#include "platform/core/redondeo.h"

namespace datamodel {

using namespace campos;

struct TDM_TABLAS::LineTables {
    engine::TDvDbf& lines;
    engine::TDvDbf& header;
    const char* headerKey;   // the header's number text copied into the line
    const char* docField;    // the line's document number (text)
    const char* lineNumber;  // the line's number within its document
    std::int32_t& counter;
    int stockSlot;  // which pending movements and edit memory: -1 for lines that move no stock
};

namespace {

constexpr const char* kNoExiste = "No existe esa referencia en \rla tabla de Articulos.     ";

bool keepsStock(engine::TDvDbf& articles) { return S(articles, "ACT_STOCK") != "N"; }

void addStock(engine::TDvDbf& articles, double quantity)
{
    SetD(articles, "EXISTENCIA", D(articles, "EXISTENCIA") + quantity);
}

}  // namespace

TDM_TABLAS::LineTables TDM_TABLAS::Lines(LineKind kind)
{
    switch (kind) {
    case LineKind::Contado: return {TB_CTDO_DET, TB_CTDO_CAB, "C_ALBARAN", "N_ALBARAN", "N_LINEA", SiguienteLinea, 0};
    case LineKind::Credito: return {TB_CDTO_DET, TB_CDTO_CAB, "C_ALBARAN", "N_ALBARAN", "N_LINEA", SiguienteLinea, 1};
    case LineKind::Compra: return {TB_COMPRAS_DET, TB_COMPRAS_CAB, "N_ALBARAN", "N_ALBARAN", "LINEA", SiguienteLinea, 2};
    case LineKind::Presupuesto: return {TB_PRE_DET, TB_PRE_CAB, "C_ALBARAN", "N_ALBARAN", "N_LINEA", SiguienteLinea, -1};
    case LineKind::Pedido: return {TB_PED_DET, TB_PED_CAB, "C_PEDIDO", "N_PEDIDO", "N_LINEA", SiguienteLineaPedido, -1};
    case LineKind::PedidoCliente:
        return {TB_PEDC_DET, TB_PEDC_CAB, "C_PEDIDO", "N_PEDIDO", "N_LINEA", SiguienteLineaPedidoCliente, -1};
    }
    throw platform::Exception("Unknown line kind");
}

TDM_TABLAS::EditMemory& TDM_TABLAS::EditMemoryOf(LineKind kind)
{
    return kind == LineKind::Contado ? CtdoAnterior : kind == LineKind::Credito ? CdtoAnterior : ComprasAnterior;
}

void TDM_TABLAS::LineNewRecord(LineKind kind)
{
    LineTables L = Lines(kind);
    if (L.counter == 0) L.counter = 1;
    SetI(L.lines, L.lineNumber, L.counter);
    SetS(L.lines, L.docField, S(L.header, L.headerKey));
}

void TDM_TABLAS::LineBeforeEdit(LineKind kind)
{
    LineTables L = Lines(kind);
    EditMemory& m = EditMemoryOf(kind);
    m.CantidadAnterior = platform::Money::fromDouble(D(L.lines, "CANTIDAD")).raw();
    m.CodigoAnterior = static_cast<std::int32_t>(I(L.lines, "CODIGO"));
}

void TDM_TABLAS::LineBeforePost(LineKind kind)
{
    lineaRetirada_ = false;
    LineTables L = Lines(kind);
    const bool editing = L.lines.State() == platform::DataSetState::Edit;
    ValoracionLinea(kind);
    if (L.stockSlot < 0) return;
    // The old quantity goes back once the line is written (AfterPost).
    const EditMemory& m = EditMemoryOf(kind);
    PendingMove back = editing ? PendingMove{true, m.CodigoAnterior, m.CantidadAnterior / 10000.0} : PendingMove{};
    // An edit posted again after a refused write gives back what the file holds: that
    // write may have stored the line (its record taken, its keys refused), and the
    // journal then moved its stock for it.
    if (editing) LineaEnFichero(L.lines, back.code, back.quantity);
    const bool compra = kind == LineKind::Compra;
    std::vector<std::int64_t> articles;
    std::vector<std::pair<std::int64_t, double>> moves;  // what the line's write owes the articles' stock
    if (back.active && ArticleMoves(back.code, false)) {
        articles.push_back(back.code);
        moves.emplace_back(back.code, compra ? -back.quantity : back.quantity);
    }
    const std::int64_t code = I(L.lines, "CODIGO");  // the reference is not empty: checked above
    if (ArticleMoves(code, false)) moves.emplace_back(code, compra ? D(L.lines, "CANTIDAD") : -D(L.lines, "CANTIDAD"));
    if (ArticleMoves(code, compra)) articles.push_back(code);
    BloquearParaExistencias(kind, !editing, editing ? "Post" : "Insert", articles, [&] {
        AnotarLinea(L.lines, L.docField, L.lineNumber, editing ? AccionLinea::Cambio : AccionLinea::Alta, moves);
    });
    if (!editing) AnotarRegistro(L.lines);
    pendingEdit_[L.stockSlot] = back;
}

void TDM_TABLAS::ValoracionLinea(LineKind kind)
{
    LineTables L = Lines(kind);
    engine::TDvDbf& l = L.lines;
    engine::TDvDbf& h = L.header;
    engine::TDvDbf& a = TB_ARTICULOS;
    TMenuSettings& menu = MenuSettings();

    if (kind != LineKind::Compra && !IsNumber(S(l, L.docField))) platform::Abort();
    const std::string referencia = S(l, "REFERENCIA");
    if (AllTrim(referencia).empty()) platform::Abort();
    if (!a.FindExact(std::to_string(I(l, "CODIGO")))) {
        menu.MD(kNoExiste);
        SetS(l, "REFERENCIA", "");
        platform::Abort();
    }
    Copy(l, "CODIGO", a, "CODIGO");
    Copy(l, "FAMILIA", a, "FAMILIA");
    if (kind == LineKind::Compra) {
        if (referencia[0] != '*') Copy(l, "DESCRIPCIO", a, "DESCRIPCIO");
        if (D(l, "VENTAO_EU") == 0) Copy(l, "VENTAO_EU", a, "PVP_EU");
        return;
    }
    Copy(l, "FECHA", h, "FECHA");
    const LineaPrecio antes = LeerLineaPrecio(l);
    LineaPrecio linea = antes;
    ValorarLinea(linea, LeerPreciosArticulo(a), DocumentoDeLinea(kind));
    EscribirLineaPrecio(l, antes, linea);
}

bool TDM_TABLAS::ClienteExento(LineKind kind)
{
    // The document's own client: a sale to no client (code 0) is never exempt, whatever
    // client record another form left current.
    if (kind == LineKind::Credito) return CabeceraExenta(TB_CDTO_CAB);
    if (kind != LineKind::PedidoCliente) return false;
    return Buscar(TB_CLIENTES, I(TB_PEDC_CAB, "CLIENTE")) && S(TB_CLIENTES, "EXCENTO") == "S";
}

DocumentoPrecio TDM_TABLAS::DocumentoDeLinea(LineKind kind)
{
    LineTables L = Lines(kind);
    TMenuSettings& menu = MenuSettings();
    DocumentoPrecio d;
    switch (kind) {
    case LineKind::Credito: d.clase = ClaseLinea::Credito; break;
    case LineKind::Presupuesto: d.clase = ClaseLinea::Presupuesto; break;
    case LineKind::Pedido: d.clase = ClaseLinea::Pedido; break;
    case LineKind::PedidoCliente: d.clase = ClaseLinea::PedidoCliente; break;
    default: d.clase = ClaseLinea::Contado; break;
    }
    d.fecha = Fecha(L.header, "FECHA").value;
    const bool conTarifa = kind == LineKind::Credito || kind == LineKind::PedidoCliente || kind == LineKind::Presupuesto;
    d.tarifa = conTarifa ? I(L.header, "TARIFA") : 0;
    d.exento = ClienteExento(kind);
    d.modoPrecios = menu.ModoPrecios();
    d.tiposIva = menu.TiposIva();
    d.preciosDelArticulo = TOpciones(menu.OpcionesGenerales()).Si(Opcion::PreciosFijos);
    d.costosTecleados = TOpciones(menu.OpcionesGenerales()).En(Opcion::PreciosFijos) == 'N';
    return d;
}

void TDM_TABLAS::LineAfterPost(LineKind kind)
{
    // An edit carries the quantity to give back; a new line carries none. Its article is
    // the current record, locked since the line's write began: its stock as it stands.
    const bool nueva = !pendingEdit_[Lines(kind).stockSlot].active;
    const std::int64_t codigo = I(Lines(kind).lines, "CODIGO");
    const double antes = D(TB_ARTICULOS, "EXISTENCIA");
    try {
        MovimientoExistencias(kind);
    } catch (...) {
        // The post reports the failure, so the screen does not take the line: a new line
        // must not stay in the table without its stock moved. A write that failed only
        // after the article was stored has moved it: then the line stays with it.
        if (nueva && !(TB_ARTICULOS.FindExact(std::to_string(codigo)) && D(TB_ARTICULOS, "EXISTENCIA") != antes))
            RetirarLineaNueva(kind);
        // Whatever the line's write left stored, its moves are made as the journal makes
        // them: an edited line stays as written, and an article that has not had its
        // move (given back, or taken) gets it now, or owes it to this desktop's next move
        // or the next start when the disk still refuses.
        CompletarPropio();
        throw;
    }
    // The sale's kept lines take the new one as it was written (its one write section).
    if (nueva) AnadirLineaGuardada(Lines(kind).lines);
}

void TDM_TABLAS::RetirarLineaNueva(LineKind kind)
{
    // Marked deleted as it stands, without the delete rules: its stock never moved, so
    // there is nothing to give back. A delete the disk refuses too leaves it as it was.
    engine::TDvDbf& l = Lines(kind).lines;
    platform::DataSet::NotifyEvent antes = std::exchange(l.BeforeDelete, nullptr);
    platform::DataSet::NotifyEvent despues = std::exchange(l.AfterDelete, nullptr);
    try {
        l.Delete();
        lineaRetirada_ = true;
    } catch (...) {
    }
    l.BeforeDelete = std::move(antes);
    l.AfterDelete = std::move(despues);
}

void TDM_TABLAS::MovimientoExistencias(LineKind kind)
{
    LineTables L = Lines(kind);
    engine::TDvDbf& l = L.lines;
    const bool compra = kind == LineKind::Compra;
    const PendingMove back = pendingEdit_[L.stockSlot];
    pendingEdit_[L.stockSlot] = PendingMove{};

    // The line as it was before the edit goes back to its article.
    auto giveBack = [&](engine::TDvDbf& a) {
        if (!keepsStock(a)) return false;
        addStock(a, compra ? -back.quantity : back.quantity);
        if (!compra) Copy(a, "ULT_V", L.header, "FECHA");
        return true;
    };
    // The line as it is now leaves (or, received, enters) its article.
    const double cantidad = D(l, "CANTIDAD");
    auto takeOut = [&](engine::TDvDbf& a) {
        if (!compra) {
            if (!keepsStock(a)) return false;
            addStock(a, -cantidad);
            if (Fecha(L.header, "FECHA") > Fecha(a, "ULT_V")) Copy(a, "ULT_V", L.header, "FECHA");
            return true;
        }
        Receive(a, l, L.header);
        return true;
    };
    const bool takes = !AllTrim(S(l, "REFERENCIA")).empty();
    const std::int64_t code = I(l, "CODIGO");
    const bool sameArticle = back.active && takes && back.code == code;
    try {
        if (back.active && !sameArticle) ChangeArticle(back.code, giveBack);
        // Within one article both movements are one change under one lock.
        if (takes)
            ChangeArticle(code, [&](engine::TDvDbf& a) {
                const bool gaveBack = sameArticle && giveBack(a);
                return takeOut(a) || gaveBack;
            });
    } catch (...) {
        TB_ARTICULOS.UnLock();  // the slot stays: the line is written, its moves are owed
        throw;
    }
    TB_ARTICULOS.UnLock();
    SaldarDiario();
}

void TDM_TABLAS::Receive(engine::TDvDbf& a, engine::TDvDbf& l, engine::TDvDbf& header)
{
    if (keepsStock(a)) {
        addStock(a, D(l, "CANTIDAD"));
        Copy(a, "ULT_C", header, "FECHA");
    }
    Copy(a, "COSTO_EU", l, "COSTO_EU");
    Copy(a, "COSTOI_EU", l, "COSTOI_EU");
    Copy(a, "PVP_EU", l, "VENTAF_EU");
    Copy(a, "PVP0_EU", l, "VENTAFI_EU");
    // The receipt's supplier takes the first empty slot, or the slots shift down and it
    // takes the last.
    const std::int64_t proveedor = I(header, "PROVEEDOR");
    if (I(a, "PROVEEDOR") != 0 && I(a, "PROVEEDOR1") != 0 && I(a, "PROVEEDOR2") != 0) {
        Copy(a, "PROVEEDOR", a, "PROVEEDOR1");
        Copy(a, "PROVEEDOR1", a, "PROVEEDOR2");
        SetI(a, "PROVEEDOR2", proveedor);
        Copy(a, "CT_1", a, "CT_2");
        Copy(a, "CT_1I", a, "CT_2I");
        Copy(a, "CT_2", a, "CT_3");
        Copy(a, "CT_2I", a, "CT_3I");
        Copy(a, "CT_3", l, "COSTO_EU");
        Copy(a, "CT_3I", l, "COSTOI_EU");
        return;
    }
    static const char* const kSlots[][3] = {
        {"PROVEEDOR", "CT_1", "CT_1I"}, {"PROVEEDOR1", "CT_2", "CT_2I"}, {"PROVEEDOR2", "CT_3", "CT_3I"}};
    for (const auto& slot : kSlots) {
        if (I(a, slot[0]) != 0) continue;
        SetI(a, slot[0], proveedor);
        Copy(a, slot[1], l, "COSTO_EU");
        Copy(a, slot[2], l, "COSTOI_EU");
        return;
    }
}

void TDM_TABLAS::LineBeforeDelete(LineKind kind)
{
    LineTables L = Lines(kind);
    const PendingMove gone{true, I(L.lines, "CODIGO"), D(L.lines, "CANTIDAD"), L.lines.RecNo()};
    std::vector<std::int64_t> articles;
    if (ArticleMoves(gone.code, false)) articles.push_back(gone.code);
    const double back = kind == LineKind::Compra ? -gone.quantity : gone.quantity;
    BloquearParaExistencias(kind, false, "Delete", articles, [&] {
        if (!articles.empty()) AnotarLinea(L.lines, L.docField, L.lineNumber, AccionLinea::Baja, {{gone.code, back}});
    });
    pendingDelete_[L.stockSlot] = gone;
}

void TDM_TABLAS::LineAfterDelete(LineKind kind)
{
    LineTables L = Lines(kind);
    const PendingMove gone = pendingDelete_[L.stockSlot];
    pendingDelete_[L.stockSlot] = PendingMove{};
    if (!gone.active) return SaldarDiario(true);
    // Its article is locked since the line's write began: its stock as it stands.
    double antes = 0;
    const bool hay = ExistenciaEnFichero(gone.code, antes);
    try {
        ChangeArticle(gone.code, [&](engine::TDvDbf& a) {
            if (!keepsStock(a)) return false;
            addStock(a, kind == LineKind::Compra ? -gone.quantity : gone.quantity);
            return true;
        });
    } catch (...) {
        TB_ARTICULOS.UnLock();
        // A deleted line must not stay out of its table with its stock not given back:
        // unless the article's write reached the file, the line is put back, as a new
        // line whose move failed is taken out (RetirarLineaNueva). Only once the files
        // agree is the slot cleared; put back it owes nothing, while a line the disk
        // would not put back (or an article that cannot be read again) leaves its move
        // owed in the slot: completing it moves the article only from the stock it had.
        bool cuadran = !hay;
        try {
            double ahora = antes;
            cuadran = cuadran || (ExistenciaEnFichero(gone.code, ahora) && ahora != antes) ||
                      DevolverLineaBorrada(kind, gone.record);
        } catch (...) {
            cuadran = false;
        }
        if (cuadran) SaldarDiario();
        throw;
    }
    TB_ARTICULOS.UnLock();
    // A deletion goes on to the document's next line: a slot the disk would not clear
    // stops it here and is said, the lines deleted so far each with its stock given back.
    SaldarDiario(true);
}

bool TDM_TABLAS::DevolverLineaBorrada(LineKind kind, std::int32_t record)
{
    // Not said on its own: the failure that called for it is what the form reports.
    try {
        return Lines(kind).lines.Recall(record);
    } catch (...) {
        return false;
    }
}

// --- Locks of a line's write -----------------------------------------------------------------

bool TDM_TABLAS::ArticleMoves(std::int64_t code, bool always)
{
    engine::TDvDbf& a = TB_ARTICULOS;
    return a.FindExact(std::to_string(code)) && (always || keepsStock(a));
}

bool TDM_TABLAS::LockLineAndArticles(LineKind kind, bool newLine, const char* what, std::vector<std::int64_t> articles,
                                     const std::function<bool()>& articlesHeld)
{
    engine::TDvDbf& l = Lines(kind).lines;
    engine::TDvDbf& a = TB_ARTICULOS;
    std::sort(articles.begin(), articles.end());
    for (const std::int64_t code : articles) {
        const bool locked = a.FindExact(std::to_string(code)) && WaitForLock(lockWait, [&] { return a.RLock(); });
        if (locked) continue;
        ReleaseStockLocks(kind);
        LockFailedNotice("Post");  // the article's write is the one refused
        platform::Abort();
    }
    if (articlesHeld && !articlesHeld()) {
        ReleaseStockLocks(kind);
        return false;
    }
    if (!WaitForLock(lockWait, [&] { return newLine ? l.ALock() : l.RLock(); })) {
        ReleaseStockLocks(kind);
        LockFailedNotice(what);
        platform::Abort();
    }
    return true;
}

void TDM_TABLAS::ReleaseStockLocks(LineKind kind)
{
    LineTables L = Lines(kind);
    TB_ARTICULOS.UnLock();
    L.lines.UnLock();
    if (L.stockSlot < 0) return;
    // A write refused after the slot was written may have stored the line (an edit's
    // record rewritten, its keys refused): the slot is completed from what the file
    // holds, never just cleared.
    CompletarPropio();
    pendingEdit_[L.stockSlot] = PendingMove{};
    pendingDelete_[L.stockSlot] = PendingMove{};
}

void TDM_TABLAS::ChangeArticle(std::int64_t code, const std::function<bool(engine::TDvDbf&)>& change)
{
    engine::TDvDbf& a = TB_ARTICULOS;
    if (!a.FindExact(std::to_string(code))) return;
    if (!WaitForLock(lockWait, [&] { return a.RLock(); })) {
        LockFailedNotice("Post");
        platform::Abort();
    }
    a.Edit();  // the record as the file holds it now that no other desktop can change it
    try {
        if (change(a)) a.Post();
        else a.Cancel();
    } catch (...) {
        a.Cancel();
        throw;
    }
}

void TDM_TABLAS::BorradoEnCascada(engine::TDvDbf& header, engine::TDvDbf& lines, LineKind kind)
{
    LineTables L = Lines(kind);
    const bool compra = kind == LineKind::Compra;
    const std::string claveCompra = compra ? AllTrim(S(header, "N_ALBARAN")) : std::string();
    const std::int64_t clave = compra ? 0 : I(header, L.docField);
    BorrarVisibles(lines, [&] {
        return compra ? AllTrim(S(lines, "N_ALBARAN")) == claveCompra : platform::strToInt(S(lines, L.docField)) == clave;
    });
}

void TDM_TABLAS::ConnectLines()
{
    for (const LineKind kind : {LineKind::Contado, LineKind::Credito, LineKind::Compra, LineKind::Presupuesto,
                                LineKind::Pedido, LineKind::PedidoCliente}) {
        LineTables L = Lines(kind);
        L.lines.OnNewRecord = [this, kind](platform::DataSet&) { LineNewRecord(kind); };
        L.lines.BeforePost = [this, kind](platform::DataSet&) { LineBeforePost(kind); };
        engine::TDvDbf* header = &L.header;
        engine::TDvDbf* lines = &L.lines;
        header->BeforeDelete = [this, header, lines, kind](platform::DataSet&) { BorradoEnCascada(*header, *lines, kind); };
        if (L.stockSlot < 0) continue;
        L.lines.BeforeEdit = [this, kind](platform::DataSet&) { LineBeforeEdit(kind); };
        L.lines.AfterPost = [this, kind](platform::DataSet&) { LineAfterPost(kind); };
        L.lines.BeforeDelete = [this, kind](platform::DataSet&) { LineBeforeDelete(kind); };
        L.lines.AfterDelete = [this, kind](platform::DataSet&) { LineAfterDelete(kind); };
        // A write that fails after its locks were taken gives them up (the error goes on).
        auto release = [this, kind](platform::DataSet&, const platform::Exception&, platform::DataAction&) {
            ReleaseStockLocks(kind);
        };
        L.lines.OnPostError = release;
        L.lines.OnDeleteError = release;
    }
    TB_COMPRAS_DET.OnCalcFields = [](platform::DataSet& t) {
        SetD(t, "costo_tt_eu", platform::ProductoExacto(D(t, "CANTIDAD"), D(t, "COSTOI_EU")));
    };
}

}  // namespace datamodel
