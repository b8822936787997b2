#pragma once
// Tf_pedido: "Gestión de Pedidos a Proveedores", the orders the shop sends to its
// suppliers: a header numbered from the work year's counter when it is inserted, the
// supplier and payment method, lines of articles with their expected costs, the totals
// per tax type in the shop's price mode, a complete/pending flag and free notes. An order
// moves no stock and changes no article; F11 previews it without prices.
//
// An order is entered in this order: supplier, payment method (leaving it posts the header
// and starts a line), lines; Esc in the quantity box ends it. The header stays in edit
// while its lines are typed, so the data module writes the totals into it after each line.
#include <array>

#include "documents/barraestado.h"
#include "documents/estadolinea.h"
#include "platform/core/datalink.h"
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
class TDBGrid;
class TDBMemo;
}  // namespace platform::qt

namespace purchasing::forms {

using documents::forms::BarraEstado;
using documents::forms::CrearBarraEstado;
using documents::forms::EstadoLinea;

class Tf_pedido : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tf_pedido(QWidget* parent = nullptr);
    ~Tf_pedido() override;

    bool TablasAbiertas() const { return open_; }
    QString ModoPedido() const { return modeText(mode()); }
    bool CabeceraEditando() const;
    bool LineaEditando() const;

    QPushButton *btn_insertar, *Btn_borrar, *Btn_modificar, *btn_notas, *btn_articulos, *btn_completo, *Btn_Busca,
        *Btn_Imprimir_A, *btn_cajon, *Btn_salir;
    QWidget* pn_op1;
    datamodel::forms::TCDBEdit *FECHA, *N_PEDIDO, *PROVEEDOR, *D_PROVEEDO, *FPAGO, *D_FAGO;
    QPushButton *btn_proveedor, *btn_fpago;
    QLabel *lb_cobrada, *lb_pendiente, *im_notas;
    QWidget* Panel1;
    EstadoLinea* estadoLinea;  // the three state pictures of the line
    datamodel::forms::TCDBEdit *CDBEdit1, *CDBEdit2, *CDBEdit3, *CDBEdit4, *CDBEdit5;
    QPushButton *btn_referencia, *btn_calculadora;
    platform::qt::TDBGrid* DBGrid1;
    QWidget* Panel2;
    std::array<QLabel*, 4> lb_neto, lb_iva;
    std::array<datamodel::forms::TCDBEdit*, 4> NETO_EU, IVA_EU;
    datamodel::forms::TCDBEdit *TTBASE_EU, *TOTAL_EU;
    QWidget* pn_notas;
    platform::qt::TDBMemo* NOTAS;
    QLabel* StatusIzquierda;  // the header's position + " "
    QLabel* StatusDerecha;    // the activity
    datamodel::forms::TRecNoLabel* RecNoLabel;
    datamodel::forms::TFBusca1* FBusca1;

    // The order's totals, as the data module works them out.
    void CalcularTotales();

protected:
    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onSearch() override;
    void onPrint() override;
    void onDrawer() override;
    void onLeave() override;
    bool recordBeingEdited() const override { return CabeceraEditando(); }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
    void ModoConsulta();
    void ModoEdicion();
    void estado(const QString& text);
    void mostrarCabecera();
    bool sinPedidos(const QString& message, bool error);
    void FiltroDetalles();
    void CerrarNotas();
    void btn_notasClick();
    void btn_completoClick();
    void Busca_prv();
    void Busca_fpago();
    void Insertar_PRV();
    void Insertar_art();
    void BuscarArticulo();
    void FPAGOExit();
    void EntrarReferencia();
    void SalirReferencia();
    void SalirCosto();
    void BorrarLinea(bool totalesDelModulo);
    void MoverLinea(int paso);
    void Terminar();
    void empezarLinea();
    void Calculadora(const char* campo);
    void bloquearLinea(bool bloquear);
    void llenarLinea(bool referenciaPrincipal);
    void siguienteLinea();
    bool enFormulario() const;

    engine::TDvDbf& cab_;
    engine::TDvDbf& det_;
    platform::DataSource sourceCab_;
    platform::DataSource sourceDet_;
    BarraEstado barra_{};
    bool open_ = false;
    bool closed_ = false;
    bool ocupado_ = false;  // a box's leave handler is running: the focus it moves is its own
};

}  // namespace purchasing::forms
