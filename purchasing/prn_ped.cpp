/*
 * Builds the supplier order as a portrait report from four record sources: the lines drive the
 * detail, and the header, control and supplier records fill the headings. One heading description
 * is placed twice, in the title with the two address blocks and in the page header of later pages.
 * The marks returned by each placement are kept for beforePrint, which hands them to
 * PrepararDocumento(). The sources and the menu state must therefore outlive the report.
 */
#include "purchasing/prn_ped.h"

#include "documents/cabeceradocumento.h"
#include "shell/menustate.h"

namespace purchasing::forms {

namespace {

// mm from the left margin.
constexpr double kUds = 0, kAnchoUds = 22, kReferencia = 26, kArticulo = 60, kAnchoArticulo = 135;

}  // namespace

Tprn_pedido::Tprn_pedido(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                         report::RecordSource* proveedor, const shell::TMenuState& estado)
    : Report(QStringLiteral("Pedido a Proveedor"))
{
    // setSource() gives the source that is stepped through line by line; the other three are added
    // so that elements can read from them.
    setSource(lineas);
    addSource(cabecera);
    addSource(control);
    addSource(proveedor);
    page.setPaper(report::Paper::Letter);
    page.landscape = false;
    page.setMargins(10, 10, 10, 10);
    pageHeaderOnFirstPage = false;
    printIfEmpty = false;

    // Both headings share this description; they differ in the name suffix and in the last two
    // positions passed to PonerCabecera(), 60 and 68 in the title, where the address blocks need
    // room, against 24 and 32 on later pages.
    const documents::CabeceraDocumento cabeceraDocumento{
        QStringLiteral("Pedido a Proveedor"),
        "QRPedido",
        QStringLiteral("Pedido Nº :"),
        26,
        "QRNumero",
        QStringLiteral("N_PEDIDO"),
        30,
        60,
        100,
        30,
        196,
        {{"QRUds", kUds, kAnchoUds, QStringLiteral("Uds.")},
         {"QRReferencia", kReferencia, 32, QStringLiteral("Referencia")},
         {"QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo")}}};

    report::Band& titulo = titleBand();
    titulo.name = QStringLiteral("TitleBand1");
    titulo.height = 75;
    const documents::MarcasCabecera marcasTitulo = documents::PonerCabecera(titulo, cabeceraDocumento, cabecera,
                                                                            QStringLiteral("1"), 60, 68);
    QRImage1 = marcasTitulo.logo;
    LineaFechaTitulo = marcasTitulo.fecha;
    // The shop on the left, the supplier on the right.
    static const documents::FilaDatos tienda[] = {
        {"EMPRESA"}, {"CIF"}, {"DOMICILIO"}, {"POBLACION"}, {"COD_POSTAL", "PROVINCIA"}, {"TELEFONO", "FAX"}};
    static const documents::FilaDatos suyo[] = {
        {"NOMBRE"}, {"NIF"}, {"DOMICILIO"}, {"LOCALIDAD"}, {"CODPOSTAL", "PROVINCIA"}};
    documents::PonerBloque(titulo, control, tienda, 0, 24, 90, 66);
    documents::PonerBloque(titulo, proveedor, suyo, 105, 24, 90, 66);

    report::Band& cabeceraPagina = pageHeader();
    cabeceraPagina.name = QStringLiteral("PageHeaderBand1");
    cabeceraPagina.height = 40;
    const documents::MarcasCabecera marcasPagina = documents::PonerCabecera(cabeceraPagina, cabeceraDocumento, cabecera,
                                                                            QStringLiteral("2"), 24, 32);
    QRImage2 = marcasPagina.logo;
    LineaFechaCabecera = marcasPagina.fecha;

    QRImageCif = &overlay().add<report::ImageElement>(QStringLiteral("QRImageCif"), 1, 60, 8, 150);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    QRCantidad = &detalle.add<report::DataField>(QStringLiteral("QRCantidad"), kUds, 0, kAnchoUds, 4.5, lineas,
                                                 QStringLiteral("CANTIDAD"));
    QRCantidad->align = report::Align::Right;
    const bool decimales = estado.OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    // The mask is chosen once, at construction: a quantity of 12 prints as 12.00 with the decimals
    // option and as 12 without it.
    QRCantidad->mask = decimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    documents::PonerDato(detalle, lineas, "REFERENCIA", kReferencia, 0, 32);
    documents::PonerDato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, kAnchoArticulo);

    report::Band& notas = summary();
    notas.name = QStringLiteral("SummaryBand1");
    notas.height = 8;
    auto& memo = notas.add<report::RichText>(QStringLiteral("QRNotas"), 0, 3, 196, 5);
    // The notes belong to the header record, while the report's main source is the lines, so the
    // source is set explicitly.
    memo.source = cabecera;
    memo.field = QStringLiteral("NOTAS");

    const shell::TMenuState* menu = &estado;
    // The two sets of marks are locals of the constructor and are captured by value; a reference
    // would dangle by the time the report is printed.
    beforePrint = [this, menu, control, cabecera, marcasTitulo, marcasPagina](report::Report& r) {
        documents::PrepararDocumento(r, *menu, control, cabecera, marcasTitulo, marcasPagina, *QRImageCif);
    };
}

}  // namespace purchasing::forms
