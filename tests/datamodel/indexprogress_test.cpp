// The progress window the table component shows while it builds an index file: with
// ShowProgress on it appears captioned with the index file's name and its bar shortens as
// the build goes on; it is gone when the table is open.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "platform/core/values.h"
#include "platform/qt/dvmsg.h"
#include "tests/support/testsupport.h"

using namespace platform::qt;

namespace {

// What a watcher saw of the engine's progress windows while the event loop ran.
struct Seen {
    QStringList captions;
    QList<int> bars;  // lengths of the bar, as they changed
    bool allVisible = true;
};

TDvProgress100* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TDvProgress100*>(w)) return p;
    return nullptr;
}

}  // namespace

class IndexProgressTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        installQtProgressWindow();
    }

    void theWindowStepsWhileTheIndexIsBuiltAndThenCloses()
    {
        testsupport::ScratchDir dir;
        const std::string path = dir.file("datos_a.dbf");
        {
            engine::TDvDbf t;
            t.SetName("ARTS");
            t.DbfFields = {"codigo, C, 8, 0", "precio, N, 8, 2"};
            t.SetExclusive(true);
            t.SetDbfFileName(path);
            t.Open();
            for (int i = 0; i < 6000; ++i)
                t.AppendRecord({platform::Variant(std::to_string((i * 7919) % 6000)), platform::Variant(i * 1.5)});
        }

        Seen seen;
        // The window's own refreshes let timers run: a watcher notes what is on screen.
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&seen] {
            TDvProgress100* p = progressWindow();
            if (!p) return;
            if (!seen.captions.contains(p->windowTitle())) seen.captions << p->windowTitle();
            if (seen.bars.isEmpty() || seen.bars.last() != p->bar().size()) seen.bars << p->bar().size();
            seen.allVisible = seen.allVisible && p->isVisible() && p->textPanel()->text() == p->bar();
        });
        watcher.start();

        engine::TDvDbf t;
        t.SetName("ARTS");
        t.DbfFields = {"codigo, C, 8, 0", "precio, N, 8, 2"};
        t.IndexList = {"CODIGO,F,F,codigo", "", "PRECIO,T,F,precio", ""};
        t.SetDbfFileName(path);
        bool windowBefore = true, windowAfter = true;
        t.OnBeforeMakeIndex = [&](const std::string&, bool&) { windowBefore = progressWindow() != nullptr; };
        t.OnAfterMakeIndex = [&](const std::string&) { windowAfter = progressWindow() != nullptr; };
        QVERIFY(t.ShowProgress);  // on from creation
        t.Open();
        watcher.stop();

        QVERIFY(!windowBefore);
        QVERIFY(!windowAfter);
        QVERIFY(!progressWindow());
        QCOMPARE(seen.captions, QStringList{QString::fromStdString("Indexing " + dir.file("datos_a.mdx") + "...")});
        QVERIFY2(seen.bars.size() > 20, qPrintable(QString::number(seen.bars.size())));
        QVERIFY(seen.allVisible);
        // The bar shrinks one step at a time and starts full again for the second tag.
        int refills = 0;
        for (int i = 1; i < seen.bars.size(); ++i) {
            if (seen.bars[i] > seen.bars[i - 1]) ++refills;
            else QVERIFY(seen.bars[i] < seen.bars[i - 1]);
        }
        QVERIFY(refills >= 1);
        QCOMPARE(QString::fromStdString(t.CurrentTag()), QStringLiteral("CODIGO"));
        QCOMPARE(t.RecordCount(), 6000);
    }
};

QTEST_MAIN(IndexProgressTest)
#include "indexprogress_test.moc"
