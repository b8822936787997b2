#pragma once
// TResumenArticulos: what the per-article summaries between two dates share. The work
// table "datos_z.dbf" of the year folder in a read-only grid, the sale kinds to sum, the
// running total, the F11 summary ticket and the F12 layout Tprn_z; each summary says
// which lines it takes, its titles and its total line.
#include <QString>
#include <memory>

#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/core/money.h"
#include "statistics/resumenfechas.h"
#include "statistics/resumenz.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace statistics::forms {

class Tprn_z;

class TResumenArticulos : public TResumenFechas {
    Q_OBJECT
public:
    struct Textos {
        QString caption;
        const char* seleccionContado;  // the radio group's cash item
        const char* udsContado;        // the cash columns' titles
        const char* pvpContado;
        QString tituloTicket;  // after nine blanks
        QString tituloListado;
        int blancosTotal;  // before "Total  : " on the ticket's total line
    };
    TResumenArticulos(LineasZ lineas, DisenoZ diseno, const Textos& textos, QWidget* parent = nullptr);
    ~TResumenArticulos() override;

    QGroupBox* Seleccion;
    QRadioButton *Seleccion_0, *Seleccion_1, *Seleccion_2;
    platform::qt::TDBGrid* DBGrid_z;
    TitulosResumen* Titulos;  // the grid's title row
    QLabel* lb_total;         // the total label; hidden on a summary without one
    engine::TDvDbf temp_z;

    platform::Money Total() const { return total_; }
    // The file of the work table.
    std::string RutaZ() const;

protected:
    bool Preparar() override;
    bool Calcular(platform::DateTime desde, platform::DateTime hasta) override;
    void Ticket() override;
    void Listado() override;
    void CerrarTrabajo() override;

    // The summary's own narrowing of the lines and its checks (false: refused, said why).
    virtual bool Opciones(PeticionZ& peticion) { return true; }
    // The label after a computation (empty: the summary has none).
    virtual QString TextoTotal() const { return {}; }
    // The ticket's total line: blanks, "Total  : " and the total.
    virtual QString LineaTotalTicket() const;
    // The layout's last settings before its preview: by default the size and colour
    // columns stay as designed, bound to nothing.
    virtual void AjustarListado(Tprn_z& listado);

    void DBGrid_zTitleClick(int columna);

private:
    LineasZ lineas_;
    DisenoZ diseno_;
    Textos textos_;
    PeticionZ peticion_;
    platform::Money total_;
    platform::DataSource DT_temp_z;
};

}  // namespace statistics::forms
