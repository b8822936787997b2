#pragma once
// TResumenCliente: what the two per-client summaries between two dates share. The client
// chosen with the search on "DATOS_C.DBF" (`clic`, `clin`; BTN_BORRAFAC clears the choice,
// and none means client 0), the work table "datos_z.dbf" of the year folder in a read-only
// grid, the units and amount totals under it (`lb1`, `lb3`), the F11 summary ticket and the
// F12 layout Tprn_z2. Each summary gives its caption, layout, columns and ticket row.
#include <QString>

#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/core/money.h"
#include "statistics/resumencliente.h"
#include "statistics/resumenfechas.h"
#include "statistics/titulosresumen.h"

class QLineEdit;
class QToolButton;

namespace datamodel::forms {
class TFBusca1;
}

namespace statistics::forms {

class Tprn_z2;

class TResumenCliente : public TResumenFechas {
    Q_OBJECT
public:
    TResumenCliente(const QString& caption, DisenoCliente diseno, std::initializer_list<ColumnaResumen> columnas,
                    QWidget* parent = nullptr);
    ~TResumenCliente() override;

    QLabel* lb_cliente;  // "Cliente :"
    QLineEdit* clic;
    QLineEdit* clin;
    QToolButton* btn_buscar_cliente;
    QToolButton* BTN_BORRAFAC;
    datamodel::forms::TFBusca1* FBusca1;
    platform::qt::TDBGrid* DBGrid_z;
    TitulosResumen* Titulos;
    QLabel* lb1;  // units total
    QLabel* lb3;  // amount total
    engine::TDvDbf temp_z;

    platform::Money Unidades() const { return unidades_; }
    platform::Money Importe() const { return importe_; }
    std::string RutaZ() const;

    // The client search; a chosen code goes through AsignarCliente.
    void btn_buscar_clienteClick();
    // The client `codigo` into `clic` and its name, when the client exists, into `clin`.
    void AsignarCliente(const QString& codigo);
    void BTN_BORRAFACClick();

protected:
    bool Preparar() override;
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    void Ticket() override;
    void Listado() override;
    void CerrarTrabajo() override;
    bool VuelveAceptar() const override { return true; }

    // One ticket row from the work table's current record.
    virtual QString ImprimirLineaTicket(engine::TDvDbf& tabla) const = 0;
    // The layout's title, fields and sums.
    virtual void AjustarListado(Tprn_z2& listado) const = 0;

private:
    void DBGrid_zTitleClick(int columna);
    DisenoCliente diseno_;
    platform::Money unidades_, importe_;
    platform::DataSource DT_temp_z;
};

}  // namespace statistics::forms
