#pragma once
// TF_Articulos: the article file. Four pages: the article's boxes ("Artículo"), a grid of
// every article with a near-seek box and an order cycle ("Relación"), the articles that
// share the first 8 characters of the reference ("Tallas/Colores", with sizes in use) and
// the notes and picture ("Notas/Foto"). Every price is kept twice, net and with tax, and
// the twin follows the one typed as each box is left.
#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "masters/masterform.h"
#include "platform/core/datalink.h"
#include "platform/core/money.h"

class QAction;
class QLabel;
class QTabWidget;
class QCheckBox;
class QRadioButton;

namespace datamodel::forms {
class TCDBEdit;
class TCEdit;
class TFBusca1;
}  // namespace datamodel::forms
namespace platform::qt {
class TCalendarioEmergente;
class TDBGrid;
class TDBMemo;
}  // namespace platform::qt

namespace masters::forms {

class TReferenciasArticulo;

class TF_Articulos : public TMasterForm {
    Q_OBJECT
public:
    explicit TF_Articulos(QWidget* parent = nullptr);
    ~TF_Articulos() override;

    using Box = datamodel::forms::TCDBEdit;

    QTabWidget* PageControl1;
    QWidget *TS_Articulo, *TS_Relacion, *TS_Tallas, *TS_Notas;
    QWidget* PN_DATOS;
    Box *CODIGO, *REFERENCIA, *REF_SECUN, *DESCRIPCIO, *FAMILIA, *D_FAMILIA, *IVA, *COSTO, *COSTOI, *PVP0, *PVP;
    std::array<Box*, 5> PVPN;  // PVP1..PVP5
    std::array<Box*, 3> CT;    // CT1..CT3
    std::array<Box*, 3> PROV;  // PROVEEDOR, PROVEEDOR1, PROVEEDOR2
    Box *EXISTENCIA, *STOCK_M, *STOCK_I, *ULT_C, *ULT_V, *OF_INICIO, *OF_FINAL, *OF_PVP, *OF_PVPI, *TIPO, *COMISION,
        *ACT_STOCK, *DISENO, *TALLA, *COLOR, *TARA, *MARGEN, *FOTO;
    Box *VALOR, *VALOR_V;  // "Valor Costo :" and "Valor Venta :", the data module's
    // Whether the EAN check is applied to the main and to the secondary reference.
    QLabel *BARCODE_SI, *BARCODE_NO, *BARCODE1_SI, *BARCODE1_NO;
    datamodel::forms::TCEdit* Edit1;  // the margin that makes a price
    QLabel *lb_iva, *LB_RECARGO, *LB_F9;
    QWidget *GB_TALLAS, *GB_FOTO;
    std::array<QRadioButton*, 5> MEDIDA;
    QPushButton *btn_nuevo, *btn_nuevo1, *btn_nuevo2, *btn_buscaf, *btn_limpiaf;
    std::array<QPushButton*, 3> b_proveedor;  // search beside each supplier box
    datamodel::forms::TFBusca1 *FBusca_Fam, *FBusca_prv;
    platform::qt::TCalendarioEmergente* Calendario;
    // "Relación".
    platform::qt::TDBGrid* DBGrid1;
    datamodel::forms::TCEdit* CEdit1;
    QPushButton* BTN_ORDEN;
    QLabel* LB_ORDEN;
    // "Tallas/Colores".
    platform::qt::TDBGrid* DBGrid2;
    // "Notas/Foto".
    platform::qt::TDBMemo* NOTAS;
    QLabel* IMAGEN;
    // The in-store code button inside the main reference box, and the "Última Referencia"
    // panel shown by the picture beside that box while appending.
    QAction* REFERENCIAButton;
    QPushButton* IMG_REF;
    QWidget* pn_ref;
    datamodel::forms::TCEdit* Ref_ult;

    // The references of an article: the default keeps the references file as it is.
    void SetReferencias(std::unique_ptr<TReferenciasArticulo> referencias);
    TReferenciasArticulo& Referencias() const { return *referencias_; }
    // F9: the last new article into the record being typed.
    void CargarUltimoArticulo();
    // The bulk procedures behind the hidden buttons.
    void NuevoCodigoInterno();     // btn_nuevo
    void PrecioNetoDesdeBruto();   // btn_nuevo1
    void ReferenciasSinPrefijo();  // btn_nuevo2

protected:
    QWidget* PanelDatos() const override;
    QWidget* PrimerCampo() const override;
    QLineEdit* CajaCodigo() const override;
    QWidget* Rejilla() const override;
    void Listar() override;

    void onAdd() override;
    void onModify() override;
    void onAccept() override;
    void onCancel() override;
    void onSearch() override;
    void onLeave() override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWidgets();
    void buildPages();
    void buildLayout();
    void buildFilters();
    void buildConnections();
    void abrirAuxiliares();
    void buildLookups();

    // Look-ups from the boxes (edit state only).
    bool teclaDeCaja(QObject* watched, QEvent* e);
    void buscarEn(engine::TDvDbf& table, const char* field, bool families);
    void nuevoEn(const char* field, bool families);
    void ponerCodigo(const char* field, const QString& code);
    void calculadora(Box* box);
    void calendario(Box* box);
    void fechaElegida(QDate day);
    Box* caja(const char* name, const char* field, QWidget* parent);

    // Modes.
    void consulta();
    void edicion();
    void enlazar(bool on);
    void alMover();
    void mostrarPagina(QWidget* page);

    // Rules as boxes are left (the article's edit state only).
    bool regla() const;
    platform::Money valor(const char* field) const;
    void poner(const char* field, platform::Money value);
    long long tipoIva();
    void gemelo(Box* box, const char* typed, const char* twin, bool toNet, bool cost, bool skipUnchanged);
    void IVAExit();
    void IVAChange();
    void MargenExit();
    void OF_FINALExit();
    void PROVEEDORExit();
    void ACT_STOCKExit();
    void DESCRIPCIOExit();
    void TARAExit();
    void cajaEntrada(Box* box);
    void completar();
    void despuesDeAceptar();
    void mostrarRegistro();

    // The reference boxes: EAN completion, the in-store code, the duplicate check and the
    // "Última Referencia" counter.
    void buildReferencias();
    void REFERENCIAEnter();
    void REFERENCIAExit();
    // The main reference's rules as the box is left: the code when empty, completion under its
    // option, then the duplicate check; false when another article has it.
    bool ReglasReferencia();
    void REF_SECUNExit();
    void REFERENCIAButtonClick();
    void IMG_REFClick();
    // Whether the reference in `field` is no other article's; one that is is refused with
    // its message, cleared, and the focus goes back to `box`.
    bool referenciaLibre(Box* box, const char* field);
    bool saliendoPorCancelar() const;

    // Pages.
    void buscarCerca(const QString& text);
    void cambiarOrden();
    void paginaCambiada(int index);
    void mostrarTallas(bool on);
    void filtroTallas();
    void cargarFoto();
    void buscarFoto();
    void limpiarFoto();

    // The bulk walks: each article in code order, the current order given back after.
    void recorrer(const std::function<void()>& step);

    std::unique_ptr<TReferenciasArticulo> referencias_;
    platform::DataSource tallas_;                    // the "Tallas/Colores" grid's
    platform::DataSource vista_;                     // follows the article shown: unit boxes, picture
    std::vector<engine::TDvDbf*> propias_;           // second views this form opened
    QString kind_;                                   // "A" after F2, "M" after F4
    QString refPrincipal_, refSecundaria_;           // as they were at F4
    std::map<const Box*, platform::Money> entrada_;  // a price box's value when entered
    QString proveedorEntrada_;
    int orden_ = 0;  // position of the "Relación" order cycle
    bool tallas_on_ = false;
    Box* fechaPedida_ = nullptr;        // the date box that asked for the calendar
    bool referenciaRechazada_ = false;  // a reference box refused its value since F5 began
};

}  // namespace masters::forms
