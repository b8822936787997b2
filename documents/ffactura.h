#pragma once
// The invoicing form of sale documents: browses the invoices of the work year, makes new
// ones from credit delivery notes (TF_FCDTO) or from cash tickets (TF_FCTO), switches an
// invoice between collected and pending, prints it and opens the cash drawer. An invoice
// once posted is never changed or deleted. The document kind (TClaseFactura) gives the
// tables, tags, counter, texts and the few differences between the two.
#include <QString>
#include <memory>
#include <string>

#include "documents/ffactura_notas.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace datamodel::forms {
class TFBusca1;
class TRecNoLabel;
}  // namespace datamodel::forms
namespace platform::qt {
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TDBText;
}  // namespace platform::qt

namespace documents::forms {

class TF_Facturacion : public platform::qt::TFormBase {
    Q_OBJECT
public:
    ~TF_Facturacion() override;

    const TClaseFactura& Clase() const { return facturacion_.Clase(); }
    TFacturacion& Facturacion() { return facturacion_; }
    bool TablasAbiertas() const { return open_; }
    // "Consulta", "Edicion", or empty when the tables could not be opened.
    QString ModoFactura;
    bool FinEdicion = true;
    // The invoice to show and print at once; empty when opened from the main window.
    std::string FacturaAImprimir;
    // The print settings the print command leaves for the layouts.
    int OpcionImpresion = 0;
    bool DesglosarImpuestos = true;
    bool ImprimirNetos = false;
    int PaginasFactura = 0;

    QWidget* pn_op1;
    platform::qt::TDBEdit *FACTURA, *FECHA, *CLIENTE, *FPAGO, *FCOBRO;
    platform::qt::TDBText* NOMBRE;
    platform::qt::TDBText* DFPAGO;
    platform::qt::TDBMemo* OBSERV;
    QPushButton *SpeedCliente, *SpeedFpago;
    QTabWidget* PageControl1;
    QWidget *TabAlbaranes, *TabObservaciones;
    QWidget *pn_albaranes, *pn_observaciones;
    platform::qt::TDBGrid* p_datos;
    QLabel *Label3, *Label5, *lb_sel, *LbPago;
    QLineEdit* N_Albaran;
    QPushButton *BitBtn1, *BitBtn2;
    QListWidget *seleccion, *sel_mult;
    QLabel *lb_neto[4], *lb_iva[4], *lb_req[4];
    platform::qt::TDBText *NETO_EU[4], *IVA_EU[4], *REQ_EU[4], *IMPORTE_EU, *TOTAL_EU;
    QLabel *lb_cobrada, *lb_pendiente;
    QPushButton *Btn_salir, *btn_insertar, *Btn_borrar, *Btn_modificar, *Btn_aceptar, *Btn_cancelar, *Btn_Busca,
        *Btn_Imprimir, *btn_cajon, *btn_completo, *btn_lotes;
    QLabel *StatusIzquierda, *StatusDerecha;
    datamodel::forms::TRecNoLabel* RecNoLabel1;
    datamodel::forms::TFBusca1 *FBusca1, *FBusca_Cli, *FBusca_fpag, *Fbusca_alb;

protected:
    TF_Facturacion(const TClaseFactura& clase, QWidget* parent);

    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onAccept() override;
    void onCancel() override;
    void onSearch() override;
    void onPrint() override;
    void onDrawer() override;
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
    void buildWidgets();
    void buildBottom();
    void buildLayout();
    void buildConnections();
    void captions();
    void abrirTablas();
    void cerrarTablas();
    void ModoEdicion();
    void ModoConsulta();
    void estadoCobro();
    void estado();

    // Keys and buttons.
    void nueva();
    void aceptarNota();  // the typed number, or the picker's choice
    void selector();     // the note picker, or the ticket search
    void buscarTicket();
    void quitarNota();  // the list's selected entry out
    void totales();
    void aceptar();
    void cancelar();
    void cobrada();
    void buscarFactura();
    void buscarCliente();
    void nuevoCliente();
    void salidaCliente();
    void buscarFpago();
    void calendario();
    void imprimir();
    void avisoLey();
    void mover(void (platform::DataSet::*paso)());
    bool enCaja(QWidget* caja) const;
    void listaDesdeMotor();

    TFacturacion facturacion_;
    platform::DataSource fuenteFactura_, fuenteNotas_;
    bool open_ = false;
    bool closed_ = false;
    bool impresoAlMostrar_ = false;
};

class TF_FCDTO : public TF_Facturacion {
    Q_OBJECT
public:
    explicit TF_FCDTO(QWidget* parent = nullptr);
};

class TF_FCTO : public TF_Facturacion {
    Q_OBJECT
public:
    explicit TF_FCTO(QWidget* parent = nullptr);
};

// The form of a kind, created (not shown).
std::unique_ptr<TF_Facturacion> CrearFacturacion(ClaseFactura clase, QWidget* parent);

}  // namespace documents::forms
