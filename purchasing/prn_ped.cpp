#include "purchasing/prn_ped.h"

#include <tuple>

#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "shell/menustate.h"

namespace purchasing::forms {

namespace {

template <class T> T& negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

// mm from the left margin.
constexpr double kUds = 0, kAnchoUds = 22, kReferencia = 26, kArticulo = 60, kAnchoArticulo = 135;

}  // namespace

Tprn_pedido::Tprn_pedido(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                         report::RecordSource* proveedor, const shell::TMenuState& estado)
    : Report(QStringLiteral("Pedido a Proveedor"))
{
    setSource(lineas);
    addSource(cabecera);
    addSource(control);
    addSource(proveedor);
    page.setPaper(report::Paper::Letter);
    page.landscape = false;
    page.setMargins(10, 10, 10, 10);
    pageHeaderOnFirstPage = false;
    printIfEmpty = false;

    // What the title and the later pages' header both carry: the logo, the title, the order's
    // number, the date line, the page and the column titles.
    auto comunes = [&](report::Band& b, const QString& sufijo, double yPedido, double yColumnas) {
        auto* logo = &b.add<report::ImageElement>(QStringLiteral("QRImage") + sufijo, 0, 0, 50, 20);
        auto& titulo = negrita(
            b.add<report::Label>(QStringLiteral("QRTitulo") + sufijo, 60, 2, 80, 8, QStringLiteral("Pedido a Proveedor")),
            16);
        titulo.align = report::Align::Center;
        negrita(b.add<report::Label>(QStringLiteral("QRPedido") + sufijo, 0, yPedido, 26, 5, QStringLiteral("Pedido Nº :")),
                10);
        negrita(b.add<report::DataField>(QStringLiteral("QRNumero") + sufijo, 26, yPedido, 30, 5, cabecera,
                                         QStringLiteral("N_PEDIDO")),
                10);
        auto* fecha = &b.add<report::Label>(QStringLiteral("QRFecha") + sufijo, 60, yPedido, 100, 5, QString());
        negrita(b.add<report::SystemData>(QStringLiteral("QRPagina") + sufijo, 165, yPedido, 30, 5,
                                          report::SystemData::PageNumber, QStringLiteral("Pagina ")),
                9)
            .align = report::Align::Right;
        auto columna = [&](const char* nombre, double x, double ancho, const QString& texto) {
            negrita(b.add<report::Label>(QString::fromLatin1(nombre) + sufijo, x, yColumnas, ancho, 5, texto), 10);
        };
        columna("QRUds", kUds, kAnchoUds, QStringLiteral("Uds."));
        columna("QRReferencia", kReferencia, 32, QStringLiteral("Referencia"));
        columna("QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo"));
        b.add<report::Shape>(QStringLiteral("QRLinea") + sufijo, 0, yColumnas + 5.5, 196, 0.5,
                             report::Shape::HorizontalLine);
        return std::pair{logo, fecha};
    };

    report::Band& titulo = titleBand();
    titulo.name = QStringLiteral("TitleBand1");
    titulo.height = 75;
    std::tie(QRImage1, LineaFechaTitulo) = comunes(titulo, QStringLiteral("1"), 60, 68);
    auto dato = [&](report::Band& b, report::RecordSource* fuente, const char* campo, double x, double y, double ancho) {
        b.add<report::DataField>(QStringLiteral("Dato_%1_%2").arg(QLatin1String(campo)).arg(x), x, y, ancho, 4.5, fuente,
                                 QString::fromLatin1(campo));
    };
    // The shop on the left, the supplier on the right.
    const char* const tienda[][2] = {{"EMPRESA", nullptr},        {"CIF", nullptr},
                                     {"DOMICILIO", nullptr},      {"POBLACION", nullptr},
                                     {"COD_POSTAL", "PROVINCIA"}, {"TELEFONO", "FAX"}};
    const char* const suyo[][2] = {
        {"NOMBRE", nullptr}, {"NIF", nullptr}, {"DOMICILIO", nullptr}, {"LOCALIDAD", nullptr}, {"CODPOSTAL", "PROVINCIA"}};
    double y = 24;
    for (const auto& fila : tienda) {
        dato(titulo, control, fila[0], 0, y, fila[1] ? 22 : 90);
        if (fila[1]) dato(titulo, control, fila[1], 24, y, 66);
        y += 5;
    }
    y = 24;
    for (const auto& fila : suyo) {
        dato(titulo, proveedor, fila[0], 105, y, fila[1] ? 22 : 90);
        if (fila[1]) dato(titulo, proveedor, fila[1], 129, y, 66);
        y += 5;
    }

    report::Band& cabeceraPagina = pageHeader();
    cabeceraPagina.name = QStringLiteral("PageHeaderBand1");
    cabeceraPagina.height = 40;
    std::tie(QRImage2, LineaFechaCabecera) = comunes(cabeceraPagina, QStringLiteral("2"), 24, 32);

    QRImageCif = &overlay().add<report::ImageElement>(QStringLiteral("QRImageCif"), 1, 60, 8, 150);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    QRCantidad = &detalle.add<report::DataField>(QStringLiteral("QRCantidad"), kUds, 0, kAnchoUds, 4.5, lineas,
                                                 QStringLiteral("CANTIDAD"));
    QRCantidad->align = report::Align::Right;
    const bool decimales = estado.OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    QRCantidad->mask = decimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    dato(detalle, lineas, "REFERENCIA", kReferencia, 0, 32);
    dato(detalle, lineas, "DESCRIPCIO", kArticulo, 0, kAnchoArticulo);

    report::Band& notas = summary();
    notas.name = QStringLiteral("SummaryBand1");
    notas.height = 8;
    auto& memo = notas.add<report::RichText>(QStringLiteral("QRNotas"), 0, 3, 196, 5);
    memo.source = cabecera;
    memo.field = QStringLiteral("NOTAS");

    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu, control, cabecera](report::Report& r) {
        const QString carpeta = QString::fromStdString(menu->DirAplicacion);
        for (report::ImageElement* logo : {QRImage1, QRImage2})
            documents::CargarImagen(*logo, carpeta, QStringLiteral("vendaro.jpg"));
        documents::CargarImagen(*QRImageCif, carpeta, QStringLiteral("ven_cif.jpg"));
        const QString fecha = documents::LineaFecha(control, cabecera);
        LineaFechaTitulo->caption = fecha;
        LineaFechaCabecera->caption = fecha;
        documents::AsignarImpresora(r, menu->IdxImpresoraFactura);
    };
}

}  // namespace purchasing::forms
