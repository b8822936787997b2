#pragma once
// What the cashier is told when a quote or a client order is turned into a credit delivery
// note (documents/presupuestoalbaran.h): the question before a document is converted (again),
// the mark of a converted one and the answer to each way the conversion ends.
#include <cstdint>

#include <QString>

#include "documents/presupuestoalbaran.h"

namespace documents {

// The question before document `nombre` ("Presupuesto") nº `numero`, already converted into
// note `albaran`, is converted again: its stock would be taken out twice.
QString PreguntaAlbaranOtraVez(const QString& nombre, const QString& numero, std::int64_t albaran);

// The question before document `nombre` nº `numero` is converted, whose last note made is
// `hecho` (0: none): `pregunta` and the number the first time; once converted the question
// of a second conversion, whose answer is No by default, since the stock would go out again.
struct PreguntaConversion {
    QString texto;
    bool noPorDefecto = false;
};
PreguntaConversion PreguntaDeConversion(const QString& nombre, const QString& pregunta, const QString& numero,
                                        std::int64_t hecho);

// The header's mark of a converted document: the note made of it, empty while it has none.
QString TextoAlbaranHecho(std::int64_t albaran);

// What the end of a conversion of document `nombre` nº `numero` says: the note made, or an
// error (the line at fault and the engine's words where there are any).
struct AvisoConversion {
    bool error = false;
    QString texto;
};
AvisoConversion AvisoDeConversion(const ConversionPresupuesto& r, const QString& nombre, const QString& numero);

}  // namespace documents
