#pragma once
// The coin and note count of the drawer: fifteen boxes of whole pieces, from the 1 cent coin
// to the 500 euro note, summed in exact decimal on every change into the total in euros and
// its whole pesetas. The daily cash form places it on its count page and stores or prints
// the total.
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/core/money.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cash::forms {

class TCuadreCajon : public QWidget {
    Q_OBJECT
public:
    explicit TCuadreCajon(QWidget* parent = nullptr);

    // A_M .. O_M in tab order: 1, 2, 5, 10, 20, 50 cents, 1, 2 euros, notes of 5 .. 500.
    std::array<QLineEdit*, 15> Cajas{};
    QLineEdit* A_M() const { return Cajas[0]; }
    QLabel* Label11;                  // euros
    QLabel* Label12;                  // pesetas
    QPushButton* btn_guardar_recuento;   // "Pulse para aqui para actualizar el recuento del dia"
    QPushButton* btn_imprimir_recuento;  // "Imprimir Resumen"

    // The value of each piece, in money units (x 10,000).
    static const std::array<std::int64_t, 15>& Valores();

    platform::Money TotalRecuento;
    std::int64_t TotalPesetas = 0;

    // Sums the boxes again and shows both totals.
    void Sumar();
    // Every empty box receives "0".
    void RellenarVacias();
    // The pieces a box holds (0 when it holds no digits).
    int Piezas(int caja) const;

    // The total as the euro label shows it: "," for the decimals, no trailing zeros.
    static QString TextoGeneral(platform::Money m);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    bool Control_numerico(QEvent* event) const;
};

}  // namespace cash::forms
