#pragma once
// TF_Compras: "Entrada de Mercancias", the supplier delivery notes received with their
// goods. Each note is a purchase: a header (the supplier's own number, a date, the
// supplier) and its lines; posting a line raises the article's stock and writes the line's
// costs and sale prices into the article (the data module's purchase-line rules), so this
// is also where the shop reprices its articles.
//
// Renumbering a purchase (F4 with a new number) moves its lines one by one. States: all
// lines on the old number -> some moved -> all moved -> the header posted on the new
// number at once. A line another desktop holds stops the move, and the lines already moved
// are put back, so the purchase is whole on its old number again. A desktop that dies in
// the middle (or a header another desktop holds) leaves the lines it moved on the new
// number and the header on the old one; F4 onto the new number gathers them again.
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "documents/barraestado.h"
#include "documents/estadolinea.h"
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
using documents::forms::EstadoLinea;

class TF_Compras : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Compras(QWidget* parent = nullptr);
    ~TF_Compras() override;

    QString ModoCompra() const { return modeText(mode()); }  // "Consulta" / "Edicion"
    QString AccionCompra;  // "A" new, "M" modified, empty otherwise
    QString NumeroAnterior;
    bool EscapeCabecera = false;
    long long MargenLinea = 0;
    QString NumeroCompraMYR;  // for the .MYR import
    // F5: a purchase imported from a .MYR file; the file is asked through this chooser
    // (the open-file dialog; tests answer it).
    void btn_exportarClick();
    static std::function<QString(QWidget* padre)>& ElegirFicheroMYR();
    bool TablasAbiertas() const { return open_; }
    bool ModoRapido() const;

    // The line filter: the line table shows exactly the current purchase's lines.
    void FiltroDetalles();
    // The lines of the shown purchase moved onto the number now in the header; false
    // (lines and header back on the old number, the line named) when one cannot be moved.
    bool CambiarNumeroLineas();
    // The labels of the purchase on screen into the labels table: one per article, or one
    // per unit when EtiquetaPorUnidad. False (after telling the user) when not written.
    bool EscribirEtiquetas();
    bool EtiquetaPorUnidad = false;
    void btn_etiquetasClick();

protected:
    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onSearch() override;
    void onPrint() override;
    void onDrawer() override;
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;
    void onLeave() override;
    bool recordBeingEdited() const override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPushButton *Btn_salir, *btn_insertar, *Btn_borrar, *Btn_modificar, *btn_exportar, *btn_pago, *btn_articulos,
        *btn_a_rapido, *btn_d_rapido, *Btn_Busca, *Btn_Imprimira, *btn_etiquetas;
    QWidget *PN_CABECERA, *PN_LINEA, *PN_PROVEEDOR, *pn_Ref;
    datamodel::forms::TCDBEdit *N_ALBARAN, *FECHA, *PROVEEDOR, *NOMBRE, *CIF;
    datamodel::forms::TCDBEdit *CANTIDAD, *REFERENCIA, *DESCRIPCIO, *COSTO_EU, *COSTOI_EU, *VENTAF_EU, *VENTAFI_EU;
    QLineEdit *VALOR, *DTO, *margen_o, *margen_f;
    std::array<QLabel*, 3> lb_proveedor, lb_costo, lb_costoi;  // the article's supplier slots
    QLabel* lb_recargo;
    EstadoLinea* estadoLinea;
    platform::qt::TDBGrid* rejilla;
    platform::qt::TCalendarioEmergente* Calendario;
    QLabel* StatusIzquierda;
    QLabel* StatusDerecha;
    datamodel::forms::TRecNoLabel* RecNoLabel;
    datamodel::forms::TFBusca1 *FB_Compras, *FB_Proveedores, *FB_Articulos;

    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
    void modoConsulta();
    void modoEdicion();
    void estado(const QString& text);
    void actualizarPosicion();
    void seguirEstadoLinea();
    bool enFormulario() const;
    bool lineaEditando() const;
    bool cabeceraEditando() const;
    void enfocar(QWidget* w);

    // Header entry
    void salirNumero();
    void salirProveedor();
    bool numeroDuplicado(const std::string& numero);
    void BuscarProveedor();
    void nuevoProveedor();
    void MostrarCalendario();

    // Line entry
    void EntrarReferencia();
    void salirReferencia();
    void elegirReferencia(const std::string& referencia);
    void llenarDesdeArticulo(bool conPrecios);
    void mostrarProveedores(bool limpiar);
    void avisoNoEncontrada();
    void ocultarAviso();
    void salirValor();
    void salirCosto();
    void salirCostoI();
    void salirDto();
    void salirMargen();
    void salirVenta();
    void salirVentaI();
    void pasarLinea();
    void calcularMargen(bool ambas);
    void borrarLinea();
    void moverLinea(int paso);
    void BuscarArticulo();
    void nuevoArticulo();
    void btn_finClick();
    void descartarLinea();

    void cambiarRapido(bool on);
    void abrirPagos();
    void consultaPrecio();
    void mantenimientoArticulos();
    void articulosConPrecios();
    void calculadora(QLineEdit* caja);

    platform::Money campo(const char* nombre);
    void ponerCampo(const char* nombre, platform::Money valor);
    // The line's tax type (1-4).
    long long tipoIva();
    // A price box `caja` left, entered with `entrada`: when it changed since, or its twin
    // `pareja` is still empty, it is stored and the twin follows from it at `tasa`, the tax
    // added (`anadir`) or taken out. Answers whether the twin was worked out.
    bool cuadrarPrecio(const char* caja, const char* pareja, platform::Money entrada, bool anadir, platform::Money tasa);
    platform::qt::TFormBase& self() { return *this; }

    platform::DataSource cabecera_, lineas_;
    BarraEstado barra_{};
    std::array<platform::Money, 4> ValorEntrada{};  // COSTO_EU, COSTOI_EU, VENTAF_EU, VENTAFI_EU
    bool open_ = false;
    bool closed_ = false;
    bool rapido_ = false;
    bool ocupado_ = false;  // a handler is moving the focus itself
};

}  // namespace purchasing::forms
