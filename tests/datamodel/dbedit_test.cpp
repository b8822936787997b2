/*
 * Checks data-bound edit boxes and a record counter label against an in-memory table. Each test
 * binds its widgets while the table is still closed, so opening it is what first fills them. Data
 * then runs both ways: moving to another record refreshes the widgets, and typing starts an edit
 * whose text reaches the field once the box loses focus.
 */
#include <QApplication>
#include <QtTest>

#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "tests/support/memdataset.h"

using platform::qt::TDBEdit;
using testsupport::MemDataSet;
using namespace datamodel::forms;

namespace {
std::unique_ptr<MemDataSet> clients(int count)
{
    auto ds = std::make_unique<MemDataSet>("TB_CLIENTES",
                                           std::vector<MemDataSet::Column>{{"CODIGO", platform::FieldType::Integer},
                                                                           {"NOMBRE", platform::FieldType::String, 10}});
    for (int i = 1; i <= count; ++i) ds->AddRow({i, std::string("Cliente ") + std::to_string(i)});
    return ds;
}
}  // namespace

class DbEditTest : public QObject {
    Q_OBJECT
private slots:
    void typingEditsTheRecordAndPostsTheText()
    {
        auto ds = clients(3);
        // Declared after the dataset and before the widgets: destruction runs in reverse, so the
        // widgets go first and the dataset last.
        platform::DataSource src(ds.get());
        QWidget w;
        auto* name = new TCDBEdit(&w);
        auto* other = new TCDBEdit(&w);
        other->move(0, 40);
        name->SetDataSource(&src);
        name->SetDataField("NOMBRE");
        other->SetDataSource(&src);
        other->SetDataField("CODIGO");
        ds->Open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QCOMPARE(name->text(), QStringLiteral("Cliente 1"));
        // The box takes its limit from the width of the NOMBRE column.
        QCOMPARE(name->maxLength(), 10);
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(name->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xCE));
        // With everything selected, the typed text replaces "Cliente 1" instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, "Pe");
        // The ñ is outside ASCII, so it goes as a key event carrying its own text.
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_Ntilde, QStringLiteral("ñ"), Qt::NoModifier);
        QTest::keyClicks(name, "a");
        QCOMPARE(ds->State(), platform::DataSetState::Edit);
        other->setFocus();  // leaving the box hands its text to the field
        QTRY_VERIFY(other->hasFocus());
        // The field holds ANSI bytes, hence the conversion before comparing with Unicode text.
        QCOMPARE(QString::fromStdString(platform::ansiToUtf8(ds->FieldByName("NOMBRE").AsString())), QStringLiteral("Peña"));
        ds->Post();
        QCOMPARE(ds->Cell(1, 1).toString(), platform::utf8ToAnsi("Peña"));
        // Esc while modified gives the field's text back.
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, "xyz");
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(name->text(), QStringLiteral("Peña"));
        // Esc restores only the text; Cancel ends any edit the typing began before the record
        // changes.
        ds->Cancel();
        ds->Next();
        QCOMPARE(name->text(), QStringLiteral("Cliente 2"));
    }

    void readOnlyDatasetKeepsTheText()
    {
        auto ds = clients(1);
        platform::DataSource src(ds.get());
        // Without auto-edit a keystroke can't put the dataset in Edit, so the box must refuse the
        // text.
        src.SetAutoEdit(false);
        TDBEdit e;
        e.SetDataSource(&src);
        e.SetDataField("NOMBRE");
        ds->Open();
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setFocus();
        QTest::keyClicks(&e, "zz");
        QCOMPARE(e.text(), QStringLiteral("Cliente 1"));
        QCOMPARE(ds->State(), platform::DataSetState::Browse);
    }

    void recordLabel()
    {
        auto ds = clients(120);
        platform::DataSource src(ds.get());
        TRecNoLabel l;
        QCOMPARE(l.text(), QStringLiteral("0 : 0"));
        l.SetFormatStr("%d de %d");
        l.SetDataSource(&src);
        QCOMPARE(l.text(), QStringLiteral("0 de 0"));
        // A closed dataset shows 0 in the text but gives -1 as position.
        QCOMPARE(l.Position(), -1);
        ds->Open();
        // Opening stands on record 1, so four steps reach record 5.
        for (int i = 0; i < 4; ++i) ds->Next();
        QCOMPARE(l.text(), QStringLiteral("5 de 120"));
        QCOMPARE(l.Position(), 5);
        // A format of blanks only falls back to the default "%d : %d".
        l.SetFormatStr("   ");
        QCOMPARE(l.FormatStr(), QStringLiteral("%d : %d"));
        QCOMPARE(l.text(), QStringLiteral("5 : 120"));
        l.SetPosition(7);
        QCOMPARE(l.text(), QStringLiteral("7 : 120"));
        QVERIFY_THROWS_EXCEPTION(platform::EConvertError, l.SetFormatStr("%s de %d"));
        // The double space must survive into the text, and closing must bring both numbers back to
        // 0.
        l.SetFormatStr("%d  de %d");
        ds->Close();
        QCOMPARE(l.text(), QStringLiteral("0  de 0"));
    }
};

QTEST_MAIN(DbEditTest)
#include "dbedit_test.moc"
