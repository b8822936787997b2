#include "documents/prn_pre.h"

#include <array>

#include "documents/cabeceradocumento.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "platform/core/values.h"
#include "shell/menustate.h"

namespace documents::forms {

namespace {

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

    const CabeceraDocumento cabeceraDocumento{
        titulo,
        "QRNumero",
        numero,
        38,
        "QRN_ALBARAN",
        QStringLiteral("N_ALBARAN"),
        20,
        60,
        100,
        25,
        190,
        {{"QRUds", kUds, kAnchoUds, QStringLiteral("Uds."), true, true},
         {"QRReferencia", kReferencia, 28, QStringLiteral("Referencia")},
         {"QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo")},
         {"QRPrecioVenta", kPrecio - 4, 26, QStringLiteral("Precio Venta"), conPrecios, true},
         {"QRDtoTitulo", kDto, 12, QStringLiteral("% Dto."), conDto, true},
         {"QRTotal", kTotal, 22, QStringLiteral("Total"), conPrecios, true}}};

    report::Band& bandaTitulo = titleBand();
    bandaTitulo.name = QStringLiteral("TitleBand1");
    bandaTitulo.height = 82;
    const MarcasCabecera marcasTitulo = PonerCabecera(bandaTitulo, cabeceraDocumento, cabecera, QStringLiteral("1"), 66, 74);
    QRImage1 = marcasTitulo.logo;
    LineaFechaTitulo = marcasTitulo.fecha;
    // The shop on the left, the client on the right.
    static const FilaDatos tienda[] = {
        {"EMPRESA"},         {"CIF"},    {"DOMICILIO"}, {"POBLACION"}, {"COD_POSTAL", "PROVINCIA"},
        {"TELEFONO", "FAX"}, {"FACT_1"}, {"FACT_2"}};
    PonerBloque(bandaTitulo, control, tienda, 0, 22, 95, 66);
    if (cliente) {
        static const FilaDatos suyo[] = {{"NOMBRE"}, {"NIF"}, {"DOMICILIO"}, {"LOCALIDAD"}, {"CODPOSTAL", "PROVINCIA"}};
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
    PonerDato(detalle, lineas, "REFERENCIA", kReferencia, 0, 28);
    PonerDato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, kAnchoArticulo);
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
    Negrita(
        *etiqueta("QRTotalCorto", 100, 10, 50,
                  partes.proforma ? QStringLiteral("Total Proforma :") : QStringLiteral("Total Presupuesto :"), !desglose),
        11);
    Negrita(*importe(QStringLiteral("QRTOTAL_EU2"), 150, 10, 40, "TOTAL_EU", !desglose), 11);
    QRImagePie = &pie.add<report::ImageElement>(QStringLiteral("QRImagePie"), 0, 28, 190, 20);

    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu, control, cabecera, marcasTitulo, marcasPagina](report::Report& r) {
        PrepararDocumento(r, *menu, control, cabecera, marcasTitulo, marcasPagina, *QRImageCif);
        QRImagePie->enabled = CargarImagen(*QRImagePie, QString::fromStdString(menu->DirAplicacion),
                                           QStringLiteral("vendaro_pie.jpg"));
    };
}

}  // namespace documents::forms
