/*
 * Sums the sales of a range of dates by family into two work tables, cash and credit, and shows
 * each on its own tab with a grid and three totals. Calcular closes the tables, has them filled
 * anew, reopens them and stores the totals in contado_ and credito_. Listado then prints the table
 * of the tab in front with those stored totals, so it depends on a computation having left that
 * table open. The grids reach the tables through two data sources, which must be detached before
 * the members go away.
 */
#include "statistics/fcajaffm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "cash/ticketresumen.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"
#include "statistics/prn_rcajafms.h"
#include "statistics/titulosresumen.h"

namespace statistics::forms {

namespace {

// The grid of one page: code, name, cost, sales, profit, percent and units.
platform::qt::TDBGrid* rejilla(QWidget* padre, const char* nombre, const char* tituloUds)
{
    // Both pages share this layout and differ only in the title of the units column. The widths of
    // the first two columns also fix the indent of the totals row in the constructor.
    return RejillaResumen(padre, nombre,
                          {{"FAMILIA", "Cod.", 45},
                           {"D_FAMILIA", "Familia", 230},
                           {"COSTO_EU", "Costos", 85},
                           {"VENTAS_EU", "Ventas", 85},
                           {"BENEFIC_EU", "Beneficios", 85},
                           {"BE", "% Beneficio", 85},
                           {"UDS", tituloUds, 70}});
}

QLabel* total(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same 85 as the width of the three amount columns, so each total is at least as wide as
    // its column.
    l->setMinimumWidth(85);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString importe(platform::Money m) { return cash::Importe(m.toDouble(), 8); }

}  // namespace

Tf_cajaffm::Tf_cajaffm(QWidget* parent) : TResumenFechas(QStringLiteral(" Caja entre fechas (....por Familias)"), parent)
{
    setObjectName(QStringLiteral("f_cajaffm"));
    Fecha_i->setObjectName(QStringLiteral("fecha_i"));
    Fecha_f->setObjectName(QStringLiteral("fecha_f"));
    for (QDateEdit* e : {Fecha_i, Fecha_f}) e->setToolTip(QStringLiteral("Selección de la Fecha a consultar"));
    // The base form's button under a second name, not another button: when the base shows or hides
    // btn_imprimirt, that is the state onDrawer tests.
    Btn_Imprimir = btn_imprimirt;
    Btn_Imprimir->setObjectName(QStringLiteral("Btn_Imprimir"));

    // The work tables need the families table and the year's paths, so without the data module or
    // the main menu they stay unconfigured and the window is still built.
    if (datamodel::DM_TABLAS && shell::fMenu) {
        engine::TDvDbf& familias = datamodel::DM_TABLAS->TB_FAMILIAS;
        ConfigurarFamilias(temp_ctdo, VentasFamilias::Contado, Ruta(VentasFamilias::Contado), familias);
        ConfigurarFamilias(temp_cdto, VentasFamilias::Credito, Ruta(VentasFamilias::Credito), familias);
    }
    DT_SUMAR_CTDO.SetDataSet(&temp_ctdo);
    DT_SUMAR_CDTO.SetDataSet(&temp_cdto);

    chk_impuestos = new QCheckBox(QStringLiteral("Impuestos Incluidos"), this);
    chk_impuestos->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    solapas = new QTabWidget(this);
    solapas->setObjectName(QStringLiteral("bsSkinPageControl1"));

    struct Pagina {
        // A reference to the form's own page pointer: assigning p.hoja in the loop below sets
        // pag_contado or pag_credito, even through a const Pagina. The grids and total labels take
        // those pointers as parents, so the loop must run before they are created.
        QWidget*& hoja;
        const char* nombre;
        const char* texto;
        const char* pista;
    };
    const Pagina paginas[] = {
        {pag_contado, "bsSkinTabSheet2", "Fact.Simp.", "Resumen Total de las Operaciones de Contado realizadas"},
        {pag_credito, "bsSkinTabSheet3", "Albaranes", "Resumen Total de las Operaciones de Créditos realizadas"}};
    // The cash page is added first, and QTabWidget makes its first tab the current one, so the
    // window opens on it.
    for (const Pagina& p : paginas) {
        p.hoja = new QWidget(solapas);
        p.hoja->setObjectName(QString::fromLatin1(p.nombre));
        const int i = solapas->addTab(p.hoja, QString::fromUtf8(p.texto));
        solapas->setTabToolTip(i, QString::fromUtf8(p.pista));
    }
    DBGrid_CTDO = rejilla(pag_contado, "DBGrid_CTDO", "Uds.");
    DBGrid_CDTO = rejilla(pag_credito, "DBGrid_CDTO", "Uds");
    DBGrid_CTDO->SetDataSource(&DT_SUMAR_CTDO);
    DBGrid_CDTO->SetDataSource(&DT_SUMAR_CDTO);
    TitulosCtdo = new TitulosResumen(*DBGrid_CTDO);
    TitulosCdto = new TitulosResumen(*DBGrid_CDTO);
    // Each header passes its own grid, titles, table and tag name, so a click on one page leaves
    // the other alone.
    connect(DBGrid_CTDO->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenarPorTitulo(*DBGrid_CTDO, *TitulosCtdo, temp_ctdo, c, "TMP_1"); });
    connect(DBGrid_CDTO->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenarPorTitulo(*DBGrid_CDTO, *TitulosCdto, temp_cdto, c, "TMP_2"); });

    Lb1_costo = total(pag_contado, "Lb1_costo");
    lb1_ventas = total(pag_contado, "lb1_ventas");
    lb1_Beneficio = total(pag_contado, "lb1_Beneficio");
    lb2_costo = total(pag_credito, "lb2_costo");
    lb2_ventas = total(pag_credito, "lb2_ventas");
    lb2_beneficio = total(pag_credito, "lb2_beneficio");
    // The labels of each page are in the order of the grid's columns: cost, sales, profit. The
    // layout loop adds them from left to right in that order.
    const std::pair<QWidget*, std::array<QLabel*, 3>> hojas[] = {{pag_contado, {Lb1_costo, lb1_ventas, lb1_Beneficio}},
                                                                 {pag_credito, {lb2_costo, lb2_ventas, lb2_beneficio}}};
    for (const auto& [hoja, etiquetas] : hojas) {
        auto* v = new QVBoxLayout(hoja);
        v->addWidget(hoja == pag_contado ? DBGrid_CTDO : DBGrid_CDTO, 1);
        auto* fila = new QHBoxLayout;
        // 275 is 45 + 230, the widths of the code and family columns; a change to either in
        // rejilla has to be made here too.
        fila->addSpacing(275);  // under the three amount columns
        for (QLabel* l : etiquetas) fila->addWidget(l);
        fila->addStretch();
        v->addLayout(fila);
    }
    Cuerpo()->addWidget(chk_impuestos);
    Cuerpo()->addWidget(solapas, 1);

    // The families' names come from their table in its code order; the other three are
    // opened as every summary opens them.
    AbrirTablasAuxiliares(false);
    // Guarded, so a failure to select the tag does not keep the form from being built.
    if (datamodel::DM_TABLAS && datamodel::DM_TABLAS->TB_FAMILIAS.Active())
        platform::guarded([] { datamodel::DM_TABLAS->TB_FAMILIAS.SetOrderToTag("DATOS_1"); });
    VigilarTeclas();
}

Tf_cajaffm::~Tf_cajaffm()
{
    // The grids outlive this class's members: they let go of the data sources first.
    DBGrid_CTDO->SetDataSource(nullptr);
    DBGrid_CDTO->SetDataSource(nullptr);
    // The tables are closed only once no grid can read from them any more.
    CerrarTrabajo();
}

QString Tf_cajaffm::TextoFechaMalFamilias()
{
    return QStringLiteral("Error de Fecha :\rLa fecha inicial no puede ser mayor que la final.");
}

std::string Tf_cajaffm::Ruta(VentasFamilias tipo) const
{
    return shell::fMenu ? RutaFamilias(shell::fMenu->DirDatos, shell::fMenu->AnoTrabajo, tipo) : std::string();
}

bool Tf_cajaffm::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    // Both tables are closed first, so this form does not hold the work files open while
    // RellenarFamilias works on their paths. If that call throws they stay closed, and Listado
    // then prints nothing.
    temp_cdto.Close();
    temp_ctdo.Close();
    const ResultadoFamilias r = RellenarFamilias(*datamodel::DM_TABLAS, desde, hasta, chk_impuestos->isChecked(),
                                                 Ruta(VentasFamilias::Contado), Ruta(VentasFamilias::Credito));
    // The filled tables are opened again, put in the order of their DATOS_1 tag and set on the
    // first row, which the grids then show.
    for (engine::TDvDbf* t : {&temp_cdto, &temp_ctdo}) {
        t->Open();
        t->SetOrderToTag("DATOS_1");
        t->First();
    }
    // Stored only after both tables have opened: an exception before this point leaves the stored
    // totals and the six labels in step with each other, at their earlier values.
    contado_ = r.totalContado;
    credito_ = r.totalCredito;
    Lb1_costo->setText(importe(contado_.costo));
    lb1_ventas->setText(importe(contado_.ventas));
    lb1_Beneficio->setText(importe(contado_.beneficio));
    lb2_costo->setText(importe(credito_.costo));
    lb2_ventas->setText(importe(credito_.ventas));
    lb2_beneficio->setText(importe(credito_.beneficio));
    // The button shows after every computation, also one without lines.
    return true;
}

void Tf_cajaffm::onDrawer()
{
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false while
    // a parent is not on screen. The key therefore prints only when the button is offered.
    if (!Btn_Imprimir->isHidden()) platform::guarded([this] { Listado(); });
}

void Tf_cajaffm::Listado()
{
    if (!shell::fMenu) return;
    // Both tables go back to their first row, so the listing does not start from the row the user
    // had selected in the grid.
    for (engine::TDvDbf* t : {&temp_ctdo, &temp_cdto})
        if (t->Active()) t->First();
    // The tab in front decides everything that follows: the table, the heading and the totals are
    // all chosen by this one flag, so they cannot belong to different pages.
    const bool tickets = solapas->currentWidget() == pag_contado;
    engine::TDvDbf& tabla = tickets ? temp_ctdo : temp_cdto;
    if (!tabla.Active()) return;
    // Declared before the listing that keeps a pointer to it: locals are destroyed in reverse
    // order, so the source outlives the listing.
    report::DataSetSource fuente(tabla, QString::fromStdString(tabla.Name()));
    Tprn_rcajafms listado(*shell::fMenu);
    listado.Enlazar(&fuente, tickets ? QStringLiteral("OPERACIONES - TICKETS") : QStringLiteral("OPERACIONES - ALBARANES"),
                    tickets ? contado_ : credito_);
    datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
}

void Tf_cajaffm::CerrarTrabajo() { CerrarTablasResumen({&temp_ctdo, &temp_cdto}, false); }

}  // namespace statistics::forms
