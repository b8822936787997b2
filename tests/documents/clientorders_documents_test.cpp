// The client order printed with its notes, its notes kept with F7, and its conversion
// into a credit delivery note noted in the notes.
#include <QCheckBox>
#include <QLineEdit>

#include "datamodel/fo_impre.h"
#include "platform/qt/dbmemo.h"
#include "tests/documents/pedidosfixture.h"

using pedidostest::Tf_pedcli;
using presupuestostest::shown;

class clientorders : public pedidostest::OrdersTest {};

TEST_F(clientorders, f7KeepsTheNotesAndRefusesOnAnEmptyTable)
{
    Tf_pedcli form;
    showActive(form);
    key(form, Qt::Key_F7);
    // The table has no order yet, so F7 has no header to hold the notes; it tells the person and
    // leaves the panel closed.
    EXPECT_EQ(boxes.texts(), QStringList{shown("No puede Añadir/Modificar/Visualizar anotaciones :\rNo hay ningun "
                                               "Pedido en la tabla.")});
    EXPECT_FALSE(hijo<QWidget>(form, "pn_notas")->isVisible());
    nuevoPedido(form, QStringLiteral("5"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminarPedido(form);
    key(form, Qt::Key_F7);
    ASSERT_TRUE(hijo<QWidget>(form, "pn_notas")->isVisible());
    ASSERT_EQ(focusName(form), "NOTAS");
    captura(form, QStringLiteral("tf_pedcli_notas"));
    QTest::keyClicks(hijo<QWidget>(form, "NOTAS"), QStringLiteral("Entregar el lunes"));
    // The header is held by the notes: no browsing key acts, the form does not close.
    key(form, Qt::Key_F2);
    // F2 would start a second order; the count of one shows that the key was ignored while the
    // notes were open.
    EXPECT_EQ(pedidos().size(), 1u);
    key(form, Qt::Key_F7);
    EXPECT_FALSE(hijo<QWidget>(form, "pn_notas")->isVisible());
    // The second F7 ends the editing and puts the form back in browsing, where keys act on orders
    // again.
    EXPECT_EQ(form.ModoPedido(), "Consulta");
    // The row is read again before its notes are checked, so that the text compared is the stored
    // one.
    dm->TB_PEDC_CAB.Refresh();
    EXPECT_EQ(dm->TB_PEDC_CAB.FieldByName("NOTAS").AsString(), "Entregar el lunes");
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

// The notes panel's help line promises Ctrl+Tab for a tab and Ctrl+Enter for a new line.
TEST_F(clientorders, theNotesTakeCtrlTabAsATabAndCtrlEnterAsANewLine)
{
    Tf_pedcli form;
    showActive(form);
    nuevoPedido(form, QStringLiteral("5"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminarPedido(form);
    key(form, Qt::Key_F7);
    ASSERT_EQ(focusName(form), "NOTAS");
    QTest::keyClicks(hijo<QWidget>(form, "NOTAS"), QStringLiteral("Uno"));
    key(form, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(hijo<QWidget>(form, "NOTAS"), QStringLiteral("Dos"));
    key(form, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(hijo<QWidget>(form, "NOTAS"), QStringLiteral("Tres"));
    // Both combinations must stay inside the memo: had Ctrl+Tab moved the focus, the later words
    // would have gone on without the tab.
    EXPECT_EQ(focusName(form), "NOTAS");
    EXPECT_EQ(hijo<platform::qt::TDBMemo>(form, "NOTAS")->toPlainText(), QStringLiteral("Uno\tDos\nTres"));
    key(form, Qt::Key_F7);
    EXPECT_FALSE(hijo<QWidget>(form, "pn_notas")->isVisible());
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

TEST_F(clientorders, theOrderPrintsItsNotesAfterTheLastLineAndNoPricesUnvalued)
{
    Tf_pedcli form;
    showActive(form);
    nuevoPedido(form, QStringLiteral("5"));
    // Two units at 110,00 make 220,00 and one at 9,90 brings the order to 229,90, the total looked
    // for in both printings.
    lineaPedido(form, QStringLiteral("2"), QStringLiteral("A1"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminarPedido(form);
    key(form, Qt::Key_F7);
    QTest::keyClicks(hijo<QWidget>(form, "NOTAS"), QStringLiteral("URGENTE"));
    key(form, Qt::Key_F7);
    struct Caso {
        // The choice in the printing dialog: 0 prints prices and 1 leaves them out, though the
        // order's total is still printed. With the breakdown, only rates that have an amount
        // appear, so a line for 0 % must be missing.
        int opcion;
        bool desglose;
        std::vector<const char*> hay, falta;
    } const casos[] = {
        {0,
         true,
         {"Pedido de Cliente", "Pedido Nº :", "31", "TIENDA PEPA", "JUAN PEREZ", "Importe", "TORNILLOS", "110,00", "9,90",
          "TOTAL  PEDIDO", "229,90", "Neto 21%", "URGENTE"},
         {"Total Pedido :", "Neto 0%"}},
        {1, false, {"TORNILLOS", "TUERCAS", "Total Pedido :", "229,90", "URGENTE"}, {"110,00", "TOTAL  PEDIDO", "Neto 21%"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcion);
        // Set up before F11 because the dialog opens inside that key press, and the test could not
        // reach it afterwards.
        masterstest::whenShown<datamodel::forms::TO_IMPRE>([&c](datamodel::forms::TO_IMPRE& o) {
            o.setItemIndex(c.opcion);
            o.Desglosar->setChecked(c.desglose);
            o.Btn_Imprimir->click();
        });
        // Made anew for each case, so that one preview is expected each time and the texts of the
        // two cases never mix.
        masterstest::Previews vistas;
        key(form, Qt::Key_F11);
        ASSERT_EQ(vistas.shown.size(), 1);
        const QString texto = vistas.shown.front();
        // The expected texts are UTF-8 literals, and some hold characters outside ASCII, such as
        // the "º" of the order number.
        for (const char* parte : c.hay)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
        for (const char* parte : c.falta)
            EXPECT_FALSE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();
        // The notes come after the last line.
        EXPECT_GT(texto.indexOf(QStringLiteral("URGENTE")), texto.lastIndexOf(QStringLiteral("TUERCAS")));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

TEST_F(clientorders, f6TwiceMakesTwoNotesNumberedFromOneAndBothAreNoted)
{
    Tf_pedcli form;
    showActive(form);
    nuevoPedido(form, QStringLiteral("5"));
    // A1 is typed in two separate lines on purpose: the notes must copy the three lines as they
    // are, not join the two of the same article. Its three units at 110,00 make 330,00 and the
    // three of A2 at 9,90 make 29,70.
    lineaPedido(form, QStringLiteral("2"), QStringLiteral("A1"));
    lineaPedido(form, QStringLiteral("3"), QStringLiteral("A2"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminarPedido(form);
    key(form, Qt::Key_F6);
    key(form, Qt::Key_F6);
    // The whole list is compared, so the second F6 must ask again and make a new note, not refuse
    // because the order was already converted.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("¿Desea pasar a albaran el pedido nº 31?"),
                                          QStringLiteral("Hemos generado el Albaran nº 501"),
                                          QStringLiteral("¿Desea pasar a albaran el pedido nº 31?"),
                                          QStringLiteral("Hemos generado el Albaran nº 502")}));
    // The order form does not keep the delivery notes' table open after the conversion.
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
    const auto notas = masterstest::records(year("datos_dc.dbf"));
    const auto lineasNota = masterstest::records(year("datos_dl.dbf"));
    ASSERT_EQ(notas.size(), 2u);
    ASSERT_EQ(lineasNota.size(), 6u);
    for (std::size_t n = 0; n < 2; ++n) {
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(lineasNota[n * 3 + k].at("N_ALBARAN"), std::to_string(501 + n));
            EXPECT_EQ(lineasNota[n * 3 + k].at("N_LINEA"), std::to_string(k + 1));
        }
        // 330,00 at 21 % and 29,70 at 10 %: the note is worth its lines.
        EXPECT_EQ(notas[n].at("TOTAL_EU"), "359.70");
    }
    const auto pedido = pedidos().at(0);
    EXPECT_EQ(pedido.at("COMPLETO"), "");
    // The order is read again because both conversions wrote to its notes; the second adds its
    // line below the first and does not replace it.
    dm->TB_PEDC_CAB.Refresh();
    // Windows-1252 inside the engine: "º" is BAh.
    EXPECT_EQ(dm->TB_PEDC_CAB.FieldByName("NOTAS").AsString(), "Pasado a albaran n\xBA 501\r\nPasado a albaran n\xBA 502");
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

TEST_F(clientorders, aClientZeroOrderPrintsNoClientWhateverRecordTheClientsTableStandsOn)
{
    Tf_pedcli form;
    showActive(form);
    nuevoPedido(form, QStringLiteral("0"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A2"));
    terminarPedido(form);
    // The clients' table is put on client 5, whose printed name is JUAN PEREZ, so a report that
    // took the client from the current record without checking the order's own number would show
    // it.
    ASSERT_TRUE(dm->TB_CLIENTES.Locate("CODIGO", {platform::Variant(5LL)}, {}));
    masterstest::whenShown<datamodel::forms::TO_IMPRE>([](datamodel::forms::TO_IMPRE& o) { o.Btn_Imprimir->click(); });
    masterstest::Previews vistas;
    key(form, Qt::Key_F11);
    ASSERT_EQ(vistas.shown.size(), 1);
    // The order's line must be there, so that the missing name cannot be the result of an empty
    // report.
    EXPECT_TRUE(vistas.shown.front().contains(QStringLiteral("TUERCAS")));
    EXPECT_FALSE(vistas.shown.front().contains(QStringLiteral("JUAN PEREZ")));
    form.close();
}
