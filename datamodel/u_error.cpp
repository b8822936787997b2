/*
 * Builds a fixed-size dialog with two picture-and-text pairs laid over each other, one for the
 * drawer and one for the printer. ErrorImpresora chooses the pair at each showing, so it must be
 * set before the dialog is shown. Key and mouse presses all end in accept().
 */
#include "datamodel/u_error.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace datamodel::forms {

namespace {
QLabel* picture(QWidget* parent, const char* name, QStyle::StandardPixmap kind)
{
    // The parent owns the label and deletes it with the dialog.
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(parent->style()->standardIcon(kind).pixmap(64, 64));
    l->setGeometry(12, 20, 64, 64);
    return l;
}

QLabel* text(QWidget* parent, const char* name, const QString& lines)
{
    auto* l = new QLabel(lines, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: navy;"));
    l->setGeometry(88, 14, 244, 76);
    return l;
}
}  // namespace

TFError::TFError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FError"));
    setWindowTitle(QStringLiteral("Error de Comunicación"));
    // CustomizeWindowHint drops the default title bar buttons, so only the title is asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(342, 105);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(84, 8, 252, 88);
    imagen_c = picture(this, "imagen_c", QStyle::SP_DriveHDIcon);
    Imagen_i = picture(this, "Imagen_i", QStyle::SP_ComputerIcon);
    // The texts keep their double and trailing blanks.
    Label_C = text(this, "Label_C",
                   QStringLiteral("No se  detecta  conexión con \nel Cajón. Compruebe que esté \nencendido y  ON LINE."));
    label_i = text(this, "label_i",
                   QStringLiteral("No se detecta  conexión con \nla Impresora. Compruebe que \nesté encendida y ON LINE."));
    // A press on a label reaches the label first, so the filter catches it there. The frame needs
    // none, since a press it ignores passes up to mousePressEvent.
    for (QWidget* w : {static_cast<QWidget*>(imagen_c), static_cast<QWidget*>(Imagen_i), static_cast<QWidget*>(Label_C),
                       static_cast<QWidget*>(label_i)})
        w->installEventFilter(this);
}

void TFError::showEvent(QShowEvent* e)
{
    imagen_c->setVisible(!ErrorImpresora);
    Label_C->setVisible(!ErrorImpresora);
    Imagen_i->setVisible(ErrorImpresora);
    label_i->setVisible(ErrorImpresora);
    // The dialog's own centre is its offset from its corner: at 342 by 105 it is (170, 52), so a
    // screen centred on (959, 539) puts the corner at (789, 487).
    if (QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TFError::keyPressEvent(QKeyEvent*) { accept(); }

void TFError::mousePressEvent(QMouseEvent*) { accept(); }

bool TFError::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true ends the event here, so the same click does not go on to mousePressEvent
        // and accept twice.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace datamodel::forms
