#include "documents/prn_pre.h"

#include <array>

#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "platform/core/values.h"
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
constexpr double kUds = 0, kAnchoUds = 18, kReferencia = 20, kArticulo = 50, kAnchoArticulo = 80, kPrecio = 132, kDto = 156,
                 kTotal = 168;
constexpr const char* kMascara = "#,##0.00";

}  // namespace

Tprn_presupuesto::Tprn_presupuesto(report::RecordSource* lineas, report::RecordSource* cabecera,
                                   report::RecordSource* control, report::RecordSource* cliente,
                                   const PartesPresupuesto& partes, const shell::TMenuState& estado)
    : Report(QStringLiteral("Presupuestos"))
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

    const bool conPrecios = !partes.sinValorar;
    // The quote without prices drops its discount column too; the pro-forma keeps it.
    const bool conDto = conPrecios || partes.proforma;
    const QString titulo = partes.proforma ? QStringLiteral("Fact. Proforma") : QStringLiteral("Presupuesto");
    const QString numero = partes.proforma ? QStringLiteral("Fac.Proforma Nº : ") : QStringLiteral("Presupuesto Nº :");

    // What the title and the later pages' header both carry.
    auto comunes = [&](report::Band& b, const QString& sufijo, double yNumero, double yColumnas) {
        auto* logo = &b.add<report::ImageElement>(QStringLiteral("QRImage") + sufijo, 0, 0, 50, 20);
        negrita(b.add<report::Label>(QStringLiteral("QRTitulo") + sufijo, 60, 2, 80, 8, titulo), 16).align =
            report::Align::Center;
        negrita(b.add<report::Label>(QStringLiteral("QRNumero") + sufijo, 0, yNumero, 38, 5, numero), 10);
        negrita(b.add<report::DataField>(QStringLiteral("QRN_ALBARAN") + sufijo, 38, yNumero, 20, 5, cabecera,
                                         QStringLiteral("N_ALBARAN")),
                10);
        auto* fecha = &b.add<report::Label>(QStringLiteral("QRFecha") + sufijo, 60, yNumero, 100, 5, QString());
        negrita(b.add<report::SystemData>(QStringLiteral("QRPagina") + sufijo, 165, yNumero, 25, 5,
                                          report::SystemData::PageNumber, QStringLiteral("Pagina ")),
                9)
            .align = report::Align::Right;
        auto columna = [&](const char* nombre, double x, double ancho, const QString& texto, bool imprime) {
            auto& l = negrita(b.add<report::Label>(QString::fromLatin1(nombre) + sufijo, x, yColumnas, ancho, 5, texto), 10);
            l.enabled = imprime;
            return &l;
        };
        columna("QRUds", kUds, kAnchoUds, QStringLiteral("Uds."), true)->align = report::Align::Right;
        columna("QRReferencia", kReferencia, 28, QStringLiteral("Referencia"), true);
        columna("QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo"), true);
        columna("QRPrecioVenta", kPrecio - 4, 26, QStringLiteral("Precio Venta"), conPrecios)->align = report::Align::Right;
        columna("QRDtoTitulo", kDto, 12, QStringLiteral("% Dto."), conDto)->align = report::Align::Right;
        columna("QRTotal", kTotal, 22, QStringLiteral("Total"), conPrecios)->align = report::Align::Right;
        b.add<report::Shape>(QStringLiteral("QRLinea") + sufijo, 0, yColumnas + 5.5, 190, 0.5,
                             report::Shape::HorizontalLine);
        return std::pair{logo, fecha};
    };

    report::Band& bandaTitulo = titleBand();
    bandaTitulo.name = QStringLiteral("TitleBand1");
    bandaTitulo.height = 82;
    std::tie(QRImage1, LineaFechaTitulo) = comunes(bandaTitulo, QStringLiteral("1"), 66, 74);
    auto dato = [&](report::Band& b, report::RecordSource* fuente, const char* campo, double x, double y, double ancho) {
        b.add<report::DataField>(QStringLiteral("Dato_%1_%2").arg(QLatin1String(campo)).arg(x), x, y, ancho, 4.5, fuente,
                                 QString::fromLatin1(campo));
    };
    // The shop on the left, the client on the right.
    const char* const tienda[][2] = {
        {"EMPRESA", nullptr},        {"CIF", nullptr},    {"DOMICILIO", nullptr}, {"POBLACION", nullptr},
        {"COD_POSTAL", "PROVINCIA"}, {"TELEFONO", "FAX"}, {"FACT_1", nullptr},    {"FACT_2", nullptr}};
    double y = 22;
    for (const auto& fila : tienda) {
        dato(bandaTitulo, control, fila[0], 0, y, fila[1] ? 22 : 95);
        if (fila[1]) dato(bandaTitulo, control, fila[1], 24, y, 66);
        y += 5;
    }
    if (cliente) {
        const char* const suyo[][2] = {{"NOMBRE", nullptr},
                                       {"NIF", nullptr},
                                       {"DOMICILIO", nullptr},
                                       {"LOCALIDAD", nullptr},
                                       {"CODPOSTAL", "PROVINCIA"}};
        y = 22;
        for (const auto& fila : suyo) {
            dato(bandaTitulo, cliente, fila[0], 105, y, fila[1] ? 22 : 85);
            if (fila[1]) dato(bandaTitulo, cliente, fila[1], 129, y, 61);
            y += 5;
        }
    }

    report::Band& cabeceraPagina = pageHeader();
    cabeceraPagina.name = QStringLiteral("PageHeaderBand1");
    cabeceraPagina.height = 40;
    std::tie(QRImage2, LineaFechaCabecera) = comunes(cabeceraPagina, QStringLiteral("2"), 24, 32);

    QRImageCif = &overlay().add<report::ImageElement>(QStringLiteral("QRImageCif"), 1, 60, 8, 150);

    const bool precioConImpuesto = estado.ModoPrecios == "C";
    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    auto numeroDetalle = [&](const char* nombre, double x, double ancho, const char* campo, const QString& mascara) {
        auto* f = &detalle.add<report::DataField>(QString::fromLatin1(nombre), x, 0, ancho, 4.5, lineas,
                                                  QString::fromLatin1(campo));
        f->align = report::Align::Right;
        f->mask = mascara;
        return f;
    };
    const bool decimales = estado.OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    QRCantidad = numeroDetalle("QRCantidad", kUds, kAnchoUds, "CANTIDAD",
                               decimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0"));
    dato(detalle, lineas, "REFERENCIA", kReferencia, 0, 28);
    dato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, kAnchoArticulo);
    QRPrecio = numeroDetalle("QRPrecio", kPrecio - 4, 26, precioConImpuesto ? "PVP" : "PVPN", QString::fromLatin1(kMascara));
    QRDto = numeroDetalle("QRDto", kDto, 12, "DTO", QStringLiteral("##0"));
    QRImporte = numeroDetalle("QRImporte", kTotal, 22, precioConImpuesto ? "IMPORTE" : "IMPORTEN",
                              QString::fromLatin1(kMascara));
    QRPrecio->enabled = conPrecios;
    QRImporte->enabled = conPrecios;
    QRDto->enabled = conDto;

    // The foot of every page: the breakdown box or the single total.
    report::Band& pie = pageFooter();
    pie.name = QStringLiteral("PageFooterBand1");
    pie.height = 50;
    const bool desglose = partes.desglose;
    auto etiqueta = [&](const char* nombre, double x, double yy, double ancho, const QString& texto, bool imprime) {
        auto* l = &pie.add<report::Label>(QString::fromLatin1(nombre), x, yy, ancho, 5, texto);
        l->enabled = imprime;
        return l;
    };
    auto importe = [&](const QString& nombre, double x, double yy, double ancho, const char* campo, bool imprime) {
        auto* f = &pie.add<report::DataField>(nombre, x, yy, ancho, 5, cabecera, QString::fromLatin1(campo));
        f->align = report::Align::Right;
        f->mask = QString::fromLatin1(kMascara);
        f->enabled = imprime;
        return f;
    };
    pie.add<report::Shape>(QStringLiteral("QRMarco"), 0, 0, 190, 24, report::Shape::Rectangle).enabled = desglose;
    etiqueta("QRImporteBase", 2, 2, 30, QStringLiteral("Importe Base"), desglose);
    importe(QStringLiteral("QRTTBASE_EU"), 2, 8, 28, "TTBASE_EU", desglose);
    const char regimen = estado.OpcionesGenerales.En(shell::Opcion::Impuesto);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::int64_t tasa = estado.TiposIva[k];
        const bool imprime = desglose && tasa != 0;
        const double x = 36 + static_cast<double>(k) * 28;
        const QString impuesto = EtiquetaImpuesto(regimen, tasa);
        auto* neto = &pie.add<report::Label>(QStringLiteral("lb_neto%1").arg(k + 1), x, 2, 26, 5, EtiquetaBase(tasa));
        neto->enabled = imprime;
        auto* iva = &pie.add<report::Label>(QStringLiteral("lb_iva%1").arg(k + 1), x, 14, 26, 5,
                                            impuesto.isEmpty() ? QStringLiteral("Iva %1").arg(k + 1) : impuesto);
        iva->enabled = imprime;
        importe(QStringLiteral("QRNETO%1_EU").arg(k + 1), x, 8, 26,
                QStringLiteral("NETO%1_EU").arg(k + 1).toLatin1().constData(), imprime);
        importe(QStringLiteral("QRIVA%1_EU").arg(k + 1), x, 20, 26,
                QStringLiteral("IVA%1_EU").arg(k + 1).toLatin1().constData(), imprime);
    }
    double dto = 0;
    if (cabecera) dto = cabecera->number(QStringLiteral("DTO"));
    const QString textoDto = QString::number(static_cast<long long>(dto));
    etiqueta("QRDtoIncluido", 150, 2, 30, QStringLiteral("Dto.Inlcuido"), desglose);
    lb_dto = etiqueta("lb_dto", 150, 8, 30, dto != 0 ? textoDto + QStringLiteral("%") : QString(), desglose);
    etiqueta("QRTotalDesglose", 150, 14, 14, QStringLiteral("TOTAL "), desglose);
    importe(QStringLiteral("QRTOTAL_EU1"), 164, 14, 26, "TOTAL_EU", desglose)->font.bold = true;
    etiqueta("QRDtoAplicado", 100, 2, 30, QStringLiteral("Dto. Aplicado :"), !desglose && dto != 0);
    lb_dto1 = etiqueta("lb_dto1", 132, 2, 20, textoDto + QStringLiteral(" %"), !desglose && dto != 0);
    negrita(
        *etiqueta("QRTotalCorto", 100, 10, 50,
                  partes.proforma ? QStringLiteral("Total Proforma :") : QStringLiteral("Total Presupuesto :"), !desglose),
        11);
    negrita(*importe(QStringLiteral("QRTOTAL_EU2"), 150, 10, 40, "TOTAL_EU", !desglose), 11);
    QRImagePie = &pie.add<report::ImageElement>(QStringLiteral("QRImagePie"), 0, 28, 190, 20);

    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu, control, cabecera](report::Report& r) {
        const QString carpeta = QString::fromStdString(menu->DirAplicacion);
        for (report::ImageElement* logo : {QRImage1, QRImage2}) CargarImagen(*logo, carpeta, QStringLiteral("vendaro.jpg"));
        CargarImagen(*QRImageCif, carpeta, QStringLiteral("ven_cif.jpg"));
        QRImagePie->enabled = CargarImagen(*QRImagePie, carpeta, QStringLiteral("vendaro_pie.jpg"));
        const QString fecha = LineaFecha(control, cabecera);
        LineaFechaTitulo->caption = fecha;
        LineaFechaCabecera->caption = fecha;
        AsignarImpresora(r, menu->IdxImpresoraFactura);
    };
}

}  // namespace documents::forms
