/*
 * Builds a fresh QMessageBox for each question, runs it in a nested event loop and translates the
 * answer into a modal result. The button bits drive the whole path: one table turns them into Qt
 * buttons and the click back into a result, and the same bits pick the Esc and Enter answers. A
 * guard object around exec() restores the window and field that were active before.
 */
#include "platform/qt/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform::qt {

namespace {
// Replacing the pointer deletes nothing; after a null is set, the next MD() creates a new box.
TMessageBox* g_md = nullptr;

// The window a box was shown over, and its field that had the focus, get it back once the
// box is answered. A box shown while the focus was on its way from one field to the next
// (a field's leaving that failed) left the window inactive, with no field to type into.
class FocoDevuelto {
public:
    FocoDevuelto() : ventana_(QApplication::activeWindow()), campo_(QApplication::focusWidget()) {}
    ~FocoDevuelto()
    {
        if (!ventana_ || !ventana_->isVisible()) return;
        if (QApplication::activeWindow() != ventana_) {
            ventana_->activateWindow();
            // activateWindow() only asks the window system, while this changes Qt's own record at
            // once, which the focus check below reads.
            QApplication::setActiveWindow(ventana_);
        }
        // A field that already has the focus keeps it, and one moved to another window meanwhile
        // is left alone.
        if (QApplication::focusWidget() || !campo_ || campo_->window() != ventana_) return;
        if (campo_->isVisible() && campo_->isEnabled()) campo_->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocoDevuelto(const FocoDevuelto&) = delete;
    FocoDevuelto& operator=(const FocoDevuelto&) = delete;

private:
    // QPointer turns null if the widget is destroyed while the box is open.
    QPointer<QWidget> ventana_;
    QPointer<QWidget> campo_;
};

}  // namespace

TMessageBox* MD()
{
    if (!g_md) g_md = new TMessageBox(qApp);
    return g_md;
}

void setMD(TMessageBox* box) { g_md = box; }

TMessageBox::TMessageBox(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("MD")); }

QString TMessageBox::displayText(const QString& text)
{
    QString t = text;
    // The pair goes first: "a\r\nb" becomes "a\nb", where the reverse order would give two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int TMessageBox::MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons, int)
{
    return MessageCaption(text, QApplication::applicationName(), type, buttons);
}

int TMessageBox::MessageCaption(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MD_box"));
    box.setWindowTitle(caption);
    box.setText(displayText(text));
    switch (type) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (buttons == 0) buttons = mbOK;
    struct Map {
        unsigned bit;
        QMessageBox::StandardButton button;
        int result;
    } const map[] = {{mbYes, QMessageBox::Yes, mrYes},
                     {mbNo, QMessageBox::No, mrNo},
                     {mbOK, QMessageBox::Ok, mrOk},
                     {mbCancel, QMessageBox::Cancel, mrCancel}};
    QMessageBox::StandardButtons std;
    for (const auto& m : map)
        if (buttons & m.bit) std |= m.button;
    // The buttons must be in the box before the Esc and default choices, which look them up there.
    box.setStandardButtons(std);
    // Esc answers the gentlest choice the box offers.
    if (buttons & mbNo) box.setEscapeButton(QMessageBox::No);
    else if (buttons & mbCancel) box.setEscapeButton(QMessageBox::Cancel);
    else box.setEscapeButton(QMessageBox::Ok);
    if ((buttons & mbDefaultNo) && (buttons & mbNo)) box.setDefaultButton(QMessageBox::No);
    else if (buttons & mbYes) box.setDefaultButton(QMessageBox::Yes);
    else if (buttons & mbOK) box.setDefaultButton(QMessageBox::Ok);
    // Built before exec() so that it records the focus the box is about to take; it is destroyed
    // before `box`, once the result is chosen.
    const FocoDevuelto foco;
    box.exec();
    auto* clicked = box.clickedButton();
    for (const auto& m : map)
        if (clicked && box.standardButton(clicked) == m.button) return m.result;
    // Without a matching click the answer follows the Esc order: No, then Cancel, then OK.
    return (buttons & mbNo) ? mrNo : (buttons & mbCancel) ? mrCancel : mrOk;
}

bool TMessageBox::ConfirmDeletion(const QString& question)
{
    // Esc counts as No, but Enter answers Yes because mbDefaultNo is not passed.
    return MessageDlg(question + QStringLiteral("\rAviso de Borrado"), mtCustom, mbYes | mbNo) == mrYes;
}

}  // namespace platform::qt
