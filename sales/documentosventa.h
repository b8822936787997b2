#pragma once
// The printed documents of the shown sale as a part of the sale screen (F11): the print
// options, then the delivery note (credit) or simplified invoice (cash) for the paper of the
// settings; under direct invoicing the sale's invoice (credit) or the tickets page (cash).
// Each document is prepared, its page count kept for the layout and shown in the preview,
// from which the cashier prints it. The part reads the sale's tables; it writes none.
#include <functional>

class QWidget;

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}
namespace report {
class Report;
}
namespace shell {
struct TMenuState;
}

namespace sales::forms {

class DocumentosVenta {
public:
    // `tablasAbiertas` says whether the screen's tables are open (nothing prints otherwise);
    // `filtroDetalles` keeps the lines table on the shown sale's lines. The options and the
    // preview open over `pantalla`.
    DocumentosVenta(shell::TMenuState& menu, bool contado, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
                    engine::TDvDbf& lineas, std::function<bool()> tablasAbiertas, std::function<void()> filtroDetalles,
                    QWidget* pantalla);

    // F11 and its button: the options asked, then the document; leaving the options prints
    // nothing.
    void Imprimir();
    // Cash screen, direct invoicing: the simplified invoice on A4 (the tickets page).
    void ImprimirTickets();

    // The options of the last print: the valuation chosen (0 .. 2) and the tax breakdown.
    int OpcionImpresion() const { return opcionImpresion_; }
    bool DesgloseImpuestos() const { return desgloseImpuestos_; }
    // The pages of the last document shown.
    int PaginasDocumento() const { return paginasDocumento_; }

private:
    bool EsExento();
    void VerDocumento(report::Report& r);
    // Direct invoicing on the credit screen: the sale's invoice, with its taxes or exempt.
    void FacturaConImpuestos();
    void FacturaExenta();

    shell::TMenuState& menu_;
    bool contado_;
    datamodel::TDM_TABLAS& dm_;
    engine::TDvDbf& cab_;
    engine::TDvDbf& det_;
    std::function<bool()> tablasAbiertas_;
    std::function<void()> filtroDetalles_;
    QWidget* pantalla_;
    int opcionImpresion_ = 0;
    bool desgloseImpuestos_ = true;
    int paginasDocumento_ = 0;
};

}  // namespace sales::forms
