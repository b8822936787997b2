#include "documents/prn_pedcli.h"

#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "shell/menustate.h"

namespace documents::forms {

namespace {

template <class T> T& negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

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

    auto comunes = [&](report::Band& b, const QString& sufijo, double yNumero, double yColumnas) {
        auto* logo = &b.add<report::ImageElement>(QStringLiteral("QRImage") + sufijo, 0, 0, 50, 20);
        negrita(b.add<report::Label>(QStringLiteral("QRTitulo") + sufijo, 60, 2, 80, 8, QStringLiteral("Pedido de Cliente")),
                16)
            .align = report::Align::Center;
        negrita(b.add<report::Label>(QStringLiteral("QRNumero") + sufijo, 0, yNumero, 28, 5, QStringLiteral("Pedido Nº :")),
                10);
        negrita(b.add<report::DataField>(QStringLiteral("QRN_PEDIDO") + sufijo, 28, yNumero, 20, 5, cabecera,
                                         QStringLiteral("N_PEDIDO")),
                10);
        auto* fecha = &b.add<report::Label>(QStringLiteral("QRFecha") + sufijo, 55, yNumero, 105, 5, QString());
        negrita(b.add<report::SystemData>(QStringLiteral("QRPagina") + sufijo, 165, yNumero, 25, 5,
                                          report::SystemData::PageNumber, QStringLiteral("Pagina ")),
                9)
            .align = report::Align::Right;
        const struct {
            const char* nombre;
            double x, ancho;
            const char* texto;
            bool imprime;
        } columnas[] = {{"QRUds", kUds, kAnchoUds, "Uds.", true},
                        {"QRReferencia", kReferencia, 28, "Referencia", true},
                        {"QRArticulo", kArticulo, kAnchoArticulo, "Artículo", true},
                        {"QRImporteTitulo", kPrecio, 26, "Importe", conPrecios}};
        for (const auto& c : columnas) {
            auto& l = negrita(b.add<report::Label>(QString::fromLatin1(c.nombre) + sufijo, c.x, yColumnas, c.ancho, 5,
                                                   QString::fromUtf8(c.texto)),
                              10);
            l.enabled = c.imprime;
            if (c.x == kUds || c.x == kPrecio) l.align = report::Align::Right;
        }
        b.add<report::Shape>(QStringLiteral("QRLinea") + sufijo, 0, yColumnas + 5.5, 190, 0.5,
                             report::Shape::HorizontalLine);
        return std::pair{logo, fecha};
    };

    report::Band& bandaTitulo = titleBand();
    bandaTitulo.name = QStringLiteral("TitleBand1");
    bandaTitulo.height = 72;
    std::tie(QRImage1, LineaFechaTitulo) = comunes(bandaTitulo, QStringLiteral("1"), 56, 64);
    auto dato = [&](report::Band& b, report::RecordSource* fuente, const char* campo, double x, double y, double ancho) {
        b.add<report::DataField>(QStringLiteral("Dato_%1_%2").arg(QLatin1String(campo)).arg(x), x, y, ancho, 4.5, fuente,
                                 QString::fromLatin1(campo));
    };
    auto bloque = [&](report::RecordSource* fuente, const char* const(*filas)[2], std::size_t n, double x, double ancho) {
        double y = 22;
        for (std::size_t k = 0; k < n; ++k) {
            dato(bandaTitulo, fuente, filas[k][0], x, y, filas[k][1] ? 22 : ancho);
            if (filas[k][1]) dato(bandaTitulo, fuente, filas[k][1], x + 24, y, ancho - 24);
            y += 5;
        }
    };
    static const char* const tienda[][2] = {{"EMPRESA", nullptr},        {"CIF", nullptr},
                                            {"DOMICILIO", nullptr},      {"POBLACION", nullptr},
                                            {"COD_POSTAL", "PROVINCIA"}, {"TELEFONO", "FAX"}};
    bloque(control, tienda, std::size(tienda), 0, 95);
    if (cliente) {
        static const char* const suyo[][2] = {{"NOMBRE", nullptr},    {"NIF", nullptr},           {"DOMICILIO", nullptr},
                                              {"LOCALIDAD", nullptr}, {"CODPOSTAL", "PROVINCIA"}, {"TELEFONO", nullptr}};
        bloque(cliente, suyo, std::size(suyo), 105, 85);
    }

    report::Band& cabeceraPagina = pageHeader();
    cabeceraPagina.name = QStringLiteral("PageHeaderBand1");
    cabeceraPagina.height = 40;
    std::tie(QRImage2, LineaFechaCabecera) = comunes(cabeceraPagina, QStringLiteral("2"), 24, 32);

    QRImageCif = &overlay().add<report::ImageElement>(QStringLiteral("QRImageCif"), 1, 60, 8, 150);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    const bool decimales = estado.OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    QRCantidad = &detalle.add<report::DataField>(QStringLiteral("QRCantidad"), kUds, 0, kAnchoUds, 4.5, lineas,
                                                 QStringLiteral("CANTIDAD"));
    QRCantidad->align = report::Align::Right;
    QRCantidad->mask = decimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    dato(detalle, lineas, "REFERENCIA", kReferencia, 0, 28);
    dato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, kAnchoArticulo);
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
    negrita(*importe(QStringLiteral("QRTOTAL_EU1"), 150, 10, 40, QStringLiteral("TOTAL_EU"), desglose), 11);
    negrita(*etiqueta(QStringLiteral("QRTotalCorto"), 100, 10, 50, QStringLiteral("Total Pedido :"), !desglose), 11);
    negrita(*importe(QStringLiteral("QRTOTAL_EU2"), 150, 10, 40, QStringLiteral("TOTAL_EU"), !desglose), 11);

    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu, control, cabecera](report::Report& r) {
        const QString carpeta = QString::fromStdString(menu->DirAplicacion);
        for (report::ImageElement* logo : {QRImage1, QRImage2}) CargarImagen(*logo, carpeta, QStringLiteral("vendaro.jpg"));
        CargarImagen(*QRImageCif, carpeta, QStringLiteral("ven_cif.jpg"));
        const QString fecha = LineaFecha(control, cabecera);
        LineaFechaTitulo->caption = fecha;
        LineaFechaCabecera->caption = fecha;
        AsignarImpresora(r, menu->IdxImpresoraFactura);
    };
}

}  // namespace documents::forms
