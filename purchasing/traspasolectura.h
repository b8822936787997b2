#pragma once
// Reading an incoming transfer (F2, Continuar): the set in the chosen folder becomes the
// working table's incoming lines, its references the table "datos_tr.dbf" beside the
// working table (kept there until the lines are applied or emptied, so that a later
// opening of the form can still apply them), and the set's dated copies are made.
//
// States of a reading and what a desktop's death (or a failed step) leaves in each:
//   copying    the set's two tables copied into private files beside the working table
//              and checked whole there (traspasoconjunto.h): the shop's tables untouched;
//              a death leaves at most the private files, which nothing reads.
//   archived   the dated copies made in "traspasos".
//   appending  the private lines marked "E" first, then appended to the working table
//              under its append lock, so no line read from a set is ever unmarked there
//              (an unmarked line is an outgoing one, and F9 would take this shop's stock
//              for it); then, under the same lock, the references put in place: they
//              mark the reading whole. A failure here empties the table again (it held
//              no line before) and removes the references: the shop is as before the
//              reading. A death leaves some lines appended, all marked "E", and no
//              references: a reading cut short, whose lines the next opening of the
//              form, reading or application removes (DescartarLecturaCortada), so the
//              set is read whole or not at all and never applied in part.
//   read       every line marked "E", the references beside them: `btn_ok` applies
//              them (traspasoaplicacion.h).
#include <functional>
#include <string>

#include "platform/core/values.h"

namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

struct DatosEntrada {
    std::string carpeta;        // the chosen folder (the "drive")
    std::string dirAplicacion;  // the program's folder, with "traspasos"
    platform::DateTime fechaTrabajo;
};

enum class PasoEntrada { Copia, Archivo, Marcas, Lineas };

struct ResultadoLectura {
    bool hecho = false;
    std::string error;  // UTF-8, "\r" between lines
    int lineas = 0;
};

// The received references beside the working table (`TB_TRASPASO`'s folder).
std::string ReferenciasRecibidas(datamodel::TDM_TABLAS& dm);

// A reading cut short (incoming lines, none applied yet, without the received references)
// has its lines removed; true when it did. Nothing is done while another desktop holds
// the table's append lock (a reading at work).
bool DescartarLecturaCortada(datamodel::TDM_TABLAS& dm);

// The name of the dated copy in "traspasos" of a set received before whose lines file is,
// byte for byte, the lines file of the set in `d.carpeta` (the same set, read again);
// empty when there is none or the folder holds no lines file. A reading copies the set's
// files as they are, so a set already received is known by them.
std::string CopiaRecibidaIgual(const DatosEntrada& d);
// The question before such a set is read again (the folder `carpeta`, the copy `copia`).
std::string PreguntaRecibidaIgual(const std::string& carpeta, const std::string& copia);
// Whether the set of `d.carpeta` is to be read: a set received before only when `confirmar`
// answers yes to the question above, as reading it again raises the stock again. Copies
// that cannot be looked at (the failure goes to the application's handler) ask nothing.
bool RecibirConjunto(const DatosEntrada& d, const std::function<bool(const std::string& pregunta)>& confirmar);

// Reads the set of `d.carpeta` into the empty `TB_TRASPASO` (open). Refused, with nothing
// of the shop changed, when the set is missing, damaged or not a set, or when the table
// holds lines. `antes`, when given, runs before each step.
ResultadoLectura LeerDisco(datamodel::TDM_TABLAS& dm, const DatosEntrada& d,
                           const std::function<void(PasoEntrada)>& antes = {});

// What the shop is told of a reading that failed (UTF-8, "\r" between lines): the disk
// seems faulty, then where it stopped and why.
std::string TextoFalloLectura(const ResultadoLectura& r);

}  // namespace purchasing
