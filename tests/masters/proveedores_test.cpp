// The supplier form: its boxes' key filters, the calendar of the last purchase and the
// main window's registry of the master forms.
#include <QCalendarWidget>
#include <QLabel>

#include "datamodel/cdbedit.h"
#include "masters/ffclientes.h"
#include "masters/ffpagos.h"
#include "masters/ffproveedores.h"
#include "masters/registro.h"
#include "platform/qt/calendario.h"
#include "shell/formregistry.h"
#include "tests/masters/mastersfixture.h"

using masters::forms::TF_Proveedores;
using masterstest::files;

TEST_F(files, supplierBoxesTakeOnlyTheirKeysAndTheCalendarGivesTheDate)
{
    // Gives the code 1, typed into F_PAGO further down, a payment method to refer to.
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}});
    TF_Proveedores form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Mantenimiento del Fichero de Proveedores");
    key(form, Qt::Key_F2);
    // The control record's N_PROVEEDO is 10, so the new supplier is offered 11.
    EXPECT_EQ(form.CODIGO_F->text(), "11");
    type(form, "DISTRIBUCIONES");
    // Keys arrive one at a time and those refused are dropped without stopping the rest: the
    // hyphen and the "a" go, leaving 951234.
    typeIn(form, form.TELEFONO, "95-12a34");
    EXPECT_EQ(form.TELEFONO->text(), "951234");
    typeIn(form, form.FAX, "9x5");
    EXPECT_EQ(form.FAX->text(), "95");
    typeIn(form, form.F_PAGO, "1");

    // F10 in the last-purchase box: the month calendar; Enter on a day stores it.
    QTest::mouseClick(form.ULT_COMPRA, Qt::LeftButton);
    key(form, Qt::Key_F10);
    ASSERT_TRUE(form.Calendario->isVisible());
    // This only moves the selection. The date is taken by Enter, which goes to the calendar's
    // inner day view, found by the object name Qt gives it.
    form.Calendario->calendario()->setSelectedDate(QDate(2026, 3, 9));
    QWidget* days = form.Calendario->calendario()->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(form.Calendario->isVisible());
    // The focus has to come back to the box, so that F5 reaches the form and saves.
    EXPECT_EQ(focusName(form), "ULT_COMPRA");
    key(form, Qt::Key_F5);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto rows = table("datos_p.dbf");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NOMBRE"), "DISTRIBUCIONES");
    EXPECT_EQ(rows[0].at("TELEFONO"), "951234");
    EXPECT_EQ(rows[0].at("FAX"), "95");
    EXPECT_EQ(rows[0].at("F_PAGO"), "1");
    // A .dbf holds a date as eight digits, year first: 9 March 2026 is 20260309.
    EXPECT_EQ(rows[0].at("ULT_COMPRA"), "20260309");
    EXPECT_EQ(counter("N_PROVEEDO"), "11");
}

TEST_F(files, masterFormsAreRegisteredWhereTheMainWindowOpensThem)
{
    // The registry outlives a single test, so it is emptied first, to count only what
    // RegisterForms adds, and again at the end.
    shell::ClearForms();
    masters::RegisterForms();
    for (auto [seccion, boton] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1}, std::pair{3, 5}})
        EXPECT_NE(shell::FormFor(seccion, boton), nullptr) << seccion << "/" << boton;
    EXPECT_EQ(shell::FormFor(1, 3), nullptr);  // the inventory count is not a master form

    // The clients' opener shows the client form and frees it when it closes.
    QTimer::singleShot(0, [] {
        // Queued before the opener is called, since that call returns only when the modal form
        // closes; this runs from the form's own event loop.
        QWidget* form = QApplication::activeModalWidget();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), "F_Clientes");
        form->close();
    });
    (*shell::FormFor(3, 1))();
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    shell::ClearForms();
}

TEST_F(files, eachFormNamesItsOwnFileWhenItCannotOpen)
{
    // A network desktop creates no table: none of the master files is there to open.
    menu->DirRed = "//servidor";
    // The fixture built its module before DirRed was set, so a new one is made. The global pointer
    // stays null while the old module is replaced.
    datamodel::DM_TABLAS = nullptr;
    dm = std::make_unique<datamodel::TDM_TABLAS>();
    datamodel::DM_TABLAS = dm.get();
    struct Case {
        std::function<masters::forms::TMasterForm*()> make;
        const char* text;
    } const cases[] = {
        {[] { return new masters::forms::TF_Fpagos; },
         "Se ha producido un Error: : :\rNo se puede abrir el fichero de Formas de Pagos.."},
        {[] { return new TF_Proveedores; }, "Se ha producido un Error: : :\rNo se puede abrir el fichero de Proveedores."},
        {[] { return new masters::forms::TF_Clientes; },
         "Se ha producido un Error :\rNo se puede abrir el fichero de Clientes."},
    };
    // Building the form is enough to raise the box. The list is cleared each time so that entry 0
    // belongs to this form, which still exists afterwards and reports its tables closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.seen.clear();
        std::unique_ptr<masters::forms::TMasterForm> form(c.make());
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, masterstest::shown(c.text));
        EXPECT_EQ(form->StatusDerecha->text(), " Error: Tabla cerrada");
        EXPECT_FALSE(form->TablasAbiertas());
    }
}
