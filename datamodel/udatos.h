#pragma once
// The data module: the 32 shared table components every form reaches, configured from
// their declarations (udatos_schema.h), with their persistent field objects, their open
// handlers and the record rules that run as their dataset events (numbering, look-ups,
// line pricing, stock movement, cascade deletes) and the document totals.
//
// The module opens no table itself. Field objects are owned by their table component and
// named by table and field (TB_ARTICULOSCODIGO); code reaches them with FieldByName.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/diarioexistencias.h"
#include "datamodel/preciolinea.h"
#include "datamodel/sumaslineas.h"
#include "datamodel/udatos_bloqueos.h"
#include "datamodel/udatos_schema.h"
#include "engine/udvfds.h"
#include "platform/core/values.h"

namespace datamodel {

class TDM_TABLAS {
public:
    // Fixes the program-wide formats (DM_TABLASCreate) and builds every component closed.
    TDM_TABLAS();
    ~TDM_TABLAS();
    TDM_TABLAS(const TDM_TABLAS&) = delete;
    TDM_TABLAS& operator=(const TDM_TABLAS&) = delete;

    // --- Tables of the data folder --------------------------------------------------------
    engine::TDvDbf TB_FAMILIAS, TB_CLIENTES, TEMP_CLIENTES, TB_PROVEEDORES, TB_FPAGOS, TB_ARTICULOS, TEMP_ARTICULOS,
        TB_REFERENCIA, TEMP_REFERENCIA, TB_CONTROL, TB_CONTABLE, TB_IMPAGADOS, TB_PAGADOS;
    // --- Tables of the year folder --------------------------------------------------------
    engine::TDvDbf TB_CTDO_CAB, TB_CTDO_DET, TB_CDTO_CAB, TB_CDTO_DET, TB_COMPRAS_CAB, TP_COMPRAS_CAB, TB_COMPRAS_DET,
        TB_FAC_CTDO, TB_FAC_CDTO, TB_PRE_CAB, TB_PRE_DET, TB_PED_CAB, TB_PED_DET, TB_PEDC_CAB, TB_PEDC_DET, TB_PAGOS,
        TB_CAJA, TB_TRASPASO, TEMP_FP;

    // --- Line state shared by the line rules and the totals ------------------------------
    // The number the next new line takes; a document form sets it to 0 for a new document.
    std::int32_t SiguienteLinea = 0;
    std::int32_t SiguienteLineaPedido = 0;
    std::int32_t SiguienteLineaPedidoCliente = 0;
    // What a line held when its editing began: article code and quantity x 10,000.
    struct EditMemory {
        std::int32_t CodigoAnterior = 0;
        std::int64_t CantidadAnterior = 0;
    };
    EditMemory CtdoAnterior;     // TB_CTDO_DET
    EditMemory CdtoAnterior;     // TB_CDTO_DET
    EditMemory ComprasAnterior;  // TB_COMPRAS_DET

    // Set by the stock transfer form while it posts the references it brings: they keep
    // the article data they came with instead of taking the current article's.
    bool ReferenciasDeTraspaso = false;

    // --- Locks other desktops hold ----------------------------------------------------------
    // How long a write of the components (and a line's stock movement) waits for a lock
    // another desktop holds before it gives up with the engine's "Lock failed" notice.
    LockWait lockWait;

    // Whether the last line's post took its new line out of the table again (its stock
    // could not move): the post failed after the dataset had left Insert, so the line is
    // neither stored nor being typed any more.
    bool LineaNuevaRetirada() const { return lineaRetirada_; }

    // --- Document totals ---------------------------------------------------------------------
    // Each sums the lines its lines table shows into the header (in edit or insert state;
    // the caller posts it) and sets the next line number.
    void RecalcularTotalesContado();
    void RecalcularTotalesCredito();
    void RecalcularTotalesPedido();
    void RecalcularTotalesPedidoCliente();
    void SiguienteLineaCompra();
    // A stored sale whose header still holds a total of 0,00 while its lines add up to more
    // (a till that died after writing a line and before writing its header): the header,
    // browsing on the sale, worked out again from the lines its lines table shows and
    // posted. True when the header was put right; false when there was nothing to put
    // right or another till is selling the sale (it is left as it was).
    bool CorregirTotalesContado();
    bool CorregirTotalesCredito();

    // --- Documents committed whole ---------------------------------------------------------
    // Commits the stock journal's writes made with the engine's commits off (a document
    // written whole before its commit, CommitPorDocumento); the tables' files are the
    // command's to commit. Raises platform::Exception when the disk refuses it.
    void ConfirmarDiario();

    // --- A stock move that goes with its line's mark (udatos_diario.cpp) ------------------------
    // For lines that keep their own state in their mark field NUEVO (the incoming transfer
    // lines): the article current in TB_ARTICULOS is locked (waited for) and read from its
    // file; the move (`cantidad` added to its stock) is recorded in the stock journal with
    // the line (current in `lineas`) and the mark it is to get; `marcar` writes that mark;
    // `cambiar`, when given, sets the article's other fields and the article is posted
    // with its stock moved. A desktop that dies before the mark leaves neither; one that dies after it
    // leaves the move owed, and the next desktop that completes the journal makes it once.
    // The articles stand on the article afterwards, on the order they had. A refused mark
    // changes nothing; a refused article write takes the mark back to `antes` and raises.
    // Should that too be refused, the line keeps its mark without its move: the slot is
    // this live desktop's, which completes it before its next move.
    // Completes the moves dead desktops left owed (as the opening of a stock-moving lines
    // table does); a notice names the articles moved.
    void CompletarDiarios();
    // This desktop's own slot, when a write the disk refused part of left it owing, is
    // completed now: the moves whose line is stored and whose articles have not had them
    // are made and the slot cleared. A disk that still refuses leaves it owed, for this
    // desktop's next move (CompletarDiarios) or the next start; nothing is raised.
    void CompletarPropio();
    void MoverConMarca(engine::TDvDbf& lineas, const std::string& antes, const std::string& marca, double cantidad,
                       const std::function<void(const std::string& marca)>& marcar,
                       const std::function<void(engine::TDvDbf& articulo)>& cambiar);

    // --- The components as a list ------------------------------------------------------------
    // All 32, in the module's order (data-folder tables first).
    const std::vector<engine::TDvDbf*>& Tables() const { return tables_; }
    engine::TDvDbf* Table(const std::string& component) const;  // exact name, or nullptr
    const TableDecl& Decl(const engine::TDvDbf& table) const;

private:
    // Sets CreateIfNotFound of every component by the terminal's mode.
    void AjustarCreacionTablas(bool create);
    void Configure(engine::TDvDbf& table, const TableDecl& decl);
    void OpenHandler(engine::TDvDbf& table, const TableDecl& decl);
    void ConnectRules();
    void ConnectNumbering();
    void ConnectLookups();
    void ConnectMasterRules();
    void ConnectLines();

    // --- Numbering (control record of the work year) --------------------------------------
    // Takes the next value of a counter: the record is locked, read again and the counter
    // written back before the lock goes, so two desktops never take the same value. False
    // when the year has no control record; a lock that stays refused raises.
    bool TakeNumber(const char* counter, std::int64_t& number);
    // The next value of a counter as it stands, nothing written (the invoice preview).
    bool PeekNumber(const char* counter, std::int64_t& number);
    // Runs `step` with TB_CONTROL open, opening it for the call and closing it again
    // (also on failure) when it was closed.
    void WithControl(const std::function<void()>& step);
    void NumeracionCodigo(engine::TDvDbf& table, const char* counter, const char* codeField);
    void NumeracionCabecera(engine::TDvDbf& table, const char* counter, const char* numberField, const char* textField,
                            bool stampTime);
    void FacturaNewRecord(engine::TDvDbf& table, const char* counter);
    void FacturaBeforePost(engine::TDvDbf& table, const char* counter);

    // --- Master records --------------------------------------------------------------------
    void BorrarReferencias(const std::string& code);

    // --- Document lines ------------------------------------------------------------------
    enum class LineKind { Contado, Credito, Compra, Presupuesto, Pedido, PedidoCliente };
    struct LineTables;
    LineTables Lines(LineKind kind);
    EditMemory& EditMemoryOf(LineKind kind);  // the lines that move stock only
    void LineNewRecord(LineKind kind);
    void LineBeforeEdit(LineKind kind);
    void LineBeforePost(LineKind kind);
    void LineAfterPost(LineKind kind);
    // A new line whose stock movement failed, taken out of its table again.
    void RetirarLineaNueva(LineKind kind);
    void LineBeforeDelete(LineKind kind);
    void LineAfterDelete(LineKind kind);
    // A deleted line whose stock movement failed, put back as it was (its stock never
    // moved); false when the disk refuses that too.
    bool DevolverLineaBorrada(LineKind kind, std::int32_t record);
    void ValoracionLinea(LineKind kind);
    DocumentoPrecio DocumentoDeLinea(LineKind kind);
    bool ClienteExento(LineKind kind);
    void MovimientoExistencias(LineKind kind);
    // A goods-receipt line into its article: stock and date (kept stock only), costs,
    // sale prices and the supplier slots.
    static void Receive(engine::TDvDbf& article, engine::TDvDbf& line, engine::TDvDbf& header);
    void BorradoEnCascada(engine::TDvDbf& header, engine::TDvDbf& lines, LineKind kind);
    // Whether a stock movement of the line will write the article `code`: it exists and
    // keeps its stock (`always`: whatever its stock setting).
    bool ArticleMoves(std::int64_t code, bool always);
    // Before a line is written: the lock of each article its stock movement will write (in
    // the order of their codes) and then the line's own (the append lock for a new line),
    // each waited for; a lock that stays refused gives back what was taken, shows the
    // notice and aborts, so nothing is written and no stock moves.
    // `articlesHeld`, when given, runs once the articles are locked and before the line is:
    // false gives the locks back and answers false.
    bool LockLineAndArticles(LineKind kind, bool newLine, const char* what, std::vector<std::int64_t> articles,
                             const std::function<bool()>& articlesHeld = {});
    void ReleaseStockLocks(LineKind kind);
    // One article changed under its lock: sought, locked (waiting for it), read again from
    // the file, changed and posted. `change` answers false to leave it unwritten.
    void ChangeArticle(std::int64_t code, const std::function<bool(engine::TDvDbf&)>& change);

    // --- Stock journal (udatos_diario.cpp) ------------------------------------------------
    DiarioExistencias& Diario();
    // With the line's articles and the line locked: the moves its write owes them (article,
    // quantity added to its stock), on disk before the line is written.
    void AnotarLinea(engine::TDvDbf& lines, const char* docField, const char* lineField, AccionLinea accion,
                     const std::vector<std::pair<std::int64_t, double>>& moves);
    // The record number of a new line, once the append lock is held (a synced slot is
    // written before the line's lock, so it is not taken up by waits for that lock).
    void AnotarRegistro(engine::TDvDbf& lines);
    // The articles are written (or the line's write failed). `exigido`: a clear the disk
    // refuses raises (the slot stays pending until the next clear or line replaces it).
    void SaldarDiario(bool exigido = false);
    // The current line's article and quantity as its file holds them now (not the values
    // being edited); false, leaving them, when it cannot be read or is not a live record.
    bool LineaEnFichero(engine::TDvDbf& lines, std::int64_t& codigo, double& cantidad);
    // An article's stock as its file holds it now; false when the article is not there.
    bool ExistenciaEnFichero(std::int64_t code, double& out);
    // Another desktop's slot owes one of these articles a move it has not had. `held`: the
    // articles are locked, and the moves found made are marked so in their slots.
    bool DiarioDebe(const std::vector<std::int64_t>& articles, bool held);
    // This desktop's slot owing a move first, then (`deOtros`) the dead desktops' slots.
    void Completar(bool deOtros);
    // One slot's moves made where its line's write reached its table and the article has
    // not had them; false when its lines cannot be read (the slot stays as it is).
    bool CompletarApunte(int hueco, const ApunteDiario& apunte, std::vector<std::int64_t>& completados);
    // LockLineAndArticles once no other desktop's journal owes these articles a move;
    // `anotar` records the line's moves with the articles held, before the line's lock.
    void BloquearParaExistencias(LineKind kind, bool newLine, const char* what, const std::vector<std::int64_t>& articles,
                                 const std::function<void()>& anotar);
    void ConnectDiario();
    std::unique_ptr<DiarioExistencias> diario_;

    // A stock movement waiting for its line's write: the edited line's old quantity goes
    // back, or a deleted line's quantity, only once the line itself is written.
    struct PendingMove {
        bool active = false;
        std::int64_t code = 0;
        double quantity = 0;
        std::int32_t record = 0;  // a deleted line's record, to put it back
    };
    PendingMove pendingEdit_[3];
    PendingMove pendingDelete_[3];
    bool lineaRetirada_ = false;

    // --- Totals --------------------------------------------------------------------------
    void RecalcularTotales(engine::TDvDbf& header, engine::TDvDbf& lines, std::int32_t& nextLine, bool discount,
                           bool exemptClient);
    bool CorregirTotales(engine::TDvDbf& header, const std::function<void()>& recalcular);
    // The lines of the sale each sale screen is entering, kept between its scans; none for
    // other lines tables.
    SumasLineas* Guardadas(engine::TDvDbf& lines);
    // What a walk of the lines covers (WHILE range and order); "" when it cannot be told.
    static std::string RangoDeLineas(engine::TDvDbf& lines);
    void AnadirLineaGuardada(engine::TDvDbf& lines);
    SumasLineas sumasContado_, sumasCredito_;

    std::vector<engine::TDvDbf*> tables_;
    std::vector<const TableDecl*> decls_;
};

// The single instance, alive from start-up (before the main window) to the end of the run.
extern TDM_TABLAS* DM_TABLAS;
void CreateDataModule();
void FreeDataModule();

// Sets a component up as the module sets its own: name, field list, tags, settings and
// field objects with their formats (no event handlers). For components of other units
// over the same files.
void ConfigureTable(engine::TDvDbf& table, const TableDecl& decl);

// The clock of the time stamps (the local date and time now); tests set their own.
void SetClock(std::function<platform::DateTime()> now);

}  // namespace datamodel
