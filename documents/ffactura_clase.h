#pragma once
// What tells the two invoicing forms apart: the invoice of credit delivery notes and the
// invoice of cash tickets share one form and one set of operations, and differ only in
// their tables, tags, counter, texts and the few behaviours listed here.
#include "documents/facturacion.h"

namespace engine {
class TDvDbf;
}
namespace datamodel {
class TDM_TABLAS;
}

namespace documents {

struct TClaseFactura {
    ClaseFactura clase;
    engine::TDvDbf datamodel::TDM_TABLAS::*facturas;  // TB_FAC_CDTO / TB_FAC_CTDO
    engine::TDvDbf datamodel::TDM_TABLAS::*notas;     // TB_CDTO_CAB / TB_CTDO_CAB
    engine::TDvDbf datamodel::TDM_TABLAS::*lineas;    // TB_CDTO_DET / TB_CTDO_DET
    const char* ordenLista;                           // the tag on FACTURA that lists an invoice's notes
    const char* ordenNumero;                          // the tag on N_ALBARAN that finds a note by number
    const char* contador;                             // the invoice counter of the control record
    const char* archivoNotas;                         // the notes' file in the year folder (the picker's)

    // Texts (UTF-8).
    const char* nombreForma;
    const char* tituloNetos;
    const char* tituloIncluidos;
    const char* etiquetaNota;         // beside the note-number box
    const char* tituloColumnaNumero;  // first column of the note grid
    const char* etiquetaPago;
    const char* errorApertura;
    const char* cierreRehusado;
    const char* buscaTabla;
    const char* buscaIndice;
    const char* buscaTitulo;

    // Behaviours.
    bool anulaSinNotas;          // F5 with no note cancels the insert (else editing goes on)
    bool conSelector;            // the note picker of the client's pending notes
    bool numeroVacioNoHaceNada;  // Enter in an empty number box: no message, no recomputation
    bool vaciaSiempreNumero;     // the number box is emptied after every accept, refused or not
    bool clicQuitaNota;          // a single click in the list takes the note out
    bool botonLotes;             // the hidden batch-print button "P" (Ctrl+Alt+M)
};

const TClaseFactura& ClaseAlbaranes();
const TClaseFactura& ClaseTickets();
const TClaseFactura& Clase(ClaseFactura clase);

}  // namespace documents
