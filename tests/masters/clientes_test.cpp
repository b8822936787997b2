// The client form, driven by keys: its record, its tariff, surcharge and exemption rules,
// its payment-method box, and the routes and points it shows by the settings.
#include <QGroupBox>
#include <QLabel>

#include "datamodel/cdbedit.h"
#include "masters/ffclientes.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Clientes;
using masterstest::files;
using masterstest::shown;

TEST_F(files, clientsTypedByKeysLandInTheirFile)
{
    // Method 1 has to exist before the form looks it up: it gives D_FPAGO its text, and without it
    // leaving F_PAGO would bring up the not-found message.
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}, {"INCREMENTA", "S"}}});
    TF_Clientes form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Mantenimiento del Fichero de Clientes");
    // Position and count of the records: "0 : 0 " on an empty file, "1 : 1 " once the client is
    // written.
    EXPECT_EQ(form.StatusIzquierda->text(), "0 : 0 ");
    EXPECT_FALSE(form.PN_DATOS->isEnabled());

    key(form, Qt::Key_F2);
    EXPECT_EQ(form.CODIGO_F->text(), "21");
    // The counter in the file already reads 21 while the client is still being typed, so the
    // number is taken at F2 and not at F5.
    EXPECT_EQ(counter("N_CLIENTES"), "21");
    EXPECT_EQ(focusName(form), "NOMBRE");
    type(form, "ANA PEREZ");
    typeIn(form, form.TELEFONO, "912345678");
    typeIn(form, form.LOCALIDAD, "MADRID");
    typeIn(form, form.F_PAGO, "1");
    typeIn(form, form.TARIFA, "3");
    // The small letter is turned into a capital: the file gets "S".
    typeIn(form, form.RECARGO, "s");
    typeIn(form, form.EXCENTO, "x");  // not a key of the box
    typeIn(form, form.EMAIL, "ana@example.com");
    EXPECT_EQ(form.D_FPAGO->text(), "CONTADO");
    // The "x" was dropped, and the empty box got its "N" by the time the typing had moved on to
    // EMAIL.
    EXPECT_EQ(form.EXCENTO->text(), "N");  // left empty: "N"
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.Editando());
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    auto rows = table("datos_c.dbf");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("CODIGO"), "21");
    EXPECT_EQ(rows[0].at("NOMBRE"), "ANA PEREZ");
    EXPECT_EQ(rows[0].at("TELEFONO"), "912345678");
    EXPECT_EQ(rows[0].at("LOCALIDAD"), "MADRID");
    EXPECT_EQ(rows[0].at("F_PAGO"), "1");
    EXPECT_EQ(rows[0].at("TARIFA"), "3");
    EXPECT_EQ(rows[0].at("RECARGO"), "S");
    EXPECT_EQ(rows[0].at("EXCENTO"), "N");
    EXPECT_EQ(rows[0].at("EMAIL"), "ana@example.com");
    EXPECT_EQ(form.StatusIzquierda->text(), "1 : 1 ");

    // F4 changes it, F5 writes it.
    key(form, Qt::Key_F4);
    EXPECT_EQ(focusName(form), "NOMBRE");
    typeIn(form, form.NOMBRE, "ANA PEREZ GIL");
    // An empty tariff counts as 0, which lies in the range, so no message comes, unlike the 7 of
    // the next test.
    typeIn(form, form.TARIFA, "");
    key(form, Qt::Key_F5);
    rows = table("datos_c.dbf");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NOMBRE"), "ANA PEREZ GIL");
    EXPECT_EQ(rows[0].at("TARIFA"), "0");  // emptied: 0 without a word
    EXPECT_TRUE(boxes.seen.empty());

    // F3 asks with the client's name and deletes on Yes.
    key(form, Qt::Key_F3);
    // No box had come up until here, so the one seen is the question of F3.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Esta seguro de Borrar el Cliente : ANA PEREZ GIL\rAviso de Borrado"));
    EXPECT_TRUE(table("datos_c.dbf").empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(files, clientTariffOutsideZeroToFiveBecomesZero)
{
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}});
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}, {"F_PAGO", 1}, {"TARIFA", 2}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    // One digit, so the box takes it; the range is checked when Enter leaves the box, not as the
    // key is typed.
    typeIn(form, form.TARIFA, "7");
    key(form, Qt::Key_Return);  // leaves the box
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Valor incorrecto :\rEl valor para la tarifa esta comprendido entre (0-5)."));
    EXPECT_EQ(focusName(form), "TARIFA");
    EXPECT_EQ(form.TARIFA->text(), "0");
    // The 0 the form put in the box is what gets written, over the stored 2.
    key(form, Qt::Key_F5);
    EXPECT_EQ(table("datos_c.dbf").at(0).at("TARIFA"), "0");
}

TEST_F(files, unknownPaymentMethodIsReportedAndReset)
{
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}});
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}, {"F_PAGO", 1}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    // The lookup runs when the box is left: only method 1 exists, so 7 is reported and the box
    // goes to 0.
    typeIn(form, form.F_PAGO, "7");
    key(form, Qt::Key_Return);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Valor no encontrado :\rNo existe esa Forma de Pago."));
    EXPECT_EQ(form.F_PAGO->text(), "0");
    // F_PAGO 0 names no method either: each time the box is left the message comes again.
    QTest::mouseClick(form.F_PAGO, Qt::LeftButton);
    key(form, Qt::Key_Return);
    // The list is not cleared in between: one message for the 7 and one for the 0.
    EXPECT_EQ(boxes.seen.size(), 2u);
    // A method of 0 does not stop the record from being written, though it names none.
    key(form, Qt::Key_F5);
    EXPECT_EQ(table("datos_c.dbf").at(0).at("F_PAGO"), "0");
}

TEST_F(files, surchargeAndExemptionTakeOnlySOrN)
{
    // Both start at "S", so each "N" read at the end comes from this change and not from the
    // stored record.
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}, {"RECARGO", "S"}, {"EXCENTO", "S"}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    typeIn(form, form.RECARGO, "n");
    EXPECT_EQ(form.RECARGO->text(), "N");
    // Typing replaces the old "S", and as the "1" is not taken nothing stands in its place; F5
    // then stores "N" for the empty box.
    typeIn(form, form.EXCENTO, "1");  // dropped: the box is left empty
    EXPECT_EQ(form.EXCENTO->text(), "");
    key(form, Qt::Key_F5);
    const auto row = table("datos_c.dbf").at(0);
    EXPECT_EQ(row.at("RECARGO"), "N");
    EXPECT_EQ(row.at("EXCENTO"), "N");
}

TEST_F(files, routesAndPointsShowByTheSettings)
{
    // The four pairs cover both settings on and off in every combination, so a group that followed
    // the other's setting would fail in the last two cases.
    struct Case {
        char rutas;
        const char* puntos;
    } const cases[] = {{'S', "P"}, {'N', "N"}, {'S', "N"}, {'N', "P"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position 16 " << c.rutas << " points " << c.puntos);
        // Both settings are in place before the form is built, and each case builds a new form, so
        // nothing shown carries over from the case before.
        menu->OpcionesGenerales.Poner(shell::Opcion::Rutas, c.rutas);
        menu->ModoPuntos = c.puntos;
        TF_Clientes form;
        showActive(form);
        EXPECT_EQ(form.GB_RUTAS->isVisible(), c.rutas == 'S');
        const bool points = std::string(c.puntos) == "P";
        EXPECT_EQ(form.LB_PUNTOS->isVisible(), points);
        EXPECT_EQ(form.PUNTOS->isVisible(), points);
        EXPECT_EQ(form.LB_IDEM_PTOS->isVisible(), points);
        EXPECT_EQ(form.IDEM_PTOS->isVisible(), points);
        key(form, Qt::Key_Escape);
    }
}

TEST_F(files, pageKeysMoveThroughTheClients)
{
    add(dm->TB_CLIENTES, {{{"NOMBRE", "UNO"}}, {{"NOMBRE", "DOS"}}, {{"NOMBRE", "TRES"}}});
    TF_Clientes form;
    showActive(form);
    // Home fixes the starting record, so the steps after it do not depend on where the form opens.
    key(form, Qt::Key_Home);
    EXPECT_EQ(form.NOMBRE->text(), "UNO");
    key(form, Qt::Key_PageDown);
    EXPECT_EQ(form.NOMBRE->text(), "DOS");
    // The position follows the record shown: DOS is the second of three.
    EXPECT_EQ(form.StatusIzquierda->text(), "2 : 3 ");
    key(form, Qt::Key_End);
    EXPECT_EQ(form.NOMBRE->text(), "TRES");
    key(form, Qt::Key_PageUp);
    EXPECT_EQ(form.NOMBRE->text(), "DOS");
}

TEST_F(files, clientBoxesHoldTheirLengthsAndTheCardTakesDigits)
{
    // IDEM_PTOS shows only with the points mode at "P"; without it the card could not be typed.
    menu->ModoPuntos = "P";
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    // Keys past a box's length are dropped, not reported: two characters here, so "123" leaves
    // "12". The phone and the fax hold nine, so ten and eleven digits end as the same number.
    typeIn(form, form.DTO, "123");
    EXPECT_EQ(form.DTO->text(), "12");
    typeIn(form, form.TELEFONO, "9123456789");
    EXPECT_EQ(form.TELEFONO->text(), "912345678");
    typeIn(form, form.FAX, "91234567890");
    EXPECT_EQ(form.FAX->text(), "912345678");
    // The box holds one character, so "45" stays at 4, which is in the range 0-5, and no tariff
    // message comes.
    typeIn(form, form.TARIFA, "45");
    EXPECT_EQ(form.TARIFA->text(), "4");
    // The letters and the minus sign are dropped one by one while the digits around them stay:
    // "12ab-3" leaves "123".
    typeIn(form, form.IDEM_PTOS, "12ab-3");
    EXPECT_EQ(form.IDEM_PTOS->text(), "123");
    // The file must hold the shortened values just as the boxes showed them, with no message on
    // the way.
    key(form, Qt::Key_F5);
    const auto row = table("datos_c.dbf").at(0);
    EXPECT_EQ(row.at("DTO"), "12");
    EXPECT_EQ(row.at("TELEFONO"), "912345678");
    EXPECT_EQ(row.at("FAX"), "912345678");
    EXPECT_EQ(row.at("TARIFA"), "4");
    EXPECT_EQ(row.at("IDEM_PTOS"), "123");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
}
