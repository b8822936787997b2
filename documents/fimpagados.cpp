/*
 * Shows sales still to be paid and payments already collected in two tabs, over two tables of the
 * data module, to sort, filter, total, search, print and delete them. The constructor builds the
 * widgets before opening the tables, because opening fills the total labels; open_ then guards the
 * actions. Most actions choose their table by the visible tab, but the movement keys work on the
 * pending one. While that table is in an edit state, recordBeingEdited() holds back keys and
 * closing. cerrarTablas() closes the tables once, from closeEvent() or the destructor.
 */
#include "documents/fimpagados.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/prn_impg.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "shell/cajon.h"
#include "shell/fmenu.h"

namespace documents::forms {

using platform::Money;
using platform::qt::MD;

namespace {

// Also the title of the first tab. The second tab is titled "Cobros Realizados", so kCobrados
// appears only in the status line.
const char* const kPendientes = "Cobros Pendientes";
const char* const kCobrados = "Pendientes Cobrados";

// Rows of cash sales in red, of credit sales in green, read from the grid's "Venta" column.
class ColorPorTipo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Column 2 is "Venta" in both grids; if the columns are reordered this number must follow. The
    // comparison is by prefix, so "CT " and "CT+" are both red, and a type with another prefix
    // keeps the normal colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const std::string tipo = platform::qt::dbcontrol::toAnsi(index.sibling(index.row(), 2).data().toString());
        if (tipo.rfind("CT", 0) == 0) option->palette.setColor(QPalette::Text, Qt::red);
        else if (tipo.rfind("CR", 0) == 0) option->palette.setColor(QPalette::Text, Qt::darkGreen);
    }
};

// For literals with Latin-1 escapes such as \xBA, which would be misread as UTF-8.
QString Q(const char* latin1) { return QString::fromLatin1(latin1); }
QString Importe(Money m) { return QString::fromStdString(ImporteTexto(m)); }

// TabFocus means a mouse click does not take the focus, so after pressing a button the grid still
// has it, and onSearch() decides by that.
QPushButton* boton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* etiqueta(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// The order matters: the layout and the connections use the widgets, and abrirTablas() writes to
// the labels and the status line.
Tf_impagados::Tf_impagados(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("f_impagados"));
    setWindowTitle(QStringLiteral(" Control de Pendientes de Cobro"));
    buildWidgets();
    buildLayout();
    buildConnections();
    abrirTablas();
}

// Covers a form destroyed without being closed; after closeEvent() it does nothing.
Tf_impagados::~Tf_impagados() { cerrarTablas(); }

void Tf_impagados::buildWidgets()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    TabPendientes = new QWidget(PageControl1);
    TabPendientes->setObjectName(QStringLiteral("TabPendientes"));
    TabCobrados = new QWidget(PageControl1);
    TabCobrados->setObjectName(QStringLiteral("TabCobrados"));
    PageControl1->addTab(TabPendientes, QString::fromLatin1(kPendientes));
    PageControl1->addTab(TabCobrados, QStringLiteral("Cobros Realizados"));

    // The sources only point to tables of the data module, which other forms may use too; they are
    // not owned here.
    fuente1_.SetDataSet(&Pendientes());
    fuente2_.SetDataSet(&Cobrados());
    DBGrid1 = new platform::qt::TDBGrid(TabPendientes);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Other methods use these positions: 2 is the type read for the row colour, 0, 3 and 4 are the
    // titles underlined by order, and 6 is the amount column kept selected.
    DBGrid1->SetColumns({{"N_ALBARAN", QStringLiteral("Doc."), 50},
                         {"ANO", QStringLiteral("Año"), 32},
                         {"TIPO", QStringLiteral("Venta"), 44},
                         {"CLIENTE", QStringLiteral("Cliente"), 238},
                         {"FECHA", QStringLiteral("Fecha"), 64},
                         {"TOTAL_EU", QStringLiteral("Importe "), 74},
                         {"PTE_EU", QStringLiteral("Imp. Pte."), 74}});
    DBGrid1->SetDataSource(&fuente1_);
    DBGrid2 = new platform::qt::TDBGrid(TabCobrados);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Laid out so that the shared positions mean the same as in the first grid: 3 is the client, 4
    // the date and 6 the amount, here the collected one. FPAGO comes last so as not to move them.
    DBGrid2->SetColumns({{"N_ALBARAN", QStringLiteral("Doc."), 50},
                         {"ANO", QStringLiteral("Año"), 32},
                         {"TIPO", QStringLiteral("Venta"), 44},
                         {"CLIENTE", QStringLiteral("Cliente"), 226},
                         {"FECHA_C", QStringLiteral("F. Cobro"), 64},
                         {"PTE_EU", QStringLiteral("Pendiente"), 70},
                         {"TOTAL_EU", QStringLiteral("Cobrado"), 70},
                         {"FPAGO", QStringLiteral("?"), 20}});
    DBGrid2->SetDataSource(&fuente2_);
    // A view does not take ownership of its delegate, so each grid gets its own, with the grid as
    // parent to delete it.
    for (auto* g : {DBGrid1, DBGrid2}) g->setItemDelegate(new ColorPorTipo(g));

    LB_SIMP1 = etiqueta(TabPendientes, "LB_SIMP1");
    LB_ALB1 = etiqueta(TabPendientes, "LB_ALB1");
    LB_TOTAL1 = etiqueta(TabPendientes, "LB_TOTAL1");
    LB_CLIENTE1 = etiqueta(TabPendientes, "LB_CLIENTE1");
    LB_SIMP2 = etiqueta(TabCobrados, "LB_SIMP2");
    LB_ALB2 = etiqueta(TabCobrados, "LB_ALB2");
    LB_TOTAL2 = etiqueta(TabCobrados, "LB_TOTAL2");
    LB_CLIENTE2 = etiqueta(TabCobrados, "LB_CLIENTE2");
    BTN_IMPORTE1 = boton(TabPendientes, "BTN_IMPORTE1", QStringLiteral("Importe Total"));
    BTN_IMPORTE2 = boton(TabCobrados, "BTN_IMPORTE2", QStringLiteral("Importe Total"));
    BTN_ORDEN1 = boton(TabPendientes, "BTN_ORDEN1", QStringLiteral(" [Nº de Doc.]"));
    BTN_ORDEN2 = boton(TabCobrados, "BTN_ORDEN2", QStringLiteral(" [Nº de Doc.]"));

    BTN_F3 = boton(this, "BTN_F3", QStringLiteral("F3 Borrar"));
    // Deleting starts locked; Ctrl+B in keyPressEvent() unlocks it.
    BTN_F3->setEnabled(false);
    BTN_F7 = boton(this, "BTN_F7", QStringLiteral("F7 Cliente"));
    BTN_F8 = boton(this, "BTN_F8", QStringLiteral("F8 Pago Venta"));
    BTN_F9 = boton(this, "BTN_F9", QStringLiteral("F9 Pago Cliente"));
    BTN_F10 = boton(this, "BTN_F10", QStringLiteral("F10 Buscar"));
    BTN_F11 = boton(this, "BTN_F11", QStringLiteral("F11 Imprimir"));
    BTN_F12 = boton(this, "BTN_F12", QStringLiteral("F12 Cajón"));
    BTN_ESC = boton(this, "BTN_ESC", QStringLiteral("Esc Salir"));
    BTN_RECIBO = boton(this, "BTN_RECIBO", QStringLiteral("Recibo"));
    BTN_RECIBO->hide();
    LB_FILTRO = etiqueta(this, "LB_FILTRO", QStringLiteral("Todos los Registros"));

    PN_RANGO = new QWidget(this);
    PN_RANGO->setObjectName(QStringLiteral("PN_RANGO"));
    // Appears when printing is asked for and goes away once the list has been shown.
    PN_RANGO->hide();
    RB_TODOS = new QRadioButton(QStringLiteral("Todos"), PN_RANGO);
    RB_TODOS->setObjectName(QStringLiteral("RB_TODOS"));
    RB_SIMPLIFICADAS = new QRadioButton(QStringLiteral("Simplificadas"), PN_RANGO);
    RB_SIMPLIFICADAS->setObjectName(QStringLiteral("RB_SIMPLIFICADAS"));
    RB_ALBARANES = new QRadioButton(QStringLiteral("Albaranes"), PN_RANGO);
    RB_ALBARANES->setObjectName(QStringLiteral("RB_ALBARANES"));

    PN_PAGO = new QWidget(this);
    PN_PAGO->setObjectName(QStringLiteral("PN_PAGO"));
    // Starts hidden like the range panel; onPrint() hides it again if it is open.
    PN_PAGO->hide();
    LB_TITULO_PAGO = etiqueta(PN_PAGO, "LB_TITULO_PAGO");
    LB_PENDIENTE = etiqueta(PN_PAGO, "LB_PENDIENTE");
    LB_CLIENTE_PAGO = etiqueta(PN_PAGO, "LB_CLIENTE_PAGO");
    ED_IMPORTE = new QLineEdit(PN_PAGO);
    ED_IMPORTE->setObjectName(QStringLiteral("ED_IMPORTE"));
    ED_IMPORTE->installEventFilter(this);
    // The box typed over the amount's cell lives in the grid, as a cell's box does: Enter
    // in it posts the amount instead of moving on to the next field.
    ED_CELDA = new QLineEdit(DBGrid1->viewport());
    ED_CELDA->setObjectName(QStringLiteral("ED_CELDA"));
    ED_CELDA->setAlignment(Qt::AlignRight);
    ED_CELDA->hide();
    ED_CELDA->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    BTN_FPAGO = boton(PN_PAGO, "BTN_FPAGO", QStringLiteral("  Efectivo"));
    // Replaces the TabFocus given by boton(), so this button also takes the focus on a click.
    BTN_FPAGO->setFocusPolicy(Qt::StrongFocus);

    StatusIzquierda = etiqueta(this, "StatusIzquierda");
    StatusDerecha = etiqueta(this, "StatusDerecha", QString::fromLatin1(kPendientes));
    // The two counters stay hidden: they follow their tables, and estadoTab() copies the text of
    // the visible tab's one to the status line.
    RecNoLabel1 = new datamodel::forms::TRecNoLabel(this);
    RecNoLabel1->SetFormatStr(QStringLiteral("%d de %d"));
    RecNoLabel1->SetDataSource(&fuente1_);
    RecNoLabel1->hide();
    RecNoLabel2 = new datamodel::forms::TRecNoLabel(this);
    RecNoLabel2->SetFormatStr(QStringLiteral("%d de %d"));
    RecNoLabel2->SetDataSource(&fuente2_);
    RecNoLabel2->hide();
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));
    FBusca1->Path = QString::fromStdString(shell::fMenu->DirDatos);
}

void Tf_impagados::buildLayout()
{
    // Builds one tab; both use the same arrangement, totals in the left column and client total
    // and buttons in the right. The grid has the stretch, so it takes the extra height.
    auto pestana = [](QWidget* tab, QWidget* grid, QLabel* a, QLabel* b, QLabel* c, QLabel* d, QPushButton* importe,
                      QPushButton* orden) {
        auto* totales = new QGridLayout;
        totales->addWidget(a, 0, 0);
        totales->addWidget(b, 1, 0);
        totales->addWidget(c, 2, 0);
        totales->addWidget(d, 0, 1);
        totales->addWidget(importe, 1, 1);
        totales->addWidget(orden, 2, 1);
        auto* v = new QVBoxLayout(tab);
        v->addWidget(grid, 1);
        v->addLayout(totales);
    };
    pestana(TabPendientes, DBGrid1, LB_SIMP1, LB_ALB1, LB_TOTAL1, LB_CLIENTE1, BTN_IMPORTE1, BTN_ORDEN1);
    pestana(TabCobrados, DBGrid2, LB_SIMP2, LB_ALB2, LB_TOTAL2, LB_CLIENTE2, BTN_IMPORTE2, BTN_ORDEN2);

    auto* pago = new QGridLayout(PN_PAGO);
    pago->addWidget(LB_TITULO_PAGO, 0, 0, 1, 2);
    pago->addWidget(LB_PENDIENTE, 1, 0, 1, 2);
    pago->addWidget(LB_CLIENTE_PAGO, 2, 0, 1, 2);
    pago->addWidget(new QLabel(QStringLiteral("Cantidad a abonar :"), PN_PAGO), 3, 0);
    pago->addWidget(ED_IMPORTE, 3, 1);
    pago->addWidget(new QLabel(QStringLiteral("Forma de Cobro :"), PN_PAGO), 4, 0);
    pago->addWidget(BTN_FPAGO, 4, 1);

    auto* rango = new QHBoxLayout(PN_RANGO);
    rango->addWidget(new QLabel(QStringLiteral("Rango de Impresión "), PN_RANGO));
    for (auto* r : {RB_TODOS, RB_SIMPLIFICADAS, RB_ALBARANES}) rango->addWidget(r);

    auto* botones = new QHBoxLayout;
    for (auto* b : {BTN_F3, BTN_F7, BTN_F8, BTN_F9, BTN_F10, BTN_F11, BTN_F12, BTN_RECIBO, BTN_ESC}) botones->addWidget(b);
    auto* leyenda = new QHBoxLayout;
    auto* rojo = new QLabel(QStringLiteral("F.Simplificadas  CT"), this);
    rojo->setStyleSheet(QStringLiteral("color: red"));
    auto* verde = new QLabel(QStringLiteral("Albaranes  CR"), this);
    verde->setStyleSheet(QStringLiteral("color: green"));
    leyenda->addWidget(LB_FILTRO, 1);
    leyenda->addWidget(rojo);
    leyenda->addWidget(verde);
    auto* estado = new QHBoxLayout;
    estado->addWidget(StatusIzquierda, 1);
    estado->addWidget(StatusDerecha);

    // From top to bottom: legend, tabs, the two panels that start hidden, buttons and status.
    // Hidden widgets take no room in a Qt layout, so the tabs use that space until a panel
    // appears.
    auto* v = new QVBoxLayout(this);
    v->addLayout(leyenda);
    v->addWidget(PageControl1, 1);
    v->addWidget(PN_PAGO);
    v->addWidget(PN_RANGO);
    v->addLayout(botones);
    v->addLayout(estado);
    resize(720, 520);
}

// Buttons go either to the same handler as the key or straight to the action. F10 is the notable
// case: the button always searches, while the key may open the calculator, see onSearch().
void Tf_impagados::buildConnections()
{
    connect(BTN_F3, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(BTN_F7, &QPushButton::clicked, this, [this] { filtroCliente(); });
    connect(BTN_F8, &QPushButton::clicked, this, [this] { entradaPago(Modo::Venta); });
    connect(BTN_F9, &QPushButton::clicked, this, [this] { entradaPago(Modo::Cliente); });
    connect(BTN_F10, &QPushButton::clicked, this, [this] { buscar(); });
    connect(BTN_F11, &QPushButton::clicked, this, [this] { onPrint(); });
    // clicked and not toggled: imprimirLista() unchecks these buttons by code, which emits toggled
    // but not clicked, so it does not start another list. The argument is the range: 0 everything,
    // 1 cash sales, 2 credit sales.
    connect(RB_TODOS, &QRadioButton::clicked, this, [this] { imprimirLista(0); });
    connect(RB_SIMPLIFICADAS, &QRadioButton::clicked, this, [this] { imprimirLista(1); });
    connect(RB_ALBARANES, &QRadioButton::clicked, this, [this] { imprimirLista(2); });
    connect(BTN_F12, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(BTN_ESC, &QPushButton::clicked, this, [this] { onLeave(); });
    connect(BTN_IMPORTE1, &QPushButton::clicked, this, [this] { importeTotal(); });
    connect(BTN_IMPORTE2, &QPushButton::clicked, this, [this] { importeTotal(); });
    connect(BTN_ORDEN1, &QPushButton::clicked, this, [this] { orden(true); });
    connect(BTN_ORDEN2, &QPushButton::clicked, this, [this] { orden(false); });
    connect(BTN_FPAGO, &QPushButton::clicked, this, [this] { elegirFormaPago(); });
    connect(BTN_RECIBO, &QPushButton::clicked, this, [this] { imprimirRecibo(); });
    // Each grid keeps the amount column selected, whatever cell is entered or clicked.
    for (auto* g : {DBGrid1, DBGrid2})
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, [g](const QModelIndex& now) {
            // Selecting the column changes the current cell and so comes back here; the test for
            // column 6 stops the repetition.
            if (now.isValid() && now.column() != 6) g->SetSelectedColumn(6);
        });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { estadoTab(); });
}

// A const method that gives a modifiable table: the form's constness does not extend to the data
// module's tables.
engine::TDvDbf& Tf_impagados::Pendientes() const { return datamodel::DM_TABLAS->TB_IMPAGADOS; }
engine::TDvDbf& Tf_impagados::Cobrados() const { return datamodel::DM_TABLAS->TB_PAGADOS; }
// Tab 0 is the pending one because buildWidgets() adds it first.
bool Tf_impagados::enPendientes() const { return PageControl1->currentIndex() == 0; }

// Opens the three tables, sets filter and order, and fills the totals. If any step throws, open_
// is false, the user gets the message and the form's actions do nothing.
void Tf_impagados::abrirTablas()
{
    auto& dm = *datamodel::DM_TABLAS;
    open_ = platform::guarded([&] {
        for (engine::TDvDbf* t : {&dm.TB_IMPAGADOS, &dm.TB_PAGADOS, &dm.TB_FPAGOS}) {
            // Set before opening, and only on a table not yet active, so one already in use
            // elsewhere keeps its setting.
            if (!t->Active()) t->SetHideDeletedRecs(true);
            t->Open();
        }
        // In this variant the tables are limited to the terminal's own types. The filter goes
        // before First() and the totals, so that both start from the filtered rows.
        if (shell::fMenu->VarianteTerminal == 0) {
            Pendientes().SetFilterTo(FiltroTiposPropios());
            Cobrados().SetFilterTo(FiltroTiposPropios());
        }
        // Order by document number, the one that activar() shows as state 0 of both order buttons.
        Pendientes().SetOrderToTag("Datos_1");
        Cobrados().SetOrderToTag("Datos_1");
        Pendientes().First();
        Cobrados().First();
        totalesPendientes();
        totalesCobrados();
    });
    if (!open_)
        MD()->MessageDlg(QStringLiteral("Se ha producido un Error: : :\rNo se puede abrir el Fichero de Impagados."),
                         platform::qt::mtError, platform::qt::mbOK);
    estadoTab();
}

// Closes in the reverse of the opening order. Each table has its own guard, so one that fails to
// close does not leave the others open.
void Tf_impagados::cerrarTablas()
{
    if (closed_) return;
    // Raised before closing, so a second call returns at once and recordBeingEdited() no longer
    // asks a closed table for its state.
    closed_ = true;
    auto& dm = *datamodel::DM_TABLAS;
    for (engine::TDvDbf* t : {&dm.TB_FPAGOS, &dm.TB_PAGADOS, &dm.TB_IMPAGADOS}) platform::guarded([t] { t->Close(); });
}

void Tf_impagados::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    activar();
}

// Runs each time the form is shown: returns the order titles to the document number, selects the
// amount columns and gives the focus to the pending grid.
void Tf_impagados::activar()
{
    orden1_ = orden2_ = 0;
    titulosOrden(true);
    titulosOrden(false);
    DBGrid1->SetSelectedColumn(6);
    DBGrid2->SetSelectedColumn(6);
    DBGrid1->setFocus();
    // When the form was opened for one client, its filter goes on by itself. filtroCliente() is a
    // switch, so without the second condition showing the form again would turn the filter off.
    if (!ClientePendiente.empty() && !filtroActivo_) filtroCliente();
}

// Refreshes the status line for the visible tab: a counter reading "3 de 20" gives "Registro 3 de
// 20". The text is copied, not linked, so call this after moving or filtering.
void Tf_impagados::estadoTab()
{
    auto* rec = enPendientes() ? RecNoLabel1 : RecNoLabel2;
    StatusIzquierda->setText(QStringLiteral("Registro ") + rec->text());
    StatusDerecha->setText(QString::fromLatin1(enPendientes() ? kPendientes : kCobrados));
}

void Tf_impagados::totalesPendientes()
{
    if (Pendientes().IsEmpty()) return;
    // What is still owed on each sale is added, not the sale's full amount.
    const Sumas s = SumarTabla(Pendientes(), "PTE_EU");
    LB_SIMP1->setText(QStringLiteral("Total fact.Simp.  : ") + Importe(s.simplificadas));
    LB_ALB1->setText(QStringLiteral("Total Albaranes   : ") + Importe(s.albaranes));
    LB_TOTAL1->setText(QStringLiteral("Total Pendiente   : ") + Importe(s.total));
}

void Tf_impagados::totalesCobrados()
{
    if (Cobrados().IsEmpty()) return;
    // In this table TOTAL_EU holds what was collected, so that is the column added here.
    const Sumas s = SumarTabla(Cobrados(), "TOTAL_EU");
    LB_SIMP2->setText(QStringLiteral("Total fact.Simp.  : ") + Importe(s.simplificadas));
    LB_ALB2->setText(QStringLiteral("Total Albaranes   : ") + Importe(s.albaranes));
    LB_TOTAL2->setText(QStringLiteral("Total Cobrado     : ") + Importe(s.total));
}

// Adds up the amounts of the client on the current row of the visible tab and shows them in that
// tab's label. It runs from the buttons and after a client filter is set.
void Tf_impagados::importeTotal()
{
    if (!open_ || Pendientes().IsEmpty()) return;
    platform::guarded([&] {
        if (enPendientes()) {
            // Table text is padded with blanks, which are removed before the name is compared.
            const std::string cliente = platform::trimBlanks(Pendientes().FieldByName("CLIENTE").AsString());
            // Kept in the form as well as shown, which the collected tab does not do.
            totalCliente_ = TotalCliente(Pendientes(), "PTE_EU", cliente);
            LB_CLIENTE1->setText(QStringLiteral("Total Cliente     : ") + Importe(totalCliente_));
        } else if (!Cobrados().IsEmpty()) {
            const std::string cliente = platform::trimBlanks(Cobrados().FieldByName("CLIENTE").AsString());
            LB_CLIENTE2->setText(QStringLiteral("Total Cliente     : ") +
                                 Importe(TotalCliente(Cobrados(), "TOTAL_EU", cliente)));
        }
    });
}

// Makes the titles and the button text agree with orden1_ or orden2_. It changes nothing in the
// table; orden() does that.
void Tf_impagados::titulosOrden(bool pendientes)
{
    platform::qt::TDBGrid* g = pendientes ? DBGrid1 : DBGrid2;
    const int n = pendientes ? orden1_ : orden2_;
    // From order to column: 0 is the document (column 0), 1 the client (column 3) and 2 the date
    // (column 4).
    const int roja = n == 0 ? 0 : n == 1 ? 3 : 4;
    for (int c : {0, 3, 4}) g->Column(c).titleUnderlined = c == roja;
    // Changing titleUnderlined only alters the column's data; this call makes the grid take it up.
    g->ColumnsChanged();
    // \xBA is the Latin-1 ordinal sign, hence Q() below. The space after it ends the escape: a
    // hexadecimal digit placed right there would be read as part of it.
    static const char* const textos[2][3] = {{" [N\xBA de Doc.]", " [Cliente]", " [Fecha Venta]"},
                                             {" [N\xBA de Doc.]", " [Cliente]", " [Fecha Cobro]"}};
    (pendientes ? BTN_ORDEN1 : BTN_ORDEN2)->setText(Q(textos[pendientes ? 0 : 1][n]));
}

// Each press moves to the next of three orders, 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
// Each tab keeps its own.
void Tf_impagados::orden(bool pendientes)
{
    if (!open_) return;
    // A reference, so the line below changes the form's own counter, which titulosOrden() reads
    // afterwards.
    int& n = pendientes ? orden1_ : orden2_;
    n = (n + 1) % 3;
    // The third tag differs because the dates do: sale date for pending sales, collection date for
    // payments. The order must match the texts in titulosOrden().
    static const char* const tags[2][3] = {{"Datos_1", "Datos_2", "Datos_3"}, {"Datos_1", "Datos_2", "Datos_0"}};
    engine::TDvDbf& t = pendientes ? Pendientes() : Cobrados();
    platform::guarded([&] {
        t.SetOrderToTag(tags[pendientes ? 0 : 1][n]);
        t.Refresh();
    });
    titulosOrden(pendientes);
}

// Switches between one client's records and all of them. The client is the one the form was opened
// for, if any, and otherwise the one on the current row of the visible tab.
void Tf_impagados::filtroCliente()
{
    if (!open_) return;
    filtroActivo_ = !filtroActivo_;
    engine::TDvDbf& actual = enPendientes() ? Pendientes() : Cobrados();
    std::string cliente = ClientePendiente;
    if (cliente.empty() && !actual.IsEmpty()) cliente = platform::trimBlanks(actual.FieldByName("CLIENTE").AsString());
    if (filtroActivo_ && cliente.empty()) return;
    if (filtroActivo_) {
        std::string filtro;
        // FiltroCliente() writes the expression in filtro and returns false when the name cannot
        // be used in one. The switch then goes back to off, since no filter was set.
        if (!FiltroCliente(cliente, filtro)) {
            filtroActivo_ = false;
            MD()->MessageDlg(Q(engine::FilterTextRefusedMessage()), platform::qt::mtError, platform::qt::mbOK);
            return;
        }
        platform::guarded([&] {
            // Both tables get the same filter, so changing tabs still shows the same client.
            Pendientes().SetFilterTo(filtro);
            Cobrados().SetFilterTo(filtro);
            // The row that was current may be outside the filter, so both tables go to their first
            // visible one.
            Pendientes().First();
            Cobrados().First();
        });
        LB_FILTRO->setText(QStringLiteral("Solo muestra el Cliente seleccionado"));
        // With the filter on, the client's total is shown without pressing its button.
        importeTotal();
    } else {
        platform::guarded([&] {
            Pendientes().SetFilterTo("");
            Cobrados().SetFilterTo("");
            Pendientes().First();
            Cobrados().First();
        });
        LB_FILTRO->setText(QStringLiteral("Todos los Registros"));
    }
    estadoTab();
}

// Key and button both come here. Deleting needs the Ctrl+B unlock and no record being edited;
// otherwise nothing happens and nothing is said.
void Tf_impagados::onDelete()
{
    if (!open_ || !borradoActivo_ || recordBeingEdited()) return;
    borrar();
}

// Deletes the current row of the visible tab after asking, then works out that tab's totals again.
void Tf_impagados::borrar()
{
    const bool pendientes = enPendientes();
    engine::TDvDbf& t = pendientes ? Pendientes() : Cobrados();
    if (t.IsEmpty()) {
        MD()->MessageDlg(pendientes ? QStringLiteral("Tabla Pendientes Vacia :\rNo hay registros que borrar.")
                                    : QStringLiteral("Tabla de Pendientes Cobrados Vacia :\rNo hay registros que borrar."),
                         platform::qt::mtError, platform::qt::mbOK);
        return;
    }
    // The number goes through atoll to drop padding: "   125" with type CT is shown as 125/CT.
    const QString venta = QString::number(std::atoll(t.FieldByName("N_ALBARAN").AsString().c_str())) + QStringLiteral("/") +
                          platform::qt::dbcontrol::fromAnsi(t.FieldByName("TIPO").AsString());
    const QString pregunta = (pendientes ? QStringLiteral("Esta seguro de Borrar el Pte. de Cobro de la Venta : ")
                                         : QStringLiteral("Esta seguro de Borrar el Cobro de la Venta : ")) +
                             venta + QStringLiteral("\rAviso de Borrado");
    const int respuesta = MD()->MessageDlg(pregunta, pendientes ? platform::qt::mtCustom : platform::qt::mtConfirmation,
                                           platform::qt::mbYes | platform::qt::mbNo);
    // Closing the question in another way counts as no.
    if (respuesta != platform::qt::mrYes) return;
    try {
        t.Delete();
        // Inside the try, so it is skipped when the delete fails.
        t.Refresh();
    } catch (...) {
        // A record another desktop holds stays: deleting reports nothing.
    }
    platform::guarded([&] { pendientes ? totalesPendientes() : totalesCobrados(); });
}

// Only the F10 key comes here; the button calls buscar() directly, so a search can be started even
// while the pending grid has the focus.
void Tf_impagados::onSearch()
{
    if (!open_ || recordBeingEdited()) return;
    if (enPendientes() && focusWidget() == DBGrid1) {
        // On the pending amount F10 is the calculator.
        calculadora();
        return;
    }
    buscar();
}

// Repeats the checks of onSearch() because the button arrives without them. It finds a record of
// the visible tab's table and moves the grid to it.
void Tf_impagados::buscar()
{
    if (!open_ || recordBeingEdited()) return;
    PN_RANGO->hide();
    const bool pendientes = enPendientes();
    engine::TDvDbf& t = pendientes ? Pendientes() : Cobrados();
    if (t.IsEmpty()) {
        MD()->MessageDlg(pendientes ? QStringLiteral("Tabla Pendientes Vacia :\rNo hay registros que Buscas.")
                                    : QStringLiteral("Tabla de Pendientes Cobrados Vacia :\rNo hay registros que buscar."),
                         platform::qt::mtError, platform::qt::mbOK);
        return;
    }
    FBusca1->Retorno.clear();  // the record number
    // Each branch describes its own file. The lists run in parallel, one entry per column, and an
    // empty index means the column has no tag. The main difference is the date: FECHA with DATOS_3
    // here, FECHA_C with DATOS_0 for payments.
    if (pendientes) {
        FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Operaciones Ventas Ptes. de Cobro");
        FBusca1->Tabla = QStringLiteral("DATOS_I.DBF");
        FBusca1->Indice = QStringLiteral("DATOS_I.MDX");
        FBusca1->Columnas = {QStringLiteral("Nº Ope."), QStringLiteral("Tip."),     QStringLiteral("Fecha"),
                             QStringLiteral("Cliente"), QStringLiteral("Importe "), QStringLiteral("Pte. Cobro")};
        FBusca1->Campos = {QStringLiteral("N_ALBARAN"), QStringLiteral("TIPO"),     QStringLiteral("FECHA"),
                           QStringLiteral("CLIENTE"),   QStringLiteral("TOTAL_EU"), QStringLiteral("PTE_EU")};
        FBusca1->Indices = {QStringLiteral("DATOS_4"), {}, QStringLiteral("DATOS_3"), QStringLiteral("DATOS_2"), {}, {}};
    } else {
        FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Operaciones Ventas Cobrados");
        FBusca1->Tabla = QStringLiteral("DATOS_IP.DBF");
        FBusca1->Indice = QStringLiteral("DATOS_IP.MDX");
        FBusca1->Columnas = {QStringLiteral("N. Ope"),  QStringLiteral("Tipo"),    QStringLiteral("Fecha C."),
                             QStringLiteral("Cliente"), QStringLiteral("Cobrado"), QStringLiteral("Pte. Cobro")};
        FBusca1->Campos = {QStringLiteral("N_ALBARAN"), QStringLiteral("TIPO"),     QStringLiteral("FECHA_C"),
                           QStringLiteral("CLIENTE"),   QStringLiteral("TOTAL_EU"), QStringLiteral("PTE_EU")};
        FBusca1->Indices = {QStringLiteral("DATOS_4"), {}, QStringLiteral("DATOS_0"), QStringLiteral("DATOS_2"), {}, {}};
    }
    // Common to both searches, because their six columns have the same kinds of data in the same
    // order; a column changed in one branch alone would break this.
    FBusca1->Tipos = {QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("D"),
                      QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("N")};
    FBusca1->LongCol = {{}, {}, {}, QStringLiteral("400"), {}, {}};
    // Otherwise a search closed without choosing would jump to the record found last time.
    FBusca1->Registro.clear();
    platform::guarded([&] { FBusca1->Execute(); });
    const QString registro = FBusca1->Registro.isEmpty() ? QString() : FBusca1->Registro.first().trimmed();
    if (registro.isEmpty()) return;
    platform::guarded([&] {
        // With Retorno empty the result is a record number, so Go() reaches the exact row, even
        // among several sales with the same document number.
        t.Go(registro.toInt());
        estadoTab();
    });
}

// Prints nothing yet: it shows the range panel, and choosing one of its three buttons starts
// imprimirLista(). The payment panel is hidden so that both are not open together.
void Tf_impagados::onPrint()
{
    if (!open_ || recordBeingEdited()) return;
    PN_PAGO->hide();
    PN_RANGO->show();
    RB_TODOS->setFocus();
}

// Shows the preview of the visible tab's list. The range is applied as a filter on the same table
// that the grid shows, so it has to be removed afterwards.
void Tf_impagados::imprimirLista(int rango)
{
    const bool pendientes = enPendientes();
    engine::TDvDbf& t = pendientes ? Pendientes() : Cobrados();
    if (t.IsEmpty()) {
        MD()->MessageDlg(pendientes ? QStringLiteral("Tabla Pendientes Vacia :\rNo hay registros que imprimir.")
                                    : QStringLiteral("Tabla de Pendientes Cobrados Vacia :\rNo hay registros que imprimir."),
                         platform::qt::mtError, platform::qt::mbOK);
    } else {
        platform::guarded([&] {
            // Each range takes the plain type and the one with "+". Types have three characters,
            // which is why the plain one is written with a blank: 'CT '. Range 0 sets no filter of
            // its own.
            if (rango == 1) t.SetFilterTo("TIPO ='CT ' .OR. TIPO ='CT+'");
            if (rango == 2) t.SetFilterTo("TIPO ='CR ' .OR. TIPO ='CR+'");
            // The list reads from the table itself, so the filter must stay in place until
            // ShowModal() returns.
            auto listado = pendientes ? Tprn_impagados(t) : Tprn_pagados(t);
            datamodel::forms::TQRStandardPreview::ShowModal(*listado, this);
        });
        // In a guard of its own, so that the range's filter is removed even when building or
        // showing the list threw.
        platform::guarded([&] {
            t.SetFilterTo("");
            t.First();
        });
    }
    PN_RANGO->hide();
    for (auto* r : {RB_TODOS, RB_SIMPLIFICADAS, RB_ALBARANES}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for a moment. The panel then opens next time with nothing chosen.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    DBGrid1->setFocus();
    estadoTab();
}

// Uses the main menu's drawer action, with the menu's own settings.
void Tf_impagados::onDrawer() { shell::BotonCajonMenu(*shell::fMenu); }

// This and the next three keys move the pending table whichever tab is visible. They are held back
// during editing, because moving off a record in edit state can post it.
void Tf_impagados::onPrior()
{
    if (open_ && !recordBeingEdited()) platform::guarded([&] { Pendientes().Prior(); });
}
void Tf_impagados::onNext()
{
    if (open_ && !recordBeingEdited()) platform::guarded([&] { Pendientes().Next(); });
}
void Tf_impagados::onFirst()
{
    if (open_ && !recordBeingEdited()) platform::guarded([&] { Pendientes().First(); });
}
void Tf_impagados::onLast()
{
    if (open_ && !recordBeingEdited()) platform::guarded([&] { Pendientes().Last(); });
}

// True while the pending table is being edited or inserted into; the collected table is not looked
// at. closed_ is tested first because after closing there is no state worth asking for.
bool Tf_impagados::recordBeingEdited() const
{
    if (!open_ || closed_) return false;
    const auto s = Pendientes().State();
    return platform::isEditState(s);
}

void Tf_impagados::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+B locks and unlocks deleting. The button's state follows borradoActivo_, which
    // onDelete() checks as well, since the key does not depend on the button.
    if (e->key() == Qt::Key_B && (e->modifiers() & Qt::ControlModifier)) {
        borradoActivo_ = !borradoActivo_;
        BTN_F3->setEnabled(borradoActivo_);
        return;
    }
    switch (e->key()) {
    // Consumed here so that it does not reach the base form; the client filter is set with the
    // button.
    case Qt::Key_F7: return;  // the button only
    case Qt::Key_F8:
        // During an edit the key is consumed without opening another payment over the one in
        // progress.
        if (!recordBeingEdited()) entradaPago(Modo::Venta);
        return;
    case Qt::Key_F9:
        if (!recordBeingEdited()) entradaPago(Modo::Cliente);
        return;
    case Qt::Key_F12: onDrawer(); return;
    default: TFormBase::keyPressEvent(e);
    }
}

// Refuses to close while a pending record is being edited, so that the change is not lost or left
// half done.
void Tf_impagados::closeEvent(QCloseEvent* e)
{
    if (recordBeingEdited()) {
        MD()->MessageDlg(QStringLiteral("No se puede cerrar la ventana : :\rNo se puede cerrar la ventana. Se está "
                                        "insertando/editando un registro."),
                         platform::qt::mtError, platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    // The base form may still refuse. Closing the tables before knowing that would leave an open
    // window without data.
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace documents::forms
