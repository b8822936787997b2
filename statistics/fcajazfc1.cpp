/*
 * Gives the shared client summary its title, per-line layout and six columns. The overrides supply
 * the receipt line, taken from the record the table stands on, and the heading and amount fields
 * of the printed list.
 */
#include "statistics/fcajazfc1.h"

#include <QLineEdit>

#include "statistics/prnz2.h"
#include "statistics/ticketz.h"

namespace statistics::forms {

Tf_cajazfc1::Tf_cajazfc1(QWidget* parent)
    : TResumenCliente(QStringLiteral("Resumen de Articulos comprados por Cliente"), DisenoCliente::PorLinea,
                      {{"ALBARAN", "Albarán", 70},
                       {"FECHA", "Fecha", 85},
                       {"REFERENCIA", "Referencia", 110},
                       {"DESCRIPCIO", "Descripción", 270},
                       {"UDS", "Uds", 70},
                       {"PRECIO", "PVP", 80}},
                      parent)
{
    setObjectName(QStringLiteral("f_cajazfc1"));
}

QString Tf_cajazfc1::ImprimirLineaTicket(engine::TDvDbf& t) const
{
    // Without the namespace the name would resolve to this method, not to the free function with
    // three arguments.
    return statistics::ImprimirLineaTicket(t.FieldByName("UDS").AsFloat(), t.FieldByName("DESCRIPCIO").AsString(),
                                           t.FieldByName("PRECIO").AsFloat());
}

void Tf_cajazfc1::AjustarListado(Tprn_z2& listado) const
{
    listado.titulo->caption = QStringLiteral("Resumen Cliente :") + clin->text();
    listado.Importes("UDS", "PRECIO");
}

}  // namespace statistics::forms
