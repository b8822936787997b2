/*
 * Asks how a document is to be printed and leaves the answer in the radio group, the two check
 * boxes and the dialog's result. The radio choices are held by the button group, whose ids are
 * positions in the list given to setItems.
 */
#include "datamodel/fo_impre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace datamodel::forms {

TO_IMPRE::TO_IMPRE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("O_IMPRE"));
    setWindowTitle(QStringLiteral("Impresión"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(198, 208);
    OpcionesImpresion = new QGroupBox(QStringLiteral("Opción de Impresión"), this);
    OpcionesImpresion->setObjectName(QStringLiteral("bsSkinRadioGroup1"));
    OpcionesImpresion->setGeometry(8, 8, 182, 96);
    groupLayout_ = new QVBoxLayout(OpcionesImpresion);
    group_ = new QButtonGroup(this);
    // Needs group_ and groupLayout_, created just above; setItemIndex then finds id 0 among the
    // new buttons.
    setItems({QStringLiteral("Detalles Valorados"), QStringLiteral("Detalles SIN Valorar")});
    setItemIndex(0);
    Desglosar = new QCheckBox(QStringLiteral("Desglosar Impuestos"), this);
    Desglosar->setObjectName(QStringLiteral("Desglosar"));
    Desglosar->setGeometry(12, 110, 176, 22);
    Desglosar->setChecked(true);
    I_Netos = new QCheckBox(QStringLiteral("Imprimir Netos"), this);
    I_Netos->setObjectName(QStringLiteral("I_Netos"));
    I_Netos->setGeometry(12, 136, 176, 22);
    I_Netos->setChecked(true);
    Btn_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    Btn_Imprimir->setObjectName(QStringLiteral("Btn_Imprimir"));
    Btn_Imprimir->setGeometry(50, 170, 98, 28);
    connect(Btn_Imprimir, &QPushButton::clicked, this, &QDialog::accept);
}

void TO_IMPRE::setItems(const QStringList& items)
{
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop. The new buttons start unchecked, so a caller that replaces the items has to call
    // setItemIndex again.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], OpcionesImpresion);
        groupLayout_->addWidget(r);
        group_->addButton(r, i);
    }
}

// Gives -1 when no choice is checked.
int TO_IMPRE::itemIndex() const { return group_->checkedId(); }

void TO_IMPRE::setItemIndex(int index)
{
    // An index with no button, such as 2 with two items, leaves the choice as it was.
    if (QAbstractButton* b = group_->button(index)) b->setChecked(true);
}

void TO_IMPRE::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Esc rejects; other keys move between the choices as in any dialog.
    QDialog::keyPressEvent(e);
}

}  // namespace datamodel::forms
