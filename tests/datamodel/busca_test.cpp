// The search component over a real table: its browse window driven with keys as a person
// at the counter would, and the value it hands back to the form.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "datamodel/fbusca1.h"
#include "datamodel/frmview1.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/dbgrid.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/datamodel/visorabierto.h"
#include "tests/support/boxanswer.h"
#include "tests/support/testsupport.h"

using namespace datamodel::forms;
using datamodeltest::whenShown;

namespace {

using testsupport::BoxAnswer;

// The rows seen in the grid's dataset from first to last, in the current order and filter.
QStringList names(TfrmVisor1& v)
{
    // The walk moves the table's own record pointer and leaves it past the last row, so steps that
    // need a current record afterwards must position the table again; the filter test presses End
    // before Enter for this. Field text is stored in the ANSI code page and converted to UTF-8 to
    // compare with the literals.
    QStringList out;
    engine::TDvDbf& t = v.Table();
    t.First();
    while (!t.Eof()) {
        out << QString::fromStdString(platform::ansiToUtf8(t.FieldByName("NOMBRE").AsString()));
        t.Next();
    }
    return out;
}

// Types a text key by key, letters beyond ASCII included.
void typeText(QWidget* w, const QString& text)
{
    // The char form of keyClick serves ASCII only. A letter such as ñ has no such key, so it goes
    // as an unknown key carrying its own text, which is what an edit box inserts.
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) QTest::keyClick(w, ch.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Reads the record the table stands on without moving it, so it can be called between two keys
// without disturbing the position under test.
QString current(TfrmVisor1& v, const char* field)
{
    return QString::fromStdString(platform::ansiToUtf8(v.Table().FieldByName(field).AsString()));
}

}  // namespace

// Every test starts with a new directory and a new five-row table, sets up a TFBusca1, registers
// the keys to press with whenShown, and then calls Execute, which opens the window. The
// registration has to come first. Registro is checked after Execute returns.
class BuscaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ScratchDir> dir;
    // The forms hold a pointer to this object from initTestCase until cleanupTestCase, so it has
    // to live as long as the test object. Tests change its options in place.
    testsupport::FakeMenu menu;
    std::vector<std::string> plain;  // texts of the plain message box

    // Names are written here as UTF-8 and converted when stored; the reference is kept as text
    // because its column is a character field of 13.
    struct Client {
        int codigo;
        const char* nombre;
        const char* ref;
        const char* alta;
    };

    // A table of clients with a code, name, reference and date, and an index with a tag on
    // each of the first three, made through the table component as the data module does.
    void makeTable(const std::string& file, const std::vector<Client>& rows)
    {
        // The field and index lists must be set before Open, since no separate step creates the
        // files: Open builds them from these lists. No index file name is given, yet the searches
        // find the tags in a file with the table's base name and the extension MDX.
        engine::TDvDbf t;
        t.DbfFields = {"CODIGO,N,6,0", "NOMBRE,C,30,0", "REF,C,13,0", "ALTA,D,8,0"};
        t.IndexList = {"CODIGO,F,F,CODIGO", "", "NOMBRE,F,F,NOMBRE", "", "REF,F,F,REF", ""};
        t.SetDbfFileName(dir->file(file));
        t.Open();
        for (const Client& c : rows) {
            t.Append();
            t.FieldByName("CODIGO").SetAsInteger(c.codigo);
            t.FieldByName("NOMBRE").SetAsString(platform::utf8ToAnsi(c.nombre));
            t.FieldByName("REF").SetAsString(c.ref);
            t.FieldByName("ALTA").SetAsString(c.alta);
            t.Post();
        }
        // Closed before the search runs, because the window opens the table by name for itself.
        t.Close();
    }

    // The component as a client form sets it up: code, name, reference and date columns,
    // the date column without a tag.
    void setUpSearch(TFBusca1& b, const QString& tabla = QStringLiteral("DATOS_C.DBF"))
    {
        b.Path = QString::fromStdString(dir->path());
        b.Tabla = tabla;
        b.Indice = QStringLiteral("DATOS_C.MDX");
        b.Titulo = QStringLiteral("Busqueda en el Fichero de Clientes");
        b.Retorno = QStringLiteral("CODIGO");
        // The five lists from here on run in parallel: position i in each describes column i, and
        // Execute refuses lists of different lengths. An empty width leaves the grid column at -1,
        // and an empty tag makes F10 pass the column over.
        b.Tipos = {"N", "C", "R", "D"};
        b.Columnas = {"Código", "Nombre", "Referencia", "Alta"};
        b.LongCol = {"60", "300", "", "90"};
        b.Campos = {"CODIGO", "NOMBRE", "REF", "ALTA"};
        b.Indices = {"CODIGO", "NOMBRE", "REF", ""};
    }

    // Rows are appended in this order, so the code of each client equals its physical record
    // number. By name the order is 4, 2, 1, 3, 5, and by reference record 5 comes first, since
    // "1234" sorts before "84...". The expected values in the tests depend on these orders.
    const std::vector<Client> clients = {
        {1, "GARCIA LOPEZ", "8400000000017", "01/02/2020"}, {2, "D'ANGELO PAOLO", "8400000000024", "03/04/2021"},
        {3, "MARTINEZ", "8400000000031", "05/06/2022"},     {4, "ANGELO RUIZ", "8400000000048", "07/08/2023"},
        {5, "PEREZ D'ANGELO", "1234", "09/10/2024"},
    };

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("VENDARO_LOCAL "));
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        engine::SetFlushOnWriteState(false);
        // The handler answers OK at once, so a plain message cannot stop the run, and keeps the
        // text for the tests to compare. It captures this object, which is why cleanupTestCase
        // takes it away again.
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            plain.push_back(platform::ansiToUtf8(text));
            return platform::mb::kIdOk;
        });
        SetMenuSettings(&menu);
    }

    void init()
    {
        // The directory must exist before makeTable asks it for a path. The options go back to
        // thirty N because one test writes into the string, and its choice would otherwise carry
        // over to the next row.
        dir = std::make_unique<testsupport::ScratchDir>();
        plain.clear();
        menu.opciones = std::string(30, 'N');
        makeTable("DATOS_C.DBF", clients);
    }

    void cleanup()
    {
        // Some tests make the engine fail on purpose; clearing the code keeps that error from
        // reaching the next test.
        engine::SetErrorCode(0);
        dir.reset();
    }

    void cleanupTestCase()
    {
        // Both registrations point into this test object, so they are withdrawn before it goes
        // away.
        SetMenuSettings(nullptr);
        platform::setSystemMessageHandler(nullptr);
    }

    void windowOpensOnTheFirstTagAndSearchesAsTheUserTypes()
    {
        TFBusca1 b;
        setUpSearch(b);
        b.Columnas[0] = QStringLiteral("Código");
        // A failed QCOMPARE or QVERIFY in here returns from the lambda alone, not from the test
        // function, so the checks after Execute are still needed to judge the result.
        whenShown([](TfrmVisor1& v) {
            QCOMPARE(v.windowTitle(), QStringLiteral("Busqueda en el Fichero de Clientes"));
            QCOMPARE(v.size(), QSize(736, 393));
            QCOMPARE(v.lb_indice->text(), QStringLiteral(" Indice Activo: Código"));
            QCOMPARE(v.lb_estado->text(), QStringLiteral(" ZDR. 2005"));
            QCOMPARE(v.gb_buscar->title(), QStringLiteral(" Buscar Código :"));
            QCOMPARE(v.grid->Column(0).title, QStringLiteral("[Código]"));
            QVERIFY(v.grid->Column(0).titleUnderlined);
            QCOMPARE(v.grid->Column(1).title, QStringLiteral("Nombre"));
            QCOMPARE(v.grid->Column(1).width, 300);
            QCOMPARE(v.grid->Column(2).width, -1);
            QVERIFY(!v.btn_f9->isVisible());  // shown only on a reference column
            QVERIFY(v.btn_f10->isVisible());
            QCOMPARE(v.lb_registro->text(), QStringLiteral("Registro : 1 de 5"));

            // To the name column, then type: the table follows the name tag.
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QCOMPARE(v.ActiveColumn(), 1);
            QCOMPARE(v.lb_indice->text(), QStringLiteral(" Indice Activo: Nombre"));
            QCOMPARE(v.gb_buscar->title(), QStringLiteral(" Buscar Nombre :"));
            QCOMPARE(v.grid->Column(0).title, QStringLiteral("Código"));
            QCOMPARE(v.grid->Column(1).title, QStringLiteral("[Nombre]"));
            QTest::keyClicks(v.ed_buscar, QStringLiteral("ma"));
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("MA"));  // letters go upper case
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("MARTINEZ"));
            // The label shows the physical record number, not the place in the active order:
            // MARTINEZ is the fourth name but was stored third, hence 3 of 5.
            QCOMPARE(v.lb_registro->text(), QStringLiteral("Registro : 3 de 5"));
            // No key found: the next greater one.
            QTest::keyClick(v.ed_buscar, Qt::Key_Backspace);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("n"));
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("MN"));
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("PEREZ D'ANGELO"));
            // Keys move through the records in the tag's order.
            QTest::keyClick(v.ed_buscar, Qt::Key_Up);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("MARTINEZ"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Home);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("ANGELO RUIZ"));
            // PageDown advances a single record here: from ANGELO RUIZ, the first name, to
            // D'ANGELO PAOLO, the second.
            QTest::keyClick(v.ed_buscar, Qt::Key_PageDown);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("D'ANGELO PAOLO"));
            QTest::keyClick(v.ed_buscar, Qt::Key_End);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("PEREZ D'ANGELO"));
            QTest::keyClick(v.ed_buscar, Qt::Key_PageUp);
            QTest::keyClick(v.ed_buscar, Qt::Key_Down);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("PEREZ D'ANGELO"));
            // The mouse buttons do the same as the keys, and the focus has to return to the search
            // box afterwards so that typing can go on.
            QTest::mouseClick(v.btn_inicio, Qt::LeftButton);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("ANGELO RUIZ"));
            QCOMPARE(v.focusWidget(), v.ed_buscar);
            // Home and End moved the table, not the cursor of the box.
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("MN"));

            // Two Backspaces empty the box of "MN"; without them the new letters would be added to
            // it and the search would be for "MNGA".
            QTest::keyClick(v.ed_buscar, Qt::Key_Backspace);
            QTest::keyClick(v.ed_buscar, Qt::Key_Backspace);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("ga"));
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("GARCIA LOPEZ"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        // A leftover value shows that Execute replaces the list instead of adding to it. GARCIA
        // LOPEZ has code 1, and the code is the field named in Retorno.
        b.Registro = QStringList{QStringLiteral("old")};
        b.Execute();
        QCOMPARE(b.Registro, QStringList{QStringLiteral("1")});
        QVERIFY(plain.empty());
    }

    void escReturnsNothing()
    {
        TFBusca1 b;
        setUpSearch(b);
        // Registro starts with a value, so an empty list afterwards proves that cancelling clears
        // it. Typing 3 first moves the table to a real record, which Esc must not return.
        b.Registro = QStringList{QStringLiteral("7")};
        whenShown([](TfrmVisor1& v) {
            QTest::keyClicks(v.ed_buscar, QStringLiteral("3"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Escape);
            QVERIFY(!v.isVisible());
        });
        b.Execute();
        QVERIFY(b.Registro.isEmpty());
        // The Esc button does the same.
        b.Registro = QStringList{QStringLiteral("7")};
        whenShown([](TfrmVisor1& v) { QTest::mouseClick(v.btn_esc, Qt::LeftButton); });
        b.Execute();
        QVERIFY(b.Registro.isEmpty());
    }

    void f11FiltersOnTheTypedTextWhateverQuotesItHolds()
    {
        TFBusca1 b;
        setUpSearch(b);
        b.Retorno = QStringLiteral("NOMBRE");
        whenShown([](TfrmVisor1& v) {
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("D'Angelo"));
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("D'ANGELO"));
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);
            QVERIFY(v.FilterSet());
            // AT gives the position of the text in the field, so a result other than 0 means it
            // occurs anywhere in the name, not only at the start. The typed text holds an
            // apostrophe, so the literal is enclosed in double quotes; text without one gets
            // single quotes, as in the ANGELO filter below.
            QCOMPARE(v.Table().Filter(), std::string("AT(\"D'ANGELO\",NOMBRE)<>0"));
            QCOMPARE(v.lb_estado->text(), QStringLiteral("Filtrada por Nombre"));
            QVERIFY(!v.btn_f11->isVisible());
            QVERIFY(v.btn_f11_anular->isVisible());
            QCOMPARE(v.ed_buscar->text(), QString());
            QCOMPARE(v.focusWidget(), v.ed_buscar);
            // ANGELO RUIZ is left out because the apostrophe is part of the text looked for.
            QCOMPARE(names(v), (QStringList{"D'ANGELO PAOLO", "PEREZ D'ANGELO"}));

            // F11 again drops the filter.
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);
            QVERIFY(!v.FilterSet());
            QCOMPARE(v.lb_estado->text(), QStringLiteral(" ZDR. 2005"));
            QVERIFY(v.btn_f11->isVisible());
            QVERIFY(!v.btn_f11_anular->isVisible());
            QCOMPARE(names(v).size(), 5);

            // A quote that would end the literal is only a character to look for.
            QTest::keyClicks(v.ed_buscar, QStringLiteral("O')<>0 .OR. ('"));
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);
            QCOMPARE(names(v), QStringList());
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);

            // Apply the name filter again and choose from the filtered records.
            QTest::keyClicks(v.ed_buscar, QStringLiteral("ANGELO"));
            QTest::mouseClick(v.btn_f11, Qt::LeftButton);
            QCOMPARE(v.Table().Filter(), std::string("AT('ANGELO',NOMBRE)<>0"));
            QCOMPARE(names(v), (QStringList{"ANGELO RUIZ", "D'ANGELO PAOLO", "PEREZ D'ANGELO"}));
            // The call to names has left the table past its last row. End puts it on the last of
            // the three filtered records, PEREZ D'ANGELO, which Enter then returns by name.
            QTest::keyClick(v.ed_buscar, Qt::Key_End);
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        b.Execute();
        QCOMPARE(b.Registro, QStringList{QStringLiteral("PEREZ D'ANGELO")});
    }

    void f11RefusesWhatCannotBeFiltered()
    {
        TFBusca1 b;
        setUpSearch(b);
        whenShown([](TfrmVisor1& v) {
            // A number column cannot be filtered.
            BoxAnswer box;
            // Armed before F11 is pressed, because the message box opens while that key is being
            // handled and has to be answered before the steps can continue.
            box.arm();
            QTest::keyClicks(v.ed_buscar, QStringLiteral("1"));
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);
            QVERIFY(box.seen);
            QCOMPARE(box.text, QStringLiteral("Imposible Filtrar :\nSolo se pueden Filtrar campos de tipo Caracter."));
            QVERIFY(!v.FilterSet());
            QCOMPARE(v.Table().Filter(), std::string());

            // An empty box on a text column does nothing.
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            // Stays armed over both F11 presses that follow. The empty box should raise no
            // message, so the text it holds at the end has to be the one about the quotes.
            BoxAnswer none;
            none.arm();
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);
            QVERIFY(!v.FilterSet());
            QCOMPARE(v.lb_estado->text(), QStringLiteral(" ZDR. 2005"));

            // Both quote characters at once: refused with a clear message, no filter.
            QTest::keyClicks(v.ed_buscar, QStringLiteral("A'B\"C"));
            QTest::keyClick(v.ed_buscar, Qt::Key_F11);
            QVERIFY(none.seen);
            QCOMPARE(none.text, QStringLiteral("Texto no válido :\nNo puede contener a la vez comillas simples y dobles."));
            QVERIFY(!v.FilterSet());
            // A refused text stays in the box, where the user can correct it; an accepted filter
            // empties the box.
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("A'B\"C"));
        });
        b.Execute();
        QVERIFY(b.Registro.isEmpty());
    }

    void f10RoundsTheSearchableColumns_data()
    {
        QTest::addColumn<QStringList>("indices");
        QTest::addColumn<QList<int>>("visited");  // active column after each F10
        // The window opens on column 0. With all three tags F10 goes 0, 1, 2 and then back to 0,
        // since the date column 3 has no tag.
        QTest::newRow("all") << QStringList{"CODIGO", "NOMBRE", "REF", ""} << QList<int>{1, 2, 0, 1};
        QTest::newRow("first only") << QStringList{"CODIGO", "", "", ""} << QList<int>{0, 0};
        // A tag made only of spaces counts as none, so the round is 0, 2, 0.
        QTest::newRow("skips blanks") << QStringList{"CODIGO", "  ", "REF", ""} << QList<int>{2, 0};
    }

    void f10RoundsTheSearchableColumns()
    {
        QFETCH(QStringList, indices);
        QFETCH(QList<int>, visited);
        TFBusca1 b;
        setUpSearch(b);
        b.Indices = indices;
        whenShown([&](TfrmVisor1& v) {
            for (int expected : visited) {
                // A character is typed before every F10 so that the empty box afterwards proves
                // the clearing. The last check of the loop ties F9 to column 2, the only reference
                // column.
                QTest::keyClicks(v.ed_buscar, QStringLiteral("8"));
                QTest::keyClick(v.ed_buscar, Qt::Key_F10);
                QCOMPARE(v.ActiveColumn(), expected);
                QCOMPARE(v.ActiveTag(), indices[expected]);
                QCOMPARE(v.ed_buscar->text(), QString());  // the box is cleared
                QCOMPARE(v.grid->SelectedColumn(), expected);
                QCOMPARE(v.btn_f9->isVisible(), expected == 2);
            }
        });
        b.Execute();
    }

    void f10IsOffWithoutTags()
    {
        // No tag lists at all: the F10 button and key are off (an index is still given).
        TFBusca1 b;
        setUpSearch(b);
        // All five lists are emptied together, because Execute compares their lengths; five lists
        // of zero lines agree and the window still opens.
        b.Tipos.clear();
        b.Columnas.clear();
        b.LongCol.clear();
        b.Campos.clear();
        b.Indices.clear();
        whenShown([](TfrmVisor1& v) {
            QVERIFY(!v.btn_f10->isEnabled());
            QVERIFY(!v.btn_f10->isVisible());
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QCOMPARE(v.ActiveColumn(), 0);
            QTest::keyClick(v.ed_buscar, Qt::Key_Escape);
        });
        b.Execute();
        QVERIFY(b.Registro.isEmpty());
    }

    void typedCharactersFollowTheColumnKind_data()
    {
        QTest::addColumn<int>("f10");  // F10 presses to the column
        QTest::addColumn<QString>("types");
        QTest::addColumn<char>("option27");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        // Digits and the asterisk are kept in a number column, while the letters a, b and x are
        // dropped.
        QTest::newRow("number") << 0 << "N" << 'N' << "a1b2*x"
                                << "12*";
        // A text column takes every one of these characters and only turns letters to upper case,
        // ñ included.
        QTest::newRow("text") << 1 << "C" << 'N' << "ñu 1/|w"
                              << "ÑU 1/|W";
        // A date column keeps digits and the slash; the letter, the dot and the dash are dropped.
        QTest::newRow("date") << 3 << "D" << 'N' << "01/0a2.-"
                              << "01/02";
        // With option 1 the letter W is dropped in either case, so only the digits remain.
        QTest::newRow("reference, option 1") << 2 << "R" << '1' << "W1234w"
                                             << "1234";
        // With option 2 it is the bar that is dropped, and W stays.
        QTest::newRow("reference, option 2") << 2 << "R" << '2' << "|1234W"
                                             << "1234W";
        // With neither option both characters are kept, and w becomes W.
        QTest::newRow("reference, no option") << 2 << "R" << 'N' << "|w1"
                                              << "|W1";
    }

    void typedCharactersFollowTheColumnKind()
    {
        QFETCH(int, f10);
        QFETCH(QString, types);
        QFETCH(char, option27);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        // Index 26 is the twenty-seventh option. It is set before Execute, so the window finds it
        // in place when it opens, and init puts it back to N for the next row.
        menu.opciones[26] = option27;
        TFBusca1 b;
        setUpSearch(b);
        // The date column borrows the name tag only so that F10 can stop there. The characters
        // accepted follow the column's entry in Tipos, not its tag.
        b.Indices = {"CODIGO", "NOMBRE", "REF", "NOMBRE"};  // every column searchable here
        whenShown([&](TfrmVisor1& v) {
            for (int i = 0; i < f10; ++i) QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QCOMPARE(v.ActiveColumn(), f10);
            typeText(v.ed_buscar, typed);
            QCOMPARE(v.ed_buscar->text(), box);
        });
        b.Execute();
        Q_UNUSED(types);
    }

    void keyCommandsNeverReachTheBox()
    {
        TFBusca1 b;
        setUpSearch(b);
        whenShown([](TfrmVisor1& v) {
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("MAR"));
            // If the box handled these two keys, Left would put the cursor before the R and Delete
            // would remove it, leaving "MA". The text must still be "MAR".
            QTest::keyClick(v.ed_buscar, Qt::Key_Left);
            QTest::keyClick(v.ed_buscar, Qt::Key_Delete);
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("MAR"));
            // A select-all that reached the box would let Backspace wipe the whole text; only the
            // last letter may go.
            QTest::keyClick(v.ed_buscar, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(v.ed_buscar, Qt::Key_Backspace);
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("MA"));
            // A key while the grid holds the focus is the window's too.
            v.grid->setFocus();
            QTest::keyClick(v.grid, Qt::Key_End);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("PEREZ D'ANGELO"));
            // With the focus in the grid, commands such as End and Enter still work, but a letter
            // is not added to the search text.
            QTest::keyClicks(v.grid, QStringLiteral("x"));
            QCOMPARE(v.ed_buscar->text(), QStringLiteral("MA"));
            QTest::keyClick(v.grid, Qt::Key_Return);
        });
        b.Execute();
        QCOMPARE(b.Registro, QStringList{QStringLiteral("5")});
    }

    void enterOnAReferenceColumnSeeksTheTypedCodeFirst()
    {
        TFBusca1 b;
        setUpSearch(b);
        whenShown([](TfrmVisor1& v) {
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QCOMPARE(v.ActiveColumn(), 2);
            QVERIFY(v.btn_f9->isVisible());
            QTest::keyClicks(v.ed_buscar, QStringLiteral("8400000000031"));
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("MARTINEZ"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Home);  // the table leaves the typed code
            QCOMPARE(current(v, "REF"), QStringLiteral("1234"));
            // Home has moved the table to reference 1234, client 5. Enter still returns 3, because
            // on a reference column the typed code is sought again before the record is taken.
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        b.Execute();
        QCOMPARE(b.Registro, QStringList{QStringLiteral("3")});

        // F9 seeks the typed code again.
        whenShown([](TfrmVisor1& v) {
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("8400000000048"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Home);
            QTest::keyClick(v.ed_buscar, Qt::Key_F9);
            QCOMPARE(current(v, "NOMBRE"), QStringLiteral("ANGELO RUIZ"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Escape);
        });
        b.Execute();
        QVERIFY(b.Registro.isEmpty());
    }

    void blankRetornoReturnsThePhysicalRecordNumber()
    {
        TFBusca1 b;
        setUpSearch(b);
        b.Retorno.clear();
        whenShown([](TfrmVisor1& v) {
            QTest::keyClick(v.ed_buscar, Qt::Key_F10);
            QTest::keyClicks(v.ed_buscar, QStringLiteral("PEREZ"));
            QCOMPARE(v.lb_registro->text(), QStringLiteral("Registro : 5 de 5"));
            // On a name column Enter takes the record the table stands on: PEREZ was typed and
            // found as record 5, but the result is 4, where Home went. This is the opposite of the
            // reference column.
            QTest::keyClick(v.ed_buscar, Qt::Key_Home);  // ANGELO RUIZ, record 4
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        b.Execute();
        QCOMPARE(b.Registro, QStringList{QStringLiteral("4")});
    }

    void acceptOnAnEmptyTableReturnsNothing()
    {
        makeTable("VACIA.DBF", {});
        TFBusca1 b;
        setUpSearch(b, QStringLiteral("VACIA.DBF"));
        b.Indice = QStringLiteral("VACIA.MDX");
        // The old value has to disappear: accepting with no record gives an empty list, as Esc
        // does.
        b.Registro = QStringList{QStringLiteral("9")};
        whenShown([](TfrmVisor1& v) { QTest::mouseClick(v.btn_enter, Qt::LeftButton); });
        b.Execute();
        QVERIFY(b.Registro.isEmpty());
    }

    void doubleClickOnTheGridAccepts()
    {
        TFBusca1 b;
        setUpSearch(b);
        whenShown([](TfrmVisor1& v) {
            // visualRect gives viewport coordinates, so the double click is sent to the viewport
            // and not to the grid itself. The cell is in the second row and second column; only
            // the number of returned values is checked.
            const QRect cell = v.grid->visualRect(v.grid->model()->index(1, 1));
            QTest::mouseDClick(v.grid->viewport(), Qt::LeftButton, {}, cell.center());
        });
        b.Execute();
        QCOMPARE(b.Registro.size(), 1);
    }

    void badSettingsAreReportedWithoutAWindow()
    {
        TFBusca1 b;
        setUpSearch(b);
        // No steps are registered for either Execute, since both must end before a window opens. A
        // name made of spaces counts as missing.
        b.Tabla = QStringLiteral("  ");
        b.Registro = QStringList{QStringLiteral("1")};
        b.Execute();
        b.Tabla = QStringLiteral("DATOS_C.DBF");
        // One title fewer and one width more turn 4 and 4 into 3 and 5, the counts the second
        // message must show.
        b.Columnas.removeLast();
        b.LongCol << QStringLiteral("10");
        b.Execute();
        QCOMPARE(plain.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(plain[0]), QStringLiteral(" Debe indicar a que Tabla hacemos referencia"));
        QCOMPARE(QString::fromStdString(plain[1]), QStringLiteral(" Hay un error en el componente: \n"
                                                                  "Nº Lineas en la Propiedad Campo   :4\n"
                                                                  "Nº Lineas en la Propiedad Columnas:3\n"
                                                                  "Nº Lineas en la Propiedad Tipos   :4\n"
                                                                  "Nº Lineas en la Propiedad Indices :4\n"
                                                                  "Nº Lineas en la Propiedad Longitud:5"));
        // Refused settings leave the earlier result alone, while cancelling in the window empties
        // it.
        QCOMPARE(b.Registro, QStringList{QStringLiteral("1")});  // unchanged
    }

    void aMissingTableEndsExecuteWithTheEngineError()
    {
        TFBusca1 b;
        setUpSearch(b, QStringLiteral("NOESTA.DBF"));
        bool raised = false;
        try {
            b.Execute();
        } catch (const platform::Exception&) {
            raised = true;
        }
        QVERIFY(raised);
        // The exception must not leave a half-built search window behind among the top-level
        // widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TfrmVisor1*>(w));
        // Opening to search must not build the missing table, unlike makeTable, where Open creates
        // it from the field list.
        QVERIFY(!QFile::exists(QString::fromStdString(dir->file("NOESTA.DBF"))));  // not created
    }

    void aMissingIndexFileEndsExecuteWithTheEngineError()
    {
        TFBusca1 b;
        setUpSearch(b);
        b.Indice = QStringLiteral("OTRO.MDX");
        QString error;
        try {
            b.Execute();
        } catch (const platform::Exception& e) {
            error = QString::fromStdString(e.what());
        }
        // The table itself exists here, so the error has to come from opening the index file, and
        // its text must name that step.
        QVERIFY2(error.contains(QStringLiteral("SetIndexTo")), qPrintable(error));
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TfrmVisor1*>(w));
    }

    void setUpErrorsAreReportedAndTheWindowStays_data()
    {
        QTest::addColumn<QStringList>("indices");
        QTest::addColumn<QStringList>("longCol");
        QTest::addColumn<QString>("reported");
        QTest::newRow("unknown tag") << QStringList{"NOHAY", "NOMBRE", "REF", ""} << QStringList{"60", "300", "", "90"}
                                     << "Invalid Index Order";
        QTest::newRow("width not a number")
            << QStringList{"CODIGO", "NOMBRE", "REF", ""} << QStringList{"60", "ancho", "", "90"} << "ancho";
    }

    void setUpErrorsAreReportedAndTheWindowStays()
    {
        QFETCH(QStringList, indices);
        QFETCH(QStringList, longCol);
        QFETCH(QString, reported);
        QStringList errors;
        // The reporter writes into a local list, so it must be taken away before this function
        // ends.
        platform::setExceptionReporter([&errors](const std::string& message) { errors << QString::fromStdString(message); });
        TFBusca1 b;
        setUpSearch(b);
        b.Indices = indices;
        b.LongCol = longCol;
        whenShown([](TfrmVisor1& v) { QTest::keyClick(v.ed_buscar, Qt::Key_Return); });
        b.Execute();
        // Removed before the checks, because a failed one returns at once and would leave the
        // reporter pointing at a list that no longer exists.
        platform::setExceptionReporter(nullptr);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(reported), qPrintable(errors[0]));
        // The error is reported once and the window goes on working: Enter still returns one
        // value.
        QCOMPARE(b.Registro.size(), 1);
    }

    void defaults()
    {
        TFBusca1 b;
        QCOMPARE(b.Titulo, QStringLiteral("Búsqueda en el Fichero de "));
        QVERIFY(b.Indice.isEmpty());
        QVERIFY(b.Registro.isEmpty() && b.Campos.isEmpty() && b.Indices.isEmpty());
    }
};

QTEST_MAIN(BuscaTest)
#include "busca_test.moc"
