/*
 * Builds three labels in one row and shows the one that matches the table state passed to Seguir.
 * ComoLamparas changes only how they look, so it can be called before or after Seguir.
 */
#include "documents/estadolinea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <utility>

namespace documents::forms {

EstadoLinea::EstadoLinea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EstadoLinea"));
    auto imagen = [this](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    img_nuevo = imagen("img_nuevo", QStringLiteral("Nueva línea"));
    img_modifica = imagen("img_modifica", QStringLiteral("Modificando"));
    img_consulta = imagen("img_consulta", QStringLiteral("Consulta"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : {img_nuevo, img_modifica, img_consulta}) fila->addWidget(l);
    // Needs the three labels to exist already; it leaves only img_consulta showing until the owner
    // reports another state.
    Seguir(platform::DataSetState::Browse);
}

// Any state other than Insert, Edit or Browse hides all three labels.
void EstadoLinea::Seguir(platform::DataSetState estado)
{
    img_nuevo->setVisible(estado == platform::DataSetState::Insert);
    img_modifica->setVisible(estado == platform::DataSetState::Edit);
    img_consulta->setVisible(estado == platform::DataSetState::Browse);
}

void EstadoLinea::ComoLamparas()
{
    const std::pair<QLabel*, const char*> lamparas[] = {{img_nuevo, "green"}, {img_modifica, "red"}, {img_consulta, "grey"}};
    for (const auto& [l, color] : lamparas) {
        l->setText(QStringLiteral("●"));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
        QSizePolicy sp = l->sizePolicy();
        // Without this the row would close up around hidden labels and the lit dot would shift
        // sideways as the state changes.
        sp.setRetainSizeWhenHidden(true);
        l->setSizePolicy(sp);
    }
}

}  // namespace documents::forms
