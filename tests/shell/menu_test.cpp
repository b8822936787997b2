/*
 * Runs the program's start-up on the test's own QApplication and checks the name, write switches
 * and closed tables it leaves behind, then builds the main window and compares its caption and
 * object name.
 */
#include <QApplication>
#include <QtTest>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "shell/fmenu.h"
#include "shell/startup.h"

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void startUpSetsTitleAndEngineSwitches()
    {
        shell::startProgram(*qApp);
        // The name ends in a blank, so trimming it anywhere in the start-up fails this comparison.
        QCOMPARE(QApplication::applicationName(), QStringLiteral("VENDARO_LOCAL "));
        QVERIFY(engine::FlushOnWrite());
        QVERIFY(engine::IndexFlush());
        // The data module exists before the main window, every table closed.
        QVERIFY(datamodel::DM_TABLAS != nullptr);
        QCOMPARE(datamodel::DM_TABLAS->Tables().size(), std::size_t(32));
        for (engine::TDvDbf* t : datamodel::DM_TABLAS->Tables()) QVERIFY(!t->Active());
    }
    void mainWindowCaption()
    {
        shell::TfMenu w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Terminal Punto de Ventas  - VENDARO_LOCAL"));
        QCOMPARE(w.objectName(), QStringLiteral("fMenu"));
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
