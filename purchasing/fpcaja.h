#pragma once
// TF_Pcaja: " Control de Gastos (Pagos a Proveedores)", the payments made from the till to
// suppliers and for expenses: date, supplier, concept, the nets of the four tax types with
// their taxes and the total, and whether each was paid and paid in cash. F11 lists them
// through the selection form, F12 opens the cash drawer.
//
// A payment being modified is locked on the shared table from F4 until F5 or F6, so another
// desktop that wants to change or delete it is refused with the locked message. States:
// browse (no lock) -> editing (record lock held) -> posted or cancelled (lock released).
// A desktop that dies while editing holds its lock only as long as its process: the system
// drops the locks of its open files, and the payment can be changed again.
#include <array>

#include "documents/barraestado.h"
#include "platform/core/datalink.h"
#include "platform/core/money.h"
#include "platform/qt/formbase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace engine {
class TDvDbf;
}
namespace datamodel::forms {
class TCDBEdit;
class TFBusca1;
class TRecNoLabel;
}  // namespace datamodel::forms
namespace platform::qt {
class TCalendarioEmergente;
class TDBGrid;
}  // namespace platform::qt

namespace purchasing::forms {

using documents::forms::BarraEstado;
using documents::forms::CrearBarraEstado;

class TF_Pcaja : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Pcaja(QWidget* parent = nullptr);
    ~TF_Pcaja() override;

    bool Editando() const;
    bool TablasAbiertas() const { return open_; }

    QPushButton *btn_insertar, *Btn_borrar, *Btn_modificar, *Btn_aceptar, *Btn_cancelar, *Btn_Busca, *Btn_Imprimir,
        *btn_cajon, *Btn_salir;
    QWidget* PN_DATOS;
    datamodel::forms::TCDBEdit *FECHA, *PROVEEDOR, *N_proveedor, *CONCEPTO, *IMPORTE, *PAGADO, *EFECTIVO, *D_FPAGO;
    std::array<datamodel::forms::TCDBEdit*, 4> NETO;
    std::array<QLineEdit*, 4> IVA;  // the work year's rates, read-only
    QPushButton *btn_calendario, *btn_proveedor, *btn_calculadora;
    std::array<QPushButton*, 4> btn_calculadoraN;
    platform::qt::TDBGrid* DBGrid1;
    QLabel* StatusIzquierda;  // "Registro : " + the position
    QLabel* StatusDerecha;    // the mode text
    datamodel::forms::TRecNoLabel* RecNoLabel;
    datamodel::forms::TFBusca1* FBusca1;
    platform::qt::TCalendarioEmergente* Calendario;

    // The amounts of the record being typed from its nets and the work year's rates.
    void CalcularImportes();

protected:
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
    bool recordBeingEdited() const override { return Editando(); }
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
    void mostrarConsulta();
    void mostrarEdicion();
    void estado(const QString& text);
    void actualizarPosicion();
    bool vacia(const QString& message);
    bool bloquear();
    void soltarBloqueo();
    void BuscarProveedor();
    void NuevoProveedor();
    void Calculadora(const char* campo);
    void MostrarCalendario();
    void navegar(void (*paso)(engine::TDvDbf&));

    engine::TDvDbf& table_;
    platform::DataSource source_;
    BarraEstado barra_{};
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace purchasing::forms
