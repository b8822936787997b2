/*
 * Prints a narrow ticket from three parallel string lists. The constructor sets up the page, the
 * titles and one detail band, whose three labels are reused for each row. While printing, the band
 * calls QuickRepNeedData, which loads the next row into the labels and moves linea_actual on,
 * until it answers false.
 */
#include "cash/prn_ticket_varios3.h"

namespace cash::forms {

namespace {
report::Label* etiqueta(report::Band& banda, const char* nombre, double izquierda, double arriba, double ancho, double alto,
                        report::Align alineacion)
{
    auto& l = banda.add<report::Label>(QString::fromLatin1(nombre), izquierda, arriba, ancho, alto);
    l.font.family = QStringLiteral("Arial");
    l.font.size = 8;
    // A fixed width is what right and centre alignment work against, so the label must not shrink
    // to its text.
    l.autoSize = false;
    l.align = alineacion;
    return &l;
}
}  // namespace

TPRN_TICKET_VARIOS3::TPRN_TICKET_VARIOS3() : Report(QStringLiteral("Resumen de Caja (Cuadre)"))
{
    page.setCustom(76.0, 297.0);
    page.setMargins(0, 0, 2.5, 10.0);
    printIfEmpty = false;
    report::Band& titulo = titleBand();
    titulo.name = QStringLiteral("QRBand1");
    titulo.height = 10.0;
    label_titulo = etiqueta(titulo, "label_titulo", 6.0, 1.0, 61.5, 4.0, report::Align::Center);
    label_titulo1 = etiqueta(titulo, "label_titulo1", 6.0, 5.5, 61.5, 4.0, report::Align::Center);
    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("QRBand2");
    detalle.height = 4.0;
    label_det_a = etiqueta(detalle, "label_det_a", 1.3, 0.0, 39.0, 4.0, report::Align::Right);
    label_det_a1 = etiqueta(detalle, "label_det_a1", 41.2, 0.0, 12.9, 4.0, report::Align::Right);
    label_det_a2 = etiqueta(detalle, "label_det_a2", 55.0, 0.0, 8.5, 4.0, report::Align::Right);
    // The callback holds this object's address, so the report has to stay where it was built while
    // it prints.
    detalle.setNeedData([this](report::Row&) { return QuickRepNeedData(); });
}

bool TPRN_TICKET_VARIOS3::QuickRepNeedData()
{
    const int filas = static_cast<int>(std::min({lista_det_a.size(), lista_det_a1.size(), lista_det_a2.size()}));
    // With five elements in each list, rows 0 to 3 print and the fifth is left out. The shortest
    // list sets the limit, which keeps at() in range, and empty lists print nothing.
    if (linea_actual >= filas - 1) return false;
    label_det_a->caption = lista_det_a.at(linea_actual);
    label_det_a1->caption = lista_det_a1.at(linea_actual);
    label_det_a2->caption = lista_det_a2.at(linea_actual);
    // Nothing in this class sets the counter back, so printing again needs linea_actual at 0
    // first.
    ++linea_actual;
    return true;
}

}  // namespace cash::forms
