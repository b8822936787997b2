#pragma once
// TF_Proveedores: the suppliers, one record at a time.
#include "masters/ftercero.h"

namespace masters::forms {

class TF_Proveedores : public TTerceroForm {
    Q_OBJECT
public:
    explicit TF_Proveedores(QWidget* parent = nullptr);

protected:
    void Listar() override;

private:
    void buildLayout();
};

}  // namespace masters::forms
