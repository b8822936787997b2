#pragma once
// TF_IMP_EART: the listing of the article statistics file, opened by the statistics form on
// the table it holds open. Ranges by code, description, family and reference (the last also
// listed from the fewest units sold or bought up), narrowed by an optional article type;
// "Resumen Corto (Compras / Ventas)" prints one line per article instead of four. The form
// leaves the table open and in the order of the last item chosen, its filter cleared.
#include "reports/consultaimpresa.h"

class QCheckBox;

namespace reports::forms {

class TF_IMP_EART : public ConsultaImpresa {
    Q_OBJECT
public:
    // `estadistica`: the statistics form's open table.
    explicit TF_IMP_EART(engine::TDvDbf& estadistica, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* EDIT3;
    QCheckBox* chk_resumen_corto;

    // The message of a chosen article that the statistics file does not hold.
    static QString TextoSinEstadistica();
    // The full listing, or the short one when the box is ticked, with its sums.
    std::unique_ptr<report::Report> Listado(engine::TDvDbf& estadistica);

protected:
    void onSearch() override;  // F10 in the type searches for "Hasta"

private:
    void construir();
};

}  // namespace reports::forms
