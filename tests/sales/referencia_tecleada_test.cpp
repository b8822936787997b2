// What a reference typed into a sale's line means as its box is left, by the scale and fixed
// prices settings and the screen's kind.
#include <gtest/gtest.h>

#include "sales/referenciatecleada.h"

using sales::PasoReferencia;

namespace {

struct Caso {
    const char* campo;
    const char* tecleado;
    bool bascula;
    char fijos;
    bool salvoS;
    bool soloFinal;
    PasoReferencia paso;
    bool etiqueta;
    double precio;
    const char* buscar;
    bool abierta;
};

void Comprobar(const Caso& c)
{
    const sales::ReferenciaLeida r = sales::LeerReferenciaTecleada(c.campo, c.tecleado,
                                                                   {c.bascula, c.fijos, c.salvoS, c.soloFinal});
    const std::string caso = std::string("'") + c.campo + "' '" + c.tecleado + "' " + c.fijos;
    EXPECT_EQ(r.paso, c.paso) << caso;
    if (r.paso != PasoReferencia::Buscar) return;
    EXPECT_EQ(r.etiqueta, c.etiqueta) << caso;
    EXPECT_DOUBLE_EQ(r.precio, c.precio) << caso;
    EXPECT_EQ(r.buscar, c.buscar) << caso;
    EXPECT_EQ(r.lineaAbierta, c.abierta) << caso;
}

}  // namespace

TEST(typedreference, BlanksOnlyKeepTheBox)
{
    const Caso casos[] = {
        {"", "", true, 'S', true, true, PasoReferencia::Vacia, false, 0, "", false},
        {"    ", "    ", true, 'N', false, true, PasoReferencia::Vacia, false, 0, "", false},
        {" \t\r ", " \t\r ", false, 'N', false, false, PasoReferencia::Vacia, false, 0, "", false},
        // The cash screen trims blanks at the end only: a control character is a reference.
        {" \t ", " \t ", false, 'S', true, true, PasoReferencia::Buscar, false, 0, " \t", false},
    };
    for (const Caso& c : casos) Comprobar(c);
}

TEST(typedreference, TheKindTrimsBothEndsOrTheEndOnly)
{
    const Caso casos[] = {
        {"  PAN  ", "  PAN  ", false, 'S', true, true, PasoReferencia::Buscar, false, 0, "  PAN", false},
        {"  PAN  ", "  PAN  ", false, 'S', false, false, PasoReferencia::Buscar, false, 0, "PAN", false},
        {"\tPAN\r", "\tPAN\r", false, 'S', false, false, PasoReferencia::Buscar, false, 0, "PAN", false},
    };
    for (const Caso& c : casos) Comprobar(c);
}

TEST(typedreference, ScaleLabelsWhenTheScaleIsOn)
{
    const Caso casos[] = {
        // Whole euros and cents, or thousandths; the label's "#" reference is looked up.
        {"111110701250", "111110701250", true, 'S', true, true, PasoReferencia::Buscar, true, 12.5, "#07", false},
        {"2693305001250", "2693305001250", true, 'S', false, false, PasoReferencia::Buscar, true, 1.25, "#05", false},
        {"250000300123", "250000300123", true, ' ', false, true, PasoReferencia::Buscar, true, 1.23, "#3", false},
        // A label's price that is no number: no article of this shop.
        {"11111070A250", "11111070A250", true, 'S', true, true, PasoReferencia::NoExiste, false, 0, "", false},
        {"11111", "11111", true, 'S', true, true, PasoReferencia::NoExiste, false, 0, "", false},
        // With the scale off the same text is a reference as any other.
        {"111110701250", "111110701250", false, 'S', true, true, PasoReferencia::Buscar, false, 0, "111110701250", false},
        {"11111070A250", "11111070A250", false, 'S', true, true, PasoReferencia::Buscar, false, 0, "11111070A250", false},
        // The label is read from the box as typed: a blank before it makes it a reference.
        {" 111110701250", " 111110701250", true, 'S', true, false, PasoReferencia::Buscar, false, 0, "111110701250", false},
        // A label's line opens as any other line by the fixed prices option.
        {"111110701250", "111110701250", true, 'N', false, true, PasoReferencia::Buscar, true, 12.5, "#07", true},
    };
    for (const Caso& c : casos) Comprobar(c);
}

TEST(typedreference, TheLineOpensForAStarOrPricesNotFixed)
{
    const Caso casos[] = {
        // A "*" first in the box opens the line whatever the option.
        {"*PAN", "*PAN", false, 'S', true, true, PasoReferencia::Buscar, false, 0, "*PAN", true},
        {"*PAN", "*PAN", true, 'S', false, false, PasoReferencia::Buscar, false, 0, "*PAN", true},
        {" *PAN", " *PAN", false, 'S', false, false, PasoReferencia::Buscar, false, 0, "*PAN", false},
        // Prices typed unless the option is 'S' (the cash screen's kind), or only with 'N'.
        {"PAN", "PAN", false, 'S', true, true, PasoReferencia::Buscar, false, 0, "PAN", false},
        {"PAN", "PAN", false, 'N', true, true, PasoReferencia::Buscar, false, 0, "PAN", true},
        {"PAN", "PAN", false, ' ', true, true, PasoReferencia::Buscar, false, 0, "PAN", true},
        {"PAN", "PAN", false, 'S', false, false, PasoReferencia::Buscar, false, 0, "PAN", false},
        {"PAN", "PAN", false, 'N', false, false, PasoReferencia::Buscar, false, 0, "PAN", true},
        {"PAN", "PAN", false, ' ', false, false, PasoReferencia::Buscar, false, 0, "PAN", false},
    };
    for (const Caso& c : casos) Comprobar(c);
}
