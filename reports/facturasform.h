#pragma once
// What the two invoice listings (TF_IMP_FCTDO, TF_IMP_FCDTO) share: the invoices of the work
// year by number, by date (listed in order of the client name stored on the invoice) or by
// client name (listed in date order), the paid column printed while " Control de Impagados"
// is ticked, the logo left out with "Sin Logotipo", the number bounds searched among the
// year's invoices and the client bounds among the clients. A twin says what tells it apart
// in one `Gemela`.
#include <functional>
#include <memory>

#include "reports/consultaimpresa.h"

class QCheckBox;

namespace reports::forms {

class RelacionFacturas;

struct Gemela {
    const char* nombre;  // the form's object name
    const char* titulo;  // its caption
    TablaModulo principal;
    // The invoice search: its component's name, file, index and title.
    const char *busqueda, *tabla, *indice, *tituloBusqueda;
    QString teclasFecha;  // what the date bounds take (a character class; any when empty)
    std::function<std::unique_ptr<RelacionFacturas>(engine::TDvDbf&)> layout;
};

class ListadoFacturas : public ConsultaImpresa {
    Q_OBJECT
public:
    static constexpr int kItemNumero = 0;
    static constexpr int kItemFecha = 1;
    static constexpr int kItemCliente = 2;

    QCheckBox* c_impagado;  // " Control de Impagados"
    QCheckBox* logotipo;    // "Sin Logotipo"
    datamodel::forms::TFBusca1* FBusca_fact;
    datamodel::forms::TFBusca1* FBusca_cli;

protected:
    ListadoFacturas(const Gemela& gemela, QWidget* parent);

    void onSearch() override;  // F10 in a bound: its search

private:
    void construir(const Gemela& gemela);
    void alElegir(int item);
    void buscarCota(QLineEdit* cota);
    std::unique_ptr<report::Report> listado(engine::TDvDbf& facturas);

    QString teclasFecha_;
    std::function<std::unique_ptr<RelacionFacturas>(engine::TDvDbf&)> layout_;
};

}  // namespace reports::forms
