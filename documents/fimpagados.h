#pragma once
// Tf_impagados: the money clients still owe on past sales and what was collected of it.
// Two tabs over TB_IMPAGADOS and TB_PAGADOS with their totals, the client filter (F7),
// payments on all a client's sales (F9) or on one sale (F8) with the receipt, deletion
// behind Ctrl+B, and the cash drawer. The sale screens open it with a client preset.
#include <QString>
#include <string>

#include "documents/cobros.h"
#include "documents/recibo.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace engine {
class TDvDbf;
}
namespace datamodel::forms {
class TFBusca1;
class TRecNoLabel;
}  // namespace datamodel::forms
namespace platform::qt {
class TDBGrid;
}

namespace documents::forms {

class Tf_impagados : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tf_impagados(QWidget* parent = nullptr);
    ~Tf_impagados() override;

    // The client text a sale screen has just written into a pending record: the form then
    // opens showing only that client's records.
    std::string ClientePendiente;

    // What the last payment leaves for its receipt.
    struct Recibo {
        std::string cliente;
        platform::Money pendienteTotal, abonado;
        platform::Money restante() const { return pendienteTotal - abonado; }
    };
    const Recibo& UltimoRecibo() const { return recibo_; }
    bool TablasAbiertas() const { return open_; }

    QTabWidget* PageControl1;
    QWidget *TabPendientes, *TabCobrados;
    platform::qt::TDBGrid *DBGrid1, *DBGrid2;
    QLabel *LB_SIMP1, *LB_ALB1, *LB_TOTAL1, *LB_CLIENTE1;
    QLabel *LB_SIMP2, *LB_ALB2, *LB_TOTAL2, *LB_CLIENTE2;
    QPushButton *BTN_IMPORTE1, *BTN_IMPORTE2, *BTN_ORDEN1, *BTN_ORDEN2;
    QPushButton *BTN_F3, *BTN_F7, *BTN_F8, *BTN_F9, *BTN_F10, *BTN_F11, *BTN_F12, *BTN_ESC;
    QLabel* LB_FILTRO;
    QWidget* PN_PAGO;
    QLabel *LB_TITULO_PAGO, *LB_PENDIENTE, *LB_CLIENTE_PAGO;
    QLineEdit* ED_IMPORTE;
    // The pending amount typed over in the pending grid's cell.
    QLineEdit* ED_CELDA;
    QPushButton* BTN_FPAGO;
    QPushButton* BTN_RECIBO;
    QWidget* PN_RANGO;
    QRadioButton *RB_TODOS, *RB_SIMPLIFICADAS, *RB_ALBARANES;
    QLabel *StatusIzquierda, *StatusDerecha;
    datamodel::forms::TRecNoLabel *RecNoLabel1, *RecNoLabel2;
    datamodel::forms::TFBusca1* FBusca1;

protected:
    void onDelete() override;
    void onSearch() override;
    void onDrawer() override;
    void onPrint() override;
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;
    bool recordBeingEdited() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Modo { Cliente, Venta };

    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
    void activar();

    bool enPendientes() const;
    engine::TDvDbf& Pendientes() const;
    engine::TDvDbf& Cobrados() const;
    void totalesPendientes();
    void totalesCobrados();
    void importeTotal();
    void orden(bool pendientes);
    void titulosOrden(bool pendientes);
    void filtroCliente();
    void estadoTab();
    void borrar();

    void entradaPago(Modo modo);
    void importeEntrado();
    void aplicarPago(platform::Money importe);
    void elegirFormaPago();
    void imprimirRecibo();
    void imprimirLista(int rango);
    void editarCelda(const QString& inicio);
    void guardarCelda();
    void calculadora();
    void buscar();
    bool celdaFiltro(QObject* o, QEvent* e);
    void reciboTicket(const DatosRecibo& datos);

    bool open_ = false;
    bool closed_ = false;
    bool borradoActivo_ = false;
    bool filtroActivo_ = false;
    bool aplicando_ = false;
    int orden1_ = 0, orden2_ = 0;
    Modo modo_ = Modo::Cliente;
    MetodoCobro metodo_;
    platform::Money totalCliente_;
    Recibo recibo_;
    platform::DataSource fuente1_, fuente2_;
};

}  // namespace documents::forms
