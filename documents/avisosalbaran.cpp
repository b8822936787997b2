/*
 * Composes the Spanish texts shown around a conversion into a delivery note: the question before
 * it, the mark on a converted document and the message for each result. The functions only build
 * strings from their arguments and write nothing.
 */
#include "documents/avisosalbaran.h"

#include "masters/menu.h"

namespace documents {

QString PreguntaAlbaranOtraVez(const QString& nombre, const QString& numero, std::int64_t albaran)
{
    return QStringLiteral("El ") + nombre + QStringLiteral(" nº ") + numero +
           QStringLiteral(" ya se pasó al Albaran nº %1.\r").arg(albaran) +
           QStringLiteral(
               "Si lo pasa otra vez se hará otro Albaran y se descontarán las "
               "existencias otra vez.\r¿Desea pasarlo a albaran otra vez?");
}

PreguntaConversion PreguntaDeConversion(const QString& nombre, const QString& pregunta, const QString& numero,
                                        std::int64_t hecho)
{
    // The flag goes with the repeated conversion only, so the caller can make No the default
    // answer there. A `hecho` of 0 gives the plain question.
    if (hecho > 0) return {PreguntaAlbaranOtraVez(nombre, numero, hecho), true};
    return {pregunta + numero + QStringLiteral("?"), false};
}

QString TextoAlbaranHecho(std::int64_t albaran)
{
    return albaran > 0 ? QStringLiteral("Pasado a Albaran nº %1").arg(albaran) : QString();
}

AvisoConversion AvisoDeConversion(const ConversionPresupuesto& r, const QString& nombre, const QString& numero)
{
    const QString albaran = QString::number(r.albaran);
    const QString referencia = masters::DeAnsi(r.referencia).trimmed();
    const QString motivo = QString::fromStdString(r.motivo);
    const QString noSePuede = QStringLiteral("No se puede pasar a albaran el ") + nombre + QStringLiteral(" nº ") + numero;
    using R = ConversionPresupuesto::Resultado;
    switch (r.resultado) {
    case R::Hecho: return {false, QStringLiteral("Hemos generado el Albaran nº ") + albaran};
    case R::SinLineas: return {true, noSePuede + QStringLiteral(" :\rEl ") + nombre + QStringLiteral(" no tiene líneas.")};
    case R::ArticuloInexistente:
        // The arg calls bind to this literal alone, so a percent sign in the name or number is
        // left as it is.
        return {true, noSePuede + QStringLiteral(" :\rLa línea %1 (%2) no existe en la tabla de Articulos.\r"
                                                 "No se ha generado ningun Albaran.")
                                      .arg(r.linea)
                                      .arg(referencia)};
    case R::ErrorCabecera:
        // The header may fail before a number exists; with albaran at 0 the number is left out.
        return {true, QStringLiteral("Se ha producido un Error al generar el Albaran") +
                          (r.albaran ? QStringLiteral(" nº ") + albaran : QString()) + QStringLiteral(" :\r") + motivo};
    // Leaves the switch for the return below, which names the line at fault and says that the
    // earlier lines remain in the note.
    case R::ErrorLinea: break;
    }
    return {true, QStringLiteral("Se ha producido un Error al generar el Albaran nº ") + albaran +
                      QStringLiteral(" :\rLínea %1 (%2) : ").arg(r.linea).arg(referencia) + motivo +
                      QStringLiteral("\rEl Albaran queda con las líneas anteriores.")};
}

}  // namespace documents
