// The note picker of the delivery-note invoicing: the client's pending notes only, one row
// or several chosen, every row with "Todos", and the boxes for no client and for a client
// with nothing pending.
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <functional>

#include "documents/fbclicdto.h"
#include "masters/ffclientes.h"
#include "tests/documents/facturafixture.h"

namespace facturatest {

using documents::forms::TFBCLICDTO;

namespace {

// F10 in the note-number box with `step` run on the picker once it shows; answers whether
// it showed.
bool conSelector(TF_FCDTO& form, const std::function<void(TFBCLICDTO&)>& step)
{
    // The shot has to be queued before the key is sent: F10 opens the picker modally, and a
    // zero-delay timer then runs inside the picker's own event loop, where the picker is the
    // active modal widget.
    bool mostrado = false;
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<TFBCLICDTO*>(QApplication::activeModalWidget());
        if (!p) return;
        mostrado = true;
        step(*p);
    });
    form.N_Albaran->setFocus();
    // When a picker opens, this returns only after it has closed, so whatever step has stored is
    // ready for the caller to read.
    QTest::keyClick(form.N_Albaran, Qt::Key_F10);
    return mostrado;
}

// Reads column 0, the note number, from the top row down, so comparing the result checks the order
// of the rows as well as their content.
QStringList numeros(const QTableWidget* g)
{
    QStringList all;
    for (int r = 0; r < g->rowCount(); ++r) all << g->item(r, 0)->text();
    return all;
}

}  // namespace

// F10 with the client box empty must end in the message alone. The step rejects the picker in case
// it does open, so that a failure ends the test instead of leaving it waiting in a modal window.
TEST_F(invoicing, pickerAsksForAClientFirst)
{
    notas({{101, 1, 10, 2.1}});
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QString(), {});
    EXPECT_FALSE(conSelector(form, [](TFBCLICDTO& p) { p.reject(); }));
    EXPECT_EQ(boxes.texts(), QStringList{shown("Información Incompleta :\rNo ha seleccionado ningún cliente.")});
    EXPECT_TRUE(form.pn_op1->isEnabled());  // nothing was opened: the client can still be typed
    EXPECT_TRUE(form.seleccion->count() == 0);
    key(form, Qt::Key_F6);
}

TEST_F(invoicing, pickerOfAClientWithNothingPendingSaysSo)
{
    // Both notes of client 2 carry "S", one with invoice number 7 and one with a number of zeros,
    // and neither counts as pending. Note 101 keeps the table from being short of pending notes in
    // general: the message is about this client only.
    notas({{101, 1, 10, 2.1}, {102, 2, 20, 4.2, 0, 0, "7", "S"}, {103, 2, 30, 6.3, 0, 0, "00000000", "S"}});
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("2"), {});
    // Text left in the number box, to show that a search that finds nothing empties it.
    form.N_Albaran->setText(QStringLiteral("55"));
    EXPECT_FALSE(conSelector(form, [](TFBCLICDTO& p) { p.reject(); }));
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Sin albaranes :\rEste cliente no tiene albaranes o estan todos facturados.")});
    EXPECT_EQ(form.N_Albaran->text(), QString());
    // Unlike the case with no client, the panel is locked here although no note was taken.
    EXPECT_FALSE(form.pn_op1->isEnabled());
    EXPECT_EQ(form.seleccion->count(), 0);
    key(form, Qt::Key_F6);
}

TEST_F(invoicing, pickerListsTheClientsPendingNotesAndTakesTheRowsChosen)
{
    // Client 1: 101, 103 and 105 pending, 102 invoiced; client 2: 104 pending.
    notas({{105, 1, 50, 10.5}, {101, 1, 10, 2.1}, {102, 1, 20, 4.2, 0, 0, "3", "S"}, {103, 1, 30, 6.3}, {104, 2, 40, 8.4}});
    // The choice runs inside the open picker and must also close it, or F10 would not return. The
    // list is what the invoice must then hold, in order.
    struct Caso {
        const char* nombre;
        std::function<void(TFBCLICDTO&)> eleccion;
        QStringList tomadas;
    };
    const Caso casos[] = {
        {"one row, the current one",
         [](TFBCLICDTO& p) {
             // The picker opens on its first row, 101, so one Down reaches 103 and Return takes
             // it.
             QTest::keyClick(p.Grid, Qt::Key_Down);
             QTest::keyClick(p.Grid, Qt::Key_Return);
         },
         {"103"}},
        {"two rows selected",
         [](TFBCLICDTO& p) {
             // Row 2 is selected before row 0, yet the notes arrive as 101 and 105: they are taken
             // in row order, not in the order of selection. Selecting through the model leaves the
             // current row alone.
             p.Grid->selectionModel()->select(p.Grid->model()->index(2, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
             p.Grid->selectionModel()->select(p.Grid->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
             QTest::keyClick(p.ebuscar, Qt::Key_Return);
         },
         {"101", "105"}},
        {"every row", [](TFBCLICDTO& p) { QTest::mouseClick(p.btn_todos, Qt::LeftButton); }, {"101", "103", "105"}},
        {"none", [](TFBCLICDTO& p) { QTest::keyClick(p.Grid, Qt::Key_Escape); }, {}},
    };
    // The cases share the same notes. F6 at the end of each one releases what it took, so the next
    // finds 101, 103 and 105 pending again and is proposed number 16 too.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TF_FCDTO form;
        showActive(form);
        nuevaCon(form, QStringLiteral("1"), {});
        QStringList listadas;
        QString cliente, titulo;
        // The texts are copied before the choice is made, because the choice closes the picker.
        ASSERT_TRUE(conSelector(form, [&](TFBCLICDTO& p) {
            listadas = numeros(p.Grid);
            cliente = p.StatusDerecha->text();
            titulo = p.windowTitle();
            c.eleccion(p);
        }));
        // The notes were stored with 105 first, so this order shows that the picker lists by
        // number and not as stored.
        EXPECT_EQ(listadas, (QStringList{"101", "103", "105"}));
        EXPECT_EQ(cliente, "CLiente : [1]RECARGO SL");
        EXPECT_EQ(titulo, "Búsqueda en el fichero de Ventas - Albaranes ");
        EXPECT_EQ(lista(form.seleccion), c.tomadas);
        for (const QString& n : c.tomadas) EXPECT_EQ(enlaces()[n.toStdString()], "16/S") << n.toStdString();
        EXPECT_FALSE(form.pn_op1->isEnabled());  // date and client stay as they are from here
        EXPECT_EQ(form.sel_mult->count(), 0);
        key(form, Qt::Key_F6);
        // Cancelling must release only the notes of this invoice: 102 keeps its old one and 104
        // was not touched.
        EXPECT_EQ(enlaces()["102"], "3/S");
        EXPECT_EQ(enlaces()["104"], "/N");
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
}

TEST_F(invoicing, pickerSearchBoxLocatesTheTypedNumber)
{
    // 112 contains "12" but does not start with it, so landing on row 2, note 123, shows that the
    // search matches from the start of the number.
    notas({{101, 1, 10, 2.1}, {112, 1, 20, 4.2}, {123, 1, 30, 6.3}});
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("1"), {});
    int fila = -1;
    QStringList avisos;
    ASSERT_TRUE(conSelector(form, [&](TFBCLICDTO& p) {
        QTest::keyClicks(p.ebuscar, QStringLiteral("12"));
        fila = p.Grid->currentRow();
        p.ebuscar->clear();
        QTest::keyClicks(p.ebuscar, QStringLiteral("9"));
        QTest::mouseClick(p.btn_localiza, Qt::LeftButton);
        // Kept before Return is pressed, so that the box counted is the one from the locate
        // button.
        avisos = boxes.texts();
        // The failed search for "9" left the current row on 123, and Return takes that row
        // whatever the box says.
        QTest::keyClick(p.ebuscar, Qt::Key_Return);
    }));
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(avisos, QStringList{shown("Busqueda erronea :\rNo se ha localizado el registro especificado.")});
    EXPECT_EQ(lista(form.seleccion), QStringList{"123"});
    key(form, Qt::Key_F6);
}

}  // namespace facturatest

namespace facturatest {

TEST_F(invoicing, insertInTheClientBoxOpensTheClientsNestedAndTakesTheCodeLeftThere)
{
    // An arbitrary starting value: finding it again afterwards shows that it was put back and not
    // merely reset.
    menu->ContextoLlamada = 4;
    TF_FCDTO form;
    showActive(form);
    key(form, Qt::Key_F2);
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CLIENTE");
    int contextoDentro = 0;
    QTimer::singleShot(0, [&] {
        auto* nested = qobject_cast<masters::forms::TF_Clientes*>(QApplication::activeModalWidget());
        if (!nested) return;
        contextoDentro = menu->ContextoLlamada;
        showActive(*nested);
        // The two moves end on client 1, the record that is current when Escape closes the form
        // and so the code that is taken.
        key(*nested, Qt::Key_PageDown);
        key(*nested, Qt::Key_PageUp);
        key(*nested, Qt::Key_Escape);
    });
    key(form, Qt::Key_Insert);
    EXPECT_EQ(contextoDentro, 999);
    EXPECT_EQ(menu->ContextoLlamada, 4);
    EXPECT_TRUE(dm->TB_CLIENTES.Active());  // the form's own, left open by the nested form
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("CLIENTE").AsInteger(), 1);
    EXPECT_EQ(form.NOMBRE->text(), "RECARGO SL");
    key(form, Qt::Key_Return);
    EXPECT_EQ(focusName(form), "N_Albaran");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    key(form, Qt::Key_F6);
}

TEST_F(invoicing, aDeletedNoteShowsInThePickerButIsNotTaken)
{
    notas({{101, 1, 10, 2.1}, {102, 1, 20, 4.2}});
    dm->TB_CDTO_CAB.Open();
    // Asserted, because after a failed Locate the Delete would fall on some other note.
    ASSERT_TRUE(dm->TB_CDTO_CAB.Locate("N_ALBARAN", {platform::Variant(102LL)}, {}));
    dm->TB_CDTO_CAB.Delete();
    dm->TB_CDTO_CAB.Close();
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("1"), {});
    QStringList listadas;
    ASSERT_TRUE(conSelector(form, [&](TFBCLICDTO& p) {
        listadas = numeros(p.Grid);
        QTest::mouseClick(p.btn_todos, Qt::LeftButton);
    }));
    EXPECT_EQ(listadas, (QStringList{"101", "102"}));
    // The deleted note is skipped and the rest of the choice still goes in.
    EXPECT_EQ(lista(form.seleccion), QStringList{"101"});
    key(form, Qt::Key_F6);
}

}  // namespace facturatest
