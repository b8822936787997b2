#pragma once
// TF_IMP_ACDTO: the credit-sale summaries ("Resumen de Operaciones : Ventas - Albaranes"),
// the credit twin of TF_IMP_ACTDO. The delivery notes of a range of numbers, of dates
// (optionally of the one client typed in `cli`) or of client names, in the same four layouts,
// the grouped one with the breakdown over the work table "datos_cD1.dbf". The number bounds
// are searched among the year's delivery notes (in the quarter's folder where the shop keeps
// quarters), the client bounds and `cli` among the clients; there is no payment-method filter.
#include "engine/udvfds.h"
#include "reports/consultaimpresa.h"

class QCheckBox;

namespace report {
class Report;
}

namespace reports::forms {

class TF_IMP_ACDTO : public ConsultaImpresa {
    Q_OBJECT
public:
    explicit TF_IMP_ACDTO(QWidget* parent = nullptr);
    ~TF_IMP_ACDTO() override;

    static constexpr int kItemNumero = 0;
    static constexpr int kItemFecha = 1;
    static constexpr int kItemCliente = 2;

    QCheckBox* desglose;
    QCheckBox* fpagos;
    QCheckBox* logotipo;  // "Sin Logotipo"
    QLabel* LB_CLI;
    QLineEdit* cli;  // client code of the date selection
    QToolButton* BTN_CLI;
    QLabel* lb_cli1;
    datamodel::forms::TFBusca1* FBusca_alb;
    datamodel::forms::TFBusca1* FBusca_cli;
    engine::TDvDbf temp_z;

    // The range's filter narrowed, in the date selection, to the client of `cli` (none when
    // it is empty or "0").
    Seleccion Completar(const std::string& filtro) const;
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& cabeceras, int item);
    void AlElegir(int item);

protected:
    void onSearch() override;  // F10: the bound's search, or the client's in `cli`

private:
    void construir();
    void buscarCota(QLineEdit* cota);
    void buscarCliente();
};

}  // namespace reports::forms
