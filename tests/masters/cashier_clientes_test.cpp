// The client form as a shop assistant types a client: Enter walks the boxes down the form
// as they are read, a number that does not convert is refused in plain Spanish, and a box
// of one value shows it selected when the form puts the focus back on it, so the key
// typed replaces it.
#include <QGroupBox>

#include "datamodel/cdbedit.h"
#include "masters/ffclientes.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Clientes;

class cashier : public masterstest::MastersTest {};

namespace {

// The boxes of the form's data panel in the order the focus chain takes them from NOMBRE
// round to NOMBRE again, each once.
QStringList focusChain(TF_Clientes& form)
{
    QStringList names;
    QWidget* w = form.NOMBRE;
    do {
        if (form.PN_DATOS->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&form) &&
            !names.contains(w->objectName()))
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form.NOMBRE);
    return names;
}

}  // namespace

TEST_F(cashier, enterWalksTheClientFormTopToBottom)
{
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}});
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}, {"F_PAGO", 1}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    ASSERT_EQ(focusName(form), "NOMBRE");
    // Enter by Enter, the boxes as the form shows them from Nombre down to the payment.
    const QStringList byEnter = {"DPTO",       "DOMICILIO", "LOCALIDAD", "CODPOSTAL", "PROVINCIA",
                                 "ULT_COMPRA", "TELEFONO",  "FAX",       "F_PAGO"};
    for (const QString& next : byEnter) {
        key(form, Qt::Key_Return);
        EXPECT_EQ(focusName(form), next);
    }
    // A town typed after the address lands in the town.
    key(form, Qt::Key_F6);
    key(form, Qt::Key_F4);
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Return);
    type(form, "SORIA");
    key(form, Qt::Key_F5);
    const auto row = table("datos_c.dbf").at(0);
    EXPECT_EQ(row.at("LOCALIDAD"), "SORIA");
    EXPECT_EQ(row.at("TELEFONO"), "0");
    // The whole chain, the client's own boxes after the shared ones, row by row.
    EXPECT_EQ(focusChain(form),
              (QStringList{"NOMBRE",     "DPTO",           "DOMICILIO", "LOCALIDAD", "CODPOSTAL", "PROVINCIA",
                           "ULT_COMPRA", "TELEFONO",       "FAX",       "F_PAGO",    "BTN_FPAGO", "EMAIL",
                           "WEB",        "NOTAS",          "TARIFA",    "DTO",       "RECARGO",   "EXCENTO",
                           "BANCO",      "BTN_CALENDARIO", "NIF"}));  // the first row's right-hand box, after the last one
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(cashier, aNumberThatDoesNotConvertIsRefusedInSpanish)
{
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    typeIn(form, form.TELEFONO, "91a");
    key(form, Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1u);
    // The message as the window shows it: UTF-8 text, its accents whole.
    const QString shown = QString::fromStdString(errors[0]);
    EXPECT_EQ(shown, QStringLiteral("'91a' no es un valor numérico válido")) << errors[0];
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
}

TEST_F(cashier, aOneValueBoxShowsItsValueSelectedWhenTheFocusComesBack)
{
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}, {"TARIFA", 2}}});
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_F4);
    // The tariff refused: the form puts the focus back on the box, "0" in it.
    typeIn(form, form.TARIFA, "7");
    key(form, Qt::Key_Return);
    ASSERT_EQ(boxes.seen.size(), 1u);
    reactivate(form);  // the form active again once the box is gone, as on a desktop
    ASSERT_EQ(focusName(form), "TARIFA");
    EXPECT_EQ(form.TARIFA->text(), "0");
    EXPECT_EQ(form.TARIFA->selectedText(), "0");
    type(form, "3");  // over the "0": the box holds one character
    EXPECT_EQ(form.TARIFA->text(), "3");
    // Entered by Enter from the box before it, the discount shows its value selected too.
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "DTO");
    EXPECT_EQ(form.DTO->selectedText(), form.DTO->text());
    key(form, Qt::Key_F5);
    EXPECT_EQ(table("datos_c.dbf").at(0).at("TARIFA"), "3");
}
