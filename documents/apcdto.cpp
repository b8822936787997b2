/*
 * Runs the form that lists the pending credit delivery notes and lets the user invoice them all or
 * set one aside. The constructor builds the grid, buttons and three hidden panels, connects them
 * and opens the tables last; proceso_ then does the work on the notes and invoices, while the form
 * asks and reports. Grid, panels and run all work on the same TB_CDTO_CAB, so its current record,
 * filter and order are shared state. abiertas_ becomes true only after every table has opened and
 * the pending filter is set, and the handlers that touch the notes test it first.
 */
#include "documents/apcdto.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "datamodel/udatos.h"
#include "documents/apcdto_proceso.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"

namespace documents::forms {
namespace {

const QString kTituloPanel = QStringLiteral("Facturación de Albaranes Pendientes ");
const QString kTextoFin = QStringLiteral(
    "Hemos realizado de forma automatica la facturación de todos\n"
    "los albaranes que nos aparecian en pantalla y que se encontraban\n"
    "pendientes de facturar hasta la fecha.");

// Dereferences the global module without a test. abrirTablas looks at the pointer before its first
// use, and abiertas_ can be true only once that test has passed.
datamodel::TDM_TABLAS& Dm() { return *datamodel::DM_TABLAS; }

void Error(const QString& texto) { platform::qt::MD()->MessageDlg(texto, platform::qt::mtError, platform::qt::mbOK); }

// Positions count from the corner of `padre`, so a panel's buttons use the panel's own
// coordinates. Without NoFocus a click would leave the keyboard focus on the button and take the
// navigation keys away from the form.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int w = 70)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(x, y, w, 26);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The title's object name derives from the panel's: "pn_no" gives "pn_no_titulo". The explicit
// hide() matters because Qt shows the children of a form along with it unless they were hidden
// beforehand.
QWidget* Panel(QWidget* padre, const char* nombre, int alto)
{
    auto* p = new QWidget(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    p->setGeometry(90, 90, 420, alto);
    p->setAutoFillBackground(true);
    auto* t = new QLabel(kTituloPanel, p);
    t->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("_titulo"));
    t->setGeometry(8, 4, 404, 18);
    p->hide();
    return p;
}

QLabel* Texto(QWidget* padre, const char* nombre, const QString& texto, int y, int alto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(8, y, 404, alto);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace

TA_PCDTO::TA_PCDTO(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("A_PCDTO"));
    setWindowTitle(QStringLiteral(" Albaranes de Créditos Pendientes de Facturar"));
    // The order is fixed: conectar uses the widget pointers, which hold nothing until the two
    // construction steps have run, and abrirTablas hands the grid its data source.
    construirWidgets();
    construirPaneles();
    construirDisposicion();
    conectar();
    abrirTablas();
}

TA_PCDTO::~TA_PCDTO()
{
    // The notes table belongs to the data module and outlives this form, so the pending filter is
    // taken off before the table is closed.
    if (abiertas_) platform::guarded([] { Dm().TB_CDTO_CAB.SetFilterTo(""); });
    if (!datamodel::DM_TABLAS) return;
    datamodel::TDM_TABLAS& dm = Dm();
    for (engine::TDvDbf* t : {&dm.TB_CDTO_CAB, &dm.TB_FPAGOS, &dm.TB_CLIENTES, &dm.TB_FAC_CDTO})
        platform::guarded([t] { t->Close(); });
}

void TA_PCDTO::construirWidgets()
{
    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The form's keys move through the list (PgUp, PgDn, Home, End), so the grid never
    // takes them first.
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->SetColumns({{"C_ALBARAN", QStringLiteral("Albarán"), 62},
                         {"FECHA", QStringLiteral("Fecha"), 64},
                         {"C_CLIENTE", QStringLiteral("Código"), 60},
                         {"NOMBRE", QStringLiteral("Cliente"), 309},
                         {"TOTAL_EU", QStringLiteral("Total Venta"), 70}});
    // Each button starts 74 after the one before, 70 of width and 4 of gap. The eighth starts at
    // 526 and ends at 596, just inside the form's width of 600, so another one needs a wider form
    // or narrower buttons.
    Btn_salir = Boton(this, "Btn_salir", QStringLiteral("Esc"), 8, 8);
    btn_anterior = Boton(this, "btn_anterior", QStringLiteral("Re.Pag."), 82, 8);
    btn_siguiente = Boton(this, "btn_siguiente", QStringLiteral("Av.Pag."), 156, 8);
    btn_ultimo = Boton(this, "btn_ultimo", QStringLiteral("Fin"), 230, 8);
    btn_primero = Boton(this, "btn_primero", QStringLiteral("Inicio"), 304, 8);
    btn_facturar = Boton(this, "btn_facturar", QStringLiteral("F11"), 378, 8);
    Btn_Imprimir = Boton(this, "Btn_Imprimir", QStringLiteral("F12"), 452, 8);
    Btn_Imprimir->setToolTip(QStringLiteral("Consulta Impresa Albaranes Pendientes de Facturar"));
    // The object name differs from the member's name, as it does for btn_si below; a lookup by
    // object name has to use this one.
    btn_panel_factura = Boton(this, "bsSkinButton1", QStringLiteral("F10"), 526, 8);
    seleccion = new QListWidget(this);
    seleccion->setObjectName(QStringLiteral("seleccion"));
    seleccion->hide();
}

void TA_PCDTO::construirPaneles()
{
    pn_factura = Panel(this, "pn_factura", 150);
    lb_factura = Texto(pn_factura, "lb_factura",
                       QStringLiteral("Vamos a proceder a facturar de forma automatica todos\n"
                                      "los albaranes que nos aparecen en pantalla y que se encuentran\n"
                                      "pendientes de facturar hasta la fecha."),
                       26, 60);
    btn_aceptar = Boton(pn_factura, "btn_aceptar", QStringLiteral("Comenzar"), 100, 110, 90);
    btn_cancelar = Boton(pn_factura, "btn_cancelar", QStringLiteral("Cancelar"), 230, 110, 90);
    // Takes the place of the two buttons during the run. It covers 180 to 240 across, while
    // btn_aceptar ends at 190 and btn_cancelar starts at 230, so it must not be visible together
    // with them.
    Image1 = new QLabel(pn_factura);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(180, 90, 60, 50);
    Image1->hide();

    pn_fin = Panel(this, "pn_fin", 190);
    lb_fin = Texto(pn_fin, "lb_fin", kTextoFin, 26, 120);
    btn_salir_fin = Boton(pn_fin, "btn_salir_fin", QStringLiteral("Salir"), 175, 155);

    pn_no = Panel(this, "pn_no", 250);
    lb_no = Texto(pn_no, "lb_no",
                  QStringLiteral("Desea que marquemos el albarán que actualmente tiene \n"
                                 "seleccionado como albarán no  facturable de  forma que \n"
                                 "no intervenga en el proceso actual.\n"
                                 "Lo que hacemos es asignarle a esta venta el numero de \n"
                                 "factura \"00000000\" de forma que no intervenga en este\n"
                                 "proceso.\n"
                                 "Si posteriormente desea facturar esta venta, deberá ir a\n"
                                 "movimientos, modificar la venta deseada y desmacar el \n"
                                 "número de factura."),
                  26, 150);
    // Both labels stay empty until mostrarPanelNo fills them from the current note. They sit
    // between the text, which ends at 26 + 150 = 176, and the buttons at 218.
    lb_albaran = Texto(pn_no, "C_ALBARAN", {}, 180, 18);
    lb_nombre = Texto(pn_no, "D_NOMBRE", {}, 198, 18);
    btn_si = Boton(pn_no, "bsSkinButton3", QStringLiteral("Si"), 120, 218);
    btn_no = Boton(pn_no, "btn_no", QStringLiteral("No"), 230, 218);
}

void TA_PCDTO::construirDisposicion()
{
    resize(600, 440);
    // The buttons end at 8 + 26 = 34, so the grid starts below them at 42; 42 + 390 = 432 leaves
    // the same margin of 8 at the bottom as at the sides.
    DBGrid1->setGeometry(8, 42, 584, 390);
}

// The navigation, F11 and F12 buttons call the same on... methods that the form overrides from its
// base, so a change to one of those methods reaches both ways in.
void TA_PCDTO::conectar()
{
    connect(Btn_salir, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_anterior, &QPushButton::clicked, this, [this] { onPrior(); });
    connect(btn_siguiente, &QPushButton::clicked, this, [this] { onNext(); });
    connect(btn_ultimo, &QPushButton::clicked, this, [this] { onLast(); });
    connect(btn_primero, &QPushButton::clicked, this, [this] { onFirst(); });
    // Despite its name this button invoices nothing: it toggles the panel that marks a note as not
    // invoiceable. The run starts from btn_aceptar, on the panel that the next-but-one connection
    // toggles.
    connect(btn_facturar, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(btn_panel_factura, &QPushButton::clicked, this, [this] { pn_factura->setVisible(!pn_factura->isVisible()); });
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    // Hiding the panel is enough to cancel, since nothing has been written before
    // btn_aceptarClick.
    connect(btn_cancelar, &QPushButton::clicked, pn_factura, &QWidget::hide);
    connect(btn_salir_fin, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_si, &QPushButton::clicked, this, [this] { btn_siClick(); });
    connect(btn_no, &QPushButton::clicked, this, [this] { mostrarPanelNo(false); });
}

void TA_PCDTO::abrirTablas()
{
    // Without a data module proceso_ stays null, so Proceso() may be called only when the module
    // existed at construction.
    if (!datamodel::DM_TABLAS) return;
    datamodel::TDM_TABLAS& dm = Dm();
    const shell::TfMenu* menu = shell::fMenu;
    // The work date is read once, here: every invoice made from this form carries the date in
    // force when it was opened. With no menu it is a default DateTime.
    proceso_ = std::make_unique<TFacturacionAutomatica>(dm, menu ? menu->FechaTrabajo : platform::DateTime{});
    try {
        // The payment and client tables come first because the calculated fields of the notes and
        // invoices read them.
        for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_CLIENTES, &dm.TB_CDTO_CAB, &dm.TB_FAC_CDTO}) {
            t->SetHideDeletedRecs(true);
            if (!t->Active()) t->Open();
        }
        dm.TB_CDTO_CAB.DisableControls();
        // The inner try only pairs DisableControls with EnableControls on the failing path; the
        // rethrow then reaches the outer handler, which tells the user.
        try {
            proceso_->MostrarPendientes();
        } catch (...) {
            dm.TB_CDTO_CAB.EnableControls();
            throw;
        }
        dm.TB_CDTO_CAB.EnableControls();
        abiertas_ = true;
    } catch (...) {
        // abiertas_ is still false here, so the form stays on screen with an empty grid, and
        // moving, marking and invoicing do nothing.
        Error(QStringLiteral("Se ha producido un Error : \rNo se puede abrir el Fichero de Facturas - Albaranes"));
        return;
    }
    // The grid gets its source only once the filter is in place, so it first draws the pending
    // notes and not the whole table.
    fuente_.SetDataSet(&dm.TB_CDTO_CAB);
    DBGrid1->SetDataSource(&fuente_);
}

// Takes a plain function pointer, which the lambdas below convert to only because they capture
// nothing.
void TA_PCDTO::mover(void (*paso)(platform::DataSet&))
{
    if (!abiertas_) return;
    platform::guarded([&] { paso(Dm().TB_CDTO_CAB); });
}

void TA_PCDTO::onPrior()
{
    mover([](platform::DataSet& t) { t.Prior(); });
}
void TA_PCDTO::onNext()
{
    mover([](platform::DataSet& t) { t.Next(); });
}
void TA_PCDTO::onFirst()
{
    mover([](platform::DataSet& t) { t.First(); });
}
void TA_PCDTO::onLast()
{
    mover([](platform::DataSet& t) { t.Last(); });
}

void TA_PCDTO::onPrint() { mostrarPanelNo(!pn_no->isVisible()); }

// The labels are read from the current note at the moment of showing; hiding leaves them
// untouched. With an empty list both are blanked, so no note from an earlier showing remains.
void TA_PCDTO::mostrarPanelNo(bool visible)
{
    if (visible && abiertas_) {
        engine::TDvDbf& n = Dm().TB_CDTO_CAB;
        const bool hay = !n.IsEmpty();
        lb_albaran->setText(hay ? QString::fromStdString(n.FieldByName("C_ALBARAN").AsString()).trimmed() : QString());
        lb_nombre->setText(hay ? QString::fromStdString(n.FieldByName("D_NOMBRE").AsString()).trimmed() : QString());
    }
    pn_no->setVisible(visible);
}

void TA_PCDTO::onDrawer()
{
    platform::guarded(
        [] { shell::OpenForm(shell::extra::kSeccion, shell::extra::kListadoPtesFacturar, "Albaranes  Ptes.Facturar"); });
}

void TA_PCDTO::btn_siClick()
{
    if (abiertas_) platform::guarded([this] { proceso_->MarcarNoFacturable(); });
    pn_no->hide();
}

void TA_PCDTO::btn_aceptarClick()
{
    if (!abiertas_) return;
    engine::TDvDbf& n = Dm().TB_CDTO_CAB;
    bool hay = false;
    // The count goes through the filter in force, so the pending filter set by abrirTablas must
    // still be on the table.
    platform::guarded([&] {
        n.GoTop();
        hay = proceso_->ContarPendientes() > 0;
    });
    if (!hay) {
        Error(QStringLiteral("No se puede iniciar el proceso :\rNo hay albaranes pendientes de Facturar."));
        // Returns before the buttons are hidden, so the panel can be opened again and used.
        pn_factura->hide();
        return;
    }
    btn_aceptar->hide();
    btn_cancelar->hide();
    Image1->show();
    TResultadoFacturacion r;
    platform::guarded([&] { r = proceso_->Ejecutar(); });
    Image1->hide();
    // An error does not replace the summary: invoices posted before the failure stay valid, and
    // the closing panel still gives their range.
    if (!r.error.empty()) Error(QString::fromStdString(r.error));
    QString fin = kTextoFin + QStringLiteral("\n\n");
    // With a single invoice both numbers are the same, since the run sets primera and ultima from
    // it.
    fin += r.facturas > 0 ? QStringLiteral("Hemos creado de la factura %1 a la factura %2")
                                .arg(QString::fromStdString(r.primera), QString::fromStdString(r.ultima))
                          : QStringLiteral("No se ha creado ninguna factura.");
    if (!r.omitidas.empty()) {
        QStringList notas;
        for (const std::string& s : r.omitidas) notas << QString::fromStdString(s);
        fin += QStringLiteral("\nNo se localizan por su número y quedan sin facturar los albaranes: ") +
               notas.join(QStringLiteral(", "));
    }
    lb_fin->setText(fin);
    pn_factura->hide();
    pn_fin->show();
}

}  // namespace documents::forms
