#pragma once
// Tf_cajazf: "Resumen de Ventas ( Z) Entre Fechas", the units and amounts sold per article
// between two dates on cash and credit sales, narrowed to one family or to the
// zero-amount lines (gifts and promotions) when asked; the sizes and colours of the
// articles when the shop keeps them.
#include "statistics/cajafamilia.h"
#include "statistics/resumenarticulos.h"

class QLineEdit;
class QToolButton;

namespace datamodel::forms {
class TFBusca1;
}

namespace statistics::forms {

class Tf_cajazf : public TResumenArticulos {
    Q_OBJECT
public:
    explicit Tf_cajazf(QWidget* parent = nullptr);

    QRadioButton* regalo;
    QLabel* lb_familia;  // "Familia :"
    QLineEdit* fam;
    QLabel* lb_todas_familias;  // "Por defecto todas las Familias"
    QToolButton* btn_buscar_familia;
    datamodel::forms::TFBusca1* FBusca1;

    // The family search.
    void btn_buscar_familiaClick() { familia_.Buscar(); }

protected:
    bool Opciones(PeticionZ& peticion) override;
    QString TextoTotal() const override;
    QString LineaTotalTicket() const override;
    void AjustarListado(Tprn_z& listado) override;

private:
    bool Tallas() const;
    CajaFamilia familia_;
};

}  // namespace statistics::forms
