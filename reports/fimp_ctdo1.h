#pragma once
// TF_IMP_ACTDO: the cash-sale summaries ("Resumen de Operaciones : Albaranes"). The tickets
// and simplified invoices of a range of sale numbers or dates, optionally only those whose
// first payment is of the method typed in `Edit3` (shown while "Desglosar por Forma de Pago"
// is ticked, ignored while it is hidden), in one of four layouts: with or without the tax
// breakdown ("Imp. Desglose de Impuestos"), as one list or grouped by payment method. For the
// grouped layout with the breakdown each payment of the selected sales is copied first into
// the work table "datos_cc1.dbf" (`temp_z`), so a sale paid with two methods is listed under
// both.
#include "engine/udvfds.h"
#include "reports/consultaimpresa.h"

class QCheckBox;

namespace report {
class Report;
}

namespace reports::forms {

class TF_IMP_ACTDO : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ACTDO(QWidget* parent = nullptr);
    ~TF_IMP_ACTDO() override;

    static constexpr int kItemNumero = 0;
    static constexpr int kItemFecha = 1;

    QCheckBox* desglose;
    QCheckBox* fpagos;
    QCheckBox* logotipo;  // "Sin Logotipo"
    QLabel* Label1;
    QLineEdit* Edit3;                 // payment-method code
    QToolButton* btn_buscar_pago;     // its search (the bounds have none here)
    engine::TDvDbf temp_z;

    // The range's filter narrowed to the method of `Edit3` while it shows and holds a code.
    Seleccion Completar(const std::string& filtro) const;
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& cabeceras, int item);
    // The bounds an item puts in: "0" and "999999", or the work date in both.
    void AlElegir(int item);

private:
    void construir();
    void buscarPago();
};

}  // namespace reports::forms
