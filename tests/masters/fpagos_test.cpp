// The payment-method form: where it inserts, and what its cash box takes.
#include <QLabel>

#include "datamodel/cdbedit.h"
#include "masters/ffpagos.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Fpagos;
using masterstest::files;
using masterstest::shown;

// One record goes through insert, edit and delete in the same form, so each step needs the one
// before it. The checks read the .dbf bytes after each F5 or F3, not the form's own view of the
// table.
TEST_F(files, paymentMethodCashBoxTakesSNOrV)
{
    TF_Fpagos form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Mantenimiento del Fichero de Formas de Pago");
    key(form, Qt::Key_F2);
    EXPECT_EQ(focusName(form), "FPAGO");
    // The fixture's control record holds N_FPAGO 2, so the next code offered is 2 + 1 = 3.
    EXPECT_EQ(form.CODIGO->text(), "3");
    type(form, "VALE");
    typeIn(form, form.INCREMENTA, "x");  // not a key of the box
    EXPECT_EQ(form.INCREMENTA->text(), "");
    QTest::keyClicks(form.INCREMENTA, "v");
    EXPECT_EQ(form.INCREMENTA->text(), "V");
    key(form, Qt::Key_F5);
    auto rows = table("datos_fp.dbf");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("CODIGO"), "3");
    EXPECT_EQ(rows[0].at("FPAGO"), "VALE");
    EXPECT_EQ(rows[0].at("INCREMENTA"), "V");
    EXPECT_EQ(form.StatusIzquierda->text(), "Registro 1 : 1");

    // Emptied, the box becomes "N" when it is left.
    key(form, Qt::Key_F4);
    // An empty text only clicks, selects and erases, so the focus is still in the box when F5
    // saves.
    typeIn(form, form.INCREMENTA, "");
    key(form, Qt::Key_F5);
    EXPECT_EQ(table("datos_fp.dbf").at(0).at("INCREMENTA"), "N");

    // No answer is queued, so the fixture presses Enter, which means Yes. table() skips records
    // marked with an asterisk.
    key(form, Qt::Key_F3);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Esta seguro de Borrar la Forma de Pago : VALE\rAviso de Borrado"));
    EXPECT_TRUE(table("datos_fp.dbf").empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(files, emptyPaymentMethodsGiveTheirOwnTexts)
{
    TF_Fpagos form;
    showActive(form);
    // Each key raises one box, and the expected texts follow this key order.
    for (Qt::Key k : {Qt::Key_F10, Qt::Key_F3, Qt::Key_F4, Qt::Key_F12}) key(form, k);
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla de Formas de Pagos vacia:\rNo hay registros que buscar."),
                                          shown("Tabla de Formas de Pagos vacia:\rNo hay registros que Borrar."),
                                          shown("Tabla de Formas de Pago vacia : :\rNo hay ningun registro que modificar."),
                                          shown("Tabla de Formas de Pago vacia:\rNo hay registros que Imprimir.")}));
}
