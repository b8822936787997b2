#pragma once
// The sale screen. The credit screen (Tf_vtdo, delivery notes) and the cash screen (Tf_vcdo,
// tickets) are this one class with their kind (TipoVenta); where the two differ below, the
// credit screen is named first.
//
// Modes (ModoVenta; the form base's own mode follows: "Consulta", else "Edicion")
//   Consulta  stored sales are browsed; header and lines tables browse; line and payment
//             panels hidden. F2 -> Edicion, a new sale. F4 on the run's last sale (the last
//             one finished on this screen, or made so by Ctrl+Alt+Space) -> Edicion, the
//             sale reopened whole. F4 on an earlier sale, or the offer made after a till
//             left the shown sale half-done -> Modifica.
//   Edicion   a sale is entered: its header in insert, then in edit once the operator (cash)
//             or the client (credit) is left, until the finish; the line panel open, a line
//             in insert (green lamp) or edit (red lamp). Leaves to Consulta by the finish, or
//             by Esc in the operator box (the sale given up: VentaCancelada; the number taken
//             stays used).
//   Modifica  only the payment of a stored sale: header in edit, payment panel open, lines
//             and header closed to the cashier. Leaves to Consulta by the finish.
//   The screen refuses to close while the header is in insert or edit. A header in edit is
//   marked as being sold, so that other desktops leave it alone until it leaves edit.
//
// The focus road (Enter goes to the next box; leaving a box runs its step)
//   F2 -> operator (passed over with a fixed operator) -> client (credit) -> [header stored]
//   -> quantity -> reference -> [article found, line priced] -> description and price (a
//   "*" reference, or prices not fixed) -> line discount (after Ctrl+D, for one line)
//   -> [line posted, a new line in insert] -> quantity again.
//   Line entry ends with Esc or a click on the total: the whole sale's discount -> [Enter: a
//   changed discount spread on the lines] -> payment panel: method 1 -> amount 1 -> method 2
//   -> amount 2 (the second pair only when FormasCobroVenta is not "1") -> pending client
//   -> pending amount (pending collections on and the sale not paid) -> "Finaliza Venta"
//   -> " Cobro Pendiente". An amount that pays the sale goes straight to "Finaliza Venta".
//   Up/Down in a line box move between the sale's lines; Ctrl+Del deletes one.
//
// Esc, by state and focus (it hides the calendar first, always)
//   Consulta: the screen closes.
//   reference while "¡NO EXISTE ESA REFERENCIA!" shows: the sound stops, the notice goes,
//     the reference keeps the focus (the notice lets no other key through).
//   reference, description, price or amount: back to the quantity.
//   operator: the sale is given up (header and line cancelled) -> Consulta.
//   anywhere else in Edicion with the payment panel hidden: the line being typed is
//     cancelled and the whole sale's discount takes the focus.
//   a payment method or amount: every one of their steps, then the finish (an amount that
//     does not read as a number keeps the focus instead).
//   pending client or amount: nothing; the sale ends by its buttons.
//
// A refused post (another desktop's lock held past the wait, a full disk, a record rule)
//   The engine's message is shown once and nothing is shown as done that was not written.
//   - A line: the box being left keeps the focus and the line stays on screen as typed; a
//     new line the post had already taken out of the table is put back as typed, so the
//     grid shows stored lines only and the next Enter stores the line once.
//   - F2 with no number to take (the control record held): back to Consulta.
//   - The finish: the sale stays in the payment panel, in edit, in its mode; no last sale,
//     drawer, ticket or invoice. The same finish stores it once the lock is let go. A
//     pending collection refused after the sale was written puts the sale back in edit to
//     be finished again.
// A line held by another desktop
//   - Its article's record held while the line is posted: the post waits (the screen keeps
//     painting, keys wait in their queue), then the line is stored once, or is refused as
//     above after the wait, with no stock moved.
//   - A stored line of the sale held when the reference box puts it in edit: the edit waits
//     as every lock does, then is refused with the engine's message; the line stays as
//     stored and nothing of it changes.
//
// The screen is a document of the editor base (documents/editordocumento.h): its kind's
// description (f_venta_descripcion.cpp) gives the base its tables, key bar, header strip,
// line panel, grid and status line; the base makes those widgets (the header's and line's
// boxes bound to their fields, the header laid out in the strip), holds the header's and
// lines' data sources and runs
// the browsing and typing modes' common part (line panel, header, keys of browsing), and the
// screen lays the rest out itself (Disponer) and adds its own to each mode.
// The keys above are two tables of (box, key, act) rows (f_venta_teclas.cpp): the screen's
// keys, whatever has the focus, then the keys of the box that has it; the first row whose act
// uses the key stops it. What tells the two screens apart is data of their kinds (TipoVenta).
// Its parts live in files by concern, each named in the sections of the class below. The
// parts on top of the editor are objects of their own, made and wired in f_venta_partes.cpp,
// each given what it reads of the screen and calling back what it needs of it: the payment
// panel (CobroVenta: methods, amounts, change, pending collection), the counter devices
// (DispositivosVenta), the tickets, copies and gift tickets (TicketsVenta), the return
// vouchers (ValesVenta), the printed documents (DocumentosVenta) and invoicing the shown
// sale (FacturacionVenta). The finish, the modes and the focus stay the screen's; what a
// part hands back that touches the sale being entered (a weight, a quantity that was a
// code) the screen does.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/marcaventa.h"
#include "datamodel/preciolinea.h"
#include "documents/busquedaarticulo.h"
#include "documents/editordocumento.h"
#include "documents/entorno.h"
#include "documents/tablateclas.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "sales/cobroventa.h"
#include "sales/dispositivosventa.h"
#include "sales/documentosventa.h"
#include "sales/facturacionventa.h"
#include "sales/filasticketwin.h"
#include "sales/gestosalida.h"
#include "sales/pendiente.h"
#include "sales/precioventa.h"
#include "sales/tecleonumero.h"
#include "sales/ticketraw.h"
#include "sales/ticketsventa.h"
#include "sales/tipoventa.h"
#include "sales/valesventa.h"

class QCalendarWidget;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace datamodel {
class TDM_TABLAS;
}
namespace datamodel::forms {
class TCDBEdit;
class TRecNoLabel;
}  // namespace datamodel::forms
namespace engine {
class TDvDbf;
}
namespace report {
class Report;
}
namespace platform::qt {
class TDBEdit;
class TDBGrid;
class TDBText;
}  // namespace platform::qt
namespace shell {
struct TMenuState;
}
namespace sales {
struct TDatosCopiaVentana;
}  // namespace sales

namespace salestest {
struct AccesoVenta;
}

namespace sales::forms {

class TfVenta : public documents::forms::EditorDocumento {
    Q_OBJECT
public:
    // Builds the screen on the main window's settings and the data module and opens its
    // tables (a failed open is reported at once; the screen then may refuse to show).
    TfVenta(const TipoVenta& tipo, shell::TMenuState& menu, datamodel::TDM_TABLAS& dm, QWidget* parent = nullptr);
    ~TfVenta() override;

    const TipoVenta& Tipo() const { return tipo_; }

    // The screen shows itself modally; a screen whose preparation closed it returns at once.
    int exec() override;

    void ModoEdicion() override;
    void ModoConsulta() override;
    // Keeps the lines table on the shown sale's lines.
    void FiltroDetalles();
    // The same after a line of the sale being entered was written: a range already on the
    // sale is left as it stands (it holds every line of the sale, another desktop's too),
    // so the lines are not sought and read again at each scan.
    void FiltroTrasLinea();
    // A shown sale's check for totals a dead till left behind is still to run.
    bool RevisionPendiente() const { return revisionPendiente_; }
    // Calls `porLinea` on each line the lines table holds (the shown sale's once filtered) and
    // leaves the table on its first line; the grid is not redrawn meanwhile.
    void RecorrerLineas(const std::function<void()>& porLinea);

    // --- The mode and the state the other parts of the sale read --------------------------
    // Consulta: browsing stored sales. Edicion: a sale being entered, new or the run's last
    // sale reopened by F4 (header, lines, discount, payment). Modifica: only the payment of
    // an earlier stored sale (F4 on it, or the offer after a till left it half-done).
    enum class Modo { Consulta, Edicion, Modifica };
    Q_ENUM(Modo)
    Modo ModoVenta() const { return modoVenta_; }
    // The number of the sale being entered or modified (0 until the first); the ticket
    // printers compare it with the sale they print.
    std::int64_t VentaEnCurso() const { return ventaEnCurso_; }
    bool VentaFacturada() const { return ventaFacturada_; }
    bool VentaCancelada() const { return ventaCancelada_; }
    // Gift mode of the ticket writers: on only while a gift ticket prints.
    bool ModoRegalo() const { return tickets_->ModoRegalo(); }
    const QString& ClienteFactura() const { return facturacion_->ClienteFactura(); }
    int OpcionImpresion() const { return documentos_->OpcionImpresion(); }
    bool DesgloseImpuestos() const { return documentos_->DesgloseImpuestos(); }
    int PaginasDocumento() const { return documentos_->PaginasDocumento(); }
    bool TablasAbiertas() const { return tablasAbiertas_; }

    // Article search columns as creation leaves them: field, title, kind, tag, width.
    struct ColumnaArticulo {
        QString campo, titulo, tipo, indice;
        int ancho;
    };
    std::vector<ColumnaArticulo> ColumnasArticulos() const;
    // Where the sales search looks.
    const QString& RutaBusqueda() const { return rutaBusqueda_; }

    // --- Counter devices (the devices part, dispositivosventa.h) --------------------------
    // The pole display: the running total, the payment, and a new sale (1) or the change of
    // a sale (3) with the number and total of the sale shown.
    void VisorImporte();
    void VisorCobro();
    void VisorOperacion(int tipo);

    // --- The end of line entry (f_venta_descuento.cpp) -----------------------------------
    void Btn_TerminaClick();
    // --- Payment and finishing (cobroventa.h, f_venta_fin.cpp, f_venta_mcobros.cpp) ---------
    // Stores the sale and its pending collection, then the drawer, the ticket and the
    // invoice as the settings say; a refused write leaves the sale in the payment panel.
    void btn_finClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onLeave() override;
    // The base's widgets laid out by the screen's own step (Disponer).
    void disponer(QWidget* cabecera, QWidget* totales) override;
    // The sale's search is its own key (F10 while browsing, Btn_BuscaClick).
    QString buscarDocumento() override { return {}; }
    void onAdd() override {}
    void onDelete() override {}
    void onModify() override {}
    void onSearch() override {}
    void onPrint() override {}
    void onDrawer() override {}
    void onPrior() override {}
    void onNext() override {}
    void onFirst() override {}
    void onLast() override {}

private:
    // Lets the tests stand in for a finished sale and for the invoicing the finish calls.
    friend struct ::salestest::AccesoVenta;

    // --- The sale's state ------------------------------------------------------------------
    // Set only through PonerModo, which keeps the form base's browse/edit mode with it.
    Modo modoVenta_ = Modo::Consulta;
    void PonerModo(Modo m);
    std::int64_t ventaEnCurso_ = 0;
    bool ventaFacturada_ = false;
    bool ventaCancelada_ = false;
    // Invoicing the sale (the F6 routine): the credit screen's direct invoicing and a sale
    // reopened that already belongs to an invoice. Nothing happens until it is filled.
    std::function<void()> alFacturarVenta_;
    // Cash screen, direct invoicing: the simplified invoice on A4 (the F11 document).
    // Nothing happens until it is filled.
    std::function<void()> alImprimirFacturaA4_;

    // --- The controls, by role (their object names are the ones the sale's parts give) ---
    // The base's widgets are reached by its accessors: the key bar's buttons and the header's
    // by boton(name), the header's boxes by caja(field), its strip by panelCabecera(), the
    // status line by barra(); those below are the ones the screen reads most or made itself.
    // The key bar: F2 .. F12, Esc and the moves between sales.
    QWidget* barraTeclas_ = nullptr;
    // The sale's header.
    datamodel::forms::TCDBEdit* operador_ = nullptr;
    datamodel::forms::TCDBEdit* cliente_ = nullptr;  // credit screen
    QLabel* avisoExento_ = nullptr;                  // credit screen
    QCalendarWidget* calendario_ = nullptr;
    // The line panel: the boxes of the line being entered, left to right.
    QFrame* panelLinea_ = nullptr;
    QPushButton* btnBascula_ = nullptr;
    datamodel::forms::TCDBEdit *cantidad_ = nullptr, *referencia_ = nullptr, *descripcion_ = nullptr, *precio_ = nullptr,
                               *descuentoLinea_ = nullptr, *importe_ = nullptr;
    QPushButton* btnBuscarArticulo_ = nullptr;  // the search button beside the reference
    QFrame* avisoReferencia_ = nullptr;         // "¡NO EXISTE ESA REFERENCIA!"
    QFrame* stock_ = nullptr;
    QLabel *stockMinimo_ = nullptr, *existencia_ = nullptr;
    platform::qt::TDBGrid* rejilla_ = nullptr;  // the sale's lines
    // The totals: the tax breakdown, the whole sale's discount and the sale's amount (a
    // click on it ends line entry).
    QFrame* panelTotales_ = nullptr;
    std::array<QLabel*, 4> rotulosNeto_{};
    std::array<QLabel*, 4> rotulosIva_{};
    datamodel::forms::TCDBEdit* descuentoVenta_ = nullptr;
    platform::qt::TDBText* total_ = nullptr;
    // The payment panel.
    QFrame* panelCobro_ = nullptr;
    QLabel *imagenCobro_ = nullptr, *imagenPuntos_ = nullptr;
    QGroupBox* grupoPendientes_ = nullptr;
    QLineEdit *pendienteCliente_ = nullptr, *pendienteImporte_ = nullptr;
    QPushButton *btnPendiente_ = nullptr, *btnImpagados_ = nullptr;
    // The status bar: the base's, and the last sale's change.
    QFrame* panelEstado_ = nullptr;
    QLabel* estadoCambio_ = nullptr;

    // --- The screen as the editor base's document (f_venta_descripcion.cpp) ---------------
    // The header strip as one grid; the client's row on the credit screen only.
    static std::vector<documents::forms::FilaCabecera> FilasCabecera(TfVenta* v, const TipoVenta& tipo);
    // An act run as the screen's handlers run: guarded, the screen inside a handler.
    static std::function<void()> Guardado(TfVenta* v, std::function<void(TfVenta&)> acto);
    static documents::forms::DescripcionEditor Describir(TfVenta* v, const TipoVenta& tipo, datamodel::TDM_TABLAS& dm);
    // The widgets the base made, under the roles the screen gives them.
    void TomarControles();
    // Wires the screen, its parts and its key rows and opens its tables (the base's opening step).
    void Preparar();

    // --- Creation (f_venta.cpp) ---------------------------------------------------------
    void CrearControles();
    // The totals panel: its captions, amounts, the discount box and the total, bound and laid out.
    void CrearTotales();
    void Disponer();
    // Shows a notice or a pop-up panel at its own size over `sobre` (centred) or just under
    // it, above the other controls.
    void MostrarEncima(QWidget* panel, QWidget* sobre, bool centrado);
    void Conectar();
    void FormCreate();
    void PuertoBascula();
    void AvisoFecha();
    void Puntos();
    void ColumnasPrecio();
    void OpcionesDeEntrada();
    // The settings read once the screen is made: the ticket's, the tax captions, the article
    // search's columns and the entry options.
    void OpcionesDeVenta();
    // Opens the screen's tables in its order; false when one failed (reported).
    bool AbrirTablas();
    void primeraVista() override;
    // On a screen of the size the screen is laid out for, the whole screen.
    void AjustarAPantalla();
    void CerrarTablas();

    // --- Captions and status (f_venta_estado.cpp) ---------------------------------------
    void CabeceraCambiada();

    // --- Key map (f_venta_teclas.cpp) ---------------------------------------------------
    // The screen's keys (any control), then the keys of the box that has the focus: rows of
    // (box, key, act) the base runs before the control sees the key (teclasVentanaPrimero);
    // the first row whose act answers true uses the key up. A key they leave (its act failed)
    // does no more than on a plain form: never one of the base's document acts, nor the lines
    // editor's F8 (the sale's article list is F7). The acts read Ctrl+Shift+Fn as Ctrl+Alt+Fn.
    std::vector<documents::forms::Tecla> TeclasPantalla();
    std::vector<documents::forms::Tecla> TeclasCaja();
    // Esc and a click on the total, by the focus's role and the screen's state (gestosalida.h).
    void Salida(GestoSalida gesto);
    void EnterEnFormulario();

    // --- Browsing (f_venta_lineas.cpp) --------------------------------------------------
    bool Navegando() const;      // the header browses
    bool LineasQuietas() const;  // the lines browse
    void Mover(int tecla);
    void Btn_BuscaClick();
    void BuscarPrecios();
    void RecalcularYMover(int paso);

    // --- A new sale's header (f_venta_cabecera.cpp) ----------------------------------------
    void btn_insertarClick();
    void OPERADOREnter();
    void OPERADORExit();
    void CLIENTEExit();
    bool CLIENTEKeyDown(QKeyEvent* e);
    void Busca_cli();
    void Insertar_cli();
    void btn_clienteClick();
    void btn_puntos();
    void btnMinimizarClick();
    // After the operator (cash) or the client (credit): the header stored once and kept in
    // edit, its lines shown, a line to type into.
    void EmpezarLineas();
    // Runs a form of the main window's registry (with ContextoLlamada 999 when `contexto`);
    // false when none is registered there (the user is told).
    bool AbrirFormulario(int seccion, int boton, const QString& nombre, bool contexto = true);

    // --- Line panel (f_venta_linea.cpp) ----------------------------------------------------
    void CrearControlesLinea();
    void ConectarLinea();
    // The handler of a field's leaving runs once per real leaving: Qt may tell a field it
    // lost a focus it never had while another handler moves the focus.
    void AlEntrarYSalir(datamodel::forms::TCDBEdit* e, std::function<void()> entrada, std::function<void()> salida);
    // The boxes' key filters (rows of the key map); true when the key was used up. A number
    // box's key as `regla` reads its character (tecleonumero.h), `opcion` the rule's own.
    bool Tecleado(QObject* w, QKeyEvent* e, Tecleo (*regla)(QChar, bool), bool opcion);
    bool SoloCifras(QKeyEvent* e, bool signo);
    bool Mayusculas(QWidget* w, QKeyEvent* e);
    void EntrarCantidad();
    void SalirCantidad();
    bool CantidadKeyPress(QKeyEvent* e);
    void EntrarReferencia();
    bool ReferenciaKeyPress(QKeyEvent* e);
    void SalirReferencia();
    void SalirPrecio();
    void EntrarDescuentoLinea();
    void SalirDescuentoLinea();
    void descuento();
    void DescuentoBloqueado(bool bloqueado);
    void NoExiste();
    // The line priced by the data module's line rule, so the screen shows what will be
    // stored, as far as `paso` goes (precioventa.h).
    datamodel::DocumentoPrecio DocumentoVenta() const;
    void PrecioLinea(engine::TDvDbf& a, datamodel::EleccionArticulo como, PasoPrecio paso, int frecuenciaOferta);
    // After a price or a discount typed by hand.
    void ValorarLineaActual(bool descuento);
    void CompletarLinea();
    void BorrarLinea(bool desdeReferencia);
    void MoverLinea(int tecla, bool desdeReferencia);
    void PararSonido();

    // --- A bar code read into the quantity box (the devices part, f_venta_partes.cpp) -------
    // On leaving the quantity box: a quantity that came from such a code is sold only when
    // the cashier says so; otherwise it is cleared and the box keeps the focus.
    void ComprobarCantidadLeida();

    // --- Totals (f_venta_totales.cpp) -----------------------------------------------------
    // The header's totals from the sale's lines into the header being inserted or edited,
    // not stored.
    void TotalizarLineas();
    // The same on a stored sale, then stored.
    void RecalcularVenta();
    bool ClienteExento() const;

    // --- A sale a till left half-done (f_venta_interrumpida.cpp) ----------------------------
    // A sale the screen shows while browsing is looked at once the screen is idle: a total
    // left at 0,00 under lines worth more is worked out again and stored, with a notice.
    void RevisarVentaMostrada();
    void AplazarRevision();
    void CorregirVentaMostrada();
    bool revisionPendiente_ = false;
    // The sale in edit on this screen is marked as being sold, so that other desktops
    // leave its header alone until it ends; the mark goes when the header leaves edit.
    void MarcarVentaEnCurso();
    datamodel::MarcaVenta marca_;
    bool corrigiendo_ = false;  // the header's edit is this screen's own correction

    // --- The discount box (f_venta_descuento.cpp) -----------------------------------------
    void DTOEnter();
    void DTOExit();
    void AbrirCobro();
    void TotalesDelModulo();
    int DescuentoTecleado() const;

    // --- The code pickers (f_venta_elegir.cpp) ---------------------------------------------
    // The client or payment form chosen in a two-column search window; empty when none.
    QString ElegirCliente(const QString& titulo);
    QString ElegirFormaPago();

    // --- Article search and the article form (f_venta_busqueda.cpp) ----------------------
    enum class OrigenBusqueda { Tecla, Boton, DobleClic };
    QString BuscarArticulo();
    void BuscarReferencia(OrigenBusqueda origen);
    void BotonBuscarReferencia();
    void ArticuloEnLinea(engine::TDvDbf& a, const std::string& referencia);
    // The article's minimum stock and stock, beside the line.
    void MostrarStock(engine::TDvDbf& a);
    void Insertar_art();
    void ArticuloCreado();
    void visualizar_art();
    void btn_articulosClick();

    // --- Invoicing (the invoicing part, facturacionventa.h; wired in f_venta_partes.cpp) ------
    std::unique_ptr<FacturacionVenta> facturacion_;
    void ConectarFactura();
    void ReabrirVentas();

    // --- Modify, delete, calendar (f_venta_modifica.cpp) ---------------------------------
    void Btn_modificarClick();
    void Btn_borrarClick();
    void HacerUltimaVenta();
    // The operator of the key typed in the key box: -1 for no key, 0 for a key of no operator.
    int OperadorTecleado(const QString& titulo, const QString& texto);
    void Abandonar();
    void mcobros();
    void btn_calendarioClick();
    void DiaElegido(const QDate& dia);

    // --- The parts on top of the editor, made and wired (f_venta_partes.cpp) ----------------
    void CrearPartes();
    // Return vouchers: their body after the ticket's head, the Windows voucher, "Dev.".
    std::unique_ptr<ValesVenta> vales_;
    // The sale tickets: the ticket, its copy and the gift ticket, on the port or the printer.
    std::unique_ptr<TicketsVenta> tickets_;
    // The printed documents of the shown sale (F11), the tickets page of direct invoicing.
    std::unique_ptr<DocumentosVenta> documentos_;

    // Counter devices: the pole display, the scale, the drawer, a code read into the quantity.
    DispositivosVenta* dispositivos_ = nullptr;
    // The focus is in a box of the line panel.
    bool EnLineas() const;
    // F9 in the line panel: a new line to weigh into (never a line already sold), then the
    // scale asked; its weight goes into the quantity and the reference takes the focus.
    void btn_basculaClick();
    void PesoRecibido(const QString& cantidad, const QString& linea);

    // --- The payment panel (the payment part, cobroventa.h; made in f_venta_partes.cpp) ------
    // and the finish (f_venta_fin.cpp).
    CobroVenta* cobro_ = nullptr;
    void CrearCobro();
    // The panel opened over the closed key bar, header and grid; the first method takes the
    // focus.
    void AbrirPanelCobro();
    // The writes of the finish; false when one was refused (reported).
    bool GuardarVenta();
    void ImprimirAlFinalizar();

    const TipoVenta& tipo_;
    shell::TMenuState& menu_;
    datamodel::TDM_TABLAS& dm_;
    // The base's data sources of the header and the lines.
    platform::DataSource& DT_CAB;
    platform::DataSource& DT_DET;
    QDateTime creada_;
    std::array<std::string, 20> usuario_;  // operator keys, never shown
    std::vector<documents::ColumnaBusqueda> columnasArticulos_;
    QString rutaBusqueda_;
    bool tablasAbiertas_ = false;
    bool cerrarAlMostrar_ = false;
    bool lineaEtiqueta_ = false;
    int dtoEntrada_ = 0;                                // the discount box's number when it took the focus
    bool dtoPendiente_ = false;                         // entered and not yet confirmed
    QWidget* enfocado_ = nullptr;                       // the field whose entering was last seen
    Qt::FocusReason razonFoco_ = Qt::OtherFocusReason;  // of the focus change under way
    // How deep the screen is in its own handlers: a window given back the focus while a
    // handler runs (a message box closing) leaves the focus to that handler.
    int enManejador_ = 0;
    struct Manejando {
        explicit Manejando(int& n) : n_(n) { ++n_; }
        ~Manejando() { --n_; }
        Manejando(const Manejando&) = delete;
        Manejando& operator=(const Manejando&) = delete;
        int& n_;
    };
};

// The credit sale screen (delivery notes).
class Tf_vtdo : public TfVenta {
    Q_OBJECT
public:
    Tf_vtdo(shell::TMenuState& menu, datamodel::TDM_TABLAS& dm, QWidget* parent = nullptr);
};

// The cash sale screen (tickets).
class Tf_vcdo : public TfVenta {
    Q_OBJECT
public:
    Tf_vcdo(shell::TMenuState& menu, datamodel::TDM_TABLAS& dm, QWidget* parent = nullptr);
};

}  // namespace sales::forms
