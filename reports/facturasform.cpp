/*
 * Sets up a dialog that lists invoices by number, date or client. What varies between its forms,
 * such as names, main table, date keys, search data and report layout, comes in a Gemela. The
 * constructor hands the base ConsultaImpresa a Miembro holding the selections and two callbacks:
 * alElegir adapts the bound fields to the chosen selection, and listado makes the report for the
 * table it is given. The search buttons and onSearch both go through buscarCota, which picks the
 * invoice or the client search by the current selection.
 */
#include "reports/facturasform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "reports/prn_facturas.h"
#include "reports/ventasform.h"

namespace reports::forms {

namespace {

// Describes the form to the base class. The order of the items is a contract: alElegir uses the
// item's position (0 number, 1 date, 2 client) to index its own table, so a selection added or
// moved here must be added or moved there too.
Miembro miembro(const Gemela& g, std::function<void(int)> alElegir,
                std::function<std::unique_ptr<report::Report>(engine::TDvDbf&)> listado)
{
    using datamodel::TDM_TABLAS;
    Miembro m;
    m.nombre = QString::fromLatin1(g.nombre);
    m.titulo = QString::fromUtf8(g.titulo);
    m.principal = g.principal;
    // The clients and payment methods feed the invoices' calculated fields.
    m.tablas = {&TDM_TABLAS::TB_FPAGOS, &TDM_TABLAS::TB_CLIENTES, g.principal};
    // Each selection lists in another order than its own field's: the date selection in
    // order of the client name stored on the invoice, the client selection in date order.
    m.items = {ItemVentas("por &Numero de Factura", "Datos_1", TipoSeleccion::Codigo, "FACTURA",
                          "El Valor Inicial no puede ser mayor que el final"),
               ItemVentas("por &Fecha", "Datos_3", TipoSeleccion::Fecha, "FECHA",
                          "La Fecha Inicial no puede ser mayor que la Final"),
               ItemVentas("por &Clientes", "Datos_4", TipoSeleccion::Nombre, "D_CLIENTE",
                          "El cliente inicial no puede ser mayor que e Final")};
    // The report does not depend on the second argument, so it is dropped here and the callback
    // takes the table alone.
    m.listado = [listado = std::move(listado)](engine::TDvDbf& facturas, int) { return listado(facturas); };
    m.alElegir = std::move(alElegir);
    return m;
}

}  // namespace

// Both callbacks capture this before the object is complete. They must not run during the base
// constructor, because teclasFecha_ and layout_ are set after it and the check boxes exist only
// once construir has run.
ListadoFacturas::ListadoFacturas(const Gemela& g, QWidget* parent)
    : ConsultaImpresa(
          miembro(
              g, [this](int item) { alElegir(item); }, [this](engine::TDvDbf& facturas) { return listado(facturas); }),
          parent),
      teclasFecha_(g.teclasFecha),
      layout_(g.layout)
{
    construir(g);
}

void ListadoFacturas::construir(const Gemela& g)
{
    auto* opciones = new QWidget(this);
    opciones->setObjectName(QStringLiteral("pn_opciones"));
    c_impagado = new QCheckBox(QStringLiteral(" Control de Impagados"), opciones);
    c_impagado->setObjectName(QStringLiteral("c_impagado"));
    c_impagado->setChecked(true);
    logotipo = new QCheckBox(QStringLiteral("Sin Logotipo"), opciones);
    logotipo->setObjectName(QStringLiteral("logotipo"));
    auto* fila = new QHBoxLayout(opciones);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(c_impagado);
    fila->addWidget(logotipo);
    fila->addStretch(1);
    // Position 2 puts the options below the first two entries of the layout the base made, which
    // has to be a QVBoxLayout for the cast to hold. layout() is the widget's own layout, not the
    // report maker layout_.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, opciones);

    const auto& menu = masters::Menu();
    // The invoices are searched in the work year's folder, DirDatos followed by the year: for
    // 2024, DirDatos/2024. The path is put together once, when the form is built.
    FBusca_fact = Busqueda(this, g.busqueda,
                           QString::fromStdString(menu.DirDatos) + QLatin1Char('/') + QString::number(menu.AnoTrabajo),
                           g.tabla, g.indice, g.tituloBusqueda);
    // This list and the four below run in parallel: the same position in each describes one
    // column, so a new column needs an entry in all five.
    FBusca_fact->Campos = {QStringLiteral("FACTURA"), QStringLiteral("FECHA"), QStringLiteral("D_CLIENTE"),
                           QStringLiteral("IMPORTE_EU"), QStringLiteral("TOTAL_EU")};
    FBusca_fact->Columnas = {QStringLiteral("Nº Factura"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                             QStringLiteral("Neto"), QStringLiteral("Total")};
    // Here each index stands beside the field it orders by, DATOS_4 for the date and DATOS_3 for
    // the client, the opposite of the pairing in miembro.
    FBusca_fact->Indices = {QStringLiteral("DATOS_1"), QStringLiteral("DATOS_4"), QStringLiteral("DATOS_3"), QString(),
                            QString()};
    FBusca_fact->LongCol = {QStringLiteral("75"), QStringLiteral("70"), QStringLiteral("397"), QStringLiteral("75"),
                            QStringLiteral("75")};
    FBusca_fact->Tipos = {QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("N"),
                          QStringLiteral("N")};
    FBusca_cli = BusquedaClientes(this);
    connect(btn_buscar_desde, &QToolButton::clicked, this, [this] { buscarCota(EDIT1); });
    connect(btn_buscar_hasta, &QToolButton::clicked, this, [this] { buscarCota(EDIT2); });
}

// Runs when a selection is chosen and gives both bounds the form that suits it. The rows of formas
// follow the order of the items in miembro.
void ListadoFacturas::alElegir(int item)
{
    struct Forma {
        TipoSeleccion tipo;
        Cotas cotas;
    };
    const Forma formas[] = {{TipoSeleccion::Codigo, {80, 8, QStringLiteral("0-9")}},
                            {TipoSeleccion::Fecha, {80, 10, teclasFecha_}},
                            {TipoSeleccion::Nombre, {350, 50, QString()}}};
    // An index outside the table is brought to its nearest row: -1 gives the number row and 5 the
    // client row.
    const Forma& f = formas[qBound(0, item, 2)];
    btn_buscar_desde->setVisible(item != kItemFecha);
    btn_buscar_hasta->setVisible(item != kItemFecha);
    PonerCotas(*this, f.tipo, f.cotas);
}

// Searches for the bound that has the focus; with the focus anywhere else nothing happens. The
// comparison also justifies the cast, since f is then one of the two line edits.
void ListadoFacturas::onSearch()
{
    QWidget* f = focusWidget();
    if (f == EDIT1 || f == EDIT2) buscarCota(static_cast<QLineEdit*>(f));
}

// The invoice search supplies FACTURA and the client search NOMBRE, because the client selection
// is bounded by names and not by codes.
void ListadoFacturas::buscarCota(QLineEdit* cota)
{
    // The dates have no search.
    if (Item() == kItemNumero) BuscarEnCota(*FBusca_fact, QStringLiteral("FACTURA"), cota, false);
    else if (Item() == kItemCliente) BuscarEnCota(*FBusca_cli, QStringLiteral("NOMBRE"), cota, true);
}

// Tax settings and check boxes are read each time a report is made, so a change applies from the
// next one on. The logo box is worded as a negative: ticked, it sets ImprimirLogotipo to false.
std::unique_ptr<report::Report> ListadoFacturas::listado(engine::TDvDbf& facturas)
{
    const auto& menu = masters::Menu();
    std::unique_ptr<RelacionFacturas> r = layout_(facturas);
    r->Impuestos(menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto), menu.TiposIva, menu.TiposReq);
    r->ControlDeImpagados(c_impagado->isChecked());
    r->ImprimirLogotipo = !logotipo->isChecked();
    return r;
}

}  // namespace reports::forms
