// Loyalty points earned on a sale: the card looked up, the points of the sale's whole
// steps added to the balance in the clients file, nothing written when a sale earns none,
// and a second desktop's points kept when both add to one card.
#include <QLineEdit>

#include "masters/ffapuntos.h"
#include "masters/puntos.h"
#include "masters/registro.h"
#include "shell/formregistry.h"
#include "tests/masters/puntosfixture.h"

using masters::forms::TF_APuntos;

namespace masterstest {

namespace {

// The file is read in binary and whole, so comparing two readings shows a change in its header as
// well as in its records.
std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The amount is divided by the euros per step, the fraction is dropped and the whole steps are
// multiplied by the points. So 573000 / 100000 gives 5 steps and 10 points, and 199999 gives one
// step. The division truncates towards zero: -250000 makes -2 steps and -4 points, where rounding
// down would make -6. A step of zero or less earns 0.
TEST_F(points, earnedAreWholeStepsTimesPointsPerStep)
{
    struct Case {
        std::int64_t importe, euros, puntos, ganados;
    };
    for (const Case& c :
         {Case{573000, 100000, 2, 10}, Case{99900, 100000, 5, 0}, Case{200000, 100000, 3, 6}, Case{100000, 100000, 1, 1},
          Case{199999, 100000, 4, 4}, Case{573000, 0, 2, 0}, Case{573000, -100000, 2, 0}, Case{-250000, 100000, 2, -4}}) {
        EXPECT_EQ(masters::PuntosGanados(c.importe, c.euros, c.puntos), c.ganados) << c.importe << " / " << c.euros;
    }
}

TEST_F(points, cardLookedUpAndPointsAdded)
{
    TF_APuntos form;
    ASSERT_TRUE(form.TablaAbierta());
    sale(form, 573000, 100000, 2);
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Control de Puntos - Importe actual :    57,30"));
    EXPECT_EQ(focusName(form), "ED_TARJETA");
    card(form, QString::fromLatin1(kTarjeta));
    EXPECT_EQ(form.ED_CODIGO->text(), "5");
    EXPECT_EQ(form.ED_NOMBRE->text(), "LUIS");
    EXPECT_EQ(form.ED_NIF->text(), "12345678Z");
    EXPECT_EQ(pointBoxes(form), (QStringList{"100", "10", "110"}));
    EXPECT_EQ(focusName(form), "ED_TARJETA");
    plus(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(balance("5"), "110");
    // The client next to it keeps its balance, so the write reached only the record of the card.
    EXPECT_EQ(balance("6"), "2000");
    EXPECT_FALSE(dm->TEMP_CLIENTES.Active());
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(points, aSaleThatEarnsNoPointsWritesNothing)
{
    struct Case {
        const char* what;
        std::int64_t importe, euros, puntos;
    };
    for (const Case& c : {Case{"below one step", 99900, 100000, 3}, Case{"no euros per step", 573000, 0, 2},
                          Case{"no points per step", 573000, 100000, 0}}) {
        // The bytes are taken again for each case, before its form opens, so a write is pinned to
        // the case that made it.
        const std::string before = bytesOf(file("datos_c.dbf"));
        TF_APuntos form;
        sale(form, c.importe, c.euros, c.puntos);
        showActive(form);
        card(form, QString::fromLatin1(kTarjeta));
        EXPECT_EQ(pointBoxes(form), (QStringList{"100", "0", "100"})) << c.what;
        plus(form);
        EXPECT_FALSE(form.isVisible()) << c.what;
        EXPECT_EQ(bytesOf(file("datos_c.dbf")), before) << c.what;
    }
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(points, unknownCardShowsTheErrorAndZeros)
{
    TF_APuntos form;
    sale(form, 200000, 100000, 3);
    showActive(form);
    card(form, QStringLiteral("999"));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Cliente Erroneo:\rNo ha seleccionado ningún cliente o bien el que ha\r"
                                        "seleccionado no tiene tarjeta de puntos asignada."));
    for (QLineEdit* e : {form.ED_TARJETA, form.ED_CODIGO, form.ED_NOMBRE, form.ED_NIF}) EXPECT_TRUE(e->text().isEmpty());
    // The sale would earn 6 points, yet without a client even the box of points to add shows 0.
    EXPECT_EQ(pointBoxes(form), (QStringList{"0", "0", "0"}));
    // Accepting now writes nothing.
    const std::string before = bytesOf(file("datos_c.dbf"));
    // Typed again, right: the client and the points show.
    card(form, QString::fromLatin1(kTarjeta));
    EXPECT_EQ(form.ED_NOMBRE->text(), "LUIS");
    EXPECT_EQ(pointBoxes(form), (QStringList{"100", "6", "106"}));
    // Esc closes the form with 106 on display, and the bytes prove that showing the sum had not
    // written it.
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(bytesOf(file("datos_c.dbf")), before);
}

TEST_F(points, theCardBoxTakesDigitsOnly)
{
    TF_APuntos form;
    showActive(form);
    type(form, QStringLiteral("10a0-0.0,x00"));
    // Of the twelve characters typed, the 1 and six zeros are kept, while letters, signs, points
    // and commas are dropped.
    EXPECT_EQ(form.ED_TARJETA->text(), "1000000");
    key(form, Qt::Key_Backspace);
    EXPECT_EQ(form.ED_TARJETA->text(), "100000");
}

TEST_F(points, theSaleScreensKeyOpensItWithTheSettings)
{
    shell::ClearForms();
    masters::RegisterForms();
    ASSERT_NE(shell::FormFor(masters::kSeccionClientes, masters::kPuntosVenta), nullptr);
    ASSERT_NE(shell::FormFor(masters::kSeccionArticulos, masters::kConsultaPrecio), nullptr);
    menu->ImportePuntos = 200000;  // 20,00
    menu->EurosPorTramo = 100000;  // 10,00
    menu->PuntosPorTramo = 30000;  // 3
    QString title;
    // The form opens modally from the registered function, so the card and the plus key are queued
    // beforehand and run inside its event loop.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TF_APuntos*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        card(*form, QString::fromLatin1(kTarjeta));
        plus(*form);
    });
    (*shell::FormFor(masters::kSeccionClientes, masters::kPuntosVenta))();
    EXPECT_EQ(title, QStringLiteral("Control de Puntos - Importe actual :    20,00"));
    // Here the points per step come in ten-thousandths, unlike the plain number that sale() sets,
    // so 30000 has to be brought down to 3. Two steps of 10,00 in 20,00 then give 6 points, and
    // 100 + 6 = 106. Left unscaled, the sale would add 60000.
    EXPECT_EQ(balance("5"), "106");
    shell::ClearForms();
}

TEST_F(points, twoDesktopsAddingToOneCardKeepBothAdditions)
{
    testsupport::ProgramSession other({VENDARO_POINTSPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    TF_APuntos form;
    sale(form, 573000, 100000, 2);
    showActive(form);
    card(form, QString::fromLatin1(kTarjeta));
    ASSERT_EQ(pointBoxes(form), (QStringList{"100", "10", "110"}));
    // The other counter adds its sale's points while this one shows the card.
    ASSERT_EQ(other.ask(std::string("add ") + kTarjeta + " 7"), "added 107");
    plus(form);
    // The balance is read again when the sale is accepted: 107 + 10 = 117. Writing the 110 on
    // display would wipe out the other counter's 7 points.
    EXPECT_EQ(balance("5"), "117");
    // And the other way round: this desktop's points are kept by the other one.
    ASSERT_EQ(other.ask(std::string("add ") + kTarjeta + " 3"), "added 120");
    EXPECT_EQ(balance("5"), "120");
    EXPECT_TRUE(boxes.seen.empty());
}

// The sale earns 6 points, but the other process holds the record's lock. The accept reports the
// error, closes the form and leaves the balance at 100, without a partial write.
TEST_F(points, aCardHeldByAnotherDesktopIsNotWritten)
{
    testsupport::ProgramSession other({VENDARO_POINTSPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    TF_APuntos form;
    sale(form, 200000, 100000, 3);
    showActive(form);
    card(form, QString::fromLatin1(kTarjeta));
    ASSERT_EQ(other.ask(std::string("hold ") + kTarjeta), "held");
    plus(form);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Se ha producido un Error :\rNo se ha podido realizar la operación."));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(balance("5"), "100");
    // Released, the other desktop adds and this one's lock was not left behind.
    ASSERT_EQ(other.ask("release"), "released");
    // The answer 104 proves two things: the 6 points were not written late, and the record can be
    // locked again by the other desktop.
    ASSERT_EQ(other.ask(std::string("add ") + kTarjeta + " 4"), "added 104");
}

}  // namespace masterstest
