#include "documents/prn_pedcli.h"

#include "documents/cabeceradocumento.h"
#include "documents/etiquetasimpuesto.h"
#include "shell/menustate.h"

namespace documents::forms {

namespace {

// mm from the left margin.
constexpr double kUds = 0, kAnchoUds = 18, kReferencia = 20, kArticulo = 50, kAnchoArticulo = 110, kPrecio = 164;
constexpr const char* kMascara = "##,###,##0.00";

}  // namespace

Tprn_pedidocli::Tprn_pedidocli(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                               report::RecordSource* cliente, bool sinValorar, bool desglose,
                               const shell::TMenuState& estado)
    : Report(QStringLiteral("Pedido de Cliente"))
{
    setSource(lineas);
    addSource(cabecera);
    addSource(control);
    if (cliente) addSource(cliente);
    page.setPaper(report::Paper::A4);
    page.landscape = false;
    page.setMargins(10, 10, 10, 10);
    pageHeaderOnFirstPage = false;
    footerMode = report::FooterMode::EveryPage;
    printIfEmpty = false;
    const bool conPrecios = !sinValorar;

    const CabeceraDocumento cabeceraDocumento{
        QStringLiteral("Pedido de Cliente"),
        "QRNumero",
        QStringLiteral("Pedido Nº :"),
        28,
        "QRN_PEDIDO",
        QStringLiteral("N_PEDIDO"),
        20,
        55,
        105,
        25,
        190,
        {{"QRUds", kUds, kAnchoUds, QStringLiteral("Uds."), true, true},
         {"QRReferencia", kReferencia, 28, QStringLiteral("Referencia")},
         {"QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo")},
         {"QRImporteTitulo", kPrecio, 26, QStringLiteral("Importe"), conPrecios, true}}};

    report::Band& bandaTitulo = titleBand();
    bandaTitulo.name = QStringLiteral("TitleBand1");
    bandaTitulo.height = 72;
    const MarcasCabecera marcasTitulo = PonerCabecera(bandaTitulo, cabeceraDocumento, cabecera, QStringLiteral("1"), 56, 64);
    QRImage1 = marcasTitulo.logo;
    LineaFechaTitulo = marcasTitulo.fecha;
    static const FilaDatos tienda[] = {
        {"EMPRESA"}, {"CIF"}, {"DOMICILIO"}, {"POBLACION"}, {"COD_POSTAL", "PROVINCIA"}, {"TELEFONO", "FAX"}};
    PonerBloque(bandaTitulo, control, tienda, 0, 22, 95, 71);
    if (cliente) {
        static const FilaDatos suyo[] = {{"NOMBRE"},  {"NIF"}, {"DOMICILIO"}, {"LOCALIDAD"}, {"CODPOSTAL", "PROVINCIA"},
                                         {"TELEFONO"}};
        PonerBloque(bandaTitulo, cliente, suyo, 105, 22, 85, 61);
    }

    report::Band& cabeceraPagina = pageHeader();
    cabeceraPagina.name = QStringLiteral("PageHeaderBand1");
    cabeceraPagina.height = 40;
    const MarcasCabecera marcasPagina = PonerCabecera(cabeceraPagina, cabeceraDocumento, cabecera, QStringLiteral("2"), 24,
                                                      32);
    QRImage2 = marcasPagina.logo;
    LineaFechaCabecera = marcasPagina.fecha;

    QRImageCif = &overlay().add<report::ImageElement>(QStringLiteral("QRImageCif"), 1, 60, 8, 150);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    const bool decimales = estado.OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    QRCantidad = &detalle.add<report::DataField>(QStringLiteral("QRCantidad"), kUds, 0, kAnchoUds, 4.5, lineas,
                                                 QStringLiteral("CANTIDAD"));
    QRCantidad->align = report::Align::Right;
    QRCantidad->mask = decimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    PonerDato(detalle, lineas, "REFERENCIA", kReferencia, 0, 28);
    PonerDato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, kAnchoArticulo);
    QRPrecio = &detalle.add<report::DataField>(QStringLiteral("QRPrecio"), kPrecio, 0, 26, 4.5, lineas,
                                               estado.ModoPrecios == "C" ? QStringLiteral("PVP") : QStringLiteral("PVPN"));
    QRPrecio->align = report::Align::Right;
    QRPrecio->mask = QStringLiteral("#,##0.00");
    QRPrecio->enabled = conPrecios;

    // The order's notes once, after its last line.
    report::Band& resumen = summary();
    resumen.name = QStringLiteral("SummaryBand1");
    resumen.height = 8;
    QRNotas = &resumen.add<report::RichText>(QStringLiteral("QRNotas"), 0, 2, 190, 5);
    QRNotas->source = cabecera;
    QRNotas->field = QStringLiteral("NOTAS");

    report::Band& pie = pageFooter();
    pie.name = QStringLiteral("PageFooterBand1");
    pie.height = 30;
    auto etiqueta = [&](const QString& nombre, double x, double y, double ancho, const QString& texto, bool imprime) {
        auto* l = &pie.add<report::Label>(nombre, x, y, ancho, 5, texto);
        l->enabled = imprime;
        return l;
    };
    auto importe = [&](const QString& nombre, double x, double y, double ancho, const QString& campo, bool imprime) {
        auto* f = &pie.add<report::DataField>(nombre, x, y, ancho, 5, cabecera, campo);
        f->align = report::Align::Right;
        f->mask = QString::fromLatin1(kMascara);
        f->enabled = imprime;
        return f;
    };
    pie.add<report::Shape>(QStringLiteral("QRMarco"), 0, 0, 190, 24, report::Shape::Rectangle).enabled = desglose;
    etiqueta(QStringLiteral("QRImporteBase"), 2, 2, 30, QStringLiteral("Importe"), desglose);
    importe(QStringLiteral("QRTTBASE_EU"), 2, 8, 28, QStringLiteral("TTBASE_EU"), desglose);
    const char regimen = estado.OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::int64_t tasa = estado.TiposIva[k];
        const bool imprime = desglose && tasa != 0;
        const double x = 36 + static_cast<double>(k) * 28;
        const QString impuesto = EtiquetaImpuesto(regimen, tasa);
        etiqueta(QStringLiteral("lb_neto%1").arg(k + 1), x, 2, 26, EtiquetaBase(tasa), imprime);
        etiqueta(QStringLiteral("lb_iva%1").arg(k + 1), x, 14, 26,
                 impuesto.isEmpty() ? QStringLiteral("Iva %1").arg(k + 1) : impuesto, imprime);
        importe(QStringLiteral("QRNETO%1_EU").arg(k + 1), x, 8, 26, QStringLiteral("NETO%1_EU").arg(k + 1), imprime);
        importe(QStringLiteral("QRIVA%1_EU").arg(k + 1), x, 20, 26, QStringLiteral("IVA%1_EU").arg(k + 1), imprime);
    }
    etiqueta(QStringLiteral("QRTotalDesglose"), 150, 2, 40, QStringLiteral("TOTAL  PEDIDO"), desglose);
    Negrita(*importe(QStringLiteral("QRTOTAL_EU1"), 150, 10, 40, QStringLiteral("TOTAL_EU"), desglose), 11);
    Negrita(*etiqueta(QStringLiteral("QRTotalCorto"), 100, 10, 50, QStringLiteral("Total Pedido :"), !desglose), 11);
    Negrita(*importe(QStringLiteral("QRTOTAL_EU2"), 150, 10, 40, QStringLiteral("TOTAL_EU"), !desglose), 11);

    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu, control, cabecera, marcasTitulo, marcasPagina](report::Report& r) {
        PrepararDocumento(r, *menu, control, cabecera, marcasTitulo, marcasPagina, *QRImageCif);
    };
}

}  // namespace documents::forms
