#pragma once
// A push button of the statistics forms: its name, caption and hint, and no default role,
// so Enter reaches the form's own key handling instead of pressing it.
#include <QPushButton>

namespace statistics::forms {

inline QPushButton* BotonResumen(QWidget* padre, const char* nombre, const char* texto, const char* pista)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(QString::fromUtf8(pista));
    b->setAutoDefault(false);
    return b;
}

}  // namespace statistics::forms
