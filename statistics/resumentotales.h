#pragma once
// TResumenTotales: the frame of the three totals summaries between two dates (cash totals,
// taxes, sellers) on the summaries' frame. Only F12 prints, a summary ticket through the
// summary-ticket mechanism; "Enter" stays, and refused dates or a failed computation leave
// the print button, the charts and the labels as they were. The tables a computation opens
// are closed with the form (their filters cleared); those open before it stay open.
#include <vector>

#include "cash/ticketresumen.h"
#include "statistics/resumenfechas.h"

namespace statistics::forms {

class TResumenTotales : public TResumenFechas {
    Q_OBJECT
public:
    TResumenTotales(const QString& caption, const char* botonImpresion, QWidget* parent = nullptr);
    ~TResumenTotales() override;

    // The "F12" button, under the name the form gives it.
    QPushButton* BotonImpresion() const { return btn_imprimirt; }
    // The summary ticket of the totals as they stand.
    void ImprimirTicket();

protected:
    // The member's options and the ticket's lines.
    virtual cash::MiembroTicket Miembro() const = 0;
    virtual cash::TicketDatos DatosTicket() const = 0;
    // Whether F12 prints before the button shows (the sellers' ticket prints zeros then).
    virtual bool F12SinCalculo() const { return false; }
    // The data module's tables the form reads: those closed now are closed again with it.
    void Tablas(const std::vector<engine::TDvDbf*>& tablas);
    // The "Caja Total : " label `lb_total`: centred, bold italic, empty.
    QLabel* EtiquetaTotal();
    // The dates on the pickers now (the tickets print them).
    platform::DateTime FechaInicial() const;
    platform::DateTime FechaFinal() const;

    bool ConF11() const override { return false; }
    bool ConservaBotones() const override { return true; }
    void onDrawer() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CerrarTablas();
    std::vector<engine::TDvDbf*> propias_;
};

}  // namespace statistics::forms
