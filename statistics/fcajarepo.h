#pragma once
// Tf_cajarepo: "Reposicion Artículos por Familias", what has to be restocked in one family:
// per article, the units sold on tickets and delivery notes of a range of dates with their
// net cost, in the work table "datos_z.dbf" of the year folder with a layout of its own,
// the family's total net cost under the list, and the layout Tprn_reposicion on F12.
#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/core/money.h"
#include "statistics/cajafamilia.h"
#include "statistics/resumenfechas.h"

namespace statistics::forms {

class TitulosResumen;

class Tf_cajarepo : public TResumenFechas {
    Q_OBJECT
public:
    explicit Tf_cajarepo(QWidget* parent = nullptr);
    ~Tf_cajarepo() override;

    QLabel* lb_familia;  // "Familia :"
    QLineEdit* fam;
    QToolButton* btn_buscar_familia;
    datamodel::forms::TFBusca1* FBusca1;
    platform::qt::TDBGrid* DBGrid_z;
    TitulosResumen* Titulos;
    QLabel* lb_total;  // the family's total net cost
    engine::TDvDbf temp_z;

    platform::Money Total() const { return total_; }
    std::string RutaZ() const;
    void btn_buscar_familiaClick() { familia_.Buscar(); }

    static QString TextoSinFamilia();
    static QString TextoFamiliaNoValida();

protected:
    bool Comprobar() override;
    bool Preparar() override;
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    void Listado() override;
    bool ConF11() const override { return false; }
    void CerrarTrabajo() override;

private:
    void DBGrid_zTitleClick(int columna);
    CajaFamilia familia_;
    int codigo_ = 0;  // the family of the computation
    platform::Money total_;
    platform::DataSource DT_temp_z;
};

}  // namespace statistics::forms
