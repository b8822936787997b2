/*
 * Builds an edit box already bound to its data field, and turns an existing box display-only,
 * handing back the same pointer so calls can nest.
 */
#include "datamodel/cajadato.h"

#include <QString>

namespace datamodel::forms {

TCDBEdit* CajaDato(QWidget* padre, platform::DataSource* fuente, const char* nombre, const char* campo)
{
    auto* e = new TCDBEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->SetDataSource(fuente);
    e->SetDataField(campo);
    return e;
}

TCDBEdit* SoloLectura(TCDBEdit* caja)
{
    caja->setReadOnly(true);
    caja->setFocusPolicy(Qt::NoFocus);
    return caja;
}

}  // namespace datamodel::forms
