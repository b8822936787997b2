/*
 * Builds a whole sale page in its constructor: the `DisenoHoja` gives positions, texts and
 * columns, and the record sources give the fields. The bands are set up in turn, from title and
 * page header through detail and optional notes to the foot. The foot receives the elements of
 * both total styles, and `desglose` decides which of them are enabled. Tax rates, price mode and
 * discount are read while constructing, so the settings and the header record must be in place
 * beforehand. Pictures are left to the `beforePrint` callback.
 */
#include "documents/hojaventa.h"

#include "documents/etiquetasimpuesto.h"
#include "documents/imagenes.h"
#include "shell/menustate.h"

namespace documents::forms {

namespace {

// mm from the left margin.
constexpr double kUds = 0, kAnchoUds = 18, kReferencia = 20, kArticulo = 50;

}  // namespace

HojaVenta::HojaVenta(const DisenoHoja& d, report::RecordSource* lineas, report::RecordSource* cabecera,
                     report::RecordSource* control, report::RecordSource* cliente, bool desglose,
                     const shell::TMenuState& estado)
    : Report(d.nombre)
{
    setSource(lineas);
    addSource(cabecera);
    addSource(control);
    // Without a client neither the source nor its block is added, so the right half of the title
    // stays empty.
    if (cliente) addSource(cliente);
    page.setPaper(report::Paper::A4);
    page.landscape = false;
    // On portrait A4, 210 mm wide, these margins leave 190 mm, the width that the foot's frame,
    // the notes and the foot picture all fill.
    page.setMargins(10, 10, 10, 10);
    // The title band already carries the header on page one, so the page header starts with the
    // second page.
    pageHeaderOnFirstPage = false;
    footerMode = report::FooterMode::EveryPage;
    printIfEmpty = false;

    report::Band& bandaTitulo = titleBand();
    bandaTitulo.name = QStringLiteral("TitleBand1");
    bandaTitulo.height = d.altoTitulo;
    // The logo and date label that come back are needed twice: as members here and, copied, in
    // `beforePrint`.
    const MarcasCabecera marcasTitulo = PonerCabecera(bandaTitulo, d.cabecera, cabecera, QStringLiteral("1"),
                                                      d.yNumeroTitulo, d.yColumnasTitulo);
    QRImage1 = marcasTitulo.logo;
    LineaFechaTitulo = marcasTitulo.fecha;
    // The shop on the left, the client on the right.
    PonerBloque(bandaTitulo, control, d.tienda, 0, 22, 95, d.anchoSegundoTienda);
    if (cliente) PonerBloque(bandaTitulo, cliente, d.cliente, 105, 22, 85, 61);

    report::Band& cabeceraPagina = pageHeader();
    cabeceraPagina.name = QStringLiteral("PageHeaderBand1");
    cabeceraPagina.height = 40;
    const MarcasCabecera marcasPagina = PonerCabecera(cabeceraPagina, d.cabecera, cabecera, QStringLiteral("2"), 24, 32);
    QRImage2 = marcasPagina.logo;
    LineaFechaCabecera = marcasPagina.fecha;

    QRImageCif = &overlay().add<report::ImageElement>(QStringLiteral("QRImageCif"), 1, 60, 8, 150);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    // Adds a right-aligned number field of the lines and returns it, so that the caller can still
    // switch it off.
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
    PonerDato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, d.anchoArticulo);
    // Mode "C" takes each column's `campoConImpuesto`, any other mode its `campoSinImpuesto`. The
    // choice is made once, here, and not per line.
    const bool precioConImpuesto = estado.ModoPrecios == "C";
    // A column with `imprime` false is still created, only disabled, so its name exists in the
    // band either way.
    for (const ColumnaImporte& c : d.importes)
        numeroDetalle(c.nombre, c.x, c.ancho, precioConImpuesto ? c.campoConImpuesto : c.campoSinImpuesto,
                      QString::fromLatin1(c.mascara))
            ->enabled = c.imprime;

    if (d.notas) {
        report::Band& resumen = summary();
        resumen.name = QStringLiteral("SummaryBand1");
        resumen.height = 8;
        // The notes are a field of the header, not of the lines, hence the explicit source.
        auto* notas = &resumen.add<report::RichText>(QStringLiteral("QRNotas"), 0, 2, 190, 5);
        notas->source = cabecera;
        notas->field = QStringLiteral("NOTAS");
    }

    // The foot of every page: the breakdown box or the single total.
    report::Band& pie = pageFooter();
    pie.name = QStringLiteral("PageFooterBand1");
    pie.height = d.altoPie;
    // The foot's two helpers always create their element and use `imprime` only to enable it,
    // which lets both total styles share the same area without printing over each other.
    auto etiqueta = [&](const QString& nombre, double x, double y, double ancho, const QString& texto, bool imprime) {
        auto* l = &pie.add<report::Label>(nombre, x, y, ancho, 5, texto);
        l->enabled = imprime;
        return l;
    };
    auto importe = [&](const QString& nombre, double x, double y, double ancho, const QString& campo, bool imprime) {
        auto* f = &pie.add<report::DataField>(nombre, x, y, ancho, 5, cabecera, campo);
        f->align = report::Align::Right;
        f->mask = QString::fromLatin1(d.mascaraPie);
        f->enabled = imprime;
        return f;
    };
    pie.add<report::Shape>(QStringLiteral("QRMarco"), 0, 0, 190, 24, report::Shape::Rectangle).enabled = desglose;
    etiqueta(QStringLiteral("QRImporteBase"), 2, 2, 30, d.tituloBase, desglose);
    importe(QStringLiteral("QRTTBASE_EU"), 2, 8, 28, QStringLiteral("TTBASE_EU"), desglose);
    const char regimen = estado.OpcionesGenerales.En(shell::Opcion::Impuesto);
    // Slots count from 0 in `TiposIva` but from 1 in names and fields: k = 0 fills lb_neto1 from
    // rate 0 of the array and reads NETO1_EU and IVA1_EU.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::int64_t tasa = estado.TiposIva[k];
        // A slot with rate 0 stays blank and the others keep their places; nothing moves left to
        // fill the gap.
        const bool imprime = desglose && tasa != 0;
        // The columns start at 36, 64, 92 and 120 mm. Each is 26 wide, so 2 mm separate them and
        // the last ends at 146, before the discount at 150.
        const double x = 36 + static_cast<double>(k) * 28;
        const QString impuesto = EtiquetaImpuesto(regimen, tasa);
        etiqueta(QStringLiteral("lb_neto%1").arg(k + 1), x, 2, 26, EtiquetaBase(tasa), imprime);
        // When there is no tax name for this regime and rate, the caption falls back to the slot
        // number, such as "Iva 1".
        etiqueta(QStringLiteral("lb_iva%1").arg(k + 1), x, 14, 26,
                 impuesto.isEmpty() ? QStringLiteral("Iva %1").arg(k + 1) : impuesto, imprime);
        importe(QStringLiteral("QRNETO%1_EU").arg(k + 1), x, 8, 26, QStringLiteral("NETO%1_EU").arg(k + 1), imprime);
        importe(QStringLiteral("QRIVA%1_EU").arg(k + 1), x, 20, 26, QStringLiteral("IVA%1_EU").arg(k + 1), imprime);
    }
    // Read now and turned into fixed text, unlike the amounts, which are fields: the header must
    // already be on the sale to print. The cast keeps whole percents, so 10.0 becomes "10".
    double dto = 0;
    if (d.descuento && cabecera) dto = cabecera->number(QStringLiteral("DTO"));
    const QString textoDto = QString::number(static_cast<long long>(dto));
    if (d.descuento) {
        etiqueta(QStringLiteral("QRDtoIncluido"), 150, 2, 30, QStringLiteral("Dto.Inlcuido"), desglose);
        // In the breakdown the discount caption prints even at zero, with this value left empty;
        // the single-total style below hides both caption and value when the discount is zero.
        etiqueta(QStringLiteral("lb_dto"), 150, 8, 30, dto != 0 ? textoDto + QStringLiteral("%") : QString(), desglose);
    }
    const TotalDesglose& t = d.total;
    etiqueta(QStringLiteral("QRTotalDesglose"), t.x, t.y, t.ancho, t.texto, desglose);
    // QRTOTAL_EU1 and QRTOTAL_EU2 show the same TOTAL_EU field; `desglose` enables the first and
    // its absence the second, so exactly one prints.
    auto* total = importe(QStringLiteral("QRTOTAL_EU1"), t.xImporte, t.yImporte, t.anchoImporte, QStringLiteral("TOTAL_EU"),
                          desglose);
    // With `puntos` at 0 only the weight changes and the font size is left alone.
    if (t.puntos > 0) Negrita(*total, t.puntos);
    else total->font.bold = true;
    if (d.descuento) {
        etiqueta(QStringLiteral("QRDtoAplicado"), 100, 2, 30, QStringLiteral("Dto. Aplicado :"), !desglose && dto != 0);
        etiqueta(QStringLiteral("lb_dto1"), 132, 2, 20, textoDto + QStringLiteral(" %"), !desglose && dto != 0);
    }
    Negrita(*etiqueta(QStringLiteral("QRTotalCorto"), 100, 10, 50, d.totalCorto, !desglose), 11);
    Negrita(*importe(QStringLiteral("QRTOTAL_EU2"), 150, 10, 40, QStringLiteral("TOTAL_EU"), !desglose), 11);
    // Placed at 28 mm, below the 24 mm frame; null when the design has no picture, which the
    // callback checks.
    report::ImageElement* imagenPie = d.imagenPie
                                          ? &pie.add<report::ImageElement>(QStringLiteral("QRImagePie"), 0, 28, 190, 20)
                                          : nullptr;

    const shell::TMenuState* menu = &estado;
    // Runs after this constructor has returned, so locals are captured by value. `control`,
    // `cabecera` and the menu state are held as pointers and must outlive the report; `this` is
    // held too, so the object must stay where it was built. The foot picture is enabled only if
    // its file loads.
    beforePrint = [this, menu, control, cabecera, marcasTitulo, marcasPagina, imagenPie](report::Report& r) {
        PrepararDocumento(r, *menu, control, cabecera, marcasTitulo, marcasPagina, *QRImageCif);
        if (imagenPie)
            imagenPie->enabled = CargarImagen(*imagenPie, QString::fromStdString(menu->DirAplicacion),
                                              QStringLiteral("vendaro_pie.jpg"));
    };
}

}  // namespace documents::forms
