#pragma once
// TPRN_TICKET_VARIOS2: the full 76 mm sale ticket. It has no table behind it: the sale screen
// gives every row as text in five lists of the same length (article, quantity, price, total
// and a style code) and the layout prints them one after another, formatting the article
// text of each row by its style code.
#include <QStringList>
#include <array>

#include "documents/entorno.h"
#include "platform/qt/report.h"

namespace documents::forms {

class TPRN_TICKET_VARIOS2 : public report::Report {
public:
    explicit TPRN_TICKET_VARIOS2(TEntorno entorno);

    // The index of the next row to print; only grows while the report runs, so a second run
    // of the same layout prints no rows.
    int LineaActual = 0;
    // ListaArticulos decides how many rows print; the other lists hold as many.
    QStringList ListaArticulos, ListaCantidades, ListaPrecios, ListaTotales, ListaEstilos;

    // The eight centred header texts, lb_cab1 (bold) .. LB_CAB8.
    std::array<report::Label*, 8> lb_cab{};
    report::Label& lb_cab_n(int n) { return *lb_cab.at(n - 1); }
    report::Label* LB_DET1 = nullptr;  // article
    report::Label* LB_DET2 = nullptr;  // quantity
    report::Label* LB_DET3 = nullptr;  // price
    report::Label* LB_DET4 = nullptr;  // total

    // Applies a style code "0".."5" to LB_DET1; any other code keeps the format it has.
    void AplicarEstilo(const QString& estilo);

private:
    bool siguienteFila();
    TEntorno entorno_;
    report::ImageElement* logo_ = nullptr;
};

}  // namespace documents::forms
