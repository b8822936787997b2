// The article form's look-ups from its boxes: the family and supplier searches, a family
// added nested with Ins, the month calendar of a date box; the unit boxes and the label
// text; the picture of the notes page; a supplier being added in another window.
#include <QCalendarWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include "datamodel/cdbedit.h"
#include "datamodel/frmview1.h"
#include "masters/ffamilias.h"
#include "masters/ffarticulos.h"
#include "masters/ffproveedores.h"
#include "platform/qt/calendario.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::TF_Articulos;
using masters::forms::TF_Familias;
using masters::forms::TF_Proveedores;
using masterstest::articles;
using masterstest::shown;
using masterstest::whenShown;

namespace {

// Types `text` and Enter into the search window once it shows; keeps its title.
void elegirEnBusqueda(QString& title, const QString& text)
{
    QTimer::singleShot(0, [&title, text] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        title = v->windowTitle();
        QTest::keyClicks(v->ed_buscar, text);
        QTest::keyClick(v->ed_buscar, Qt::Key_Return);
    });
}
}  // namespace

TEST_F(articles, familyAndSupplierBoxesSearchAndInsertAddsAFamilyNested)
{
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}}, {{"CODIGO_F", 2}, {"FAMILIA", "FRUTAS"}}});
    add(dm->TB_PROVEEDORES, {{{"CODIGO", 3}, {"NOMBRE", "NORTE"}}, {{"CODIGO", 4}, {"NOMBRE", "SUR"}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    QTest::mouseClick(form.FAMILIA, Qt::LeftButton);
    QString title;
    elegirEnBusqueda(title, "fr");
    key(form, Qt::Key_F10);
    EXPECT_EQ(title, "Busqueda en el Fichero de Familias");
    EXPECT_EQ(form.FAMILIA->text(), "2");

    elegirEnBusqueda(title, "su");
    QTest::mouseClick(form.b_proveedor[1], Qt::LeftButton);
    EXPECT_EQ(title, "Busqueda en el Fichero de Proveedores");
    EXPECT_EQ(form.PROV[1]->text(), "4");

    // Ins: the families form nested; its new family's code comes back into the box.
    QTest::mouseClick(form.FAMILIA, Qt::LeftButton);
    whenShown<TF_Familias>([](TF_Familias& nested) {
        showActive(nested);
        key(nested, Qt::Key_F2);
        type(nested, "CONGELADOS");
        key(nested, Qt::Key_F5);
        key(nested, Qt::Key_Escape);
    });
    key(form, Qt::Key_Insert);
    EXPECT_EQ(menu->ContextoLlamada, 0);
    EXPECT_TRUE(dm->TB_FAMILIAS.Active());
    EXPECT_EQ(form.FAMILIA->text(), "7");  // the two families above took 5 and 6
    key(form, Qt::Key_F5);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    const auto row = articles_().at(0);
    EXPECT_EQ(row.at("FAMILIA"), "7");
    EXPECT_EQ(row.at("PROVEEDOR1"), "4");
    EXPECT_EQ(table("datos_f.dbf").back().at("FAMILIA"), "CONGELADOS");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(articles, emptySupplierFileSaysSo)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    QTest::mouseClick(form.PROV[0], Qt::LeftButton);
    key(form, Qt::Key_F10);
    EXPECT_EQ(boxes.texts(), QStringList({shown("Tabla de Proveedores Vacia:\rNo hay registros que buscar.")}));
    key(form, Qt::Key_F6);
}

TEST_F(articles, offerDateFromTheMonthCalendarAndTheUnitBoxes)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    QTest::mouseClick(form.OF_FINAL, Qt::LeftButton);
    key(form, Qt::Key_F10);
    ASSERT_TRUE(form.Calendario->isVisible());
    form.Calendario->calendario()->setSelectedDate(QDate(2026, 3, 9));
    QWidget* days = form.Calendario->calendario()->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(form.Calendario->isVisible());
    EXPECT_EQ(focusName(form), "OF_FINAL");

    // The unit: a price per kilogram on the label.
    QTest::mouseClick(form.MEDIDA[2], Qt::LeftButton, {}, QPoint(6, form.MEDIDA[2]->height() / 2));  // its circle
    typeIn(form, form.PVP0, "10");
    typeIn(form, form.TARA, "0.5");
    QTest::mouseClick(form.TIPO, Qt::LeftButton);
    key(form, Qt::Key_F5);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    const auto row = articles_().at(0);
    EXPECT_EQ(row.at("OF_FINAL"), "20260309");
    EXPECT_EQ(row.at("MEDIDA"), "2");
    EXPECT_EQ(row.at("TARA"), "0.500");
    EXPECT_FALSE(row.at("ETIQUETA").empty());
    EXPECT_TRUE(form.MEDIDA[2]->isChecked());
}

TEST_F(articles, notesPageShowsThePictureWhenItsFileIsThere)
{
    const std::string picture = dir.path() + "/foto.png";
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    articulos({{{"CODIGO", 1}, {"REFERENCIA", "R1"}, {"FOTO", picture}},
               {{"CODIGO", 2}, {"REFERENCIA", "R2"}, {"FOTO", dir.path() + "/no_esta.png"}}});
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TS_Notas);
    EXPECT_FALSE(form.IMAGEN->pixmap().isNull());
    EXPECT_FALSE(form.btn_buscaf->isVisible());
    form.BTN_F2->setFocus();
    key(form, Qt::Key_PageDown);
    EXPECT_TRUE(form.IMAGEN->pixmap().isNull());

    // While editing, the clear button empties the path and the picture.
    key(form, Qt::Key_PageUp);
    key(form, Qt::Key_F4);
    key(form, Qt::Key_N, Qt::ControlModifier);  // a page key of browse mode only
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TS_Articulo);
    form.PageControl1->setCurrentWidget(form.TS_Notas);
    ASSERT_TRUE(form.btn_limpiaf->isVisible());
    QTest::mouseClick(form.btn_limpiaf, Qt::LeftButton);
    EXPECT_TRUE(form.IMAGEN->pixmap().isNull());
    key(form, Qt::Key_F5);
    EXPECT_EQ(articles_().at(0).at("FOTO"), "");
}

// Two windows at once: the article form and the supplier form, where a new supplier is being
// typed. Giving up the article's changes shows the article again with its supplier's name
// looked up; that look-up leaves the new supplier alone, and it is written only when its own
// form accepts it.
TEST_F(articles, aSupplierBeingAddedElsewhereIsWrittenOnlyByItsOwnForm)
{
    add(dm->TB_PROVEEDORES, {{{"CODIGO", 3}, {"NOMBRE", "NORTE"}}});
    articulos({{{"REFERENCIA", "A1"}, {"DESCRIPCIO", "AGUA"}, {"PROVEEDOR", 3}}});
    for (const bool acepta : {false, true}) {
        SCOPED_TRACE(acepta ? "the supplier accepted" : "the supplier given up");
        TF_Articulos form;
        showActive(form);
        key(form, Qt::Key_F4);
        // The supplier form over the article form's tables, as when it is opened from it.
        menu->ContextoLlamada = 999;
        TF_Proveedores proveedores;
        menu->ContextoLlamada = 0;
        showActive(proveedores);
        key(proveedores, Qt::Key_F2);
        type(proveedores, "NUEVO");
        key(form, Qt::Key_F6);
        EXPECT_EQ(form.StatusDerecha->text(), " Consultando un registro");
        ASSERT_EQ(table("datos_p.dbf").size(), 1u);  // nothing of the new supplier yet
        key(proveedores, acepta ? Qt::Key_F5 : Qt::Key_F6);
        const auto rows = table("datos_p.dbf");
        ASSERT_EQ(rows.size(), acepta ? 2u : 1u);
        EXPECT_EQ(rows[0].at("NOMBRE"), "NORTE");
        if (acepta) EXPECT_EQ(rows[1].at("NOMBRE"), "NUEVO");
        proveedores.close();
        key(form, Qt::Key_Escape);
    }
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
}
