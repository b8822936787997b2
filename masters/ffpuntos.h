#pragma once
// TF_Puntos: points spent by a client. F10 picks the client by card and starts the
// discount mode, the points typed show the balance left, F5 writes it and F6 leaves it.
//
// Between desktops as the points a sale earns: F5 locks the record, reads it again as the
// file holds it now and takes the points typed off that balance (see SumarPuntos), so
// points another desktop added since the client was shown are kept. While another desktop
// holds the record locked F5 fails with its message and nothing is written.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/formbase.h"

namespace masters::forms {

class TF_Puntos : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Puntos(QWidget* parent = nullptr);
    ~TF_Puntos() override;

    bool TablasAbiertas() const { return abiertas_; }
    bool ModoDescuento() const { return descuento_; }

    QWidget* PN_DATOS;
    QLineEdit *ED_CODIGO, *ED_NOMBRE, *ED_DPTO, *ED_DOMICILIO, *ED_LOCALIDAD, *ED_TELEFONO, *ED_FAX, *ED_NIF, *ED_CODPOSTAL,
        *ED_PROVINCIA, *ED_TARJETA, *ED_PUNTOS;
    QLineEdit* ED_DESCONTAR;  // "Ptos. a Descontar"
    QLineEdit* ED_RESTANTES;  // "Ptos. Restantes"
    QPushButton *BTN_F5, *BTN_F6, *BTN_F10, *BTN_ESC;
    QLabel* StatusDerecha;

protected:
    void onAccept() override;  // F5
    void onCancel() override;  // F6
    void onSearch() override;  // F10
    bool recordBeingEdited() const override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void Normal();
    void Descuento();
    void Mostrar();
    void Restantes();
    void cerrarTablas();

    bool abiertas_ = false;
    bool cerradas_ = false;
    bool descuento_ = false;
};

}  // namespace masters::forms
