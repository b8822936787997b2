/*
 * Gives the shared client summary its title, per-article grouping and four columns. One override
 * builds a receipt line from the record the table stands on, the other sets the heading and the
 * amount fields of the printed list.
 */
#include "statistics/fcajazfc.h"

#include <QLineEdit>

#include "statistics/prnz2.h"
#include "statistics/ticketz.h"

namespace statistics::forms {

Tf_cajazfc::Tf_cajazfc(QWidget* parent)
    : TResumenCliente(QStringLiteral("Resumen de Ventas ( Z) Entre Fechas por Clientes - Albaranes de Ventas"),
                      DisenoCliente::PorArticulo,
                      {{"REFERENCIA", "Referencia", 110},
                       {"DESCRIPCIO", "Descripción", 360},
                       {"UDS_CDTO", "Uds.Alb.", 90},
                       {"TT_CDTO_EU", "PVP.Alb.", 100}},
                      parent)
{
    setObjectName(QStringLiteral("f_cajazfc"));
}

QString Tf_cajazfc::ImprimirLineaTicket(engine::TDvDbf& t) const
{
    // The namespace must be written out: inside the class the bare name finds this one-argument
    // method, which hides the free function.
    return statistics::ImprimirLineaTicket(t.FieldByName("UDS_CDTO").AsFloat(), t.FieldByName("DESCRIPCIO").AsString(),
                                           t.FieldByName("TT_EU").AsFloat());
}

void Tf_cajazfc::AjustarListado(Tprn_z2& listado) const
{
    const QString nombre = clin->text();
    listado.titulo->caption = nombre.isEmpty() ? QStringLiteral("(Resumen Entre Fechas (Z)")
                                               : QStringLiteral("(Resumen Entre Fechas (Z) :") + nombre;
    listado.Importes("UDS_CDTO", "TT_CDTO_EU");
}

}  // namespace statistics::forms
