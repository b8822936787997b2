#pragma once
// TF_Compras: "Entrada de Mercancias", the supplier delivery notes received with their
// goods. Each note is a purchase: a header (the supplier's own number, a date, the
// supplier) and its lines; posting a line raises the article's stock and writes the line's
// costs and sale prices into the article (the data module's purchase-line rules), so this
// is also where the shop reprices its articles.
//
// The document editor (documents/editordocumento.h) holds the road, the line moves and
// deletes; this form adds the number typed by hand (refused blank, unquotable or taken),
// its renumbering, the line's costs, discount, margin and sale prices box by box, the
// article's supplier slots, quick mode, the wholesaler's file (F5) and the labels (F12).
//
// The purchase's number, its lines' range and its renumbering (F4 with a new number) are
// purchasing/numerocompra.h.
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "documents/editordocumento.h"
#include "platform/core/money.h"

class QLabel;
class QLineEdit;

namespace platform::qt {
class TCalendarioEmergente;
}

namespace purchasing::forms {

class TF_Compras : public documents::forms::EditorDocumento {
    Q_OBJECT
public:
    explicit TF_Compras(QWidget* parent = nullptr);

    QString ModoCompra() const { return modeText(mode()); }  // "Consulta" / "Edicion"
    QString AccionCompra;                                    // "A" new, "M" modified, empty otherwise
    QString NumeroAnterior;
    long long MargenLinea = 0;
    QString NumeroCompraMYR;  // for the .MYR import
    // F5: a purchase imported from a .MYR file; the file is asked through this chooser
    // (the open-file dialog; tests answer it).
    void btn_exportarClick();
    static std::function<QString(QWidget* padre)>& ElegirFicheroMYR();
    bool ModoRapido() const { return rapido_; }

    // The lines of the shown purchase moved onto the number now in the header; false
    // (lines and header back on the old number, the line named) when one cannot be moved.
    bool CambiarNumeroLineas();
    // The labels of the purchase on screen into the labels table: one per article, or one
    // per unit when EtiquetaPorUnidad. False (after telling the user) when not written.
    bool EscribirEtiquetas();
    bool EtiquetaPorUnidad = false;
    void btn_etiquetasClick();

protected:
    void onDelete() override;
    void onModify() override;
    void onPrior() override { moverLinea(-1); }
    void onNext() override { moverLinea(1); }
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    void avisar(Momento m) override;
    void entrarCabecera() override;
    void modoConsulta() override;
    void modoEdicion() override;
    void noBorrado(docmodel::Borrado r, const QString& numero) override;
    void imprimir() override;
    void finEntrada() override;
    docmodel::LineaPendiente pendienteAlBorrar(QObject*) const override { return docmodel::LineaPendiente::Guardar; }
    void trasLinea() override;
    void salirReferencia() override;

private:
    documents::forms::DescripcionEditor describir();
    void filtrarLineas();
    bool enVentana() const;

    // Header entry
    void salirNumero();
    void salirProveedor();
    bool numeroDuplicado(const std::string& numero);
    void MostrarCalendario();

    // Line entry
    void llenarLinea(bool conPrecios);
    void mostrarProveedores(bool limpiar);
    bool teclaValor(const QKeyEvent& k);
    // Leaving VALOR, DTO and the margin (the line pieces' acts, run while a line is typed).
    void salirValor();
    void salirDto();
    void salirMargen();
    void calcularMargen(bool ambas);
    QString elegirReferencia() override;
    void nuevoArticulo();

    void cambiarRapido(bool on);
    void abrirPagos();
    void calculadora(QLineEdit* caja);

    // The four price boxes (purchasing/lineacompra.h), in kPreciosCompra order, entered and
    // left while a line is typed.
    void entrarCajaPrecio(std::size_t i);
    void salirCajaPrecio(std::size_t i);

    datamodel::forms::TCDBEdit *N_ALBARAN = nullptr, *FECHA = nullptr, *PROVEEDOR = nullptr;
    datamodel::forms::TCDBEdit *CANTIDAD = nullptr, *REFERENCIA = nullptr;
    QLineEdit *VALOR = nullptr, *DTO = nullptr, *margen_o = nullptr, *margen_f = nullptr;
    QWidget* PN_PROVEEDOR = nullptr;
    std::array<QLabel*, 3> lb_proveedor{}, lb_costo{}, lb_costoi{};  // the article's supplier slots
    QLabel* lb_recargo = nullptr;
    platform::qt::TCalendarioEmergente* Calendario = nullptr;
    datamodel::forms::TFBusca1 *FB_Compras = nullptr, *FB_Proveedores = nullptr, *FB_Articulos = nullptr;

    std::array<platform::Money, 4> ValorEntrada{};  // each price box as entered, in kPreciosCompra order
    bool rapido_ = false;
};

}  // namespace purchasing::forms
