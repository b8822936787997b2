#pragma once
// TF_Fpagos: the payment methods, a grid of code, description and whether the method adds
// to the cash in the till, with the boxes below it; new methods are inserted where the
// grid stands and the page keys move through the table.
#include "masters/masterform.h"

namespace datamodel::forms {
class TCDBEdit;
}
namespace platform::qt {
class TDBGrid;
}

namespace masters::forms {

class TF_Fpagos : public TMasterForm {
    Q_OBJECT
public:
    explicit TF_Fpagos(QWidget* parent = nullptr);

    platform::qt::TDBGrid* DBGrid1;
    QWidget* PN_DATOS;
    datamodel::forms::TCDBEdit* CODIGO;
    datamodel::forms::TCDBEdit* FPAGO;
    datamodel::forms::TCDBEdit* INCREMENTA;

protected:
    QWidget* PanelDatos() const override;
    QWidget* PrimerCampo() const override;
    QLineEdit* CajaCodigo() const override;
    QWidget* Rejilla() const override;
    void Listar() override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void INCREMENTAExit();
};

}  // namespace masters::forms
