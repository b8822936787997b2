/*
 * Configures the shared per-article summary for gifts; as their amounts are zero, the total label
 * is hidden and its text left empty.
 */
#include "statistics/fcajazf_reg.h"

#include <QLabel>

namespace statistics::forms {

Tf_cajazf_reg::Tf_cajazf_reg(QWidget* parent)
    : TResumenArticulos(LineasZ::Regalos, DisenoZ::Diez,
                        {QStringLiteral("Resumen de Regalos (PVP = 0)  entre Fechas"), "Fact.Simp.", "Uds.Fact.S",
                         "PVP.Fact.S", QStringLiteral("Resumen de Regalos"), QStringLiteral("Regalos Entre Fechas"), 21},
                        parent)
{
    setObjectName(QStringLiteral("f_cajazf_reg"));
    lb_total->hide();  // this summary shows no total
    VigilarTeclas();
}

// The label is hidden, so this text is not seen.
QString Tf_cajazf_reg::TextoTotal() const { return {}; }

}  // namespace statistics::forms
