// A master form opened nested inside another form: the opener's tables stay open, the
// code of the record current at closing comes back, and ContextoLlamada is the opener's
// again, also when something fails.
#include <QTimer>

#include "datamodel/cdbedit.h"
#include "masters/anidado.h"
#include "masters/ffamilias.h"
#include "masters/ffclientes.h"
#include "masters/ffpagos.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::AbrirAnidado;
using masters::forms::TF_Clientes;
using masters::forms::TF_Familias;
using masters::forms::TF_Fpagos;
using masterstest::files;
using masterstest::whenShown;

TEST_F(files, nestedFamiliesFormAddsAndHandsBackItsCode)
{
    // A value other than 0, so a context merely reset to 0 would fail the check at the end.
    menu->ContextoLlamada = 7;
    engine::TDvDbf& families = dm->TB_FAMILIAS;
    families.SetHideDeletedRecs(true);
    families.Open();  // the opener's table
    int contextInside = 0;
    // Queued before AbrirAnidado, which returns only after the nested form has closed.
    whenShown<TF_Familias>([&](TF_Familias& form) {
        contextInside = menu->ContextoLlamada;
        showActive(form);
        key(form, Qt::Key_F2);
        type(form, "CONGELADOS");
        key(form, Qt::Key_F5);
        key(form, Qt::Key_Escape);
    });
    const QString code = AbrirAnidado([] { return new TF_Familias; });
    EXPECT_EQ(contextInside, 999);
    // The first family added gets 5 although the table had no rows, so the code is not a row
    // count.
    EXPECT_EQ(code, "5");
    EXPECT_EQ(menu->ContextoLlamada, 7);
    ASSERT_TRUE(families.Active());
    // The opener's table is left standing on the new record.
    EXPECT_EQ(families.FieldByName("FAMILIA").AsString(), "CONGELADOS");
    EXPECT_EQ(table("datos_f.dbf").at(0).at("CODIGO_F"), "5");
}

TEST_F(files, nestedOpeningGivesTheContextBackAfterAFailure)
{
    menu->ContextoLlamada = 3;
    whenShown<TF_Familias>([&](TF_Familias& form) { form.close(); });
    // The second function receives the code once the form has closed; its exception must reach the
    // caller with the context already restored.
    EXPECT_THROW(AbrirAnidado([] { return new TF_Familias; },
                              [](const QString&) { throw platform::Exception("the opener's box refused it"); }),
                 platform::Exception);
    EXPECT_EQ(menu->ContextoLlamada, 3);
    EXPECT_TRUE(dm->TB_FAMILIAS.Active());  // opened at creation, left for the opener
}

TEST_F(files, insertInThePaymentBoxAddsAMethodNested)
{
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    // Puts the focus in the payment box, so that Insert opens the payment methods form.
    QTest::mouseClick(form.F_PAGO, Qt::LeftButton);
    whenShown<TF_Fpagos>([&](TF_Fpagos& nested) {
        showActive(nested);
        key(nested, Qt::Key_F2);
        type(nested, "TARJETA");
        key(nested, Qt::Key_F5);
        key(nested, Qt::Key_Escape);
    });
    // Returns after the nested form has closed, so its results can be checked at once.
    key(form, Qt::Key_Insert);
    EXPECT_EQ(menu->ContextoLlamada, 0);
    ASSERT_TRUE(dm->TB_FPAGOS.Active());
    EXPECT_EQ(form.F_PAGO->text(), "3");
    key(form, Qt::Key_F5);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_EQ(table("datos_c.dbf").at(0).at("F_PAGO"), "3");
    EXPECT_EQ(table("datos_fp.dbf").at(0).at("FPAGO"), "TARJETA");
    key(form, Qt::Key_Escape);
    // With no opener's tables to keep, closing the clients form closes both, the payment table
    // included, unlike the nested closings above.
    EXPECT_FALSE(dm->TB_FPAGOS.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
}
