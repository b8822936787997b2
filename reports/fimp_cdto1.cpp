/*
 * Lets the user pick credit-sale headers by number, date or client name and builds their summary
 * report. miembro() describes the tables, the items and three callbacks to ConsultaImpresa:
 * AlElegir() dresses the bounds for the chosen item, Completar() may narrow the filter to one
 * client, and Listado() makes the report from the headers and the check boxes. The item number
 * ties these steps together, so the order of the items, the kItem constants and the table in
 * AlElegir() must agree.
 */
#include "reports/fimp_cdto1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/report.h"
#include "reports/listadoventas.h"
#include "reports/ventasform.h"

namespace reports::forms {

namespace {

// Called while the form is still unconstructed, so it may only store the pointer. The callbacks
// use widgets that construir() creates after the base constructor, and must not run before that.
Miembro miembro(TF_IMP_ACDTO* form)
{
    using datamodel::TDM_TABLAS;
    Miembro m;
    m.nombre = QStringLiteral("TF_IMP_ACDTO");
    m.titulo = QStringLiteral("Resumen de Operaciones : Ventas - Albaranes");
    m.principal = &TDM_TABLAS::TB_CDTO_CAB;
    m.tablas = {&TDM_TABLAS::TB_FPAGOS, &TDM_TABLAS::TB_CLIENTES, &TDM_TABLAS::TB_CDTO_CAB};
    m.pistaImprimir = QStringLiteral("Impresión de la Consulta seleccionada");
    m.items = {ItemVentas("por &Nº Factura", "DATOS_1", TipoSeleccion::Codigo, "N_ALBARAN",
                          "El Nº de Albaran Inicial no puede ser mayor que el final"),
               ItemVentas("por &Fecha", "DATOS_7", TipoSeleccion::Fecha, "FECHA",
                          "La Fecha Inicial no puede ser mayor que la Final"),
               ItemVentas("por &Clientes", "DATOS_6", TipoSeleccion::Nombre, "NOMBRE",
                          "El cliente inicial no puede ser mayor que el Final")};
    m.completarFiltro = [form](const std::string& filtro) { return form->Completar(filtro); };
    m.listado = [form](engine::TDvDbf& cabeceras, int item) { return form->Listado(cabeceras, item); };
    m.alElegir = [form](int item) { form->AlElegir(item); };
    return m;
}

// The folder of the year's delivery notes: the quarter of the work month inside it when the
// shop keeps quarter folders.
QString carpetaAlbaranes()
{
    const auto& menu = masters::Menu();
    QString ruta = QString::fromStdString(menu.DirDatos) + QLatin1Char('/') + QString::number(menu.AnoTrabajo);
    // The quarter comes from the month: 5 gives (5 - 1) / 3 + 1 = 2, so the folder ends in "/02",
    // and 12 gives 4. The clamp turns a month of 0 into 1, which keeps the result between 1 and 4.
    if (menu.OpcionesGenerales.En(datamodel::Opcion::Trimestres) == 'S')
        ruta += QStringLiteral("/0%1").arg((qBound(1, menu.MesTrabajo, 12) - 1) / 3 + 1);
    return ruta;
}

}  // namespace

TF_IMP_ACDTO::TF_IMP_ACDTO(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

TF_IMP_ACDTO::~TF_IMP_ACDTO()
{
    // An exception must not leave a destructor, hence the guard around the close.
    platform::guarded([this] { temp_z.Close(); });
}

void TF_IMP_ACDTO::construir()
{
    btn_salir->setToolTip(QStringLiteral("Salir del módulo actual y volver al Menú Principal"));
    Cajas cajas = CajasVentas(this, QStringLiteral("Imp. Desglose de &Impuestos"));
    desglose = cajas.desglose;
    fpagos = cajas.fpagos;
    logotipo = cajas.logotipo;

    LB_CLI = new QLabel(QStringLiteral("Cliente......:"), this);
    LB_CLI->setObjectName(QStringLiteral("LB_CLI"));
    cli = CajaDigitos(this, QStringLiteral("cli"), 50);
    cli->setFixedWidth(80);
    BTN_CLI = new QToolButton(this);
    BTN_CLI->setObjectName(QStringLiteral("BTN_CLI"));
    BTN_CLI->setText(QStringLiteral("..."));
    BTN_CLI->setFocusPolicy(Qt::NoFocus);
    lb_cli1 = new QLabel(QStringLiteral("Si desea filtrar un cliente especifico"), this);
    lb_cli1->setObjectName(QStringLiteral("lb_cli1"));
    connect(BTN_CLI, &QToolButton::clicked, this, [this] { buscarCliente(); });
    connect(btn_buscar_desde, &QToolButton::clicked, this, [this] { buscarCota(EDIT1); });
    connect(btn_buscar_hasta, &QToolButton::clicked, this, [this] { buscarCota(EDIT2); });

    // The folder is worked out once, here, so it reflects the work year and month at the time the
    // form is built.
    FBusca_alb = Busqueda(this, "FBusca_alb", carpetaAlbaranes(), "DATOS_DC.DBF", "DATOS_DC.MDX",
                          "Busqueda en el Fichero de Ventas de Crédito");
    // The five lists below run in parallel: column 0 is N_ALBARAN, headed "Nº Albaran", with tag
    // DATOS_1 and width 70. A column added to one needs an entry in each of the others.
    FBusca_alb->Campos = {QStringLiteral("N_ALBARAN"), QStringLiteral("FECHA"), QStringLiteral("NOMBRE"),
                          QStringLiteral("FACTURA"), QStringLiteral("TOTAL_EU")};
    FBusca_alb->Columnas = {QStringLiteral("Nº Albaran"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                            QStringLiteral("Fact."), QStringLiteral("Importe")};
    FBusca_alb->Indices = {QStringLiteral("DATOS_1"), QString(), QStringLiteral("DATOS_6"), QString(), QString()};
    FBusca_alb->LongCol = {QStringLiteral("70"), QStringLiteral("65"), QStringLiteral("437"), QStringLiteral("40"),
                           QStringLiteral("80")};
    FBusca_alb->Tipos = QStringList(5, QStringLiteral("N"));
    FBusca_cli = BusquedaClientes(this);

    auto* cliente = new QHBoxLayout;
    cliente->addWidget(LB_CLI);
    cliente->addWidget(cli);
    cliente->addWidget(BTN_CLI);
    cliente->addWidget(lb_cli1);
    cliente->addStretch(1);
    // The base form must already have a vertical layout, as the cast is not checked. The client
    // row goes in at 2 first, which makes 3 the place right below it for the check boxes.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertLayout(2, cliente);
    todo->insertWidget(3, cajas.panel);
}

void TF_IMP_ACDTO::AlElegir(int item)
{
    struct Forma {
        TipoSeleccion tipo;
        Cotas cotas;
    };
    static const Forma formas[] = {{TipoSeleccion::Codigo, {80, 8, QStringLiteral("0-9")}},
                                   {TipoSeleccion::Fecha, {80, 10, QStringLiteral("0-9/")}},
                                   {TipoSeleccion::Nombre, {350, 50, QString()}}};
    // An item outside the table is clamped: -1 takes the number row and 7 the client-name row.
    // Each row gives the kind of bound, its width, its length and the characters it takes.
    const Forma& f = formas[qBound(0, item, 2)];
    const bool fecha = item == kItemFecha;
    btn_buscar_desde->setVisible(!fecha);
    btn_buscar_hasta->setVisible(!fecha);
    for (QWidget* w : std::initializer_list<QWidget*>{LB_CLI, cli, BTN_CLI, lb_cli1}) w->setVisible(fecha);
    PonerCotas(*this, f.tipo, f.cotas);
}

void TF_IMP_ACDTO::onSearch()
{
    QWidget* f = focusWidget();
    if (f == cli) buscarCliente();
    else if (f == EDIT1 || f == EDIT2) buscarCota(static_cast<QLineEdit*>(f));
}

void TF_IMP_ACDTO::buscarCota(QLineEdit* cota)
{
    // The dates have no search.
    if (Item() == kItemNumero) BuscarEnCota(*FBusca_alb, QStringLiteral("N_ALBARAN"), cota, false);
    else if (Item() == kItemCliente) BuscarEnCota(*FBusca_cli, QStringLiteral("NOMBRE"), cota, true);
}

// Asks for CODIGO where the name bounds ask for NOMBRE, because Completar() compares this box with
// the CLIENTE field.
void TF_IMP_ACDTO::buscarCliente() { BuscarEnCota(*FBusca_cli, QStringLiteral("CODIGO"), cli, false); }

Seleccion TF_IMP_ACDTO::Completar(const std::string& filtro) const
{
    const QString codigo = cli->text().trimmed();
    // A code left in the box from a date selection must not narrow the number or name lists, so
    // the item is tested too. With "12" typed under dates, the range is narrowed to the sales
    // whose CLIENTE is 12.
    if (Item() != kItemFecha || codigo.isEmpty() || codigo == QLatin1String("0")) return {Seleccion::Valida, filtro, {}};
    return IgualA(filtro, "CLIENTE", masters::AAnsi(codigo));
}

std::unique_ptr<report::Report> TF_IMP_ACDTO::Listado(engine::TDvDbf& cabeceras, int)
{
    const QString titulo = QStringLiteral("Relación de Facturas  / Serie : ") +
                           QString::fromStdString(masters::Menu().SerieFA);
    // The three flags go by position: breakdown, grouping by payment method, no logo.
    return ListadoVentas(TipoVentas::Credito, cabeceras, temp_z, datamodel::DM_TABLAS->TB_FPAGOS,
                         {desglose->isChecked(), fpagos->isChecked(), logotipo->isChecked()}, titulo,
                         // Only the number tag is keyed on the bound alone ("fecha+fcobro", names).
                         Item() == kItemNumero
                             ? TramoDe(Tipo(), "N_ALBARAN", masters::AAnsi(EDIT1->text()), masters::AAnsi(EDIT2->text()))
                             : std::nullopt);
}

}  // namespace reports::forms
