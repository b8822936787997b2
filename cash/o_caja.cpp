/*
 * Asks for a first and a last date and closes as accepted on Enter or on the button. Enter is
 * caught in two places: the event filter takes it while a date box has the focus, and
 * keyPressEvent takes it elsewhere in the dialog. The dates are not checked or copied on closing;
 * they stay in the two boxes for the caller to read.
 */
#include "cash/o_caja.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace cash::forms {

TO_CAJA::TO_CAJA(const QString& fecha, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("O_CAJA"));
    setWindowTitle(QStringLiteral("Resumen de  Cajas"));
    buildWidgets(fecha);
    buildLayout();
    buildConnections();
}

void TO_CAJA::buildWidgets(const QString& fecha)
{
    auto fechaBox = [&](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        // Each 9 demands a digit and the part after the semicolon makes a space the blank. The
        // mask is set before the text, so the date is fitted into it.
        e->setInputMask(QStringLiteral("99/99/9999; "));
        e->setText(fecha);
        return e;
    };
    Fecha_I = fechaBox("Fecha_I");
    Fecha_F = fechaBox("Fecha_F");
    Btn_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    Btn_Imprimir->setObjectName(QStringLiteral("Btn_Imprimir"));
    // Enter is handled by the dialog itself, so the button must not become the automatic default
    // and answer it too.
    Btn_Imprimir->setAutoDefault(false);
}

void TO_CAJA::buildLayout()
{
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Desde Fecha :"), Fecha_I);
    f->addRow(QStringLiteral("Hasta Fecha :"), Fecha_F);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(Btn_Imprimir);
}

void TO_CAJA::buildConnections()
{
    connect(Btn_Imprimir, &QPushButton::clicked, this, &QDialog::accept);
    Fecha_F->installEventFilter(this);
    Fecha_I->installEventFilter(this);
}

void TO_CAJA::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The focus is set each time the dialog is shown, so typing starts on the first date.
    Fecha_I->setFocus();
}

void TO_CAJA::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TO_CAJA::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            accept();
            // Taking the key here keeps it from travelling on to keyPressEvent, which would accept
            // a second time.
            return true;
        }
    }
    // Leaving the last date goes to the print button.
    if (watched == Fecha_F && e->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [this] {
            // The call waits for the event loop, so the focus change under way has finished by
            // then. Nothing moves if the dialog has already closed or if the user went back to the
            // first date.
            if (isVisible() && !Fecha_I->hasFocus()) Btn_Imprimir->setFocus();
        });
    return QDialog::eventFilter(watched, e);
}

}  // namespace cash::forms
