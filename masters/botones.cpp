#include "masters/botones.h"

#include <QPushButton>

namespace masters::forms {

QPushButton* BotonTecla(QWidget* parent, const char* name, const QString& caption, bool sinFoco)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    if (sinFoco) b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

}  // namespace masters::forms
