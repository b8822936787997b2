#pragma once
// The automatic invoicing of the credit delivery notes still pending in the work year: one
// new invoice of TB_FAC_CDTO per client, dated with the work date, holding every pending note
// of that client. Pending: FACTURA blank and a client other than 0; a note marked
// "00000000" is never invoiced.
//
// Between desktops the invoice number is the data module's: proposed when the invoice is
// appended, taken again (the control record locked, read, counted and written back) when it
// is posted. The notes are stamped with the proposed number as they are gathered and stamped
// again with the stored one when the two differ, so each note ends carrying the number its
// invoice was stored with.
//   gathering  notes stamped with the proposed number, invoice not written: a desktop that
//              dies here leaves those notes out of every pending list with a number no
//              invoice holds (as a form dying in the middle of a new invoice does);
//   posted     invoice written with its number, notes being stamped again: a desktop dying
//              here leaves some notes on the proposed number;
//   done       the next client.
// A failure while a client is gathered or posted gives back that client's notes (pending
// again), drops the new invoice and ends the run; the invoices posted before it stay.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/values.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace documents {

inline constexpr const char* kFiltroPendientes = "Factura='        ' .AND. CLIENTE<>0";

struct TResultadoFacturacion {
    std::string primera, ultima;  // the first and the last invoice made, as stored
    int facturas = 0;
    std::vector<std::string> omitidas;  // pending notes the number tag cannot reach
    std::string error;                  // the failure that ended the run, empty when none
};

class TFacturacionAutomatica {
public:
    // The notes (TB_CDTO_CAB) and invoices (TB_FAC_CDTO) of the module, open, with the
    // client and payment tables the module's calculated fields read.
    TFacturacionAutomatica(datamodel::TDM_TABLAS& dm, platform::DateTime fecha);

    // Puts the pending filter on the notes and goes to the top.
    void MostrarPendientes();
    int ContarPendientes();
    // Every client with pending notes invoiced, in the order of client codes.
    TResultadoFacturacion Ejecutar();
    // The current pending note marked never to be invoiced; false when none is shown.
    bool MarcarNoFacturable();

    // Called once a client's invoice is appended, before its notes are gathered (tests step
    // a second desktop there).
    std::function<void()> alProponer;

private:
    struct Cliente;
    bool siguienteCliente(Cliente& c);
    void facturarCliente(Cliente& c, TResultadoFacturacion& r);
    void estampar(const std::vector<std::string>& notas, const std::string& factura, const std::string& facturado);

    datamodel::TDM_TABLAS& dm_;
    platform::DateTime fecha_;
};

}  // namespace documents
