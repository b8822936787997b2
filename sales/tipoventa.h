#pragma once
// What tells the two sale screens apart: the credit screen (delivery notes of a named
// client) and the cash screen (tickets). One screen class reads every difference from
// here - tables, captions, texts, the order its tables open in and what a failed open
// does - so the two never drift apart in code.
#include <QString>
#include <cstdint>
#include <vector>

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
    bool soloConImpagados;  // opened only when pending collections are controlled (option 6)
    bool cierraPantalla;    // a failed open closes the screen; otherwise the screen stays open
    QString error;          // the message of a failed open
};

// One column of the sales search window.
struct ColumnaBusqueda {
    QString titulo;
    QString campo;
    QString tipo;    // "N", "D", "C"
    QString indice;  // blank: not searchable
};

struct TipoVenta {
    ClaseVenta clase;
    QString nombreFormulario;  // objectName of the window
    QString tituloDiseno;
    QString tituloIncluidos;  // ModoPrecios "C"
    QString tituloNetos;      // any other price mode
    QString etiquetaNumero;
    bool clientesSiempre;  // TB_CLIENTES opened whatever option 6 says
    std::vector<Apertura> aperturas;
    std::vector<Tabla> cierres;  // closed before the screen's own tables, in this order
    bool enlaceAlCrear;          // header-to-lines link and last sale at creation (also at activation)
    bool cobroPendienteSiempre;  // " &Cobro Pendiente" shown with option 6 off
    QString prefijoPosicion;     // status text before the record position
    QString ficheroBusqueda;
    QString indiceBusqueda;
    QString tituloBusqueda;
    std::vector<ColumnaBusqueda> columnasBusqueda;
    std::int64_t shell::TMenuState::*ultimaVenta;
    // F4 texts.
    QString preguntaCobro;
    QString noHayVentas;
    bool recordarFactura;      // the invoiced notice ends with the reminder
    bool visorAntesDeFactura;  // modify notice on the display before the invoice checks
    bool ceroCambio;           // the change is zeroed when a modification starts
    QString tituloClave;
    QString cierreRechazado;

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
