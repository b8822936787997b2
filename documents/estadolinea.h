#pragma once
// The three state pictures of a document line panel: a new line, a line being changed,
// browsing. One shows at a time, following the line table's state.
#include <QWidget>

#include "platform/core/dataset.h"

class QLabel;

namespace documents::forms {

class EstadoLinea : public QWidget {
public:
    explicit EstadoLinea(QWidget* parent);
    void Seguir(platform::DataSetState estado);
    // A dot each, in green, red and grey, each keeping its room when hidden.
    void ComoLamparas();

    QLabel* img_nuevo;
    QLabel* img_modifica;
    QLabel* img_consulta;
};

}  // namespace documents::forms
