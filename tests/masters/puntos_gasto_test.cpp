// Points spent and the points list: a client picked by card in the search window, the
// points typed taken off the balance in the clients file, the list filtered by its minimum
// and printed to PDF.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "datamodel/frmview1.h"
#include "datamodel/qrprev.h"
#include "masters/feclientes1.h"
#include "masters/ffpuntos.h"
#include "masters/prn_puntos.h"
#include "masters/registro.h"
#include "platform/qt/dbgrid.h"
#include "shell/formregistry.h"
#include "tests/masters/puntosfixture.h"
#include "tests/support/escalatiempo.h"

using masters::forms::TF_Puntos;
using masters::forms::TFE_Clientes1;

namespace masterstest {

namespace {

// The PDF lives in a temporary directory that is deleted on return, so the text is read back
// before the function ends. The "-" argument sends the output of pdftotext to standard output, and
// "-layout" keeps the words of one printed row on one line. A failed export is only recorded, and
// the text that comes back is then empty or partial.
QString pdfText(report::Report& r)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("puntos.pdf"));
    QString error;
    EXPECT_TRUE(r.exportPdf(file, &error)) << error.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The search window answered as a person would: the card typed in its search box and Enter
// (an empty card: Esc).
void answerSearch(const QString& card)
{
    // The answer is queued before the window exists. The key or click that opens it blocks in the
    // window's own event loop, and this zero timer fires inside that loop, when
    // activeModalWidget() is already the search window. Queued after the opening call, it would
    // never get to run.
    QTimer::singleShot(0, [card] {
        auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        if (card.isEmpty()) {
            QTest::keyClick(v, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(v->ed_buscar, card);
        QTest::keyClick(v->ed_buscar, Qt::Key_Return);
    });
}

}  // namespace

// The answer has to be queued first, because F10 does not return until the search window has been
// closed.
void points::pick(TF_Puntos& form, const QString& card)
{
    answerSearch(card);
    key(form, Qt::Key_F10);
}

// Client 5 starts with 100 points. Spending more than the balance is allowed, so the file ends
// with a negative number and no message box appears.
TEST_F(points, spendingTakesTheTypedPointsOff)
{
    TF_Puntos form;
    ASSERT_TRUE(form.TablasAbiertas());
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" Control de Puntos - Clientes"));
    EXPECT_EQ(form.StatusDerecha->text(), QStringLiteral(" Fichero en Modo Normal"));
    EXPECT_FALSE(form.PN_DATOS->isEnabled());
    EXPECT_TRUE(form.BTN_F10->isVisible());
    EXPECT_FALSE(form.BTN_F5->isVisible());
    EXPECT_EQ(form.ED_RESTANTES->text(), "0");
    pick(form, QStringLiteral("1000000000001"));
    ASSERT_TRUE(form.ModoDescuento());
    EXPECT_EQ(form.StatusDerecha->text(), QStringLiteral(" Fichero en Modo Descuento de Puntos"));
    EXPECT_TRUE(form.PN_DATOS->isEnabled());
    EXPECT_FALSE(form.BTN_F10->isVisible());
    EXPECT_TRUE(form.BTN_F5->isVisible());
    EXPECT_TRUE(form.BTN_F6->isVisible());
    EXPECT_EQ(form.ED_NOMBRE->text(), "LUIS");
    EXPECT_EQ(form.ED_LOCALIDAD->text(), "CADIZ");
    EXPECT_EQ(form.ED_PUNTOS->text(), "100");
    EXPECT_EQ(focusName(form), "ED_DESCONTAR");
    // Typing 150 against 100: -50 left, and written so.
    type(form, QStringLiteral("1x5a0"));
    // The x and the a never reach the box, so only 1, 5 and 0 remain.
    EXPECT_EQ(form.ED_DESCONTAR->text(), "150");
    EXPECT_EQ(form.ED_RESTANTES->text(), "-50");
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.ModoDescuento());
    EXPECT_EQ(balance("5"), "-50");
    EXPECT_TRUE(boxes.seen.empty());
    form.close();
    // Closing the form also closes the tables of the shared data module, which the next form opens
    // again for itself.
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_FALSE(dm->TB_FPAGOS.Active());
}

TEST_F(points, spendingNothingOrCancellingWritesNothing)
{
    TF_Puntos form;
    showActive(form);
    // Index 1 is the second client of the fixture, code 6. Its balance is read before any key is
    // pressed and checked at the end, so the later 2000 and 2030 are known to start from the right
    // figure.
    const std::string before = records(file("datos_c.dbf")).at(1).at("PUNTOS");
    // F5 right after choosing: nothing typed, nothing written.
    pick(form, QStringLiteral("1000000000002"));
    EXPECT_EQ(form.ED_RESTANTES->text(), "2000");
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.ModoDescuento());
    EXPECT_EQ(balance("6"), "2000");
    // F6 leaves what was typed unwritten; a negative number would have added points.
    pick(form, QStringLiteral("1000000000002"));
    type(form, QStringLiteral("-"));
    // A minus sign alone counts as nothing typed yet, so the remainder stays at 2000 until a digit
    // follows.
    EXPECT_EQ(form.ED_RESTANTES->text(), "2000");
    type(form, QStringLiteral("30"));
    // Taking off -30 adds: 2000 - (-30) = 2030.
    EXPECT_EQ(form.ED_RESTANTES->text(), "2030");
    key(form, Qt::Key_F6);
    EXPECT_FALSE(form.ModoDescuento());
    EXPECT_EQ(balance("6"), "2000");
    // Now accepted: points added.
    pick(form, QStringLiteral("1000000000002"));
    type(form, QStringLiteral("-30"));
    key(form, Qt::Key_F5);
    EXPECT_EQ(balance("6"), "2030");
    EXPECT_EQ(before, "2000");
}

TEST_F(points, spendingWithNoClientChosen)
{
    TF_Puntos form;
    showActive(form);
    // The empty card makes answerSearch press Esc, so the form gets no client and stays in normal
    // mode.
    pick(form, QString());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Cliente Erroneo:\rNo ha seleccionado ningún cliente o bien el que ha\r"
                                        "seleccionado no tiene tarjeta de puntos asignada."));
    EXPECT_FALSE(form.ModoDescuento());
    // F5 and F6 do nothing outside the discount mode.
    QTest::keyClick(&form, Qt::Key_F5);
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_FALSE(form.ModoDescuento());
    EXPECT_EQ(balance("5"), "100");
}

// The fixture's balances sit around the limit: 1999 and 2000 for clients 9 and 6, then 2500 and
// 3100 for 7 and 8. Opening the form leaves out a balance equal to the minimum, while a click on
// the label lets it in.
TEST_F(points, listShowsClientsAboveTheMinimumAndItsChange)
{
    TFE_Clientes1 form;
    ASSERT_TRUE(form.TablasAbiertas());
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Resumen acumulado puntos Clientes"));
    EXPECT_EQ(form.SE_PUNTOS->value(), 2000);
    QStringList codes = gridCodes(form);
    // The codes are sorted because only the set of clients is checked here, not the order of the
    // grid.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"7", "8"}));
    // A click on " puntos" with 2000 in the box: exactly 2000 too.
    QTest::mouseClick(form.LB_PUNTOS, Qt::LeftButton);
    codes = gridCodes(form);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"6", "7", "8"}));
    // Another minimum typed.
    form.SE_PUNTOS->setFocus();
    form.SE_PUNTOS->selectAll();
    QTest::keyClicks(form.SE_PUNTOS, QStringLiteral("3000"));
    QTest::mouseClick(form.LB_PUNTOS, Qt::LeftButton);
    // Of the five balances only 3100 reaches 3000.
    EXPECT_EQ(gridCodes(form), (QStringList{"8"}));
    form.close();
    // The module's table is left closed and unfiltered.
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    dm->TB_CLIENTES.Open();
    // All five clients of the fixture count again. A filter left behind by the form would give a
    // smaller number.
    EXPECT_EQ(dm->TB_CLIENTES.GetFilteredCount(), 5);
    dm->TB_CLIENTES.Close();
}

// The form moves the cursor of the module's own table, so each step is checked by reading CODIGO
// from that table instead of from the grid. The click on the label first widens the list to three
// clients, which gives the page keys room to move.
TEST_F(points, listNavigationKeysAndButtons)
{
    TFE_Clientes1 form;
    showActive(form);
    QTest::mouseClick(form.LB_PUNTOS, Qt::LeftButton);
    engine::TDvDbf& t = dm->TB_CLIENTES;
    QTest::mouseClick(form.BTN_FIN, Qt::LeftButton);
    const std::string last = t.FieldByName("CODIGO").AsString();
    QTest::mouseClick(form.BTN_INICIO, Qt::LeftButton);
    const std::string first = t.FieldByName("CODIGO").AsString();
    EXPECT_NE(first, last);
    QTest::mouseClick(form.BTN_AVPAG, Qt::LeftButton);
    const std::string second = t.FieldByName("CODIGO").AsString();
    EXPECT_NE(second, first);
    QTest::mouseClick(form.BTN_REPAG, Qt::LeftButton);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), first);
    key(form, Qt::Key_End);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), last);
    key(form, Qt::Key_Home);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), first);
}

TEST_F(points, listPrintsToPdfAndRefusesAnEmptyRange)
{
    TFE_Clientes1 form;
    showActive(form);
    QTest::mouseClick(form.LB_PUNTOS, Qt::LeftButton);
    // The report reads the table the form has filtered, so it is built while the form is open and
    // after the click that sets the range.
    masters::forms::TprnPuntos report(dm->TB_CLIENTES);
    const QString text = pdfText(report);
    for (const char* part : {"Resumen de Puntos Acumulados", "Fecha Emisión :", "Página", "Cliente", "Puntos", "ANA",
                             "PEDRO", "MARIA", "2.000", "2.500", "3.100"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\nin:\n" << text.toStdString();
    // LUIS with 100 points and JUAN with 1999 fall below the minimum of 2000.
    for (const char* absent : {"LUIS", "JUAN"}) EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;

    // No client reaches 5000, as the highest balance is 3100. The print button must then answer
    // with a message.
    form.SE_PUNTOS->setValue(5000);
    QTest::mouseClick(form.LB_PUNTOS, Qt::LeftButton);
    QTest::mouseClick(form.BTN_IMPRIMIR, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              shown("Tabla de Puntos/Clientes vacia:\rNo hay registros que Imprimir para el rango seleccionado."));
}

TEST_F(points, spendingAndListAreRegisteredUnderClients)
{
    shell::ClearForms();
    masters::RegisterForms();
    for (int boton : {masters::kControlPuntos, masters::kResumenPuntos}) {
        ASSERT_NE(shell::FormFor(masters::kSeccionClientes, boton), nullptr);
        QString name;
        // The lambda may hold name by reference because the registered function runs the form
        // modally and returns only once it is closed, with name still in scope.
        QTimer::singleShot(0, [&name] {
            QWidget* form = QApplication::activeModalWidget();
            ASSERT_NE(form, nullptr);
            name = form->objectName();
            form->close();
        });
        (*shell::FormFor(masters::kSeccionClientes, boton))();
        EXPECT_EQ(name, boton == masters::kControlPuntos ? "F_Puntos" : "FE_Clientes1");
        EXPECT_FALSE(dm->TB_CLIENTES.Active());
    }
    shell::ClearForms();
}

TEST_F(points, aSalesCardChosenInTheSearchWindow)
{
    masters::forms::TF_APuntos form;
    // 57,30 at 10,00 a step is five whole steps, and at 2 points each that makes 10.
    sale(form, 573000, 100000, 2);
    showActive(form);
    answerSearch(QStringLiteral("1000000000002"));
    key(form, Qt::Key_F10);
    EXPECT_EQ(form.ED_TARJETA->text(), "1000000000002");
    EXPECT_EQ(form.ED_NOMBRE->text(), "ANA");
    EXPECT_EQ(pointBoxes(form), (QStringList{"2000", "10", "2010"}));
    EXPECT_TRUE(boxes.seen.empty());
    // Nothing chosen: the error, and the boxes cleared.
    answerSearch(QString());
    QTest::mouseClick(form.BTN_BUSCAR, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(form.ED_NOMBRE->text().isEmpty());
    EXPECT_EQ(pointBoxes(form), (QStringList{"0", "0", "0"}));
}

TEST_F(points, spendingKeepsPointsAnotherDesktopAdded)
{
    // The second desktop is a separate process over the same data directory. Waiting for "ready"
    // makes sure it has started before the form is opened.
    testsupport::ProgramSession other({VENDARO_POINTSPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    TF_Puntos form;
    showActive(form);
    pick(form, QString::fromLatin1(kTarjeta));
    type(form, QStringLiteral("50"));
    ASSERT_EQ(form.ED_RESTANTES->text(), "50");
    ASSERT_EQ(other.ask(std::string("add ") + kTarjeta + " 7"), "added 107");
    key(form, Qt::Key_F5);
    // The 50 points come off the balance now in the file, 107, and not off the 100 shown when the
    // client was chosen. Writing the 50 on screen would lose the 7 points of the other desktop.
    EXPECT_EQ(balance("5"), "57");
    EXPECT_EQ(form.ED_PUNTOS->text(), "57");
    EXPECT_TRUE(boxes.seen.empty());
}

}  // namespace masterstest
