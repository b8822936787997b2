/*
 * Lays out a 76 mm wide page in the constructor and prints rows of text taken from parallel lists.
 * The caller fills the header labels and the lists before the run. At print time beforePrint reads
 * the options, the logo and the printer, and the detail band then calls siguienteFila for its
 * rows. That method formats LB_DET1 through AplicarEstilo, copies the row's texts and advances
 * LineaActual, the cursor of the run.
 */
#include "documents/prn_tk_varios2.h"
#include "datamodel/opciones.h"

#include "documents/imagenes.h"
#include "documents/impresora.h"

namespace documents::forms {

namespace {
// Places on this layout are pixels of its design view at 240 %.
constexpr double kZoom = 240;
double px(double pixels) { return report::designPixelsToMm(pixels, kZoom); }

constexpr double kFila = 3.9;        // one 8 pt line
constexpr double kFilaGrande = 5.0;  // one 11 pt line
constexpr double kAncho = 76;

// autoSize is off so the label keeps the given width, which centring and right alignment are
// measured against.
report::Label& etiqueta(report::Band& b, const QString& nombre, double left, double top, double width, double height,
                        report::Align a, bool negrita = false)
{
    auto& l = b.add<report::Label>(nombre, left, top, width, height);
    l.font.family = QStringLiteral("Arial");
    l.font.size = 8;
    l.font.bold = negrita;
    l.autoSize = false;
    l.align = a;
    return l;
}
}  // namespace

TPRN_TICKET_VARIOS2::TPRN_TICKET_VARIOS2(TEntorno entorno)
    : Report(QStringLiteral("Resumen de Caja (Cuadre)")), entorno_(entorno)
{
    page.setCustom(76.0, 297.05);
    page.setMargins(0, 0, 0, 10);
    pageHeaderOnFirstPage = true;

    report::Band& cab = pageHeader();
    cab.name = QStringLiteral("QRBand_logo");
    cab.height = 22;
    logo_ = &cab.add<report::ImageElement>(QStringLiteral("QRImage1"), 18, 1, 40, 20);

    report::Band& t = titleBand();
    t.name = QStringLiteral("QRBand_titulo");
    const char* nombres[8] = {"lb_cab1", "lb_cab2", "lb_cab3", "lb_cab4", "lb_cab5", "lb_cab6", "LB_CAB7", "LB_CAB8"};
    for (int i = 0; i < 8; ++i)
        lb_cab[i] = &etiqueta(t, QString::fromLatin1(nombres[i]), 0, i * kFila, kAncho, kFila, report::Align::Center,
                              i == 0);
    etiqueta(t, QStringLiteral("QRLabel_columnas"), 0, 8 * kFila + 1, kAncho, kFila, report::Align::Left, true).caption =
        QStringLiteral("        ARTÍCULOS                       CANT.     PVP      TOTAL");
    // The eight header rows take 31.2 mm, the column heading runs from 32.2 to 36.1, and the band
    // ends at 37.1.
    t.height = 9 * kFila + 2;

    report::DataBand& d = detail();
    d.name = QStringLiteral("QRBand_detalle");
    d.height = kFila;
    LB_DET1 = &etiqueta(d, QStringLiteral("LB_DET1"), px(42), 0, px(277), kFila, report::Align::Left);
    LB_DET2 = &etiqueta(d, QStringLiteral("LB_DET2"), px(328), 0, px(427 - 328), kFila, report::Align::Right);
    LB_DET3 = &etiqueta(d, QStringLiteral("LB_DET3"), px(431), 0, px(544 - 431), kFila, report::Align::Right);
    LB_DET4 = &etiqueta(d, QStringLiteral("LB_DET4"), px(553), 0, px(652 - 553), kFila, report::Align::Right);
    d.setNeedData([this](report::Row&) { return siguienteFila(); });

    beforePrint = [this](report::Report&) {
        // Position 28 of the options: the whole description, wrapped under itself.
        const bool completa = entorno_.menu.OpcionesGenerales.En(datamodel::Opcion::DescripcionCompleta) == 'S';
        LB_DET1->wordWrap = completa;
        LB_DET1->autoStretch = completa;
        // When CargarImagen answers false the whole page header is disabled, so its 22 mm are not
        // left blank.
        pageHeader().enabled = CargarImagen(*logo_, entorno_.carpetaPrograma, QStringLiteral("ven_ticket.jpg"));
        AsignarImpresora(*this, entorno_.menu.IdxImpresoraTicket);
    };
}

void TPRN_TICKET_VARIOS2::AplicarEstilo(const QString& estilo)
{
    struct Estilo {
        report::Align align;
        double puntos;
        bool negrita;
        double ancho;  // design pixels
    };
    // Indexed by the code's digit. A width of 610 from pixel 42 reaches 652, the right edge of the
    // total column, so codes 1 to 5 let the article text span the whole row.
    static const Estilo estilos[6] = {
        {report::Align::Left, 8, false, 301},  {report::Align::Left, 8, false, 610},   {report::Align::Left, 11, true, 610},
        {report::Align::Right, 8, false, 610}, {report::Align::Center, 8, false, 610}, {report::Align::Center, 8, true, 610},
    };
    // Only a single digit from 0 to 5 passes, which keeps the index inside the table. An empty
    // code stops here too, so its row keeps the previous row's format.
    if (estilo.size() != 1 || estilo[0] < u'0' || estilo[0] > u'5') return;
    const Estilo& e = estilos[estilo[0].unicode() - u'0'];
    LB_DET1->align = e.align;
    LB_DET1->font.size = e.puntos;
    LB_DET1->font.bold = e.negrita;
    LB_DET1->width = px(e.ancho);
    // Label and band are resized on each valid code because the same objects serve the next row:
    // 5.0 mm for 11 pt, back to 3.9 for 8 pt.
    LB_DET1->height = e.puntos > 8 ? kFilaGrande : kFila;
    detail().height = LB_DET1->height;
}

bool TPRN_TICKET_VARIOS2::siguienteFila()
{
    if (LineaActual < 0 || LineaActual >= ListaArticulos.size()) return false;
    const int i = LineaActual;
    // A list shorter than ListaArticulos gives an empty text here instead of a read past its end.
    auto en = [i](const QStringList& l) { return i < l.size() ? l[i] : QString(); };
    AplicarEstilo(en(ListaEstilos));
    LB_DET1->caption = ListaArticulos[i];
    LB_DET2->caption = en(ListaCantidades);
    LB_DET3->caption = en(ListaPrecios);
    LB_DET4->caption = en(ListaTotales);
    ++LineaActual;
    return true;
}

}  // namespace documents::forms
