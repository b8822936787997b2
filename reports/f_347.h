#pragma once
// TF347 ("Modelo 347 "): the yearly list of operations with third parties on screen. "Enter"
// builds, for the threshold typed in "Imp. mayor a :", the list of the ticket invoices'
// clients into the pane "Ticket" and that of the delivery-note invoices' clients into
// "Albaranes" (reports::Calcular347); each line holds the client's code, tax number, name,
// sum of amounts and sum of totals, and the pane closes with "Total Imp. : ". The panes use
// a fixed-pitch font so the columns align. Nothing is printed or written; "Esc" leaves.
#include <QString>

#include "platform/core/money.h"
#include "platform/qt/formbase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace reports {
struct Cliente347;
struct Relacion347;
}  // namespace reports

namespace reports::forms {

class TF347 : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF347(QWidget* parent = nullptr);

    // A client's line and the closing line as the panes show them.
    static QString Linea(const Cliente347& c);
    static QString LineaTotal(platform::Money total);

    QLineEdit* ed_umbral;  // the threshold, "3000,06" at start
    QTabWidget* paginas;
    QPlainTextEdit* MEMO1;  // "Ticket"
    QPlainTextEdit* MEMO2;  // "Albaranes"
    QPushButton* Btn_aceptar;
    QPushButton* Btn_cancelar;
    QLabel* pn_proceso;

    // "Enter": both panes built anew; false after telling why not.
    bool Btn_aceptarClick();

protected:
    void onLeave() override;  // Esc

private:
    static void llenar(QPlainTextEdit* memo, const Relacion347& r);
};

}  // namespace reports::forms
