// The words of turning a quote or a client order into a delivery note: the question before a
// second conversion and the answer to each way a conversion ends.
#include <gtest/gtest.h>

#include "documents/avisosalbaran.h"

namespace {

using documents::AvisoConversion;
using documents::AvisoDeConversion;
using documents::ConversionPresupuesto;
using R = ConversionPresupuesto::Resultado;

// Pins the whole wording, including the \r that parts the three sentences. The note number comes
// in as an integer and the document's number as text, so "12" is shown just as it was passed.
TEST(conversionnotices, aSecondConversionNamesTheNoteAlreadyMadeAndTheStockTakenTwice)
{
    EXPECT_EQ(documents::PreguntaAlbaranOtraVez(QStringLiteral("Presupuesto"), QStringLiteral("12"), 7),
              QStringLiteral("El Presupuesto nº 12 ya se pasó al Albaran nº 7.\rSi lo pasa otra vez se hará otro "
                             "Albaran y se descontarán las existencias otra vez.\r¿Desea pasarlo a albaran otra vez?"));
}

TEST(conversionnotices, theNoteMadeIsToldAsNewsNotAsAnError)
{
    // Fields left out of the designated initializer keep their defaults, so only the outcome and
    // note 31 are set. The document's name and number are passed too, but must not show up in the
    // success text, which gives just the new note's number.
    const AvisoConversion a = AvisoDeConversion({.resultado = R::Hecho, .albaran = 31}, QStringLiteral("Pedido"),
                                                QStringLiteral("4"));
    EXPECT_FALSE(a.error);
    EXPECT_EQ(a.texto, QStringLiteral("Hemos generado el Albaran nº 31"));
}

TEST(conversionnotices, aDocumentWithoutLinesOrWithAMissingArticleIsNamedWithItsNumber)
{
    // The document's name is used twice, in the heading with its number and again in the reason,
    // so both places must follow the argument.
    const AvisoConversion vacio = AvisoDeConversion({.resultado = R::SinLineas}, QStringLiteral("Pedido"),
                                                    QStringLiteral("4"));
    EXPECT_TRUE(vacio.error);
    EXPECT_EQ(vacio.texto, QStringLiteral("No se puede pasar a albaran el Pedido nº 4 :\rEl Pedido no tiene líneas."));
    // The reference as stored (ANSI, padded) is shown trimmed.
    const AvisoConversion falta = AvisoDeConversion(
        {.resultado = R::ArticuloInexistente, .linea = 3, .referencia = "ZAPATO\xd1  "}, QStringLiteral("Presupuesto"),
        QStringLiteral("9"));
    // Byte 0xD1 must come out as Ñ, and both trailing spaces must be gone before the closing
    // bracket. The text also says that no note was made, unlike the line error in the next test,
    // which leaves one behind.
    EXPECT_TRUE(falta.error);
    EXPECT_EQ(falta.texto, QStringLiteral("No se puede pasar a albaran el Presupuesto nº 9 :\rLa línea 3 (ZAPATOÑ) no "
                                          "existe en la tabla de Articulos.\rNo se ha generado ningun Albaran."));
}

TEST(conversionnotices, anErrorNamesTheNoteWhenThereIsOneAndTheLineWhereTheCopyStopped)
{
    // With no note number set, the heading drops the "nº" part instead of printing a zero; the
    // next case sets note 8 and gets "Albaran nº 8".
    EXPECT_EQ(AvisoDeConversion({.resultado = R::ErrorCabecera, .motivo = "disco lleno"}, QStringLiteral("Pedido"),
                                QStringLiteral("4"))
                  .texto,
              QStringLiteral("Se ha producido un Error al generar el Albaran :\rdisco lleno"));
    EXPECT_EQ(AvisoDeConversion({.resultado = R::ErrorCabecera, .albaran = 8, .motivo = "bloqueado"},
                                QStringLiteral("Pedido"), QStringLiteral("4"))
                  .texto,
              QStringLiteral("Se ha producido un Error al generar el Albaran nº 8 :\rbloqueado"));
    const AvisoConversion linea = AvisoDeConversion(
        {.resultado = R::ErrorLinea, .albaran = 8, .linea = 2, .referencia = "REF1 ", .motivo = "bloqueado"},
        QStringLiteral("Presupuesto"), QStringLiteral("9"));
    EXPECT_TRUE(linea.error);
    EXPECT_EQ(linea.texto, QStringLiteral("Se ha producido un Error al generar el Albaran nº 8 :\rLínea 2 (REF1) : "
                                          "bloqueado\rEl Albaran queda con las líneas anteriores."));
}

TEST(conversionnotices, theFirstConversionAsksPlainlyAndASecondOneDefaultsToNo)
{
    struct Caso {
        std::int64_t hecho;
        QString texto;
        bool noPorDefecto;
    };
    // Stops just before the number: the function under test appends "12" and the closing question
    // mark. When a note already exists this prefix goes unused.
    const QString pregunta = QStringLiteral("¿Desea pasar a albaran el pedido nº ");
    // Rows on both sides of the limit: 0 and -1 count as no note yet, and from 1 up the repeat
    // question is asked with No as the default. Its expected text is built with
    // PreguntaAlbaranOtraVez, whose wording the first test pins.
    const Caso casos[] = {
        {0, QStringLiteral("¿Desea pasar a albaran el pedido nº 12?"), false},
        {-1, QStringLiteral("¿Desea pasar a albaran el pedido nº 12?"), false},
        {1, documents::PreguntaAlbaranOtraVez(QStringLiteral("Pedido"), QStringLiteral("12"), 1), true},
        {305, documents::PreguntaAlbaranOtraVez(QStringLiteral("Pedido"), QStringLiteral("12"), 305), true},
    };
    for (const Caso& c : casos) {
        const documents::PreguntaConversion p = documents::PreguntaDeConversion(QStringLiteral("Pedido"), pregunta,
                                                                                QStringLiteral("12"), c.hecho);
        // The row's note number is printed on failure, since all rows share these two checks.
        EXPECT_EQ(p.texto, c.texto) << c.hecho;
        EXPECT_EQ(p.noPorDefecto, c.noPorDefecto) << c.hecho;
    }
}

TEST(conversionnotices, onlyAConvertedDocumentIsMarkedWithItsNote)
{
    EXPECT_EQ(documents::TextoAlbaranHecho(0), QString());
    // A negative number counts as not converted, just like zero. QString() equals any empty
    // string, so these checks don't tell null from empty.
    EXPECT_EQ(documents::TextoAlbaranHecho(-3), QString());
    EXPECT_EQ(documents::TextoAlbaranHecho(1), QStringLiteral("Pasado a Albaran nº 1"));
    // Large numbers are written as plain digits, with no thousands separator.
    EXPECT_EQ(documents::TextoAlbaranHecho(123456), QStringLiteral("Pasado a Albaran nº 123456"));
}

}  // namespace
