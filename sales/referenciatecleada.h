#pragma once
// What the reference typed into a sale's line means once its box is left: nothing yet, a
// scale label (the article's reference and the price it carries), a label whose price is
// no number, or a reference to look up; and whether the line's description and price are
// then typed by hand.
#include <string>

namespace sales {

// The settings and the screen's kind the reference is read under.
struct LecturaReferencia {
    bool bascula;              // scale labels are read (the scale setting is "S")
    char preciosFijos;         // the fixed prices option, as set
    bool preciosLibresSalvoS;  // the kind's: prices typed unless the option is 'S' (else only with 'N')
    bool recorteSoloFinal;     // the kind's: a reference is trimmed at its end only
};

enum class PasoReferencia {
    Vacia,     // blanks only: the reference keeps the focus
    NoExiste,  // a label whose price is no number: no article of this shop
    Buscar,    // `buscar` is looked up
};

struct ReferenciaLeida {
    PasoReferencia paso = PasoReferencia::Vacia;
    bool etiqueta = false;      // a scale label: its reference and price go into the line
    double precio = 0;          // the label's price
    std::string buscar;         // the reference trimmed, or the label's "#" reference
    bool lineaAbierta = false;  // a "*" reference, or prices not fixed: description and price typed
};

// `campo`: the line's reference field as it stands; `tecleado`: the box's text (ANSI), which
// a scale label and a "*" are read from as typed, with nothing trimmed.
ReferenciaLeida LeerReferenciaTecleada(const std::string& campo, const std::string& tecleado, const LecturaReferencia& l);

}  // namespace sales
