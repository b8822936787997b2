#pragma once
// TA_PCDTO: the credit delivery notes of the work year still pending invoicing, and their
// automatic invoicing in one run (one invoice per client). A note can be marked never to be
// invoiced first; F12 opens the listing of the pending notes.
#include <memory>

#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace platform::qt {
class TDBGrid;
}

namespace documents {
class TFacturacionAutomatica;
}

namespace documents::forms {

class TA_PCDTO : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TA_PCDTO(QWidget* parent = nullptr);
    ~TA_PCDTO() override;

    bool TablasAbiertas() const { return abiertas_; }
    // The run itself, for tests that step a second desktop inside it.
    TFacturacionAutomatica& Proceso() { return *proceso_; }

    platform::qt::TDBGrid* DBGrid1;
    QPushButton *Btn_salir, *btn_anterior, *btn_siguiente, *btn_ultimo, *btn_primero;
    QPushButton *btn_facturar, *Btn_Imprimir, *btn_panel_factura;
    QWidget *pn_factura, *pn_fin, *pn_no;
    QLabel *lb_factura, *lb_fin, *lb_no, *lb_albaran, *lb_nombre;
    QLabel* Image1;
    QPushButton *btn_aceptar, *btn_cancelar, *btn_salir_fin, *btn_si, *btn_no;
    QListWidget* seleccion;

protected:
    void onPrint() override;   // F11: the not-invoiceable panel
    void onDrawer() override;  // F12: the listing of the pending notes
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;

private:
    void construirWidgets();
    void construirPaneles();
    void construirDisposicion();
    void conectar();
    void abrirTablas();
    void mover(void (*paso)(platform::DataSet&));
    void btn_aceptarClick();
    void btn_siClick();
    void mostrarPanelNo(bool visible);

    platform::DataSource fuente_;
    std::unique_ptr<TFacturacionAutomatica> proceso_;
    bool abiertas_ = false;
};

}  // namespace documents::forms
