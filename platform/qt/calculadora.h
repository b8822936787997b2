#pragma once
// The small calculator that F10 opens from a numeric box: digits, the decimal comma, the
// four operations and "=" typed from the keyboard; Enter hands the result back, Esc
// leaves without one.
#include <QDialog>
#include <optional>

class QLineEdit;

namespace platform::qt {

class TCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TCalculadora(QWidget* parent = nullptr);

    // Opens it modally on `start`; the value accepted with Enter, none after Esc.
    static std::optional<double> Calcular(QWidget* parent, double start);
    // A result kept to the cent, as the amount boxes take it: halves away from zero.
    static double AlCentimo(double valor);

    double valor() const;
    void setValor(double v);
    QLineEdit* visor() const { return display_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void digito(QChar c);
    void operacion(QChar op);
    void igual();
    QLineEdit* display_;
    double acumulado_ = 0;
    QChar pendiente_;
    bool nuevo_ = true;  // the next digit starts a new number
};

}  // namespace platform::qt
