// The copy of the last new article in TEMP.INI: written when a new article is accepted,
// read by F9 into the next one, all or nothing.
#include <QLabel>
#include <fstream>
#include <sstream>

#include "datamodel/cdbedit.h"
#include "masters/ffarticulos.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::TF_Articulos;
using masterstest::articles;
using masterstest::shown;

namespace {
// Reads the whole file in binary, so the \r\n line ends stay in the text and can be compared. A
// file that cannot be opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Both articles go through the same form: the first is typed and accepted, the second is filled by
// F9 and accepted with nothing typed, so equal rows show that the values survive the way out to
// the file and back.
TEST_F(articles, newArticleIsCopiedAndF9BringsItBack)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    typeIn(form, form.REFERENCIA, "8410000000001");
    typeIn(form, form.DESCRIPCIO, "zumo naranja");
    typeIn(form, form.FAMILIA, "3");
    typeIn(form, form.IVA, "2");
    typeIn(form, form.COSTO, "1.5");
    typeIn(form, form.PVP0, "2.2");
    // A price with tax of type 2 (10 %): 2.1 / 1.1 = 1.90909..., kept as 1.909. PVPN[4] is the
    // fifth tariff: 1.65 / 1.1 = 1.5.
    typeIn(form, form.PVPN[0], "2.1");
    typeIn(form, form.PVPN[4], "1.65");
    typeIn(form, form.PROV[0], "4");
    typeIn(form, form.EXISTENCIA, "12");
    typeIn(form, form.TIPO, "ZUM");
    typeIn(form, form.COMISION, "5");
    typeIn(form, form.DISENO, "SI");
    typeIn(form, form.ACT_STOCK, "N");
    key(form, Qt::Key_F5);
    ASSERT_FALSE(form.Editando());

    // Numbers are written with a decimal comma. Each text searched for includes its line end, so
    // "pvp=2" is not satisfied by a longer value such as "pvp=2,2".
    const std::string ini = slurp(temp());
    for (const char* line : {"[articulos]\r\n", "descripcion=ZUMO NARANJA\r\n", "familia=3\r\n", "iva=2\r\n",
                             "costos=1,5\r\n", "costoc=1,65\r\n", "pvp=2\r\n", "pvp0=2,2\r\n", "pvp1=2,1\r\n",
                             "pvpn1=1,909\r\n", "pvp5=1,65\r\n", "pvpn5=1,5\r\n", "pvp2=0\r\n", "tipo=ZUM\r\n",
                             "comision=5\r\n", "diseno=SI\r\n", "act_stock=N\r\n", "talla=\r\n", "color=\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;

    // F9 on the next new article: all but the references, stock and suppliers.
    key(form, Qt::Key_F2);
    key(form, Qt::Key_F9);
    EXPECT_EQ(form.DESCRIPCIO->text(), "ZUMO NARANJA");
    key(form, Qt::Key_F5);
    const auto rows = articles_();
    ASSERT_EQ(rows.size(), 2u);
    for (const char* f : {"DESCRIPCIO", "FAMILIA", "IVA", "COSTO_EU", "COSTOI_EU", "PVP_EU", "PVP0_EU", "PVP1_EU",
                          "PVPN1_EU", "PVP5_EU", "PVPN5_EU", "TIPO", "COMISION", "DISENO", "ACT_STOCK"})
        EXPECT_EQ(rows[1].at(f), rows[0].at(f)) << f;
    // Two rows can be equal and both wrong, so one value is also checked by itself: 1,909 in the
    // file comes back with its three decimals.
    EXPECT_EQ(rows[1].at("PVPN1_EU"), "1.909");
    EXPECT_EQ(rows[1].at("CODIGO"), "102");
    // The reference is not copied, and an article accepted without one takes its own code.
    EXPECT_EQ(rows[1].at("REFERENCIA"), "102");
    EXPECT_EQ(rows[1].at("PROVEEDOR"), "0");
    EXPECT_EQ(rows[1].at("EXISTENCIA"), "0.00");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(articles, f9WithoutACopySetsEverythingEmptyOrZero)
{
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "R1"}, {"DESCRIPCIO", "UNO"}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    // Typed before F9, so that the empty text and the zero afterwards can be told from boxes that
    // were never filled.
    typeIn(form, form.DESCRIPCIO, "algo");
    typeIn(form, form.PVP0, "3");
    key(form, Qt::Key_F9);
    EXPECT_EQ(form.DESCRIPCIO->text(), "");
    key(form, Qt::Key_F5);
    // Row 0 is the article put in beforehand; the new one follows it.
    const auto row = articles_().at(1);
    EXPECT_EQ(row.at("DESCRIPCIO"), "");
    EXPECT_EQ(row.at("PVP0_EU"), "0.000");
    EXPECT_EQ(row.at("IVA"), "0");
    EXPECT_EQ(row.at("FAMILIA"), "0");
}

TEST_F(articles, aDamagedCopyCopiesNothingAndNamesTheKey)
{
    {
        // The block closes the stream, so the text is on disk before the form looks for it. The
        // bad key comes last: a reader that copied as it went would have set familia 2 and cost
        // 1,5 before reaching pvp3.
        std::ofstream out(temp(), std::ios::binary);
        out << "[articulos]\r\ndescripcion=PAN\r\nfamilia=2\r\niva=1\r\ncostos=1,5\r\npvp0=2\r\npvp3=dos\r\n";
    }
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    typeIn(form, form.DESCRIPCIO, "leche");
    key(form, Qt::Key_F9);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Valor Incorrecto en TEMP.INI [articulos] :\rLa clave \"pvp3\" no es un "
                                        "número; no se ha copiado nada."));
    reactivate(form);
    EXPECT_EQ(form.DESCRIPCIO->text(), "leche");  // as typed; F5 puts it in capitals
    key(form, Qt::Key_F5);
    const auto row = articles_().at(0);
    EXPECT_EQ(row.at("DESCRIPCIO"), "LECHE");
    EXPECT_EQ(row.at("FAMILIA"), "0");
    EXPECT_EQ(row.at("COSTO_EU"), "0.000");
}
