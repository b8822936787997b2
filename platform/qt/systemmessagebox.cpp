/*
 * Turns the engine's message requests, ANSI text plus a flags word, into modal Qt boxes and
 * returns the pressed button as an mb id; a QApplication must exist before the first request.
 */
#include "platform/qt/systemmessagebox.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/core/codepage.h"
#include "platform/core/sysmsg.h"

namespace platform::qt {

namespace {
QString fromAnsi(const std::string& s)
{
    // "\r" alone is a line break in the program's texts.
    QString t = QString::fromStdString(ansiToUtf8(s));
    // Pairs go first: with the steps swapped, "a\r\nb" would become "a\n\nb" and show an empty
    // line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
}  // namespace

void installQtSystemMessageBox()
{
    setSystemMessageHandler([](const std::string& text, const std::string& caption, int flags) {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(fromAnsi(caption));
        box.setText(fromAnsi(text));
        // Bits 4 to 7 pick the icon, bits 0 to 3 the buttons; an unlisted icon value shows none.
        switch (flags & 0xF0) {
        case mb::kIconError: box.setIcon(QMessageBox::Critical); break;
        case mb::kIconQuestion: box.setIcon(QMessageBox::Question); break;
        case mb::kIconWarning: box.setIcon(QMessageBox::Warning); break;
        case mb::kIconInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        const int buttons = flags & 0x0F;
        if (buttons == mb::kYesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Any result but Yes counts as No.
            return box.exec() == QMessageBox::Yes ? mb::kIdYes : mb::kIdNo;
        }
        if (buttons == mb::kOkCancel) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            return box.exec() == QMessageBox::Ok ? mb::kIdOk : mb::kIdCancel;
        }
        // Other button sets get a lone OK, so kIdOk comes back however the box is closed.
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return mb::kIdOk;
    });
}

}  // namespace platform::qt
