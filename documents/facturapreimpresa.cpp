/*
 * Lays out an A4 invoice as bare values at fixed positions and leaves captions and frames to the
 * stationery. The constructor builds the bands once and binds their fields to the given sources.
 * Ajustar then picks the quantity mask and the net or gross price fields through pointers kept by
 * construirNotas, so it belongs between construction and printing. The printer and the tax rates
 * are left to two beforePrint hooks, which read the menu when a run reaches them.
 */
#include "documents/facturapreimpresa.h"
#include "datamodel/opciones.h"

#include "documents/columnasventa.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/impresora.h"

namespace documents::forms {

namespace {
const QString kMascaraImporte = QStringLiteral("##,###,##0.00");

report::DataField& importe(report::Band& b, const QString& campo, double l, double t, report::RecordSource* s)
{
    // The element name doubles as the field name, so one band can hold a given amount only once
    // through this helper.
    auto& f = Campo(b, campo, l, t, 28, 4.2, s, campo, 9, true);
    f.align = report::Align::Right;
    f.mask = kMascaraImporte;
    return f;
}
}  // namespace

TFacturaPreimpresa::TFacturaPreimpresa(const TModeloPreimpresa& modelo, const TFuentesFactura& fuentes, TEntorno entorno)
    : Report(modelo.tituloTrabajo), modelo_(modelo), fuentes_(fuentes), entorno_(entorno)
{
    // The notes drive the report. The invoice, client and control records are only attached beside
    // them, and a null one is skipped.
    setSource(fuentes_.notas);
    for (report::RecordSource* s : {fuentes_.factura, fuentes_.clientes, fuentes_.control})
        if (s) addSource(s);
    page.setPaper(report::Paper::A4);
    page.setMargins(10, 10, 10, 5);
    pageHeaderOnFirstPage = true;
    construirCabecera();
    construirNotas();
    construirResumen();
    // An empty footer keeps the foot of every page, printed on the stationery, free.
    pageFooter().name = QStringLiteral("QRBand_pie");
    pageFooter().height = 38.1;
    footerMode = report::FooterMode::EveryPage;
    beforePrint = [this](report::Report&) { AsignarImpresora(*this, entorno_.menu.IdxImpresoraFactura); };
}

void TFacturaPreimpresa::construirCabecera()
{
    report::Band& b = pageHeader();
    b.name = QStringLiteral("QRBand_cabecera");
    b.height = 70;
    report::RecordSource* c = fuentes_.clientes;
    // Binds to the client record with the element name given apart from the field name, because
    // NIF is printed twice in this band, as NIF and as NIF2.
    auto cliente = [&](const QString& nombre, const QString& campo, double l, double t, double w) -> report::DataField& {
        return Campo(b, nombre, l, t, w, 4.2, c, campo, 9, true);
    };
    cliente(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), 100, 20, 90);
    cliente(QStringLiteral("DOMICILIO"), QStringLiteral("DOMICILIO"), 100, 25, 90);
    cliente(QStringLiteral("LOCALIDAD"), QStringLiteral("LOCALIDAD"), 100, 30, 90);
    // The zero mask pads the postal code to five digits: 8001 prints as 08001.
    cliente(QStringLiteral("CODPOSTAL"), QStringLiteral("CODPOSTAL"), 100, 35, 14).mask = QStringLiteral("00000");
    cliente(QStringLiteral("PROVINCIA"), QStringLiteral("PROVINCIA"), 116, 35, 74);
    cliente(QStringLiteral("NIF"), QStringLiteral("NIF"), 100, 40, 60);
    cliente(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 0, 50, 25);
    cliente(QStringLiteral("NIF2"), QStringLiteral("NIF"), 27, 50, 35);
    report::RecordSource* f = fuentes_.factura;
    Campo(b, QStringLiteral("C_FACTURA"), 64, 50, 25, 4.2, f, QStringLiteral("C_FACTURA"), 9, true);
    Texto(b, QStringLiteral("serie"), 90, 50, 10, 4.2, modelo_.credito ? QStringLiteral("CR") : QStringLiteral("CT"), 9,
          true);
    Campo(b, QStringLiteral("FECHA"), 102, 50, 25, 4.2, f, QStringLiteral("FECHA"), 9, true).mask = QStringLiteral(
        "dd/mm/yyyy");
    Campo(b, QStringLiteral("DFPAGO"), 129, 50, 45, 4.2, f, QStringLiteral("DFPAGO"), 9, true);
    auto& pag = b.add<report::SystemData>(QStringLiteral("pagina"), 176, 50, 14, 4.2, report::SystemData::PageNumber);
    pag.font.size = 9;
    pag.align = report::Align::Right;
}

void TFacturaPreimpresa::construirNotas()
{
    report::DataBand& notas = detail();
    notas.name = QStringLiteral("notas");
    // A note prints nothing itself. Its zero-height band only steps through the notes, while the
    // subdetail added below prints the lines and their heading.
    notas.height = 0;
    report::DataBand& l = notas.addSubDetail(QStringLiteral("QRBand_lineas"), fuentes_.lineas);
    l.height = 5.1;
    report::RecordSource* s = fuentes_.lineas;
    Campo(l, QStringLiteral("CODIGO"), 0, 0.4, 22, 4.2, s, QStringLiteral("CODIGO"), 8, true);
    cantidad_ = &Campo(l, QStringLiteral("CANTIDAD"), 23, 0.4, 15, 4.2, s, QStringLiteral("CANTIDAD"), 8, true);
    cantidad_->align = report::Align::Right;
    cantidad_->mask = QStringLiteral("##,##0");
    Campo(l, QStringLiteral("DESCRIPCIO"), 41, 0.4, 90, 4.2, s, QStringLiteral("DESCRIPCIO"), 8, true);
    // The element is named for its role because its field changes: PVP is the starting choice, and
    // Ajustar may replace it with PVPN.
    precio_ = &Campo(l, QStringLiteral("precio"), 133, 0.4, 26, 4.2, s, QStringLiteral("PVP"), 8, true);
    precio_->align = report::Align::Right;
    precio_->mask = QStringLiteral("##,###,##0.000");
    importe_ = &Campo(l, QStringLiteral("importe"), 161, 0.4, 29, 4.2, s, QStringLiteral("IMPORTE"), 8, true);
    importe_->align = report::Align::Right;
    importe_->mask = kMascaraImporte;

    report::Band& h = l.heading();
    h.name = QStringLiteral("QRBand_nota");
    h.height = 5.1;
    Texto(h, QStringLiteral("lb_nota"), 0, 0.3, 45, 4.5, QStringLiteral("Albaran de Contado nº "), 9, true);
    // Bound to the notes although it sits in the heading of the lines band: the delivery note
    // number belongs to the note, not to the line.
    Campo(h, QStringLiteral("C_ALBARAN"), 46, 0.3, 40, 4.5, fuentes_.notas, QStringLiteral("C_ALBARAN"), 9, true);
}

void TFacturaPreimpresa::construirResumen()
{
    report::Band& b = summary();
    b.name = QStringLiteral("QRBand_resumen");
    b.height = 22;
    report::RecordSource* f = fuentes_.factura;
    importe(b, QStringLiteral("IMPORTE_EU"), 0, 6, f);
    for (int k = 0; k < 2; ++k) {
        // Each slot takes 62 mm: the base at x and the tax 30 mm further right. Slot 0 fills 30 to
        // 58 and 60 to 88, slot 1 fills 92 to 120 and 122 to 150, which leaves the total free room
        // from 162.
        const double x = 30 + k * 62;
        const QString n = QString::number(k + 1);
        importe(b, QStringLiteral("NETO%1_EU").arg(n), x, 6, f);
        lbIva_[k] = &Texto(b, QStringLiteral("lb_iva") + n, x + 30, 1, 28, 4.2, QStringLiteral("lb_iva") + n, 8, true);
        lbIva_[k]->align = report::Align::Right;
        iva_[k] = &importe(b, QStringLiteral("IVA%1_EU").arg(n), x + 30, 6, f);
        lbReq_[k] = &Texto(b, QStringLiteral("lb_req") + n, x + 30, 11, 28, 4.2, QStringLiteral("lb_req") + n, 8, true);
        lbReq_[k]->align = report::Align::Right;
        req_[k] = &importe(b, QStringLiteral("REQ%1_EU").arg(n), x + 30, 15.5, f);
    }
    importe(b, QStringLiteral("TOTAL_EU"), 162, 6, f);
    b.beforePrint = [this](report::BandEvent&) { antesResumen(); };
}

void TFacturaPreimpresa::antesResumen()
{
    const auto& menu = entorno_.menu;
    for (int k = 0; k < 2; ++k) {
        const std::int64_t tasa = menu.TiposIva[k];
        // The stationery names the tax; only its rate is printed, and only under IVA.
        if (menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto) == 'P') lbIva_[k]->caption = TextoTasa(tasa) + u'%';
        // A zero rate marks an unused slot. The flags are written in both directions, so a slot
        // hidden in one run comes back if its rate is set before the next.
        const bool enUso = tasa != 0;
        if (enUso) lbReq_[k]->caption = TextoTasa(menu.TiposReq[k]) + u'%';
        lbReq_[k]->enabled = iva_[k]->enabled = req_[k]->enabled = enUso;
    }
}

void TFacturaPreimpresa::Ajustar(const TPartesFactura& partes)
{
    cantidad_->mask = partes.cantidadConDecimales ? QStringLiteral("##,##0.00") : QStringLiteral("##,##0");
    // Price and amount must switch together, or a line would show a net price beside an amount
    // with tax.
    precio_->field = partes.preciosConImpuesto ? QStringLiteral("PVP") : QStringLiteral("PVPN");
    importe_->field = partes.preciosConImpuesto ? QStringLiteral("IMPORTE") : QStringLiteral("IMPORTEn");
}

}  // namespace documents::forms
