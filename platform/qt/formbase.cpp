#include "platform/qt/formbase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/qt/areatrabajo.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/operaciones.h"

namespace platform::qt {

TFormBase::TFormBase(QWidget* parent) : QDialog(parent)
{
    MarcarOperaciones();
    setModal(true);
    // No help button, no resizing grip: the form's frame is fixed.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TFormBase::~TFormBase()
{
    // The derived form and its members are gone by now, but the boxes are deleted only
    // after this: the focus moving off a dying box (or the application's focus signal)
    // must not call back into what is left of the form.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

const QString& TFormBase::closeRefusedText()
{
    static const QString text = QStringLiteral("No se puede cerrar la ventana:\rSe está insertando/editando un registro.");
    return text;
}

void TFormBase::setMode(Mode m)
{
    mode_ = m;
    for (const auto& w : browseWidgets_)
        if (w) w->setVisible(m == Mode::Consulta);
    for (const auto& w : editWidgets_)
        if (w) w->setVisible(m == Mode::Edicion);
    emit modeChanged(m);
}

void TFormBase::addBrowseWidget(QWidget* w)
{
    browseWidgets_.append(w);
    w->setVisible(mode_ == Mode::Consulta);
}

void TFormBase::addEditWidget(QWidget* w)
{
    editWidgets_.append(w);
    w->setVisible(mode_ == Mode::Edicion);
}

void TFormBase::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: onAdd(); break;
    case Qt::Key_F3: onDelete(); break;
    case Qt::Key_F4: onModify(); break;
    case Qt::Key_F5: onAccept(); break;
    case Qt::Key_F6: onCancel(); break;
    case Qt::Key_F9:
    case Qt::Key_F10: onSearch(); break;
    case Qt::Key_F11: onPrint(); break;
    case Qt::Key_F12: onDrawer(); break;
    case Qt::Key_PageUp: onPrior(); break;
    case Qt::Key_PageDown: onNext(); break;
    case Qt::Key_Home: onFirst(); break;
    case Qt::Key_End: onLast(); break;
    case Qt::Key_Escape: onLeave(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); break;  // edit boxes pass Enter on: next field
    default: QDialog::keyPressEvent(e); return;
    }
    e->accept();
}

void TFormBase::reject()
{
    // Esc reaches the dialog as a reject; it leaves through the form's own rule.
    onLeave();
}

void TFormBase::closeEvent(QCloseEvent* e)
{
    if (recordBeingEdited()) {
        MD()->MessageDlg(closeRefusedText(), mtInformation, mbOK);
        e->ignore();
        return;
    }
    // Hiding the dialog ends its exec(); the base class's close handling would call
    // reject() and run the form's leave rule a second time.
    setResult(QDialog::Rejected);
    e->accept();
}

void TFormBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Kept to the area, the form was placed by its own area; elsewhere the window manager
    // placed it, by its frame. When it shows it is not framed yet, so the frame's place read
    // now is the own area's, and kept as a frame's place it would push the form down by the
    // title bar: there the form is kept by its own area alone.
    porArea_ = VentanasLimitadas();
    fixedPos_ = porArea_ ? geometry().topLeft() : pos();
    placed_ = true;
}

void TFormBase::moveEvent(QMoveEvent* e)
{
    // Forms cannot be moved: put it back where it was shown. The window manager's own moves
    // while it frames the window come here too, some with passing positions.
    QDialog::moveEvent(e);
    if (!placed_ || !isVisible()) return;
    if (porArea_) {
        if (geometry().topLeft() != fixedPos_) setGeometry(QRect(fixedPos_, size()));
    } else if (pos() != fixedPos_) {
        move(fixedPos_);
    }
}

}  // namespace platform::qt
