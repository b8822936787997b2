#pragma once
// Tfr_conspro: one article's movements in the work year, chosen by reference (`ART`) or by
// code (`cod`), on three pages: its cash-sale lines, its credit-sale lines and its goods-
// receipt lines, each with the sums of units, net amount and total. "  F8" filters the
// three tables on the article (the sales, when a box is ticked, on one day or up to a
// date) and sums them; "  F9" shows every line again and leaves the sums as they were.
#include <QString>

#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "statistics/seguimiento.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace datamodel::forms {
class TFBusca1;
}

namespace platform::qt {
class TDBGrid;
}

namespace statistics::forms {

class Tfr_conspro : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tfr_conspro(QWidget* parent = nullptr);
    ~Tfr_conspro() override;

    engine::TDvDbf DvDbf1;  // goods-receipt lines
    engine::TDvDbf DvDbf2;  // goods-receipt headers
    engine::TDvDbf DvDbf3;  // suppliers
    engine::TDvDbf tb_ticket;
    engine::TDvDbf tb_albaran;

    QLineEdit* ART;
    QLineEdit* cod;
    QToolButton* btn_buscar_ref;     // search by reference
    QToolButton* btn_buscar_cod;     // search by code
    QPushButton* btn_filtrar;        // "  F8"
    QPushButton* btn_quitar_filtro;  // "  F9"
    QCheckBox* chk_dia;
    QCheckBox* chk_hasta;
    QDateEdit* dia;
    QDateEdit* diam;
    QPushButton* Btn_salir;
    QTabWidget* paginas;
    platform::qt::TDBGrid* DBGrid_t;  // "Ventas Fact.Simp."
    platform::qt::TDBGrid* DBGrid_a;  // "Ventas Albarán"
    platform::qt::TDBGrid* DBGrid_c;  // "Compras"
    QLabel* sum_c_t1;
    QLabel* sum_n_t1;
    QLabel* sum_i_t1;
    QLabel* sum_c_a1;
    QLabel* sum_n_a1;
    QLabel* sum_i_a1;
    QLabel* sum_c_c1;
    QLabel* sum_n_c1;
    QLabel* sum_i_c1;
    datamodel::forms::TFBusca1* FBusca_art;
    datamodel::forms::TFBusca1* FBusca_art1;

    const SumasMovimientos& Sumas() const { return sumas_; }

    void btn_buscar_refClick();
    void btn_buscar_codClick();
    void btn_filtrarClick();
    void btn_quitar_filtroClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void onSearch() override {}

private:
    void Configurar();
    void FormCreate();
    QWidget* Pagina(engine::TDvDbf& tabla, platform::DataSource& fuente, platform::qt::TDBGrid*& rejilla, const char* nombre,
                    const QString& documento, const char* neto, const char* total, QLabel*& uds, QLabel*& sumaNeto,
                    QLabel*& sumaTotal);
    void ARTChange();
    void codChange();
    void SumarMovimientos();
    std::vector<engine::TDvDbf*> Lineas();

    platform::DataSource fuenteTicket_, fuenteAlbaran_, fuenteCompras_;
    SumasMovimientos sumas_;
    bool vaciando_ = false;
};

}  // namespace statistics::forms
