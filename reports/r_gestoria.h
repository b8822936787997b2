#pragma once
// TRGestor ("Resumen Mensual / Trimestral - Ventas por Días"): the sales of a year, quarter
// or month of the work year or the year before, summed day by day for the shop's accountant
// (reports::ResumirDias) into "datos_z1.dbf" (cash sales) and "datos_z2.dbf" (delivery
// notes) of that year's folder, shown in two grids and printed from the tab in front as
// Tprn_z1. A period kind ("Por Trimestres" or "Por Meses") must be chosen first. "F12" is
// offered once a summary has been built in this opening of the form; the work tables keep
// the last summary after the form closes.
#include <QString>

#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace platform::qt {
class TDBGrid;
}

namespace reports::forms {

class TRGestor : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TRGestor(QWidget* parent = nullptr);
    ~TRGestor() override;

    QComboBox* cb_ano;  // the year: the work year, the year before
    QWidget* pn_periodo;
    QRadioButton* rb_trimestres;  // "Por Trimestres"
    QRadioButton* rb_meses;       // "Por Meses"
    QWidget* pn_t;
    QComboBox* cb_trimestre;  // quarters
    QWidget* pn_m;
    QComboBox* cb_mes;  // months
    QTabWidget* paginas;
    platform::qt::TDBGrid* DBGrid1;  // temp_z1
    platform::qt::TDBGrid* DBGrid2;  // temp_z2
    QPushButton* Btn_aceptar;
    QPushButton* Btn_cancelar;
    QPushButton* Btn_Imprimir;
    QLabel* pn_proceso;
    engine::TDvDbf temp_z1, temp_z2;

    // "Enter": both work tables built anew; false after telling why not.
    bool Btn_aceptarClick();
    // "F12": the tab in front previewed.
    void Btn_ImprimirClick();

    // The text that asks for a period kind.
    static QString TextoSinPeriodo();

protected:
    void onLeave() override;  // Esc

private:
    void cerrarTablas();
    void abrirDias(engine::TDvDbf& tabla, int tipo, platform::qt::TDBGrid* grid);

    platform::DataSource DT_z1, DT_z2;
    QString carpeta_;  // the folder of the last summary
    int ano_ = 0;
    QString periodo_;  // its period word for the titles
};

}  // namespace reports::forms
