#include "platform/qt/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::qt {

namespace {
TMessageBox* g_md = nullptr;
}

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
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int TMessageBox::MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons, int)
{
    return MessageDlgTitled(QApplication::applicationName(), text, type, buttons);
}

int TMessageBox::MessageDlgTitled(const QString& title, const QString& text, TMsgDlgType type, unsigned buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MD_box"));
    box.setWindowTitle(title);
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
    box.setStandardButtons(std);
    // Esc answers the gentlest choice the box offers.
    if (buttons & mbNo) box.setEscapeButton(QMessageBox::No);
    else if (buttons & mbCancel) box.setEscapeButton(QMessageBox::Cancel);
    else box.setEscapeButton(QMessageBox::Ok);
    if (buttons & mbYes) box.setDefaultButton(QMessageBox::Yes);
    else if (buttons & mbOK) box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    auto* clicked = box.clickedButton();
    for (const auto& m : map)
        if (clicked && box.standardButton(clicked) == m.button) return m.result;
    return (buttons & mbNo) ? mrNo : (buttons & mbCancel) ? mrCancel : mrOk;
}

bool TMessageBox::ConfirmDeletion(const QString& question)
{
    return MessageDlg(question + QStringLiteral("\rAviso de Borrado"), mtCustom, mbYes | mbNo) == mrYes;
}

}  // namespace platform::qt
