#pragma once
// TF_Estart: "  Estadísticas de Artículos", the article statistics file "datos_EAR.dbf" of
// the data folder. It shows the last generation on three pages (the list, one article's
// details with its four monthly charts, a units summary), rebuilds the file between two
// dates on F9, seeks an article on F10 and opens the file's printed listing on F12. The
// file is opened shared when the form opens and exclusively from a generation on.
#include <QString>
#include <array>

#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "platform/qt/graficobarras.h"

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace datamodel::forms {
class TFBusca1;
}
namespace platform::qt {
class TDBGrid;
}

namespace statistics::forms {

class TF_Estart : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Estart(QWidget* parent = nullptr);
    ~TF_Estart() override;

    QDateEdit *fecha_i, *fecha_f;
    QPushButton *BTN_GENERA, *Btn_Busca, *btn_imprime;
    QPushButton *btn_inicio, *btn_anterior, *btn_siguiente, *btn_ultimo;
    QPushButton* Btn_salir;
    QLabel* Label1;
    QWidget* pn_proceso;
    QProgressBar *g_ctdo, *g_cdto, *g_compras;
    QTabWidget* paginas;
    QWidget *pag_general, *pag_detalles, *pag_resumen;
    platform::qt::TDBGrid *dbg_general, *dbg_unidades;
    platform::qt::TGraficoBarras *Chart3, *Chart4, *Chart5, *Chart6;
    QWidget* pn_unico;
    platform::qt::TGraficoBarras* Chart1;
    datamodel::forms::TFBusca1* FBusca1;

    engine::TDvDbf TB_ESTADISTICA;
    platform::DataSource DT_ESTADISTICA;

    void BTN_GENERAClick();
    void Btn_BuscaClick();
    void btn_imprimeClick();
    // A click on one of the four monthly charts (0: Chart3 .. 3: Chart6) enlarges it.
    void ChartClick(int grafico);
    void Chart1Click();
    void dbg_unidadesCellClick(int columna);

    // The texts the form shows.
    static QString TextoFechas();
    static QString TextoPregunta();
    static QString TextoNoAbre();
    static QString TextoVacia();
    static QString TextoSinGenerar();
    // The colour of month 1..12 in the charts.
    static QColor ColorMes(int mes);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Opens the file shared (made anew when it cannot be opened), then the buttons and Label1.
    void abrir();
    // The record buttons exist only while the file holds records.
    void mostrarBotones();
    void ponerLabel1();
    // The four monthly charts follow the current record, except while generating.
    void DT_ESTADISTICADataChange();
    void paginasChange(int pagina);
    void mover(int paso);  // 0 first, 1 previous, 2 next, 3 last
    // The twelve bars of a chart: labelled "01".."12", or "Ene".."Dic" when enlarged.
    std::vector<platform::qt::BarraGrafico> barras(int grafico, bool meses) const;
    void cerrarTablas();
};

}  // namespace statistics::forms
