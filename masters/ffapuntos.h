#pragma once
// TF_APuntos: the points a sale earns, added to a client's loyalty card. The sale screen
// sets the sale's amount and the step settings and shows the form; the card is typed or
// chosen, the client and the balance with the points added are shown, and "+" writes the
// new balance.
//
// Between desktops: the balance is never written from what the look-up showed. Accepting
// locks the client's record, reads it again as the file holds it now, adds the points to
// that balance, posts and releases the lock (see SumarPuntos). Points another desktop added
// after the look-up are therefore kept; while another desktop holds the record locked the
// operation fails with its message and nothing is written. A desktop that dies while it
// holds the lock loses only its own addition: the system drops its lock with its process.
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "platform/qt/formbase.h"

namespace masters::forms {

class TF_APuntos : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_APuntos(QWidget* parent = nullptr);
    ~TF_APuntos() override;

    // Set by the opener before showing: the sale's amount and the euros of a step in
    // ten-thousandths, the points of a step as a whole number.
    std::int64_t Importe = 0;
    std::int64_t EurosPorTramo = 0;
    std::int64_t PuntosPorTramo = 0;

    bool TablaAbierta() const { return abierta_; }

    QLineEdit* ED_TARJETA;
    QLineEdit* ED_CODIGO;
    QLineEdit* ED_NOMBRE;
    QLineEdit* ED_NIF;
    QLineEdit* ED_PUNTOS;     // "Ptos acum. a la Fecha Actual"
    QLineEdit* ED_ANADIR;     // "Ptos. a Añadir"
    QLineEdit* ED_RESTANTES;  // "Ptos. Restantes"
    QPushButton* BTN_ACEPTAR;
    QPushButton* BTN_SALIR;
    QPushButton* BTN_BUSCAR;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool recordBeingEdited() const override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();

    void BuscarTarjeta(const QString& tarjeta);
    void Busqueda();
    void Mostrar();
    void Erroneo();
    void Aceptar();

    bool abierta_ = false;
    bool cerrada_ = false;
};

}  // namespace masters::forms
