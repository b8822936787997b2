#pragma once
// The counter devices as a part of the sale screen: the customer pole display's texts, the
// weighing scale, the drawer key, and a bar code read into the quantity box by mistake. The
// part reads the shown sale's header and what the screen tells it; it touches no line: a
// weight is handed back to the screen, which puts it in the line being entered.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QWidget;

namespace engine {
class TDvDbf;
}
namespace platform::qt {
class TDBEdit;
}
namespace shell {
struct TMenuState;
}

namespace sales {
class TBascula;
class TVisorVenta;
}  // namespace sales

namespace sales::forms {

class DispositivosVenta : public QObject {
    Q_OBJECT
public:
    // `cabecera` is the screen's sales header table; `numero` gives the sale number as its
    // box shows it, in the Windows code page. The scale and the questions belong to
    // `pantalla`.
    DispositivosVenta(shell::TMenuState& menu, bool contado, engine::TDvDbf& cabecera, std::function<std::string()> numero,
                      QWidget* pantalla);
    ~DispositivosVenta() override;

    // --- Pole display --------------------------------------------------------------------
    // The greeting with the work date, and the display cleared.
    void Saludo();
    void Borrar();
    // The running total, the payment with the change as its label shows it (before the
    // payment panel has one, `importeCambio` x 10,000 as the label would write it), and a
    // new sale (1) or the change of a sale (3) with the number and total of the sale shown.
    void Importe();
    void Cobro(const QString& cambioMostrado, std::int64_t importeCambio);
    void Operacion(int tipo);

    // --- Weighing scale ------------------------------------------------------------------
    // Asks the scale; its answer comes as Leido.
    void PedirPeso();
    // The scale's answer, given back with whether the screen has a new line to fill
    // (`lineaNueva`): true when `cantidad` is a weight for it; a reading that is not a number
    // is shown to the cashier, the quantity unchanged; one with no new line is dropped.
    bool Lectura(const QString& cantidad, const QString& linea, bool lineaNueva);
    // Writes a weight into the quantity box as if typed: the line goes into edit and its
    // quantity takes the text when the box is left.
    static void EscribirPeso(platform::qt::TDBEdit& caja, const QString& cantidad);

    // --- Drawer --------------------------------------------------------------------------
    // F12 and its button.
    void AbrirCajon();
    // A sale finished: the drawer opens when the settings say so; on the cash
    // screen only for a sale with lines (`hayLineas`), on the credit screen not under direct
    // invoicing.
    void CajonAlFinalizar(const std::function<bool()>& hayLineas);

    // --- A bar code read into the quantity box -------------------------------------------
    // The keys typed into the quantity box since it was entered, those the box had no room
    // for included: a scanner's code there is far longer than any quantity.
    void TeclaEnCantidad(QKeyEvent* e);
    void OlvidarCantidad() { lecturaCantidad_.clear(); }
    // On leaving the quantity box with the line in edit (`lineaEnEdicion`): true when what
    // was typed reads as a code and the cashier said not to sell `cantidad` units; the
    // reading is forgotten either way.
    bool CantidadRechazada(const QString& cantidad, bool lineaEnEdicion);

signals:
    // The scale answered; the screen passes it to Lectura with its line's state.
    void Leido(const QString& cantidad, const QString& linea);

private:
    std::string TotalVisor() const;

    shell::TMenuState& menu_;
    bool contado_;
    engine::TDvDbf& cab_;
    std::function<std::string()> numero_;
    QWidget* pantalla_;
    std::unique_ptr<TVisorVenta> visor_;
    TBascula* bascula_ = nullptr;
    QString lecturaCantidad_;
};

}  // namespace sales::forms
