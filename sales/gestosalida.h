#pragma once
// Esc and a click on the sale's total: what either does, by the role of the box that has the
// focus, the notice of a reference that does not exist, the screen's mode and the payment
// panel. The two end line entry the same way and differ where the screen needs them to.
namespace sales {

enum class GestoSalida { Escape, ClicTotal };

// The box that has the focus, by its role on the sale screen.
enum class RolFoco {
    Referencia,
    Linea,           // the line's description, price or amount
    Operador,        // the header's operator box
    DescuentoVenta,  // the whole sale's discount
    Otro,
};

struct EstadoSalida {
    RolFoco foco;
    bool aviso;     // "¡NO EXISTE ESA REFERENCIA!" shows
    bool consulta;  // stored sales are browsed
    bool edicion;   // a sale is entered (not only its payment changed)
    bool cobro;     // the payment panel shows
};

enum class ActoSalida {
    Cerrar,              // the screen closes
    Cobro,               // the payment panel's own Esc
    QuitarAviso,         // the sound stops and the notice goes; the reference keeps the focus
    CallarAviso,         // the sound stops; the notice stays and the reference keeps the focus
    ACantidad,           // back to the quantity
    Abandonar,           // the sale is given up
    SalirDescuento,      // the whole sale's discount is taken as it stands
    Descartar,           // the line being typed is given up
    DescartarYTerminar,  // the same, and the whole sale's discount takes the focus
    CancelarYTerminar,   // the line's edit cancelled, and the whole sale's discount takes the focus
    Nada,
};

ActoSalida ActoDeSalida(GestoSalida gesto, const EstadoSalida& e);

}  // namespace sales
