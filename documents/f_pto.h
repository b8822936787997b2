#pragma once
// Tf_ppto: "Confección de Presupuestos", the quotes of the work year: a header numbered
// from the year's counter when it is inserted, the operator and the client (whose tariff
// prices the lines and whose discount becomes the quote's), lines typed by reference, a
// discount per line and one per quote, the totals per tax slot in the shop's price mode.
// F11 prints the quote and "F10" (button or key) a pro-forma invoice; "F6" turns the quote
// into a credit delivery note of the same client, asking again (No by default) for a quote
// already converted, whose header shows the note's number; F12 opens the drawer.
//
// A quote is entered in this order: operator, client (leaving it posts the header and
// starts a line), lines; Esc outside the line's boxes goes to the quote's discount, whose
// exit finishes the quote. The header stays in edit while its lines are typed, so the
// totals are written into it after each line.
//
// The client orders editor is built the same way: the pieces it shares are protected and
// the steps it changes virtual.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "documents/barraestado.h"
#include "documents/estadolinea.h"
#include "documents/presupuestoalbaran.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QLabel;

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
}
namespace report {
class Report;
class RecordSource;
}  // namespace report
class QPushButton;

namespace documents::forms {

// What tells one document editor from another: its tables, the fields that number it and
// link its lines, the counter its new lines take and the words that name it to the cashier.
struct DocumentoEditor {
    engine::TDvDbf* cabecera;
    engine::TDvDbf* lineas;
    std::int32_t* contadorLineas;  // the data module's next-line counter of these lines
    const char* numero;            // the header's number field
    const char* clave;             // the header's number as text, the lines' key
    const char* claveLineas;       // the lines' field holding it
    const char* objeto;            // the form's object name
    QString titulo;                // the caption before the price mode's words
    QString nombre;                // "Presupuesto": " Añadiendo un Presupuesto."
    QString etiquetaNumero;        // the caption before the number box
    QString noModificar, noBorrar, preguntaBorrar, operadorIncorrecto, noCerrar;
    QString preguntaAlbaran;    // the conversion's question before the number
    const char* ficheroLineas;  // how an opening error names the tables
    const char* ficheroCabeceras;
    bool descuentos;  // a discount per line and one per document
    // The header's field that keeps the number of the last note made of the document, so
    // that a second conversion is asked about; nullptr where the header keeps none.
    const char* albaranHecho;
};

class Tf_ppto : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tf_ppto(QWidget* parent = nullptr);
    // The editor of another document built on this one.
    Tf_ppto(const DocumentoEditor& documento, QWidget* parent);
    ~Tf_ppto() override;

    bool TablasAbiertas() const { return open_; }
    QString ModoPresupuesto() const { return modeText(mode()); }
    bool CabeceraEditando() const;
    bool LineaEditando() const;
    // The print dialog's last choices: 0 valued details, 1 details without prices; the tax
    // breakdown.
    int OpcionImpresion = 0;
    bool DesgloseImpuestos = true;

    QPushButton *btn_insertar, *Btn_borrar, *Btn_modificar, *btn_factura, *btn_articulos, *Btn_Busca, *bsSkinButton1,
        *Btn_Imprimir_A, *btn_cajon, *Btn_salir;
    QWidget* pn_op1;
    datamodel::forms::TCDBEdit *OPERADOR, *FECHA, *N_ALBARAN,  // N_ALBARAN: the number box
        *CLIENTE, *NOMBRE, *TARIFA;
    QLabel* lb_albaran;  // "Pasado a Albaran nº " + the note made of the document, when one was
    QPushButton* btn_cliente;
    QWidget* Panel1;
    EstadoLinea* estadoLinea;  // Imagen_v, imagen_r, imagen_g
    datamodel::forms::TCDBEdit *CDBEdit1, *CDBEdit2, *CDBEdit3, *CDBEdit4, *C_DTO, *CDBEdit5;
    QPushButton *bsSkinSpeedButton2, *bsSkinSpeedButton3;
    platform::qt::TDBGrid* p_datos;
    QWidget* Panel2;
    std::array<QLabel*, 4> lb_neto, lb_iva;
    std::array<datamodel::forms::TCDBEdit*, 4> NETO_EU, IVA_EU;
    datamodel::forms::TCDBEdit *TTBASE_EU, *TOTAL_EU, *DTO;
    QWidget* pn_Ref;
    QLabel* statusp_0;  // the header's position + " "
    QLabel* statusp_1;  // the activity
    QLabel* statusp_2;  // "Beneficio Actual : "
    datamodel::forms::TRecNoLabel* RecNoLabel;
    datamodel::forms::TFBusca1* FBusca1;

    // The quote's totals from its lines, with the quote's discount per tax slot, into the
    // header being entered; the next line's number.
    virtual void CalcularTotales();
    // The lines of the current quote only (the lines table's WHILE range).
    void FiltroDetalles();

protected:
    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onSearch() override;
    void onPrint() override;
    void onDrawer() override;
    void onLeave() override;
    void onPrior() override { moverNavegando(-1); }
    void onNext() override { moverNavegando(1); }
    void onFirst() override { moverNavegando(-2); }
    void onLast() override { moverNavegando(2); }
    bool recordBeingEdited() const override { return CabeceraEditando(); }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // What an editor built on this one says or does at its moments (nothing here).
    enum class Momento { Nuevo, Anulando, Modificando, Linea };
    virtual void Avisar(Momento) {}
    // Esc outside the line's boxes while entering: to the document's discount.
    virtual void FinEntrada();
    // The document search's choice: a record number, or empty.
    virtual QString BuscarDocumento();
    // The current document made into a credit delivery note.
    virtual ConversionPresupuesto ConvertirEnAlbaran();
    // A line filled from the article the nested article form left current.
    virtual void LlenarDesdeArticulo(const std::string& referencia);
    // Deleting a line posts the pending line edit first (else it is given up).
    virtual bool PostarAntesDeBorrar(QObject*) const { return true; }
    void Imprimir(bool proforma);
    // The print dialog's choices kept in the form.
    // The print options; false when the user left the box, and nothing is printed.
    bool DialogoImpresion();
    // The document's layout made for one preview over its lines, header, the shop's record
    // and its own client's (none for client 0).
    using Maqueta = std::function<std::unique_ptr<report::Report>(report::RecordSource*, report::RecordSource*,
                                                                  report::RecordSource*, report::RecordSource*)>;
    void VistaPrevia(const QString& nombreLineas, const QString& nombreCabecera, const Maqueta& maqueta);
    void PasarAlbaran();
    virtual void ModoConsulta();
    virtual void ModoEdicion();
    void estado(const QString& text);
    virtual void mostrarCabecera();
    bool sinPresupuestos(const QString& message);
    // The number of the note last made of the current document (0: none, or not kept).
    std::int64_t AlbaranHecho() const;
    void SalirOperador();
    virtual void SalirCliente();
    void Busca_cli();
    void Insertar_cli();
    void Insertar_art();
    virtual void BuscarArticulo(bool netoDelPrecio);
    virtual void EntrarReferencia();
    virtual void SalirReferencia();
    void SalirPrecio();
    void SalirDescuento();
    void EntrarDescuentoPresupuesto();
    virtual void Terminar();
    virtual void BorrarLinea(QObject* desde);
    void MoverLinea(int paso);
    void moverNavegando(int paso);
    void empezarLinea();
    void Calculadora(datamodel::forms::TCDBEdit* caja);
    void bloquearLinea(bool bloquear);
    void bloquearDescuento(bool bloquear);
    void siguienteLinea();
    void avisoNoEncontrada();
    bool enFormulario() const;
    void tomarTecleado();
    const char* campoPrecio() const;
    const char* campoImporte() const;

    DocumentoEditor doc_;
    engine::TDvDbf& cab_;
    engine::TDvDbf& det_;
    platform::DataSource sourceCab_;
    platform::DataSource sourceDet_;
    BarraEstado barra_{};
    bool open_ = false;
    bool closed_ = false;
    bool ocupado_ = false;   // a box's leave handler is running: the focus it moves is its own
    bool dtoLibre_ = false;  // Ctrl+D unlocked the line discount

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
};

}  // namespace documents::forms
