#pragma once
// TFError: "Error de Comunicación", shown when the ticket printer or the cash drawer
// does not answer. Any key or click closes it.
#include <QDialog>

class QLabel;

namespace datamodel::forms {

class TFError : public QDialog {
    Q_OBJECT
public:
    explicit TFError(QWidget* parent = nullptr);

    bool ErrorImpresora = false;  // true: the printer does not answer; false: the drawer

    QLabel* imagen_c;
    QLabel* Imagen_i;
    QLabel* Label_C;
    QLabel* label_i;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace datamodel::forms
