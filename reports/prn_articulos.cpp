/*
 * Gives the article and tariff listings their common page and a small set of builders that place
 * columns, titles and photographs. The constructor sets the page, header and optional family
 * group; a derived layout then calls one of the columnas or bloque methods, and PorSeleccion may
 * afterwards switch the walk to a work table. Columns made by campo are remembered in deArticulo_,
 * which PorSeleccion and antesDeArticulo use to tell the columns reading the article table from
 * those reading the work table. antesDeArticulo runs before each detail line to place the article
 * table and load the photograph.
 */
#include "reports/prn_articulos.h"

#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/files.h"
#include "platform/qt/reportdataset.h"
#include "reports/impresora.h"

#include <tuple>

namespace reports::forms {

namespace {

const QColor kPlata(0xC0, 0xC0, 0xC0);
constexpr double kLinea = 4.2;  // one line of 8 pt

// The file a stored picture path names: "\" read as "/", a relative path taken from the
// program's folder, the existing file whatever the case of its name; empty when none.
QString rutaFoto(const QString& guardada)
{
    QString ruta = guardada.trimmed();
    if (ruta.isEmpty()) return {};
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::string r = ruta.toStdString();
    // The two parts are joined as they stand, so DirAplicacion has to end in "/": a stored
    // "FOTOS\A1.JPG" becomes that folder followed by "FOTOS/A1.JPG". front() is valid because
    // empty paths have already returned.
    if (r.front() != '/') r = masters::Menu().DirAplicacion + r;
    if (!platform::fileExists(r)) return {};
    return QString::fromStdString(platform::findExisting(r));
}

}  // namespace

ListadoArticulos::ListadoArticulos(engine::TDvDbf& articulos, const Diseno& d)
    : Report(d.titulo),
      titulosTop_(d.titulosTop),
      tabla_(articulos),
      articulos_(std::make_unique<report::DataSetSource>(articulos, QStringLiteral("TB_ARTICULOS")))
{
    setSource(articulos_.get());
    page.setPaper(report::Paper::Letter);
    page.landscape = false;
    page.setMargins(10, 10, 10, 10);
    pageHeaderOnFirstPage = true;
    printIfEmpty = false;

    report::Band& h = pageHeader();
    h.name = QStringLiteral("PageHeaderBand1");
    // The titles are 5.0 mm high, so 0.5 mm is left under them: with titulosTop 27.6 they end at
    // 32.6 and the band at 33.1.
    h.height = d.titulosTop + 5.5;
    QRImage1 = &h.add<report::ImageElement>(QStringLiteral("QRImage1"), d.logoLeft, 1.3, d.logoWidth, d.logoHeight);
    QRImage1->stretch = true;
    auto& cabecera = h.add<report::Label>(QStringLiteral("QRLabel1"), 62.0, 12.0, 100, 6.0, d.cabecera);
    cabecera.font.size = 14;
    cabecera.font.bold = true;
    cabecera.font.underline = true;
    // Right-aligned against the right margin (195.9 mm of Letter's 215.9 mm).
    FechaYPagina(h, 195.9);

    report::DataBand& b = detail();
    b.name = QStringLiteral("QRBand2");
    b.height = kLinea;
    if (d.familias) {
        report::Group& g = b.addGroup(QStringLiteral("TB_ARTICULOS.FAMILIA"));
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 5.1;
        // The head fields do not go through campo, so they are not in deArticulo_; PorSeleccion
        // never redirects them and antesDeArticulo never switches them off.
        report::RecordSource* s = articulos_.get();
        for (const auto& [nombre, left, width] : {std::tuple{"FAMILIA", 0.7, 20.0}, std::tuple{"D_FAMILIA", 21.8, 150.0}}) {
            auto& f = g.header.add<report::DataField>(QString::fromLatin1(nombre), left, 0.5, width, kLinea, s,
                                                      QString::fromLatin1(nombre));
            f.font.size = 8;
            f.font.bold = true;
            f.background = kPlata;
        }
    }
    b.beforePrint = [this](report::BandEvent& e) { antesDeArticulo(e); };

    report::ImageElement* logo = QRImage1;
    beforePrint = [logo](report::Report& r) { AntesDeImprimir(r, logo); };
}

// Defined here because the unique_ptr members need the full DataSetSource type to delete it, and
// the header only declares its name.
ListadoArticulos::~ListadoArticulos() = default;

// `fotos` changes nothing but the heading; the photograph itself is placed by bloqueRelacion.
ListadoArticulos::Diseno ListadoArticulos::Relacion(bool familias, bool fotos)
{
    return {.titulo = QStringLiteral("Relación de Artículos"),
            .cabecera = fotos ? QStringLiteral("Relación de Artículos - [Fotografias]")
                              : QStringLiteral("Relación de Artículos"),
            .logoLeft = 1.7,
            .logoWidth = 30.1,
            .logoHeight = 17.9,
            .titulosTop = 27.6,
            .familias = familias};
}

// Both logos clear the column titles at 28.8 mm: the larger one ends at 1.3 + 24.1 = 25.4 mm.
ListadoArticulos::Diseno ListadoArticulos::Tarifas(bool familias)
{
    return {
        .titulo = familias ? QStringLiteral("Tarifas de Artículos") : QStringLiteral("Fichero de Articulos : Tarifas PVP"),
        .cabecera = QStringLiteral("Fichero de Artículos - Tárifas PVP"),
        .logoLeft = familias ? 1.7 : 9.3,
        .logoWidth = familias ? 30.1 : 39.7,
        .logoHeight = familias ? 17.9 : 24.1,
        .titulosTop = 28.8,
        .familias = familias};
}

// Each column made here is entered in deArticulo_. A detail column added to the band directly
// would keep its source in PorSeleccion and would still print when the row's article is gone.
report::DataField& ListadoArticulos::campo(const QString& nombre, const QString& field, double left, double top,
                                           double width, const QString& mask, bool derecha)
{
    auto& f = detail().add<report::DataField>(nombre, left, top, width, kLinea, articulos_.get(), field);
    f.font.size = 8;
    f.autoSize = false;
    f.mask = mask;
    if (derecha) f.align = report::Align::Right;
    deArticulo_.push_back(&f);
    return f;
}

// Labels are not kept in deArticulo_, so those in the detail band print even when the row's
// article is not found.
report::Label& ListadoArticulos::rotulo(const QString& nombre, double left, double top, double width, const QString& texto,
                                        bool enCabecera, bool derecha)
{
    report::Band& banda = enCabecera ? pageHeader() : detail();
    auto& l = banda.add<report::Label>(nombre, left, top, width, enCabecera ? 5.0 : kLinea, texto);
    l.font.size = enCabecera ? 10 : 8;
    l.font.bold = enCabecera;
    l.autoSize = false;
    if (derecha) l.align = report::Align::Right;
    return l;
}

// Right-aligned titles and columns match by their right edges, not their left ones: the margin's
// title ends at 93.1 + 20 = 113.1 mm and its figures at 102.3 + 10.8 = 113.1 mm. Moving one means
// moving the other.
void ListadoArticulos::columnasRelacion(double alto, bool mascaraMargen)
{
    detail().height = alto;
    const QString entero = QStringLiteral("#,###,###");
    const double t = titulosTop_;
    rotulo(QStringLiteral("QRLabel2"), 1.8, t, 40, QStringLiteral("Artículo"), true);
    rotulo(QStringLiteral("QRLabel3"), 93.1, t, 20, QStringLiteral("% Margen"), true, true);
    rotulo(QStringLiteral("QRLabel4"), 117.3, t, 27.8, QStringLiteral("Ref.Secun."), true, true);
    rotulo(QStringLiteral("QRLabel5"), 147.3, t, 27.8, QStringLiteral("Referencia"), true, true);
    rotulo(QStringLiteral("QRLabel6"), 177.3, t, 16.8, QStringLiteral("Código"), true, true);
    campo(QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCIO"), 1.8, 0, 97.2);
    campo(QStringLiteral("margen"), QStringLiteral("margen"), 102.3, 0, 10.8, mascaraMargen ? entero : QString(), true);
    campo(QStringLiteral("REF_SECUN"), QStringLiteral("REF_SECUN"), 117.3, 0, 27.8, {}, true);
    campo(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"), 147.3, 0, 27.8, {}, true);
    campo(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 177.3, 0, 16.8, entero, true);
}

void ListadoArticulos::bloqueRelacion(double alto, double fotoLeft, double fotoWidth, double fotoHeight, bool rutaImpresa)
{
    detail().height = alto;
    campo(QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCIO"), 1.8, 0.5, 141.3);
    const std::tuple<const char*, const char*, const char*> lineas[] = {{"Referencia :", "REFERENCIA", ""},
                                                                        {"Ref. Sec. :", "REF_SECUN", ""},
                                                                        {"Código :", "CODIGO", ""},
                                                                        {"PVP :", "PVP0_EU", "###,##0.000"}};
    double top = 5.5;
    for (const auto& [texto, field, mask] : lineas) {
        // The "lb_" prefix keeps the label's name apart from the field's, which is the plain
        // column name that PorSeleccion compares.
        rotulo(QStringLiteral("lb_") + QString::fromLatin1(field), 1.8, top, 21, QString::fromUtf8(texto), false);
        campo(QString::fromLatin1(field), QString::fromLatin1(field), 23.4, top, 30, QString::fromLatin1(mask), true);
        top += 4.5;
    }
    // The loop leaves `top` one step past the last line, at 23.5 mm; taking 4.5 off puts the sign
    // at 19.0 mm, beside the price.
    rotulo(QStringLiteral("lb_euro"), 54.0, top - 4.5, 5, QStringLiteral("€"), false);
    foto(fotoLeft, 0.5, fotoWidth, fotoHeight);
    // Placed from the bottom of the block: with a height of 36.0 the line starts at 31.5 mm and
    // ends 0.3 mm above the edge.
    qrfoto = &campo(QStringLiteral("qrfoto"), QStringLiteral("FOTO"), 1.8, alto - kLinea - 0.3, 120);
    qrfoto->enabled = rutaImpresa;
}

// The price columns are named v_costo and valor while their fields are COSTOI_EU and PVP0_EU.
// PorSeleccion matches the column names, so its list must use the former.
void ListadoArticulos::columnasTarifa(double alto, const QString& nombreCosto, const QString& costo, const QString& venta)
{
    detail().height = alto;
    const double t = titulosTop_;
    const QString precio = QStringLiteral("###,###,##0.000");
    rotulo(QStringLiteral("QRLabel2"), 1.3, t, 40, QStringLiteral("Artículo"), true);
    rotulo(QStringLiteral("QRLabel3"), 93.0, t, 30.4, QStringLiteral("Referencia"), true);
    rotulo(nombreCosto, 126.6, t, 20.7, costo, true, true);
    rotulo(QStringLiteral("QRLabel5"), 150.8, t, 20.7, venta, true, true);
    rotulo(QStringLiteral("QRLabel6"), 175.3, t, 16.3, QStringLiteral("%"), true, true);
    campo(QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCIO"), 1.3, 0, 88.0);
    campo(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"), 93.0, 0, 30.4);
    campo(QStringLiteral("v_costo"), QStringLiteral("COSTOI_EU"), 126.6, 0, 20.7, precio, true);
    campo(QStringLiteral("valor"), QStringLiteral("PVP0_EU"), 150.8, 0, 20.7, precio, true);
    campo(QStringLiteral("margen"), QStringLiteral("margen"), 175.3, 0, 16.3, QStringLiteral("##,##0.00"), true);
}

void ListadoArticulos::bloqueTarifa(double alto, double fotoLeft, double fotoWidth, double fotoHeight)
{
    detail().height = alto;
    const QString precio = QStringLiteral("###,###,##0.000");
    rotulo(QStringLiteral("QRLabel2"), 1.3, titulosTop_, 40, QStringLiteral("Artículo"), true);
    campo(QStringLiteral("DESCRIPCIO"), QStringLiteral("DESCRIPCIO"), 1.3, 0.5, 141.3);
    campo(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"), 1.3, 5.0, 60);
    campo(QStringLiteral("v_costo"), QStringLiteral("COSTOI_EU"), 6.6, 9.5, 20.7, precio, true);
    campo(QStringLiteral("valor"), QStringLiteral("PVP0_EU"), 34.1, 9.5, 20.7, precio, true);
    foto(fotoLeft, 0.5, fotoWidth, fotoHeight);
    // Created although it is not meant for print here, because antesDeArticulo looks at its source
    // to decide which table gives the picture's path.
    qrfoto = &campo(QStringLiteral("qrfoto"), QStringLiteral("FOTO"), 1.3, 14.0, 120);
    qrfoto->enabled = false;
}

// Remains the article table's source even after PorSeleccion; the listing keeps ownership of it.
report::RecordSource* ListadoArticulos::fuente() const { return articulos_.get(); }

// Calling this is what makes a layout a photograph layout: while gtQRImage1 is null,
// antesDeArticulo loads no picture.
void ListadoArticulos::foto(double left, double top, double width, double height)
{
    gtQRImage1 = &detail().add<report::ImageElement>(QStringLiteral("gtQRImage1"), left, top, width, height);
    gtQRImage1->stretch = true;
}

// To be called once the layout has added its columns, since only those already in deArticulo_ can
// be redirected. Names are compared without regard to case.
void ListadoArticulos::PorSeleccion(engine::TDvDbf& tabla, const QStringList& campos)
{
    tablaSeleccion_ = &tabla;
    seleccion_ = std::make_unique<report::DataSetSource>(tabla, QStringLiteral("datos_tmp"));
    setSource(seleccion_.get());
    for (report::DataField* f : deArticulo_)
        if (campos.contains(f->name, Qt::CaseInsensitive)) f->source = seleccion_.get();
    // Redirected columns leave the list so that antesDeArticulo does not blank them when the
    // article is missing. They are removed after the loop, as erasing inside it would invalidate
    // its iterators.
    std::erase_if(deArticulo_, [this](report::DataField* f) { return f->source == seleccion_.get(); });
}

// With a selection, the article table does not advance by itself, so each row first seeks its own
// article; the columns and the photograph read afterwards depend on that position.
void ListadoArticulos::antesDeArticulo(report::BandEvent&)
{
    report::RecordSource* fila = articulos_.get();
    if (seleccion_) {
        // The row's own article for the columns the work table lacks; an article gone since
        // it was picked prints them empty rather than another article's values.
        const auto codigo = static_cast<long long>(seleccion_->number(QStringLiteral("codigo")));
        // The whole-number cast makes the key plain digits, such as "123", with no decimals.
        const bool esta = tabla_.FindExact(std::to_string(codigo));
        for (report::DataField* f : deArticulo_) f->enabled = esta;
    }
    if (!gtQRImage1) return;
    // The path comes from the work table only if PorSeleccion redirected qrfoto; otherwise it is
    // read from the article table.
    if (qrfoto && qrfoto->source == seleccion_.get() && seleccion_) fila = seleccion_.get();
    const QString ruta = rutaFoto(fila->text(QStringLiteral("FOTO")));
    // Set anew for each article, so one without a picture, or whose file fails to load, does not
    // repeat the previous photograph.
    gtQRImage1->enabled = !ruta.isEmpty() && gtQRImage1->load(ruta);
}

}  // namespace reports::forms
