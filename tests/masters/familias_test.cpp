// The families form, driven by keys: the pattern every master form follows.
#include <QLabel>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "datamodel/frmview1.h"
#include "masters/ffamilias.h"
#include "platform/qt/dbgrid.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Familias;
using masterstest::files;
using masterstest::shown;

namespace {
// The texts come in the fixed order of this list, not in that of the layout. isVisible is false
// for every button while the window itself is hidden, so the form must be shown first.
QStringList visibleButtons(const TF_Familias& f)
{
    QStringList names;
    for (QPushButton* b : {f.BTN_F2, f.BTN_F3, f.BTN_F4, f.BTN_F5, f.BTN_F6, f.BTN_F10, f.BTN_F12})
        if (b->isVisible()) names << b->text();
    return names;
}
}  // namespace

TEST_F(files, familiesAddModifyDeleteByKeys)
{
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}}});
    TF_Familias form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Mantenimiento del Fichero de Familias (Articulos)");
    EXPECT_EQ(form.StatusDerecha->text(), " Fichero en Modo Consulta");
    EXPECT_EQ(form.StatusIzquierda->text(), "Registro : 1 de 1");
    // F5 and F6 belong to editing and are hidden while browsing. After F2 it is the other way
    // round, and only those two are left.
    EXPECT_EQ(visibleButtons(form), QStringList({"F2", "F3", "F4", "F10", "F12"}));
    EXPECT_FALSE(form.FAMILIA->isEnabled());

    // F2: the next code of control.dbf, written back at once; the name is typed.
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.StatusDerecha->text(), " Añadiendo un registro");
    EXPECT_EQ(visibleButtons(form), QStringList({"F5", "F6"}));
    EXPECT_EQ(focusName(form), "FAMILIA");
    EXPECT_EQ(form.CODIGO_F->text(), "6");  // the family above took 5
    // The counter has already moved although the record is not saved yet: the code is taken when
    // the record is begun, not when F5 posts it.
    EXPECT_EQ(counter("N_FAMILIAS"), "6");
    // The grid is locked during the edit, so no other row can be chosen while a record is unsaved.
    EXPECT_FALSE(form.DBGrid1->isEnabled());
    type(form, "FRUTAS");

    // Esc while inserting is refused with the closing text; the new record stays.
    key(form, Qt::Key_Return);  // the name is left, so Esc reaches the form
    key(form, Qt::Key_Escape);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("No se puede cerrar la ventana:\rSe está insertando/editando un registro."));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Editando());

    key(form, Qt::Key_F5);
    // F5 saves the record, returns to browsing and puts the focus back on the F2 button, ready for
    // the next one.
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(form.StatusDerecha->text(), " Consultando un registro");
    EXPECT_EQ(focusName(form), "BTN_F2");
    auto rows = table("datos_f.dbf");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("CODIGO_F"), "6");
    EXPECT_EQ(rows[1].at("FAMILIA"), "FRUTAS");

    // F4 changes the current record.
    key(form, Qt::Key_F4);
    EXPECT_EQ(form.StatusDerecha->text(), " Modificando un registro");
    EXPECT_EQ(focusName(form), "FAMILIA");
    // Everything is selected first, so the typed text replaces FRUTAS. Without this the letters
    // would be added to the old name, as the S is in the test of the other work year.
    QTest::keyClick(form.FAMILIA, Qt::Key_A, Qt::ControlModifier);
    type(form, "FRUTA FRESCA");
    key(form, Qt::Key_F5);
    rows = table("datos_f.dbf");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("FAMILIA"), "FRUTA FRESCA");
    // Changing a record takes no new code; the counter is still where F2 left it.
    EXPECT_EQ(counter("N_FAMILIAS"), "6");

    // F3 asks, names the family, and deletes on Yes.
    boxes.seen.clear();
    // No answer is queued for this question, and the record is deleted: without one the box is
    // answered with Yes. To say No, a test queues Escape first, as below.
    key(form, Qt::Key_F3);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Esta seguro de Borrar la familia : FRUTA FRESCA\rAviso de Borrado"));
    EXPECT_EQ(boxes.seen[0].title, "VENDARO_LOCAL ");
    rows = table("datos_f.dbf");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("FAMILIA"), "BEBIDAS");

    // No on the question keeps the record.
    boxes.answers.push_back(Qt::Key_Escape);
    key(form, Qt::Key_F3);
    EXPECT_EQ(table("datos_f.dbf").size(), 1u);

    // Esc in browse closes the form and its table.
    key(form, Qt::Key_Escape);
    // The same key that was refused during the insertion now closes the window, because no edit is
    // open.
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(dm->TB_FAMILIAS.Active());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(files, cancelledNewRecordLeavesItsCodeUsed)
{
    TF_Familias form;
    showActive(form);
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.CODIGO_F->text(), "5");
    type(form, "NADA");
    // F6 drops the record but does not give back its code: 5 was taken at F2, so the next record
    // gets 6 and the 5 stays unused.
    key(form, Qt::Key_F6);
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(focusName(form), "BTN_F2");
    EXPECT_TRUE(table("datos_f.dbf").empty());
    key(form, Qt::Key_F2);
    EXPECT_EQ(form.CODIGO_F->text(), "6");
    type(form, "LIMPIEZA");
    key(form, Qt::Key_F5);
    const auto rows = table("datos_f.dbf");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("CODIGO_F"), "6");
    EXPECT_EQ(counter("N_FAMILIAS"), "6");
}

TEST_F(files, anotherWorkYearRefusesNewRecordsOnly)
{
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}}});
    menu->AnoTrabajo -= 1;
    // Adding the family has moved the counter, so it is set back to 4 here. The check below then
    // shows that the refused F2 took no code.
    control({{"N_FAMILIAS", 4}});
    TF_Familias form;
    showActive(form);
    key(form, Qt::Key_F2);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Opción no disponible.");
    EXPECT_EQ(boxes.seen[0].text, shown("Esta trabajando/Consultando un Año distinto al del Sistema.\r"
                                        "No puede dar de altas registros comunes."));
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(table("datos_f.dbf").size(), 1u);
    EXPECT_EQ(counter("N_FAMILIAS"), "4");

    // Changing and deleting still work.
    key(form, Qt::Key_F4);
    EXPECT_TRUE(form.Editando());
    // Nothing is selected before typing, so the letter goes in front of the old name and BEBIDAS
    // becomes SBEBIDAS.
    type(form, "S");
    key(form, Qt::Key_F5);
    EXPECT_EQ(table("datos_f.dbf").at(0).at("FAMILIA"), "SBEBIDAS");
    key(form, Qt::Key_F3);
    EXPECT_TRUE(table("datos_f.dbf").empty());
}

TEST_F(files, restrictedLevelTwoSeesNoDeleteOrModify)
{
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}}});
    struct Case {
        bool restricted;
        int level;
        bool changes;
    } const cases[] = {{true, 2, false}, {true, 1, true}, {true, 3, true}, {false, 2, true}};
    // Only the two conditions together take the rights away: level 2 without the restriction may
    // change records, and so may levels 1 and 3 with it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "restricted " << c.restricted << " level " << c.level);
        menu->Restringido = c.restricted;
        menu->NivelSeguridad = c.level;
        TF_Familias form;
        showActive(form);
        EXPECT_EQ(form.BTN_F3->isVisible(), c.changes);
        EXPECT_EQ(form.BTN_F4->isVisible(), c.changes);
        // The keys are tried as well as the buttons, since hiding a button would not by itself
        // stop its key.
        key(form, Qt::Key_F4);
        EXPECT_EQ(form.Editando(), c.changes);
        // Where F4 opened an edit, F6 ends it, so that F3 and Esc below find the form browsing.
        key(form, Qt::Key_F6);
        boxes.answers.push_back(Qt::Key_Escape);  // No, where the question comes
        boxes.seen.clear();
        key(form, Qt::Key_F3);
        EXPECT_EQ(boxes.seen.size(), c.changes ? 1u : 0u);
        key(form, Qt::Key_Escape);
        // Where no question came, the queued answer was not used. Left there, it would answer a
        // question of a later case.
        boxes.answers.clear();
    }
}

TEST_F(files, emptyTableMessagesAndNothingDone)
{
    TF_Familias form;
    showActive(form);
    // Each key brings its own message and the list is compared in the order of the presses: F10,
    // F3, F4, F12.
    for (Qt::Key k : {Qt::Key_F10, Qt::Key_F3, Qt::Key_F4, Qt::Key_F12}) key(form, k);
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla de Familias vacia:\rNo hay registros que buscar."),
                                          shown("Tabla de Familias vacia:\rNo hay registros que Borrar."),
                                          shown("Tabla de Familias vacia  :\rNo hay ningun registro que modificar."),
                                          shown("Tabla de Familias vacia:\rNo hay registros que Imprimir.")}));
    EXPECT_FALSE(form.Editando());
}

TEST_F(files, tableThatCannotOpenLeavesTheFormForLeavingOnly)
{
    // A network desktop creates no table: the missing families file does not open.
    menu->DirRed = "//servidor";
    // The global pointer is cleared before the module is replaced, so it does not point to the old
    // one once that is destroyed. The new module is built after DirRed is set, and the pointer
    // then follows it.
    datamodel::DM_TABLAS = nullptr;
    dm = std::make_unique<datamodel::TDM_TABLAS>();
    datamodel::DM_TABLAS = dm.get();
    TF_Familias form;
    // The message is there before the form is shown: the constructor itself tries to open the
    // table and reports the failure.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Se ha producido un Error : \rNo se puede abrir el fichero de Familias."));
    EXPECT_EQ(form.StatusDerecha->text(), " Error: Tabla cerrada");
    showActive(form);
    // F2 opens no edit on the closed table, while Esc still closes the window.
    key(form, Qt::Key_F2);
    EXPECT_FALSE(form.Editando());
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(files, searchWindowPutsTheFormOnTheFamilyChosen)
{
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}},
                          {{"CODIGO_F", 2}, {"FAMILIA", "FRUTAS"}},
                          {{"CODIGO_F", 3}, {"FAMILIA", "LIMPIEZA"}}});
    TF_Familias form;
    showActive(form);
    EXPECT_EQ(form.FAMILIA->text(), "BEBIDAS");
    QString title;
    // The search window is modal and F10 does not return until it closes. The steps are therefore
    // queued beforehand and run in the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        title = v->windowTitle();
        // Small letters and the start of the name are enough: "fr" finds FRUTAS, and Enter accepts
        // it and closes the window.
        QTest::keyClicks(v->ed_buscar, QStringLiteral("fr"));  // the first column: the name
        QTest::keyClick(v->ed_buscar, Qt::Key_Return);
    });
    key(form, Qt::Key_F10);
    EXPECT_EQ(title, "Busqueda en el Fichero de Familias");
    EXPECT_EQ(form.FAMILIA->text(), "FRUTAS");
    EXPECT_EQ(form.CODIGO_F->text(), "2");
    EXPECT_EQ(form.StatusIzquierda->text(), "Registro : 2 de 3");
    EXPECT_TRUE(errors.empty()) << errors.front();
}
