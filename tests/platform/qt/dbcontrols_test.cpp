// The data-aware controls over a real table: a .dbf made by the test through the table
// component, browsed with the grid from the keyboard, and edited through the line edit,
// the check box and the memo box, with what they wrote read back from the file.
#include <QApplication>
#include <QHeaderView>
#include <QtTest>

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/datalink.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/dbcheckbox.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbmemo.h"
#include "platform/qt/dbtext.h"
#include "tests/support/memdataset.h"
#include "tests/support/testsupport.h"

using platform::DataSetState;

using namespace platform::qt;

namespace {

// The table component, counting the records it reads from the engine.
class CountingTable : public engine::TDvDbf {
public:
    int reads = 0;

protected:
    int DviGetRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) override
    {
        ++reads;
        return TDvDbf::DviGetRecord(buffer, recNo);
    }
    int DviGetNextRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) override
    {
        ++reads;
        return TDvDbf::DviGetNextRecord(buffer, recNo);
    }
    int DviGetPriorRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) override
    {
        ++reads;
        return TDvDbf::DviGetPriorRecord(buffer, recNo);
    }
};

const std::vector<std::string> kFields = {"CODIGO, N, 6, 0", "NOMBRE, C, 20, 0", "ACTIVO, L, 1, 0", "NOTAS, M, 10, 0"};

void useTable(CountingTable& t, const std::string& path)
{
    t.SetName("TB_ARTICULOS");
    t.SetDbfFileName(path);
    t.DbfFields = kFields;
}

// Creates the table with `count` records: CODIGO i, NOMBRE "Articulo i", ACTIVO on even i.
void createTable(const std::string& path, int count)
{
    CountingTable t;
    useTable(t, path);
    t.Open();
    for (int i = 1; i <= count; ++i) {
        t.Append();
        t.FieldByName("CODIGO").SetAsInteger(i);
        t.FieldByName("NOMBRE").SetAsString("Articulo " + std::to_string(i));
        t.FieldByName("ACTIVO").SetAsBoolean(i % 2 == 0);
        t.Post();
    }
    t.Close();
}

// A table of `count` records made in a scratch folder, the table component over it
// (closed) and a data source on that.
struct Table {
    testsupport::ScratchDir dir;
    CountingTable t;
    platform::DataSource src;

    explicit Table(int count)
    {
        createTable(path(), count);
        useTable(t, path());
        src.SetDataSet(&t);
    }
    std::string path() const { return dir.file("articulo.dbf"); }
    // Record n's bytes for one field as they are on disk (header and record sizes read
    // from the file's header).
    std::string onDisk(int recNo, int offset, int length) const
    {
        const std::string bytes = dir.read("articulo.dbf");
        const auto u16 = [&](std::size_t at) {
            return int(std::uint8_t(bytes[at])) | int(std::uint8_t(bytes[at + 1])) << 8;
        };
        const std::size_t at = std::size_t(u16(8) + (recNo - 1) * u16(10) + offset);
        return at + length <= bytes.size() ? bytes.substr(at, std::size_t(length)) : std::string();
    }
    // The table opened again by another component, on record n.
    std::unique_ptr<CountingTable> reopened(int recNo) const
    {
        auto again = std::make_unique<CountingTable>();
        useTable(*again, path());
        again->Open();
        again->MoveBy(recNo - 1);
        return again;
    }
};
// Field offsets in the record (after the deleted flag): CODIGO 1, NOMBRE 7, ACTIVO 27.
constexpr int kNombre = 7, kActivo = 27;

QString cell(TDBGrid& g, int row, int col) { return g.model()->index(row, col).data().toString(); }

QString utf8(const std::string& ansi) { return QString::fromStdString(platform::ansiToUtf8(ansi)); }

// Shows a form and gives it the keyboard.
bool showActive(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    QApplication::setActiveWindow(&w);
    return true;
}

// Types a text key by key, accented letters included.
void type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 127) QTest::keyClick(w, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool focus(QWidget* w)
{
    w->setFocus();
    return QTest::qWaitFor([w] { return w->hasFocus(); });
}

}  // namespace

class DbControlsTest : public QObject {
    Q_OBJECT
    QStringList reported;  // what reached the application's exception handler or the engine's box

private slots:
    void initTestCase()
    {
        engine::EngineStartup();
        platform::setExceptionReporter([this](const std::string& m) { reported << utf8(m); });
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            reported << utf8(text);
            return platform::mb::kIdOk;
        });
    }
    void cleanupTestCase()
    {
        platform::setExceptionReporter(nullptr);
        platform::setSystemMessageHandler(nullptr);
    }
    void init() { reported.clear(); }
    void cleanup() { QCOMPARE(reported, QStringList()); }

    void gridScrollsARealTableReadingOnlyItsWindow()
    {
        Table tb(250);
        CountingTable& t = tb.t;
        TDBGrid g;
        g.resize(400, 10 * g.verticalHeader()->defaultSectionSize() + g.horizontalHeader()->height() + 4);
        g.SetColumns({{"CODIGO", QStringLiteral("Código"), 60}, {"NOMBRE", QStringLiteral("Descripción"), 200}});
        g.SetDataSource(&tb.src);
        QVERIFY(showActive(g));
        const int rows = g.VisibleRows();
        QVERIFY(rows >= 5 && rows < 20);
        t.Open();
        QCOMPARE(t.RecordCount(), 250);
        QCOMPARE(g.model()->rowCount(), rows);
        QCOMPARE(cell(g, 0, 1), QStringLiteral("Articulo 1"));
        QCOMPARE(cell(g, rows - 1, 0), QString::number(rows));
        QVERIFY2(t.reads <= rows + 2, qPrintable(QString::number(t.reads)));

        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int recNo;    // where the dataset stands afterwards
            int gridRow;  // the grid row that shows it
        };
        const Step steps[] = {
            {Qt::Key_Down, Qt::NoModifier, 2, 1},
            {Qt::Key_PageDown, Qt::NoModifier, 2 + rows, rows - 1},
            {Qt::Key_End, Qt::ControlModifier, 250, rows - 1},
            {Qt::Key_Up, Qt::NoModifier, 249, rows - 2},
            {Qt::Key_PageUp, Qt::NoModifier, 249 - rows, 0},
            {Qt::Key_Home, Qt::ControlModifier, 1, 0},
        };
        for (const Step& s : steps) {
            t.reads = 0;
            QTest::keyClick(&g, s.key, s.modifiers);
            QCOMPARE(t.RecNo(), s.recNo);
            QCOMPARE(t.FieldByName("CODIGO").AsInteger(), s.recNo);
            QCOMPARE(g.currentIndex().row(), s.gridRow);
            QCOMPARE(cell(g, s.gridRow, 1), QStringLiteral("Articulo %1").arg(s.recNo));
            QCOMPARE(g.model()->rowCount(), rows);
            // A jump reads the new window, a step at most the records it brings in.
            QVERIFY2(t.reads <= rows + 2, qPrintable(QStringLiteral("%1 reads after key %2").arg(t.reads).arg(s.key)));
        }
        QTest::keyClick(&g, Qt::Key_Up);  // at the first record: nothing moves, nothing breaks
        QCOMPARE(t.RecNo(), 1);
        QVERIFY(t.Bof());
        t.Close();
        QCOMPARE(g.model()->rowCount(), 0);
    }

    void editTypedTextIsPostedToTheFile()
    {
        Table tb(3);
        CountingTable& t = tb.t;
        QWidget w;
        auto* name = new TDBEdit(&w);
        auto* other = new TDBEdit(&w);
        other->move(0, 40);
        name->SetDataSource(&tb.src);
        name->SetDataField("NOMBRE");
        other->SetDataSource(&tb.src);
        other->SetDataField("CODIGO");
        t.Open();
        t.Next();
        QVERIFY(showActive(w));
        QCOMPARE(name->text(), QStringLiteral("Articulo 2"));
        QVERIFY(focus(name));
        name->selectAll();
        type(name, QStringLiteral("Peña nueva"));
        QCOMPARE(t.State(), DataSetState::Edit);
        QCOMPARE(t.FieldByName("NOMBRE").AsString(), "Articulo 2");  // the field waits for the post
        t.Post();
        QCOMPARE(t.State(), DataSetState::Browse);
        QCOMPARE(name->text(), QStringLiteral("Peña nueva"));
        t.Close();

        std::string expected = platform::ansiToOem(platform::utf8ToAnsi("Peña nueva"));
        expected.resize(20, ' ');
        QCOMPARE(tb.onDisk(2, kNombre, 20), expected);
        QCOMPARE(tb.onDisk(1, kNombre, 10), std::string("Articulo 1"));
        QCOMPARE(utf8(tb.reopened(2)->FieldByName("NOMBRE").AsString()), QStringLiteral("Peña nueva"));
    }

    void editTakesAtMostTheLengthTheFormGivesIt()
    {
        Table tb(3);
        CountingTable& t = tb.t;
        QWidget w;
        auto* code = new TDBEdit(&w);
        code->SetDataSource(&tb.src);
        code->SetDataField("CODIGO");
        code->SetMaxLength(2);
        t.Open();
        QVERIFY(showActive(w));
        t.Next();  // a move shows the field again: the form's length stays
        QCOMPARE(code->maxLength(), 2);
        QVERIFY(focus(code));
        code->selectAll();
        type(code, QStringLiteral("1234"));
        QCOMPARE(code->text(), QStringLiteral("12"));
        t.Post();
        QCOMPARE(t.FieldByName("CODIGO").AsInteger(), std::int64_t(12));
        // Back to the field's own limit: a number has none.
        code->SetMaxLength(0);
        QCOMPARE(code->maxLength(), 32767);
        t.Close();
    }

    void checkBoxSetsTheLogicalField()
    {
        Table tb(3);
        CountingTable& t = tb.t;
        QWidget w;
        auto* box = new TDBCheckBox(QStringLiteral("Activo"), &w);
        box->SetDataSource(&tb.src);
        box->SetDataField("ACTIVO");
        QVERIFY(!box->isChecked());
        t.Open();
        QVERIFY(showActive(w));
        QVERIFY(!box->isChecked());  // record 1: false
        t.Next();
        QVERIFY(box->isChecked());  // record 2: true
        t.Prior();
        // A click puts the record into editing and sets the field at once.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
        QCOMPARE(t.State(), DataSetState::Edit);
        QVERIFY(t.FieldByName("ACTIVO").AsBoolean());
        t.Post();
        // The space bar on record 2 clears it.
        t.Next();
        QVERIFY(focus(box));
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        QVERIFY(!t.FieldByName("ACTIVO").AsBoolean());
        t.Post();
        // Cancelling an edit shows the field's value again.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        t.Cancel();
        QVERIFY(!box->isChecked());
        t.Close();
        QVERIFY(!box->isChecked());

        QCOMPARE(tb.onDisk(1, kActivo, 1), std::string("T"));
        QCOMPARE(tb.onDisk(2, kActivo, 1), std::string("F"));
        QCOMPARE(tb.onDisk(3, kActivo, 1), std::string("F"));
    }

    void checkBoxKeepsItsValueWhenTheRecordCannotChange()
    {
        Table tb(2);
        CountingTable& t = tb.t;
        TDBCheckBox box(QStringLiteral("Activo"), nullptr);
        box.SetDataSource(&tb.src);
        box.SetDataField("ACTIVO");
        t.Open();
        QVERIFY(showActive(box));
        // The dataset is read-only, the data source does not edit, the field is read-only,
        // the box is read-only: in each case a click leaves box, record and state alone.
        const std::function<void(bool)> ways[] = {
            [&](bool on) { t.SetReadOnly(on); },
            [&](bool on) { tb.src.SetAutoEdit(!on); },
            [&](bool on) { t.FieldByName("ACTIVO").SetReadOnly(on); },
            [&](bool on) { box.SetReadOnly(on); },
        };
        for (const auto& refuse : ways) {
            refuse(true);
            box.click();
            QVERIFY(!box.isChecked());
            QCOMPARE(t.State(), DataSetState::Browse);
            refuse(false);
        }
        box.click();  // all allowed again
        QVERIFY(box.isChecked());
        t.Cancel();
        QVERIFY(!box.isChecked());
    }

    void memoTextReachesTheMemoFileAndComesBack()
    {
        Table tb(2);
        CountingTable& t = tb.t;
        QWidget w;
        auto* memo = new TDBMemo(&w);
        memo->SetDataSource(&tb.src);
        memo->SetDataField("NOTAS");
        t.Open();
        QVERIFY(showActive(w));
        QCOMPARE(memo->toPlainText(), QString());
        QVERIFY(memo->isReadOnly());  // nothing is typed into a record that is not edited
        QVERIFY(focus(memo));
        type(memo, QStringLiteral("Envío urgente"));
        QTest::keyClick(memo, Qt::Key_Return);
        type(memo, QStringLiteral("segunda línea"));
        QCOMPARE(t.State(), DataSetState::Edit);
        QVERIFY(!memo->isReadOnly());
        t.Post();
        QCOMPARE(memo->toPlainText(), QStringLiteral("Envío urgente\nsegunda línea"));

        // Esc gives back the field's text; a cancelled edit leaves the memo as it was.
        type(memo, QStringLiteral(" más"));
        QTest::keyClick(memo, Qt::Key_Escape);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Envío urgente\nsegunda línea"));
        t.Cancel();
        t.Next();
        QCOMPARE(memo->toPlainText(), QString());
        t.Close();

        const std::string oem = platform::ansiToOem(platform::utf8ToAnsi("Envío urgente\r\nsegunda línea"));
        QVERIFY(tb.dir.read("articulo.dbt").find(oem) != std::string::npos);
        QCOMPARE(utf8(tb.reopened(1)->FieldByName("NOTAS").AsString()), QStringLiteral("Envío urgente\r\nsegunda línea"));
        QCOMPARE(tb.reopened(2)->FieldByName("NOTAS").AsString(), std::string());
    }

    void memoLinesEndInCrLfInTheField()
    {
        testsupport::MemDataSet ds("TB_NOTAS", {{"NOTAS", platform::FieldType::Memo}});
        ds.AddRow({std::string("uno\r\ndos")});
        platform::DataSource src(&ds);
        TDBMemo memo;
        memo.SetDataSource(&src);
        memo.SetDataField("NOTAS");
        ds.Open();
        QVERIFY(showActive(memo));
        QCOMPARE(memo.toPlainText(), QStringLiteral("uno\ndos"));
        QVERIFY(focus(&memo));
        memo.moveCursor(QTextCursor::End);
        QTest::keyClick(&memo, Qt::Key_Return);
        type(&memo, QStringLiteral("tres"));
        ds.Post();
        QCOMPARE(ds.Cell(1, 0).toString(), std::string("uno\r\ndos\r\ntres"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("uno\ndos\ntres"));
    }

    void memoBoxOnATextField()
    {
        Table tb(1);
        CountingTable& t = tb.t;
        TDBMemo memo;
        memo.SetDataSource(&tb.src);
        memo.SetDataField("NOMBRE");
        t.Open();
        QVERIFY(showActive(memo));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Articulo 1"));
        QVERIFY(focus(&memo));
        memo.moveCursor(QTextCursor::End);
        type(&memo, QStringLiteral(" bis"));
        memo.clearFocus();  // leaving the box hands its text to the field
        QCOMPARE(t.FieldByName("NOMBRE").AsString(), "Articulo 1 bis");
        t.Post();
        QCOMPARE(tb.onDisk(1, kNombre, 14), std::string("Articulo 1 bis"));
        // A field that cannot change takes no typing, even while its record is edited.
        t.FieldByName("NOMBRE").SetReadOnly(true);
        t.Edit();
        QVERIFY(focus(&memo));
        type(&memo, QStringLiteral("x"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Articulo 1 bis"));
        t.Cancel();
    }

    void textLabelFollowsScrollsAndChanges()
    {
        Table tb(3);
        CountingTable& t = tb.t;
        TDBText label;
        label.SetDataSource(&tb.src);
        label.SetDataField("NOMBRE");
        QCOMPARE(label.text(), QString());
        t.Open();
        QCOMPARE(label.text(), QStringLiteral("Articulo 1"));
        t.Last();
        QCOMPARE(label.text(), QStringLiteral("Articulo 3"));
        t.Prior();
        QCOMPARE(label.text(), QStringLiteral("Articulo 2"));
        t.Edit();
        t.FieldByName("NOMBRE").SetAsString(platform::utf8ToAnsi("<b>Peña</b>"));
        QCOMPARE(label.text(), QStringLiteral("<b>Peña</b>"));  // shown as typed, never as markup
        QCOMPARE(label.textFormat(), Qt::PlainText);
        t.Cancel();
        QCOMPARE(label.text(), QStringLiteral("Articulo 2"));
        label.SetDataField("CODIGO");
        QCOMPARE(label.text(), QStringLiteral("2"));
        t.Close();
        QCOMPARE(label.text(), QString());
    }

    void dataSourceAnnouncesEveryStateChange()
    {
        using S = DataSetState;
        QList<S> seen, lateSeen;  // before the sources, which outlive nothing they report to
        Table tb(2);
        CountingTable& t = tb.t;
        tb.src.OnStateChange = [&](platform::DataSource& s) { seen << s.State(); };
        t.Open();
        t.Edit();
        t.FieldByName("CODIGO").SetAsInteger(7);
        t.Post();
        t.Append();
        t.Cancel();
        t.Insert();
        t.FieldByName("CODIGO").SetAsInteger(8);
        t.Edit();  // already inserting: no change
        t.Post();
        t.Edit();
        t.Last();  // leaving the record ends its edit
        t.Close();
        QCOMPARE(seen, (QList<S>{S::Browse, S::Edit, S::Browse, S::Insert, S::Browse, S::Insert, S::Browse, S::Edit,
                                 S::Browse, S::Inactive}));
        // Controls disabled: the state the dataset is in when they come back is announced once.
        seen.clear();
        t.Open();
        t.DisableControls();
        t.Edit();
        t.Post();
        t.Edit();
        QCOMPARE(seen, QList<S>{S::Browse});
        t.EnableControls();
        QCOMPARE(seen, (QList<S>{S::Browse, S::Edit}));
        t.Cancel();
        QCOMPARE(seen.last(), S::Browse);
        // A data source bound to an open dataset, or let go of it, announces that too.
        platform::DataSource late;
        late.OnStateChange = [&](platform::DataSource& s) { lateSeen << s.State(); };
        late.SetDataSet(&t);
        late.SetDataSet(nullptr);
        QCOMPARE(lateSeen, (QList<S>{S::Browse, S::Inactive}));
    }
};

QTEST_MAIN(DbControlsTest)
#include "dbcontrols_test.moc"
