#pragma once
// What tells the two sale screens apart: the credit screen (delivery notes of a named
// client) and the cash screen (tickets). One screen class reads every difference from
// here - tables, captions, texts, the order its tables open in and what a failed open
// does - so the two never drift apart in code.
#include <QString>
#include <cstdint>
#include <vector>

#include "documents/busquedaarticulo.h"
#include "shell/menustate.h"

namespace datamodel {
class TDM_TABLAS;
}
namespace engine {
class TDvDbf;
}

namespace sales {

enum class ClaseVenta { Credito, Contado };

// The tables a sale screen opens, besides its own two.
enum class Tabla { Impagados, Control, FPagos, Clientes, Familias, Articulos, Referencia, Detalle, Cabecera };

// One table of the screen's opening order.
struct Apertura {
    Tabla tabla;
    bool soloConImpagados;      // opened only when pending collections are controlled (option 6)
    bool cierraPantalla;        // a failed open closes the screen; otherwise the screen stays open
    QString error;              // the message of a failed open
    const char* tag = nullptr;  // the order it is opened on; none: its file's own
};

struct TipoVenta {
    ClaseVenta clase;
    QString nombreFormulario;  // objectName of the window
    QString titulo;            // before the price mode's words
    QString etiquetaNumero;
    bool clientesSiempre;  // TB_CLIENTES opened whatever option 6 says
    std::vector<Apertura> aperturas;
    std::vector<Tabla> cierres;  // closed before the screen's own tables, in this order
    bool enlaceAlCrear;          // header-to-lines link and last sale at creation (also at activation)
    bool cobroPendienteSiempre;  // " &Cobro Pendiente" shown with option 6 off
    QString prefijoPosicion;     // status text before the record position
    QString ficheroBusqueda;
    QString tituloBusqueda;
    std::vector<documents::ColumnaBusqueda> columnasBusqueda;  // at the grid's own widths
    std::int64_t shell::TMenuState::*ultimaVenta;
    // F4 texts.
    QString preguntaCobro;
    QString noHayVentas;
    bool recordarFactura;      // the invoiced notice ends with the reminder
    bool visorAntesDeFactura;  // modify notice on the display before the invoice checks
    bool ceroCambio;           // the change is zeroed when a modification starts
    QString tituloClave;
    QString cierreRechazado;

    // --- The sale being typed: header, line panel and keys --------------------------------
    QString tituloClaveNueva;          // the operator key's caption for a new sale
    bool conCliente;                   // the header names a client (box after the operator), whose
                                       // tariff and tax exemption price the lines
    bool operadorFijoAlEntrar;         // option 1: the operator box passes itself as it is entered,
                                       // rather than F2 passing it
    const char* lamparaEdicion;        // objectName of the line panel's red lamp
    const char* botonBuscar;           // objectName of the article search button beside the reference
    QString ayudaBuscar;               // its tooltip
    bool recorteSoloFinal;             // a reference is trimmed at its end only
    bool preciosLibresSalvoS;          // lines' prices typed unless option 2 is "S" (else only with "N")
    bool izquierdaACantidad;           // Left in the reference goes back to the quantity
    bool borradoGuardaLinea;           // Ctrl+Del in a line box stores the line typed, then deletes it
    bool referenciaDejaSoloNueva;      // Up/Down in the reference give up only a line being typed
    QString articuloAlBorrar;          // the article's word when Ctrl+Del is pressed in the reference
    Qt::KeyboardModifiers teclaFicha;  // with F7: the article form
    Qt::KeyboardModifiers teclaCopia;  // with F9: the ticket copy
    bool ticketConAlt;                 // Alt+F9 prints the ticket as F9 does
    QString ayudaRegalo;               // tooltip of F8
    QString ayudaCopia;                // tooltip of the copy button
    bool dobleClicBusca;               // a double click on the reference searches (its choice at the offer)
    bool netoDeTarifaConTecla;         // F10's choice works a tariff's net price out of its price
    bool buscarSoloTecleando;          // the search button acts only on a line being typed
    bool fichaConOferta;               // the article form's article: at the offer, the line's discount kept
                                       // (else at tariff 0, the discount worked out again)
    bool descuentoDelCliente;          // the client's discount proposed for the whole sale's
    bool ticketAlDescuento;            // the ticket's head and lines print as the discount is left
    void (datamodel::TDM_TABLAS::*recalcularTotales)();  // the header's totals from its lines
    bool (datamodel::TDM_TABLAS::*corregirTotales)();    // the same for a sale a till left half-done

    engine::TDvDbf& Cabecera(datamodel::TDM_TABLAS& dm) const;
    engine::TDvDbf& Detalle(datamodel::TDM_TABLAS& dm) const;
    bool EsContado() const { return clase == ClaseVenta::Contado; }

    static const TipoVenta& Credito();
    static const TipoVenta& Contado();
};

// Every table of a sale screen by its name in the data module.
engine::TDvDbf& TablaDe(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, Tabla tabla);

// Texts both screens share.
namespace textos {
// Sales are never deleted: F3 and nothing else.
const QString& AvisoBorrado();
const QString& TituloAvisoBorrado();
QString VentaFacturada(const TipoVenta& tipo, const QString& factura);
const QString& NoFacturable();
const QString& PermisoDenegado();
const QString& PromptClave();
const QString& ModoConsulta();
const QString& Modificando();
const QString& TablaCerrada();
}  // namespace textos

}  // namespace sales
