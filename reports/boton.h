#pragma once
// A push button of the listing forms that carry key names as captions ("Enter", "Esc",
// "F12"): its name, caption and hint, and no default role, so Enter does not press it.
#include <QPushButton>

namespace reports::forms {

inline QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto, const char* pista)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(QString::fromUtf8(pista));
    b->setAutoDefault(false);
    return b;
}

}  // namespace reports::forms
