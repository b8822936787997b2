#pragma once
// The payment panel as a part of the sale screen: one or two payment methods, the amounts the
// customer hands over, the change, and the unpaid part of a sale opened as a pending
// collection of a named client when pending collections are kept. The part owns the
// payment boxes (laid out in the panel the screen gives it) and the sale's change; the
// screen gives it the pending section's boxes and its finishing buttons, and answers its
// calls: the payment-method picker, the finish, the pole display.
#include <QObject>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace datamodel {
class TDM_TABLAS;
}
namespace datamodel::forms {
class TCDBEdit;
}
namespace engine {
class TDvDbf;
}
namespace platform {
class DataSource;
}
namespace platform::qt {
class TDBText;
}
namespace shell {
struct TMenuState;
}
namespace sales {
class TPendienteVenta;
}

namespace sales::forms {

// The screen's controls the payment part works in: the panel it lays its boxes into, the
// pending section's boxes, the " Cobro Pendiente" button and the cash screen's client search
// of the pending section (none on the credit screen).
struct PanelCobro {
    QFrame* panel = nullptr;
    QLineEdit* pendienteCliente = nullptr;
    QLineEdit* pendienteImporte = nullptr;
    QPushButton* btnPendiente = nullptr;
    QPushButton* btnImpagados = nullptr;
};

// What the payment part asks of the screen.
struct PantallaCobro {
    // The payment-method picker: the code chosen, empty when left without one.
    std::function<QString()> elegirFormaPago;
    // Runs a step of the part as one of the screen's own handlers.
    std::function<void(const std::function<void()>&)> enManejador;
    // "Finaliza Venta" and " Cobro Pendiente".
    std::function<void()> finalizar;
    // The payment on the pole display.
    std::function<void()> visorCobro;
};

class CobroVenta : public QObject {
    Q_OBJECT
public:
    // `cabecera` and `dtCab` are the screen's sales header and its data source; the boxes
    // are bound to them.
    CobroVenta(shell::TMenuState& menu, bool contado, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
               platform::DataSource& dtCab, const PanelCobro& panel, PantallaCobro pantalla, QWidget* padre);
    ~CobroVenta() override;

    // The panel opens: the change cleared, the rows of the payment methods set, the pending
    // section closed; then the first method takes the focus (Enfocar).
    void Abrir();
    void Enfocar();

    // The boxes the screen enters and leaves with its own focus rules.
    datamodel::forms::TCDBEdit* FormaPago() const { return formaPago_; }
    datamodel::forms::TCDBEdit* FormaPago2() const { return formaPago2_; }
    datamodel::forms::TCDBEdit* Entrega() const { return entrega_; }
    datamodel::forms::TCDBEdit* Entrega2() const { return entrega2_; }
    void FCOBROEnter();
    void FCOBROExit();
    void FCOBRO1Enter();
    void FCOBRO1Exit();
    void entregaEnter();
    void ENTREGAExit();
    void entrega1Enter();
    void ENTREGA1Exit();

    // Keys in the panel: true when the key was used up.
    bool TeclaEnCobro(QWidget* w, QKeyEvent* e);
    bool EnterEnCobro();
    // Esc in a payment method or amount: every one of their steps; true when the sale is to
    // be finished (false in the pending section, or for an amount that is no number).
    bool EscapeEnCobro();
    // An amount box whose text does not read as a number: the cashier is told and the box
    // keeps the focus; true when the boxes may be left.
    bool EntregasLegibles();
    // The leaving of such a box is held back (true) so that its text never reaches the
    // header; a leaving by the mouse brings the cashier back to it.
    bool RetenerEntrega(QObject* caja, Qt::FocusReason razon);

    // The change of the sale, x 10,000, and as its label shows it.
    std::int64_t ImporteCambio() const { return importeCambio_; }
    void PonerImporteCambio(std::int64_t importe) { importeCambio_ = importe; }
    QString TextoCambio() const;
    // At the finish, once the sale is written: the pending collection stored, deleted or
    // left as the panel leaves it.
    void GuardarPendiente();

private:
    void Crear();
    void DisponerCobro();
    void ConectarCobro();
    void FormasDeCobro();
    void CodigoEntrada(datamodel::forms::TCDBEdit* box, QLabel* nombre);
    void CodigoSalida(datamodel::forms::TCDBEdit* box, QLabel* nombre, const char* incrementa);
    void BuscarFormaPago(datamodel::forms::TCDBEdit* box);
    void CalcularCambio();
    void AbrirPendiente();
    void BuscarClientePendiente();
    bool EntregaLegible(datamodel::forms::TCDBEdit* caja);
    std::string ClaveDePendiente();

    shell::TMenuState& menu_;
    bool contado_;
    datamodel::TDM_TABLAS& dm_;
    engine::TDvDbf& cab_;
    platform::DataSource& dtCab_;
    PantallaCobro pantalla_;
    QWidget* padre_;
    QFrame* panelCobro_;
    QLineEdit* pendienteCliente_;
    QLineEdit* pendienteImporte_;
    QPushButton* btnPendiente_;
    QPushButton* btnImpagados_;

    QLabel *lb_total_ = nullptr, *lb_fpag_ = nullptr, *lb_fpag1_ = nullptr, *lb_devolucion_ = nullptr;
    platform::qt::TDBText* totalCobro_ = nullptr;
    datamodel::forms::TCDBEdit *formaPago_ = nullptr, *entrega_ = nullptr, *formaPago2_ = nullptr, *entrega2_ = nullptr;
    QPushButton *btnBuscarFormaPago_ = nullptr, *btnBuscarFormaPago2_ = nullptr, *btnFin_ = nullptr;
    QLabel *nombreFormaPago_ = nullptr, *nombreFormaPago2_ = nullptr, *cambio_ = nullptr;
    QGridLayout* rejillaCobro_ = nullptr;
    std::unique_ptr<TPendienteVenta> pendiente_;
    bool pendienteCubierto_ = false;  // the last amount step found the sale paid
    std::int64_t importeCambio_ = 0;  // x 10,000
};

}  // namespace sales::forms
