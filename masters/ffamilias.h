#pragma once
// TF_Familias: the families of articles, a grid of code and name over the shared families
// table with the name box below it.
#include "masters/masterform.h"

namespace datamodel::forms {
class TCDBEdit;
}
namespace platform::qt {
class TDBGrid;
}

namespace masters::forms {

class TF_Familias : public TMasterForm {
    Q_OBJECT
public:
    explicit TF_Familias(QWidget* parent = nullptr);

    platform::qt::TDBGrid* DBGrid1;
    datamodel::forms::TCDBEdit* CODIGO_F;
    datamodel::forms::TCDBEdit* FAMILIA;

protected:
    QWidget* PanelDatos() const override;
    QWidget* PrimerCampo() const override;
    QLineEdit* CajaCodigo() const override;
    QWidget* Rejilla() const override;
    void Listar() override;

private:
    void buildWidgets();
    void buildLayout();
};

}  // namespace masters::forms
