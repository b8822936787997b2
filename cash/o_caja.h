#pragma once
// TO_CAJA: "Resumen de  Cajas", the two dates of the range of cash records to print. Enter
// anywhere or "&Imprimir" closes it; the dates shown when it closes are the range, however
// it was closed.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace cash::forms {

class TO_CAJA : public QDialog {
    Q_OBJECT
public:
    // Both dates start on `fecha` ("dd/mm/yyyy").
    explicit TO_CAJA(const QString& fecha, QWidget* parent = nullptr);

    QLineEdit* Fecha_I;
    QLineEdit* Fecha_F;
    QPushButton* Btn_Imprimir;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWidgets(const QString& fecha);
    void buildLayout();
    void buildConnections();
};

}  // namespace cash::forms
