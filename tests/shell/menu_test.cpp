#include <QApplication>
#include <QtTest>

#include "engine/dvcommon.h"
#include "shell/fmenu.h"
#include "shell/startup.h"

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void startUpSetsTitleAndEngineSwitches()
    {
        shell::startProgram(*qApp);
        QCOMPARE(QApplication::applicationName(), QStringLiteral("VENDARO_LOCAL "));
        QVERIFY(engine::FlushOnWrite());
        QVERIFY(engine::IndexFlush());
    }
    void mainWindowCaption()
    {
        TfMenu w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Terminal Punto de Ventas  - VENDARO_LOCAL"));
        QCOMPARE(w.objectName(), QStringLiteral("fMenu"));
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
