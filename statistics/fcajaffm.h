#pragma once
// Tf_cajaffm: " Caja entre fechas (....por Familias)", the cost, sales, profit and units of
// the sale lines of a range of dates per article family, cash sales and delivery notes
// each in its work table ("v_ctdo.dbf", "v_cdto.dbf") on its own page with its three
// totals, taken with taxes or net; the page shown printed in the landscape layout
// Tprn_rcajafms from its button (no key prints).
#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "statistics/resumenfamilias.h"
#include "statistics/resumenfechas.h"

class QCheckBox;
class QTabWidget;

namespace statistics::forms {

class TitulosResumen;

class Tf_cajaffm : public TResumenFechas {
    Q_OBJECT
public:
    explicit Tf_cajaffm(QWidget* parent = nullptr);
    ~Tf_cajaffm() override;

    QCheckBox* chk_impuestos;  // "Impuestos Incluidos"
    QTabWidget* solapas;
    QWidget *pag_contado, *pag_credito;  // "Fact.Simp.", "Albaranes"
    platform::qt::TDBGrid *DBGrid_CTDO, *DBGrid_CDTO;
    TitulosResumen *TitulosCtdo, *TitulosCdto;
    QLabel *Lb1_costo, *lb1_ventas, *lb1_Beneficio;
    QLabel *lb2_costo, *lb2_ventas, *lb2_beneficio;
    QPushButton* Btn_Imprimir;  // "F12"
    engine::TDvDbf temp_ctdo, temp_cdto;

    // The running totals of the last computation.
    const TotalesFamilias& TotalesContado() const { return contado_; }
    const TotalesFamilias& TotalesCredito() const { return credito_; }
    std::string Ruta(VentasFamilias tipo) const;

    static QString TextoFechaMalFamilias();

protected:
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    void Listado() override;
    bool ConF11() const override { return false; }
    bool ConservaBotones() const override { return true; }
    bool ConTeclasImpresion() const override { return false; }
    QString MensajeFechaMal() const override { return TextoFechaMalFamilias(); }
    void onDrawer() override;
    void CerrarTrabajo() override;

private:
    platform::DataSource DT_SUMAR_CTDO, DT_SUMAR_CDTO;
    TotalesFamilias contado_, credito_;
};

}  // namespace statistics::forms
