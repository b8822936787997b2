/*
 * Builds a whole cash sale page directly on Report, without the shared delivery note base. The
 * constructor lays out the title, the repeated heading, the detail columns and the total; dates
 * and printer wait for the print events. Ajustar then changes the columns already built, so it can
 * be called at any time after construction and before printing.
 */
#include "documents/prn_alb_cdo_s.h"

#include "documents/impresora.h"
#include "documents/lineafecha.h"

namespace documents::forms {

Tprn_albaran_ctos* prn_albaran_ctos = nullptr;

namespace {
constexpr double kAltoTitulo = 30;
// The date row ends at 15 + 4.5 = 19.5, so the column titles start clear of it and have 6 left in
// the band's 30.
constexpr double kTopColumnas = 24;
}  // namespace

Tprn_albaran_ctos::Tprn_albaran_ctos(const TFuentesVenta& fuentes, TEntorno entorno)
    : Report(QStringLiteral("Ventas - Tickets")), fuentes_(fuentes), entorno_(entorno)
{
    prn_albaran_ctos = this;
    setSource(fuentes_.lineas);
    // The header and control sources may be null, and are then not added.
    for (report::RecordSource* s : {fuentes_.cabecera, fuentes_.control})
        if (s) addSource(s);
    page.setPaper(report::Paper::A4);
    page.setMargins(10, 10, 10, 10);
    // Page one gets its heading from the title band; printing the page header there too would show
    // it twice.
    pageHeaderOnFirstPage = false;
    footerMode = report::FooterMode::Off;

    titleBand().name = QStringLiteral("QRBand_titulo");
    cabeceraEn(titleBand(), {});
    pageHeader().name = QStringLiteral("QRBand_cabecera");
    cabeceraEn(pageHeader(), QStringLiteral("2"));
    // The casts rely on cabeceraEn having created a label under exactly these names; a change
    // there must be repeated here.
    fecha1_ = static_cast<report::Label*>(titleBand().element(QStringLiteral("LB_FEC")));
    fecha2_ = static_cast<report::Label*>(pageHeader().element(QStringLiteral("LB_FEC2")));
    // The caption is left empty at layout and worked out as the band prints, from the records
    // current at that moment.
    titleBand().beforePrint = [this](report::BandEvent&) {
        fecha1_->caption = LineaFecha(fuentes_.control, fuentes_.cabecera);
    };
    pageHeader().beforePrint = [this](report::BandEvent&) {
        fecha2_->caption = LineaFecha(fuentes_.control, fuentes_.cabecera);
    };

    columnas = ConstruirDetalle(detail(), fuentes_.lineas);
    columnas.importe->mask = QStringLiteral("##,###,##0.00");
    columnas.pvf->mask = QStringLiteral("##,###,##0.000");

    report::Band& s = summary();
    s.name = QStringLiteral("QRBand_resumen");
    s.height = 8;
    Texto(s, QStringLiteral("lb_total_venta"), 100, 2, 62, 5, QStringLiteral("Total Venta ..........................."), 10,
          true);
    // 162 + 28 = 190, the width A4 keeps between two margins of 10, so the total ends flush with
    // the page number above.
    auto& total = Campo(s, QStringLiteral("TOTAL_EU"), 162, 2, 28, 5, fuentes_.cabecera, QStringLiteral("TOTAL_EU"), 10,
                        true);
    total.mask = QStringLiteral("##,###,##0.00");
    total.align = report::Align::Right;

    beforePrint = [this](report::Report&) { AsignarImpresora(*this, entorno_.menu.IdxImpresoraFactura); };
}

Tprn_albaran_ctos::~Tprn_albaran_ctos()
{
    if (prn_albaran_ctos == this) prn_albaran_ctos = nullptr;
}

// Lays out the same heading in either band. `sufijo` keeps the element names of the two copies
// apart, as in "lb_titulo" and "lb_titulo2".
void Tprn_albaran_ctos::cabeceraEn(report::Band& b, const QString& sufijo)
{
    b.height = kAltoTitulo;
    Texto(b, QStringLiteral("lb_titulo") + sufijo, 0, 0, 90, 8, QStringLiteral("Albarán "), 16, true);
    Texto(b, QStringLiteral("lb_numero") + sufijo, 0, 9, 25, 5, QStringLiteral("Albarán nº"), 10, true);
    Campo(b, QStringLiteral("N_ALBARAN") + sufijo, 26.5, 9, 30, 5, fuentes_.cabecera, QStringLiteral("N_ALBARAN"), 10, true);
    Texto(b, (sufijo.isEmpty() ? QStringLiteral("LB_FEC") : QStringLiteral("LB_FEC2")), 0, 15, 120, 4.5, {});
    auto& pag = b.add<report::SystemData>(QStringLiteral("pagina") + sufijo, 160, 9, 30, 5, report::SystemData::PageNumber,
                                          QStringLiteral("Página "));
    pag.align = report::Align::Right;
    TTitulosColumnas t;
    t.precio = QStringLiteral("PVP");
    t.precioFinal = QStringLiteral("PVF");
    AnadirTitulosColumnas(b, kTopColumnas, t, sufijo);
}

void Tprn_albaran_ctos::Ajustar(bool cantidadConDecimales)
{
    columnas.cantidad->mask = cantidadConDecimales ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    // The final price is worked out per unit: a PVP of 10 with a DTO_eu of 1.5 gives 8.5.
    columnas.pvf->setExpression(QStringLiteral("(PVP - DTO_eu)"));
}

}  // namespace documents::forms
