#pragma once
// The one message box of the program (the main window's `MD`): modal, titled with the
// application's title, "\r" in a text is a line break. Every form shows its messages and
// questions through it.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace platform::qt {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons, combined with |.
enum TMsgDlgBtn : unsigned {
    mbYes = 0x01,
    mbNo = 0x02,
    mbOK = 0x04,
    mbCancel = 0x08,
    // Not a button: with Yes and No, No is the default (Enter answers it), for questions
    // whose Yes repeats something already done.
    mbDefaultNo = 0x10,
};

// Modal results.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TMessageBox : public QObject {
    Q_OBJECT
public:
    explicit TMessageBox(QObject* parent = nullptr);

    // Shows the box and returns the button pressed (Esc answers No, else Cancel, else OK).
    int MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons, int helpContext = 0);
    // The same box under a caption of its own instead of the application's title.
    int MessageCaption(const QString& text, const QString& caption, TMsgDlgType type, unsigned buttons);

    // Convenience forms used everywhere.
    void Inform(const QString& text) { MessageDlg(text, mtInformation, mbOK); }
    void Error(const QString& text) { MessageDlg(text, mtError, mbOK); }
    bool Confirm(const QString& text) { return MessageDlg(text, mtConfirmation, mbYes | mbNo) == mrYes; }
    // The same question with No as the default answer.
    bool ConfirmDefaultNo(const QString& text)
    {
        return MessageDlg(text, mtConfirmation, mbYes | mbNo | mbDefaultNo) == mrYes;
    }
    // The deletion question: a Yes/No box whose text ends with the line "Aviso de Borrado".
    bool ConfirmDeletion(const QString& question);

    // "\r" and "\r\n" become line breaks.
    static QString displayText(const QString& text);
};

// The program's one instance (owned by the main window; tests may create their own).
TMessageBox* MD();
void setMD(TMessageBox* box);

}  // namespace platform::qt
