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
// totals are written into it after each line. The document editor
// (documents/editordocumento.h) holds the road; this form adds the operator and client,
// the discounts, the conversion into a delivery note and the prints.
//
// The client orders editor is built on this one: what it changes is virtual.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "documents/editordocumento.h"
#include "documents/presupuestoalbaran.h"

namespace documents::forms {

// What tells the quote from the client order: its tables, the fields that number it and
// link its lines, the counter its new lines take and the words that name it to the cashier.
struct DocumentoEditor {
    // The tables, counter, number fields, object name and words of the document (the first
    // fields of its description, up to noCerrar).
    DescripcionEditor editor;
    QString etiquetaNumero;  // the caption before the number box
    QString operadorIncorrecto;
    QString preguntaAlbaran;    // the conversion's question before the number
    const char* ficheroLineas;  // how an opening error names the tables
    const char* ficheroCabeceras;
    bool descuentos;  // a discount per line and one per document
    // The header's field that keeps the number of the last note made of the document, so
    // that a second conversion is asked about; nullptr where the header keeps none.
    const char* albaranHecho;
    // The document's totals from its lines, into the header being entered.
    void (*totalizar)(engine::TDvDbf& lineas, engine::TDvDbf& cabecera);
    // The current document made into a credit delivery note.
    ConversionPresupuesto (*convertir)(datamodel::TDM_TABLAS& dm);
};

class Tf_ppto : public EditorDocumento {
    Q_OBJECT
public:
    explicit Tf_ppto(QWidget* parent = nullptr);
    // The editor of another document built on this one; `ajustar` changes its description.
    Tf_ppto(const DocumentoEditor& documento, const std::function<void(DescripcionEditor&)>& ajustar, QWidget* parent);

    QString ModoPresupuesto() const { return modeText(mode()); }

    // The document's totals from its lines into the header being entered (the quote's with
    // its discount per tax slot, and the next line's number).
    void CalcularTotales();

protected:
    void cabeceraMostrada() override;
    void imprimir() override { Imprimir(false); }
    void entrarCabecera() override;
    void finEntrada() override;
    void salirPrecio() override;
    void trasReferencia() override;
    docmodel::LineaPendiente pendienteAlBorrar(QObject*) const override { return docmodel::LineaPendiente::Guardar; }
    void llenarDesdeArticulo(const std::string& referencia) override;

    // The chosen reference and its article current: the line filled from them, the net price
    // from the article, or from the tariff's price (F10 in the reference).
    virtual void llenarElegida(bool netoDelPrecio);
    void Imprimir(bool proforma);
    // The document printed as stored (imprimirDocumento), never while its header is typed;
    // the client block is the document's own client's (none for client 0).
    void ImprimirConCliente(const QString& nombreLineas, const QString& nombreCabecera, OpcionesImpresion opciones,
                            const Maqueta& maqueta);
    void PasarAlbaran();
    // The number of the note last made of the current document (0: none, or not kept).
    std::int64_t AlbaranHecho() const;
    void SalirOperador();
    void SalirCliente();
    void SalirDescuento();
    void EntrarDescuentoPresupuesto();
    void bloquearDescuento(bool bloquear);

    const DocumentoEditor palabras_;
    bool dtoLibre_ = false;  // Ctrl+D unlocked the line discount

private:
    static DescripcionEditor describir(Tf_ppto* f, const DocumentoEditor& d,
                                       const std::function<void(DescripcionEditor&)>& ajustar);
    QLabel* lb_albaran_ = nullptr;  // "Pasado a Albaran nº " + the note made of the document
    QLabel* beneficio_ = nullptr;   // "Beneficio Actual : "
};

}  // namespace documents::forms
