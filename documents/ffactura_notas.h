#pragma once
// The operations of an invoice made of sale documents (delivery notes or cash tickets),
// over the data module's shared tables, without any window: a new invoice with its proposed
// number, documents stamped into it and released from it, its amounts, its post and its
// cancel. The invoicing forms run them behind their keys; a second desktop runs the same.
//
// Between desktops (the invoice link of a document is FACTURA = the number as text and
// FACTURADO = "S"):
//   proposed  F2 appends the invoice with the control record's counter + 1, nothing written;
//             two desktops may propose the same number.
//   stamped   each document added is locked, read again from the file and, only when still
//             free, stamped with the proposed number; a document another desktop stamped
//             first is refused. The invoice record is not written yet.
//   posted    F5 posts the invoice: the data module takes the counter under the control
//             record's lock, so two desktops never store the same number; the documents are
//             then stamped again with the stored number (which differs from the proposal
//             when another desktop posted first).
//   released  F6 (or taking one document out) empties the documents' link.
// A desktop that dies while stamped leaves its documents stamped with a number no invoice
// carries (the documents stay out of every picker until the link is emptied by hand); one
// that dies between the post and the second stamping leaves them with the proposal. A post
// refused by a lock writes nothing: the invoice stays being inserted with its documents
// stamped, so the user can accept again or cancel.
#include <string>
#include <vector>

#include "documents/ffactura_clase.h"
#include "documents/ffactura_sumas.h"
#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}

namespace documents {

class TFacturacion {
public:
    TFacturacion(const TClaseFactura& clase, datamodel::TDM_TABLAS& dm);

    const TClaseFactura& Clase() const { return clase_; }
    engine::TDvDbf& Facturas() const;
    engine::TDvDbf& Notas() const;

    // The note list of the current invoice as the notes' WHILE range, installed as the
    // scroll link of the invoice table (and run at once).
    void InstalarEnlace();
    void QuitarEnlace();
    void FiltroAlbaranes();

    // The invoice number as the form's FACTURA box shows it ("" with no invoice).
    std::string NumeroFactura() const;
    bool Insertando() const;

    // F2: a new invoice being inserted, dated `fecha`, with the proposed number.
    void Nueva(platform::DateTime fecha);

    enum class Marca { Marcada, YaFacturada, NoEncontrada };
    // A document added by its number: stamped with the invoice's number when it is free
    // (checked under its record lock) and put at the end of the selection (once).
    Marca Anadir(const std::string& numero);
    // A document taken out: its link emptied and the entry removed.
    void Quitar(const std::string& numero);
    const std::vector<std::string>& Seleccion() const { return seleccion_; }

    // The amounts of the selection into the invoice being inserted, with the year's
    // surcharge rates `tiposReq`; answers them.
    TSumasFactura Sumar(const std::array<std::int64_t, 4>& tiposReq);
    // Whether the invoice's client pays the surcharge (client 0 never does).
    bool ClienteConRecargo();

    enum class Resultado { Hecha, SinNotas, Rehusada };
    // F5: SinNotas with an empty selection (the invoice is cancelled when the kind says so);
    // Rehusada when the post is refused (nothing written, still inserting, documents kept);
    // Hecha when posted and the documents carry the stored number.
    Resultado Aceptar();
    // F6: the documents of the selection released (FACTURADO "N") and the insert cancelled.
    void Cancelar();

private:
    // Runs `step` with the notes in number order and no WHILE range, then puts the list
    // order and the link back, however it ends.
    template <class F> void PorNumero(F&& step);
    bool Buscar(const std::string& numero);
    void Sellar(const std::string& numero, const std::string& factura, const std::string& facturado);

    const TClaseFactura& clase_;
    datamodel::TDM_TABLAS& dm_;
    std::vector<std::string> seleccion_;
};

}  // namespace documents
