#pragma once
// What the supplier and client forms share: the record view of a party (name, address,
// phones, tax number, payment method, last purchase, e-mail, web and notes) with its
// payment-method box (F10 or a double click searches, Ins adds one through the payment-
// method form nested), the month calendar of the last purchase, the e-mail and web buttons
// and the record sheet printed for the current party only.
#include "masters/masterform.h"

class QFormLayout;
class QGridLayout;

namespace datamodel::forms {
class TCDBEdit;
}
namespace platform::qt {
class TCalendarioEmergente;
class TDBMemo;
}  // namespace platform::qt

namespace masters::forms {

class TTerceroForm : public TMasterForm {
    Q_OBJECT
public:
    QWidget* PN_DATOS;
    datamodel::forms::TCDBEdit *CODIGO_F, *NOMBRE, *DPTO, *DOMICILIO, *TELEFONO, *FAX, *LOCALIDAD, *CODPOSTAL, *PROVINCIA,
        *F_PAGO, *D_FPAGO, *ULT_COMPRA, *NIF, *EMAIL, *WEB;
    platform::qt::TDBMemo* NOTAS;
    QPushButton *BTN_FPAGO, *BTN_EMAIL, *BTN_WEB;
    platform::qt::TCalendarioEmergente* Calendario;

    // The month calendar of the last purchase, under its box (edit or insert state only).
    void MostrarCalendario();

protected:
    // `filtros`: the supplier form's key filters on its numeric and date boxes.
    TTerceroForm(MasterMember member, engine::TDvDbf& table, QWidget* parent, bool filtros);

    QWidget* PanelDatos() const override;
    QWidget* PrimerCampo() const override;
    QLineEdit* CajaCodigo() const override;

    // The shared boxes in a grid of label/box pairs, for the member's layout to extend.
    QGridLayout* Rejilla2() const { return grid_; }
    // The form's whole layout: the boxes, the e-mail and web buttons, the F-key panel and
    // the status bar, at the member's size.
    void DisponerFormulario(int ancho, int alto);
    // Prints `print` with the table filtered to the current party, the filter cleared
    // again afterwards, also after an error.
    void ListarFicha(const std::function<void()>& print);

    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWidgets(bool filtros);
    void buildLayout();
    void buildConnections();
    void BuscarFormaPago();
    void NuevaFormaPago();
    void F_PAGOExit();
    void ponerFormaPago(const QString& code);

    QGridLayout* grid_;
};

}  // namespace masters::forms
