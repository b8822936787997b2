/*
 * Configures the shared per-article summary for returns by passing it the line filter, the layout
 * and the texts; the one override only words the total.
 */
#include "statistics/fcajazf_dev.h"

#include <QLabel>

#include "datamodel/_func3.h"

namespace statistics::forms {

Tf_cajazf_dev::Tf_cajazf_dev(QWidget* parent)
    : TResumenArticulos(LineasZ::Devoluciones, DisenoZ::Diez,
                        {QStringLiteral("Resumen de Devoluciones entre Fechas"), "Fact.Simp.", "Uds.Fact.S.", "PVP.Fact.S.",
                         QStringLiteral("Resumen de Devoluciones"), QStringLiteral("Devoluciones Entre Fechas"), 22},
                        parent)
{
    setObjectName(QStringLiteral("f_cajazf_dev"));
    VigilarTeclas();
}

// Total() comes from the base form; it is turned into text with 2 decimals here.
QString Tf_cajazf_dev::TextoTotal() const
{
    return QStringLiteral("Total Devoluciones : ") + QString::fromStdString(::Str(Total().toDouble(), 9, 2));
}

}  // namespace statistics::forms
