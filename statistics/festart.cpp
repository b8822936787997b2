/*
 * Shows a file of per-article statistics on three pages and generates it anew for a range of
 * dates. Both grids, the value labels and the charts follow the current record of one table,
 * TB_ESTADISTICA, through one data source, so a move made on one page is seen on the others.
 * Generation checks the dates, asks for consent, drives three progress bars and then refreshes the
 * buttons, the date label and the charts. The constructor opens the table last, because opening
 * updates widgets that must exist by then.
 */
#include "statistics/festart.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "platform/qt/graficobarras.h"
#include "platform/qt/messagebox.h"
#include "reports/estadisticaarticulos.h"
#include "reports/fimp_eart.h"
#include "shell/fmenu.h"
#include "statistics/generaestadistica.h"
#include "statistics/selectorfecha.h"
#include "statistics/titulosresumen.h"
#include "statistics/ventanagraficos.h"

namespace statistics::forms {

namespace {

// Falls back to the current directory when there is no main menu. The table, its deletion, the
// search window and the generator all take their path from here, so they work on the same
// directory.
std::string dirDatos() { return shell::fMenu ? shell::fMenu->DirDatos : std::string("."); }

void aviso(const QString& texto) { platform::qt::MD()->MessageDlg(texto, platform::qt::mtCustom, platform::qt::mbOK); }

QPushButton* boton(QWidget* padre, const char* nombre, const char* texto, const char* pista)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(QString::fromUtf8(pista));
    // Without focus on the buttons, a click leaves the keyboard in the date or grid where the user
    // was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The four monthly charts: title, enlarged title and field prefix.
struct Grafico {
    const char* titulo;
    const char* ampliado;
    // A month's field is this prefix, an underscore and two digits: "UDS_CP" for March gives
    // UDS_CP_03.
    const char* campo;
};
// The position is the chart number used everywhere: entry 0 belongs to Chart3 and entry 3 to
// Chart6, and ChartClick() and barras() index this array with it. Reordering it changes which data
// each chart shows.
const std::array<Grafico, 4> kGraficos = {{{"Uds. Compras Mensuales", "Uds.Compras Mensuales", "UDS_CP"},
                                           {"Importes Compras Mensuales", "Importes Compras Mensuales", "IMP_CP"},
                                           {"Importes Ventas Mensuales", "Importes Ventas Mensuales", "IMP_VT"},
                                           {"Uds. Ventas Mensuales", "Uds.Ventas Mensuales", "UDS_VT"}}};

// Used for the enlarged chart only; the small ones label their bars 01 to 12.
const std::array<const char*, 12> kMeses = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                            "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

}  // namespace

TF_Estart::TF_Estart(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_Estart"));
    setWindowTitle(QStringLiteral("  Estadísticas de Artículos"));
    // Only the set-up happens here. The table is opened by abrir() at the end, when the buttons
    // and the label it updates have been built.
    reports::ConfigurarEstadistica(TB_ESTADISTICA, dirDatos());
    DT_ESTADISTICA.SetDataSet(&TB_ESTADISTICA);

    // 1. The range starts on the work date.
    fecha_i = SelectorFecha(this, "fecha_i");
    fecha_f = SelectorFecha(this, "fecha_f");
    // Each entry carries the address of a member pointer, so the loop below both creates the
    // button and stores it in the form. The clicks are connected further down.
    const struct {
        QPushButton** boton;
        const char *nombre, *texto, *pista;
    } botones[] = {
        {&BTN_GENERA, "BTN_GENERA", "F9", "Actualizar/Crear fichero de Estadísticas"},
        {&Btn_Busca, "Btn_Busca", "F10", "Búsqueda en el fichero de Artículos"},
        {&btn_imprime, "btn_imprime", "F12", "Resumen Ampliado Impreso de las Estadísticas actuales"},
        {&btn_inicio, "btn_inicio", "Inicio", "ir al primer registro"},
        {&btn_anterior, "btn_anterior", "Re.Pag.", "ir al registro anterior"},
        {&btn_siguiente, "btn_siguiente", "Av.Pag.", "ir al registro siguiente"},
        {&btn_ultimo, "btn_ultimo", "Fin", "ir al último registro"},
        {&Btn_salir, "Btn_salir", "Esc", "Salir del módulo actual y volver al Menú Principal"},
    };
    for (const auto& b : botones) *b.boton = boton(this, b.nombre, b.texto, b.pista);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);

    pn_proceso = new QWidget(this);
    pn_proceso->setObjectName(QStringLiteral("pn_proceso"));
    auto* proceso = new QHBoxLayout(pn_proceso);
    auto galga = [&](const char* nombre, const char* texto) {
        auto* g = new QProgressBar(pn_proceso);
        g->setObjectName(QString::fromLatin1(nombre));
        g->setFormat(QString::fromUtf8(texto) + QStringLiteral(" %p%"));
        g->setTextVisible(true);
        // Qt shows a range of 0 to 0 as a busy indicator, so an idle bar runs from 0 to 1 and
        // reads 0 %.
        g->setRange(0, 1);
        g->setValue(0);
        proceso->addWidget(g);
        return g;
    };
    g_ctdo = galga("g_ctdo", "Tickets");
    g_cdto = galga("g_cdto", "Albaranes");
    g_compras = galga("g_compras", "Fichero de Compras   ");
    pn_proceso->hide();

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("bsSkinPageControl1"));
    // The order fixes the page numbers that paginasChange() tests: 0 is the list, 1 the details
    // and 2 the units.
    const std::array<QWidget**, 3> hojas = {&pag_general, &pag_detalles, &pag_resumen};
    const std::array<const char*, 3> titulos = {"&General", "&Detalles", "&Resumen"};
    for (std::size_t i = 0; i < hojas.size(); ++i) {
        *hojas[i] = new QWidget;
        (*hojas[i])->setObjectName(QStringLiteral("bsSkinTabSheet%1").arg(i + 1));
        paginas->addTab(*hojas[i], QString::fromLatin1(titulos[i]));
    }

    // Page "General": the list; the fourth column shows the family code.
    dbg_general = RejillaResumen(pag_general, "bsSkinDBGrid1",
                                 {{"CODIGO", "Código", 70},
                                  {"REFERENCIA", "Referencia", 110},
                                  {"DESCRIPCIO", "Descripción", 380},
                                  {"FAMILIA", "Familia", 70}});
    dbg_general->SetDataSource(&DT_ESTADISTICA);
    dbg_general->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(pag_general))->addWidget(dbg_general);

    // Page "Detalles": the current record, label and value side by side, and the charts.
    auto* detalles = new QGridLayout(pag_detalles);
    detalles->setVerticalSpacing(0);
    // Makes a bold label bound to one field of the current record. The labels are not kept in
    // members; the destructor finds them again by their type.
    auto valor = [&](const char* campo) {
        auto* t = new platform::qt::TDBText(pag_detalles);
        t->setObjectName(QStringLiteral("DB_") + QString::fromLatin1(campo));
        t->SetDataSource(&DT_ESTADISTICA);
        t->SetDataField(campo);
        t->setFont(negrita);
        return t;
    };
    // Puts the caption in column c and the values in column c + 1, so callers pass 0 or 2 for the
    // left and right halves of the grid. Several fields share one cell with a slash between them:
    // {"UDS_CP", "IMP_CP"} reads as units / amount.
    auto fila = [&](int f, int c, const char* etiqueta, std::initializer_list<const char*> campos) {
        detalles->addWidget(new QLabel(QString::fromUtf8(etiqueta), pag_detalles), f, c, Qt::AlignRight);
        auto* valores = new QHBoxLayout;
        bool primero = true;
        for (const char* campo : campos) {
            if (!primero) valores->addWidget(new QLabel(QStringLiteral("/"), pag_detalles));
            primero = false;
            valores->addWidget(valor(campo));
        }
        valores->addStretch();
        detalles->addLayout(valores, f, c + 1);
    };
    fila(0, 0, "Código :", {"CODIGO"});
    fila(0, 2, "Referencia :", {"REFERENCIA"});
    fila(1, 0, "Decripción :", {"DESCRIPCIO"});
    fila(1, 2, "Familia :", {"FAMILIA"});
    fila(2, 2, "Existencias Actuales :", {"EXISTENCIA"});
    detalles->addWidget(new QLabel(QStringLiteral("Compras "), pag_detalles), 3, 1);
    detalles->addWidget(new QLabel(QStringLiteral("Ventas "), pag_detalles), 3, 3);
    fila(4, 0, "Precio Mínimo :", {"CP_MI", "FECHACP_MI"});
    fila(4, 2, "Precio Mínimo :", {"VT_MI", "FECHAVT_MI"});
    fila(5, 0, "Precio Máximo :", {"CP_MA", "FECHACP_MA"});
    fila(5, 2, "Precio Máximo :", {"VT_MA", "FECHAVT_MA"});
    auto* graficos = new QGridLayout;
    graficos->setSpacing(4);
    std::array<platform::qt::TGraficoBarras**, 4> cuatro = {&Chart3, &Chart4, &Chart5, &Chart6};
    for (std::size_t g = 0; g < cuatro.size(); ++g) {
        auto* chart = new platform::qt::TGraficoBarras(pag_detalles);
        chart->setObjectName(QStringLiteral("Chart%1").arg(g + 3));
        chart->SetTitulo(QString::fromUtf8(kGraficos[g].titulo));
        chart->SetMarcas(false);
        // The chart number is captured by value, because the loop variable no longer exists when
        // the click comes.
        connect(chart, &platform::qt::TGraficoBarras::Pulsado, this, [this, g] { ChartClick(static_cast<int>(g)); });
        // Two charts a row: g = 2, which is Chart5, goes to row 2 / 2 = 1 and column 2 % 2 = 0.
        graficos->addWidget(chart, static_cast<int>(g / 2), static_cast<int>(g % 2));
        *cuatro[g] = chart;
    }
    detalles->addLayout(graficos, 6, 0, 1, 4);
    // Only the row of the charts stretches, so they take the height that the text rows leave over.
    detalles->setRowStretch(6, 1);
    fila(7, 0, "Uds/Importe Compras :", {"UDS_CP", "IMP_CP"});
    fila(7, 2, "Uds/Importe Ventas :", {"UDS_VT", "IMP_VT"});
    fila(8, 0, "Fecha Última Compra :", {"ULT_CP", "IMP_ULT_CP"});
    fila(8, 2, " Última Venta :", {"ULT_VT", "IMP_ULT_VT"});
    fila(9, 0, "Precio Costo Medio :", {"CP_MED"});
    fila(9, 2, "Precio Venta Medio :", {"VT_MED"});
    auto* beneficio = new QHBoxLayout;
    beneficio->addWidget(new QLabel(
        QStringLiteral("Beneficio Actual   Uds.Ventas * [Precio Medio Venta - Precio Medio Compra] :"), pag_detalles));
    beneficio->addWidget(valor("T_BENEFICIO"));
    beneficio->addStretch();
    detalles->addLayout(beneficio, 10, 0, 1, 4);
    detalles->setColumnStretch(1, 1);
    detalles->setColumnStretch(3, 1);

    // The enlarged chart, over the whole page while shown.
    pn_unico = new QWidget(pag_detalles);
    pn_unico->setObjectName(QStringLiteral("pn_unico"));
    // A child widget paints no background by default, and the labels and charts underneath would
    // show through.
    pn_unico->setAutoFillBackground(true);
    Chart1 = new platform::qt::TGraficoBarras(pn_unico);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetMarcas(false);
    connect(Chart1, &platform::qt::TGraficoBarras::Pulsado, this, [this] { Chart1Click(); });
    (new QVBoxLayout(pn_unico))->addWidget(Chart1);
    pn_unico->hide();
    pag_detalles->installEventFilter(this);

    // Page "Resumen": the units; a click in a units column sorts by it.
    dbg_unidades = RejillaResumen(pag_resumen, "bsSkinDBGrid2",
                                  {{"CODIGO", "Código", 65},
                                   {"REFERENCIA", "Referencia", 105},
                                   {"DESCRIPCIO", "Descripción", 280},
                                   {"UDS_CP", "Uds.Compras", 100},
                                   {"UDS_VT", "Uds.Ventas", 95},
                                   {"EXISTENCIA", "Stock", 75}});
    dbg_unidades->SetDataSource(&DT_ESTADISTICA);
    // Qt delivers the mouse events of an item view to its viewport, so a filter on the grid itself
    // would miss the clicks.
    dbg_unidades->viewport()->installEventFilter(this);
    (new QVBoxLayout(pag_resumen))->addWidget(dbg_unidades);

    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new QLabel(QStringLiteral("Desde Fecha :"), this));
    fechas->addWidget(fecha_i);
    fechas->addWidget(new QLabel(QStringLiteral("Hasta Fecha :"), this));
    fechas->addWidget(fecha_f);
    fechas->addStretch();
    for (QPushButton* b : {BTN_GENERA, Btn_Busca, btn_imprime}) fechas->addWidget(b);
    auto* abajo = new QHBoxLayout;
    for (QPushButton* b : {btn_inicio, btn_anterior, btn_siguiente, btn_ultimo}) abajo->addWidget(b);
    abajo->addStretch();
    abajo->addWidget(Btn_salir);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fechas);
    v->addWidget(Label1);
    v->addWidget(pn_proceso);
    v->addWidget(paginas, 1);
    v->addLayout(abajo);
    resize(kVentanaGraficos);

    connect(BTN_GENERA, &QPushButton::clicked, this, [this] { BTN_GENERAClick(); });
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { Btn_BuscaClick(); });
    connect(btn_imprime, &QPushButton::clicked, this, [this] { btn_imprimeClick(); });
    // Numbers the buttons 0 to 3 in the order of the list, which is the order that mover()
    // expects: first, prior, next, last. Each lambda keeps its own copy in p; a reference to this
    // local would dangle once the constructor ends.
    int paso = 0;
    for (QPushButton* b : {btn_inicio, btn_anterior, btn_siguiente, btn_ultimo})
        connect(b, &QPushButton::clicked, this, [this, p = paso++] { mover(p); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { accept(); });
    connect(paginas, &QTabWidget::currentChanged, this, [this](int p) { paginasChange(p); });
    // Connected only now, as the handler writes to the four charts and asks for the state of the
    // progress panel.
    DT_ESTADISTICA.OnDataChange = [this](platform::DataSource&, platform::Field*) { DT_ESTADISTICADataChange(); };

    // 2. The search window on the references file, its columns by option 3.
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->Path = QString::fromStdString(dirDatos());
    FBusca1->Tabla = QStringLiteral("DATOS_R.DBF");
    FBusca1->Indice = QStringLiteral("DATOS_R.MDX");
    FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Articulos");
    // Btn_BuscaClick() takes the first returned value as the article code, so this must remain the
    // first field returned.
    FBusca1->Retorno = QStringLiteral("CODIGO");
    // The five lists run in parallel: one position gives the field, heading, index tag, width and
    // type of the same column, so a column must be moved in all five. Option 3 set to 'R' puts the
    // reference first; with another value, or without a main menu, the description leads.
    if (shell::fMenu && shell::fMenu->OpcionesGenerales.En(3) == 'R') {
        FBusca1->Campos = {QStringLiteral("REFERENCIA"), QStringLiteral("DESCRIPCIO"), QStringLiteral("CODIGO")};
        FBusca1->Columnas = {QStringLiteral("Referencia"), QStringLiteral("Descripción"), QStringLiteral("Código")};
        FBusca1->Indices = {QStringLiteral("Datos_2"), QStringLiteral("Datos_3"), QStringLiteral("Datos_1")};
        FBusca1->LongCol = {QStringLiteral("100"), QStringLiteral("367"), QStringLiteral("75")};
        FBusca1->Tipos = {QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("N")};
    } else {
        FBusca1->Campos = {QStringLiteral("DESCRIPCIO"), QStringLiteral("REFERENCIA"), QStringLiteral("CODIGO")};
        FBusca1->Columnas = {QStringLiteral("Descripción"), QStringLiteral("Referencia"), QStringLiteral("Código")};
        FBusca1->Indices = {QStringLiteral("Datos_3"), QStringLiteral("Datos_2"), QStringLiteral("Datos_1")};
        FBusca1->LongCol = {QStringLiteral("367"), QStringLiteral("100"), QStringLiteral("75")};
        FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("N")};
    }

    // 3 to 5. The file of the last generation.
    abrir();
    // Called directly so that the charts are filled even when no file could be opened; they then
    // get twelve bars of zero each.
    DT_ESTADISTICADataChange();
}

TF_Estart::~TF_Estart()
{
    // The grids and value labels outlive the data source: they let go of it first.
    for (platform::qt::TDBGrid* g : {dbg_general, dbg_unidades}) g->SetDataSource(nullptr);
    for (platform::qt::TDBText* t : findChildren<platform::qt::TDBText*>()) t->SetDataSource(nullptr);
    // The tables close last, when no grid or label is bound to them any more.
    cerrarTablas();
}

QString TF_Estart::TextoFechas()
{
    return QStringLiteral("Error de Fechas: \rLa Fecha Inicial no puede ser mayor que la Fecha Final.");
}

QString TF_Estart::TextoPregunta()
{
    return QStringLiteral(
        "Este proceso puede durar varios minutos dependiendo\rdel volumen de información de las "
        "tablas.\rEs necesario que nadie trabaje en Red en estos momentos.\rDesea continuar con el "
        "proceso?");
}

QString TF_Estart::TextoNoAbre()
{
    return QStringLiteral("Se ha producido un Error: \rNo se puede abrir el fichero de Estadisticas.");
}

QString TF_Estart::TextoVacia()
{
    return QStringLiteral(
        "Tabla de Estadísticas Vacia:\rNo hay registros que buscar.\rDebe generar el fichero de "
        "Estadísticas.");
}

QString TF_Estart::TextoSinGenerar() { return QStringLiteral("No se ha generado el Fichero de Estadísticas."); }

QColor TF_Estart::ColorMes(int mes)
{
    static const QColor kColores[5] = {QColor(0xFF0000), QColor(0x0000FF), QColor(0x00FFFF), QColor(0x008000),
                                       QColor(0x00FF00)};
    // The five colours repeat over the year: month 6 gives 5 % 5 = 0, the first colour again, and
    // month 12 gives 11 % 5 = 1, the second. The month must be 1 or more, as 0 would give index
    // -1.
    return kColores[(mes - 1) % 5];
}

void TF_Estart::abrir()
{
    // Turns every failure into false, an exception as well as a table that stays inactive, so that
    // the caller can make a second attempt. The sharing and deleted-record settings are made
    // before Open().
    auto abre = [this] {
        try {
            TB_ESTADISTICA.SetExclusive(false);
            TB_ESTADISTICA.SetHideDeletedRecs(true);
            TB_ESTADISTICA.Open();
            return TB_ESTADISTICA.Active();
        } catch (...) {
            return false;
        }
    };
    // A file that cannot be opened (damaged, its index broken) is dropped and made anew.
    if (!abre()) {
        reports::BorrarEstadistica(dirDatos());
        // There is one retry only. If it fails too, the form still opens: the table is inactive,
        // the buttons stay hidden and the label says that nothing has been generated.
        if (!abre()) aviso(TextoNoAbre());
    }
    mostrarBotones();
    ponerLabel1();
}

void TF_Estart::mostrarBotones()
{
    // Active() is tested first, so that IsEmpty() is asked only of an open table. BTN_GENERA and
    // Btn_salir are left out of the list below: with no data, generating and leaving must remain
    // possible.
    const bool hay = TB_ESTADISTICA.Active() && !TB_ESTADISTICA.IsEmpty();
    for (QPushButton* b : {btn_inicio, btn_anterior, btn_siguiente, btn_ultimo, Btn_Busca, btn_imprime}) b->setVisible(hay);
}

void TF_Estart::ponerLabel1()
{
    if (!TB_ESTADISTICA.Active() || TB_ESTADISTICA.IsEmpty()) {
        Label1->setText(TextoSinGenerar());
        return;
    }
    // The date is the modification time of the file on disk, not a stored value, so any later
    // write to the file moves it.
    const QFileInfo f(QString::fromStdString(reports::RutaEstadistica(dirDatos())));
    Label1->setText(QStringLiteral("Fichero generado el día : ") + f.lastModified().toString(QStringLiteral("dd/MM/yyyy")));
}

void TF_Estart::BTN_GENERAClick()
{
    const platform::DateTime desde = FechaDe(*fecha_i), hasta = FechaDe(*fecha_f);
    // Equal dates pass and give a range of one day.
    if (hasta < desde) {
        aviso(TextoFechas());
        fecha_i->setFocus();
        return;
    }
    if (platform::qt::MD()->MessageDlg(TextoPregunta(), platform::qt::mtCustom, platform::qt::mbYes | platform::qt::mbNo) ==
        platform::qt::mrNo)
        return;
    // If another page was showing, this also runs paginasChange(), which hides the enlarged chart
    // and puts the table back in DATOS_1 order before the generation starts.
    paginas->setCurrentIndex(0);
    for (QProgressBar* g : {g_ctdo, g_cdto, g_compras}) {
        g->setRange(0, 1);
        g->setValue(0);
    }
    // While this panel is shown, DT_ESTADISTICADataChange() returns at once, so the charts are not
    // redrawn for each record written.
    pn_proceso->show();
    // Keeps the bound grids and labels from following the table while it is being filled; it must
    // be paired with EnableControls() below.
    TB_ESTADISTICA.DisableControls();
    PeticionEstadistica p;
    p.desde = desde;
    p.hasta = hasta;
    p.modoPrecios = shell::fMenu ? shell::fMenu->ModoPrecios : std::string();
    p.dirDatos = dirDatos();
    // The starting value matters if an exception ends the generation before r is assigned: the
    // code below then reports a failure and not a finished file.
    ResultadoEstadistica r = ResultadoEstadistica::Rechazada;
    platform::guarded([&] {
        r = GenerarEstadistica(*datamodel::DM_TABLAS, TB_ESTADISTICA, p,
                               [this](FaseEstadistica fase, int visitados, int total) {
                                   QProgressBar* g = fase == FaseEstadistica::Tickets     ? g_ctdo
                                                     : fase == FaseEstadistica::Albaranes ? g_cdto
                                                                                          : g_compras;
                                   // A total of 0 still gives a range of 0 to 1 and not Qt's busy
                                   // display. QProgressBar ignores a value outside its range, so
                                   // the count is capped: 105 visited of 100 is shown as 100.
                                   g->setRange(0, std::max(total, 1));
                                   g->setValue(std::min(visitados, std::max(total, 1)));
                                   // The event loop does not run during the generation, so the bar
                                   // is painted directly.
                                   g->repaint();
                               });
    });
    // Hidden before the controls are enabled, so that a data change raised from here on reaches
    // the charts.
    pn_proceso->hide();
    TB_ESTADISTICA.EnableControls();
    if (r == ResultadoEstadistica::Hecha) {
        ponerLabel1();
    } else {
        // Both kinds of failure show the message, but only Fallida changes the label; after
        // Rechazada the earlier text stays.
        aviso(QString::fromStdString(TextoFalloEstadistica()));
        // A partial file is never announced with the last good date.
        if (r == ResultadoEstadistica::Fallida) Label1->setText(TextoSinGenerar());
    }
    // Runs after success and failure alike, since the table may have gone from empty to filled or
    // the other way round.
    mostrarBotones();
    DT_ESTADISTICADataChange();
}

void TF_Estart::Btn_BuscaClick()
{
    if (!TB_ESTADISTICA.Active() || TB_ESTADISTICA.IsEmpty()) {
        aviso(TextoVacia());
        return;
    }
    // Emptied first, so that the choice of an earlier search cannot be taken for a new one when
    // the window is left without choosing.
    FBusca1->Registro.clear();
    FBusca1->Execute();
    if (FBusca1->Registro.isEmpty()) return;
    const std::string codigo = FBusca1->Registro.first().trimmed().toStdString();
    if (codigo.empty()) return;
    // The code is sought on the code tag whatever the page's order, and the order stays.
    platform::guarded([&] { reports::SituarEnCodigo(TB_ESTADISTICA, codigo); });
}

void TF_Estart::btn_imprimeClick()
{
    if (!TB_ESTADISTICA.Active() || TB_ESTADISTICA.IsEmpty()) return;
    // The report works on the form's own open table. exec() blocks until the window closes, so a
    // local object lives long enough.
    reports::forms::TF_IMP_EART listado(TB_ESTADISTICA, this);
    listado.exec();
}

// Builds the twelve bars of one chart from the current record. With a closed or empty table the
// values stay 0, so the caller gets twelve bars in either case.
std::vector<platform::qt::BarraGrafico> TF_Estart::barras(int grafico, bool meses) const
{
    std::vector<platform::qt::BarraGrafico> bs;
    // The cast allows the reading calls from a const method; the record is neither moved nor
    // changed here.
    auto& t = const_cast<engine::TDvDbf&>(TB_ESTADISTICA);
    for (int m = 1; m <= 12; ++m) {
        const QString etiqueta = meses ? QString::fromLatin1(kMeses[static_cast<std::size_t>(m - 1)])
                                       : QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
        double v = 0;
        if (t.Active() && !t.IsEmpty()) {
            char nombre[16];
            // For chart 0 and month 3 the name is "UDS_CP_03". The prefixes have 6 characters, so
            // 6 + 3 and the closing zero take 10 of the 16 bytes; a longer prefix must still fit,
            // or snprintf cuts the name short.
            std::snprintf(nombre, sizeof nombre, "%s_%02d", kGraficos[static_cast<std::size_t>(grafico)].campo, m);
            v = t.FieldByName(nombre).AsFloat();
        }
        bs.push_back({etiqueta, v, ColorMes(m)});
    }
    return bs;
}

void TF_Estart::DT_ESTADISTICADataChange()
{
    // isHidden() looks at the panel's own flag and not at whether the window is on screen, so the
    // call from the constructor, before the form is shown, gets through. Each pass reads 4 x 12 =
    // 48 fields, which is skipped during a generation.
    if (!pn_proceso->isHidden()) return;
    const std::array<platform::qt::TGraficoBarras*, 4> cuatro = {Chart3, Chart4, Chart5, Chart6};
    for (std::size_t g = 0; g < cuatro.size(); ++g) cuatro[g]->SetBarras(barras(static_cast<int>(g), false));
}

void TF_Estart::ChartClick(int grafico)
{
    Chart1->Limpiar();
    QString descripcion;
    if (TB_ESTADISTICA.Active() && !TB_ESTADISTICA.IsEmpty())
        descripcion = platform::qt::dbcontrol::fromAnsi(TB_ESTADISTICA.FieldByName("DESCRIPCIO").AsString());
    // The second line of the title is the article's description, left blank when there is no
    // current record.
    Chart1->SetTitulo(QString::fromUtf8(kGraficos[static_cast<std::size_t>(grafico)].ampliado) + QLatin1Char('\n') +
                      descripcion);
    Chart1->SetBarras(barras(grafico, true));
    // The page may have changed size since the last time, so the panel is fitted again before it
    // is shown, then raised above the labels and charts that share its parent.
    pn_unico->setGeometry(pag_detalles->rect());
    pn_unico->show();
    pn_unico->raise();
}

// The small charts were only covered, so hiding the panel is enough to bring them back.
void TF_Estart::Chart1Click() { pn_unico->hide(); }

void TF_Estart::paginasChange(int pagina)
{
    if (pagina == 0) pn_unico->hide();
    // Entering the list or the units page restores the DATOS_1 order. The details page is left out
    // on purpose of the test: an order chosen by a click on the units page still holds there, and
    // the movement buttons follow it.
    if ((pagina == 0 || pagina == 2) && TB_ESTADISTICA.Active())
        platform::guarded([this] { TB_ESTADISTICA.SetOrderToTag("DATOS_1"); });
}

void TF_Estart::dbg_unidadesCellClick(int columna)
{
    if (!TB_ESTADISTICA.Active()) return;
    // The numbers are positions in the column list given to dbg_unidades: 3 is UDS_CP and 4 is
    // UDS_VT. If columns are added or moved there, these must change too. A click in another
    // column keeps the present order.
    const char* tag = columna == 3 ? "DATOS_5" : columna == 4 ? "DATOS_6" : nullptr;
    if (tag) platform::guarded([&] { TB_ESTADISTICA.SetOrderToTag(tag); });
}

void TF_Estart::mover(int paso)
{
    if (!TB_ESTADISTICA.Active()) return;
    platform::guarded([&] {
        // The step numbers come from the order in which the constructor connects the buttons.
        switch (paso) {
        case 0: TB_ESTADISTICA.First(); break;
        case 1: TB_ESTADISTICA.Prior(); break;
        case 2: TB_ESTADISTICA.Next(); break;
        default: TB_ESTADISTICA.Last(); break;
        }
    });
}

bool TF_Estart::eventFilter(QObject* watched, QEvent* e)
{
    // The release is used because the grid has already handled the press, which is what moves the
    // current cell, so SelectedColumn() can tell the column clicked.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        watched == dbg_unidades->viewport())
        dbg_unidadesCellClick(dbg_unidades->SelectedColumn());
    // Keeps the enlarged chart covering the page when the window changes size, since no layout
    // does it.
    if (watched == pag_detalles && e->type() == QEvent::Resize) pn_unico->setGeometry(pag_detalles->rect());
    // The event is passed on and not consumed, so the grid and the page still do their own work
    // with it.
    return TFormBase::eventFilter(watched, e);
}

// Runs when the window closes and again from the destructor, so closing a table that is already
// closed has to be harmless.
void TF_Estart::cerrarTablas()
{
    if (datamodel::DM_TABLAS) {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        // Each table has its own guarded call, so that trouble in closing one does not keep the
        // others open.
        for (engine::TDvDbf* t : {&dm.TB_CTDO_DET, &dm.TB_CDTO_DET, &dm.TB_COMPRAS_DET, &dm.TB_COMPRAS_CAB})
            platform::guarded([t] { t->Close(); });
    }
    platform::guarded([this] { TB_ESTADISTICA.Close(); });
}

void TF_Estart::closeEvent(QCloseEvent* e)
{
    // The base class decides first. If it refuses the close, the window stays in use and its
    // tables must stay open.
    TFormBase::closeEvent(e);
    if (e->isAccepted()) cerrarTablas();
}

}  // namespace statistics::forms
