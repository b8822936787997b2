/*
 * Checks which prefix PrefijoLectora derives from the separator option, including option texts too
 * short to hold it.
 */
#include <gtest/gtest.h>

#include <string>

#include "datamodel/lectora.h"

namespace {

// Starts from thirty 'N' options so that only the separator differs between cases.
datamodel::TOpciones conSeparador(char separador)
{
    datamodel::TOpciones opciones(std::string(30, 'N'));
    opciones.Poner(datamodel::Opcion::SeparadorLectora, separador);
    return opciones;
}

}  // namespace

TEST(scannerPrefix, followsTheSeparatorSetting)
{
    const struct {
        char separador;
        // Only '1' and '2' give a prefix; other values, even the digit '3', give none.
        const char* prefijo;
    } casos[] = {{'1', "Ww"}, {'2', "|"}, {'-', ""}, {'N', ""}, {' ', ""}, {'3', ""}};
    for (const auto& c : casos)
        EXPECT_EQ(datamodel::PrefijoLectora(conSeparador(c.separador)), QString::fromLatin1(c.prefijo)) << c.separador;
}

TEST(scannerPrefix, noneWhenTheOptionsAreShort)
{
    // A stored option text that stops before the setting reads as no reader.
    EXPECT_TRUE(datamodel::PrefijoLectora(datamodel::TOpciones("NS")).isEmpty());
    EXPECT_TRUE(datamodel::PrefijoLectora(datamodel::TOpciones()).isEmpty());
}
