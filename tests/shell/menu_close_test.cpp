// Closing the main window: the leave question, and the power-off question when the option
// string asks for it, with a stand-in power-off program on PATH.
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "cajas.h"
#include "shell/fmenu.h"
#include "stubprograma.h"

using namespace shell;
using shelltest::Cajas;
using shelltest::StubPrograma;

namespace {

// PATH holds only the test's folder while it lives: no real power-off can be found.
struct SoloEnPath {
    // Member initialisers run before the constructor's body, so the old PATH is saved before it is
    // replaced.
    QByteArray antes = qgetenv("PATH");
    explicit SoloEnPath(const QString& carpeta) { qputenv("PATH", QFile::encodeName(carpeta)); }
    ~SoloEnPath() { qputenv("PATH", antes); }
};

// The same option string for all the cases, with only the power-off option changed: 'S' brings the
// second question, 'N' leaves it out.
TOpciones opcionesApagar(char apagar)
{
    TOpciones o("SSRN NNNNNNSPNNNNSSSS00SS0----");
    o.Poner(Opcion::Apagar, apagar);
    return o;
}

}  // namespace

// Every case builds the folder first, then the PATH guard and then the window. Destruction runs
// backwards, so PATH is restored before the folder is deleted.
class MenuCloseTest : public QObject {
    Q_OBJECT
private slots:
    void noKeepsTheWindow()
    {
        QTemporaryDir dir;
        StubPrograma apagado(dir.path(), QStringLiteral("systemctl"));
        SoloEnPath path(dir.path());
        TfMenu w;
        w.OpcionesGenerales = opcionesApagar('S');
        w.show();
        // Started before closing, so that finding it active afterwards shows a refused close left
        // it running.
        w.Timer1()->start();
        Cajas cajas({Qt::Key_N});
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(w.Timer1()->isActive());
        QCOMPARE(cajas.titulos, QStringList{QStringLiteral("VENDARO_LOCAL")});
        QCOMPARE(cajas.textos, QStringList{QStringLiteral("¿Desea Abandonar la aplicación?.")});
        // Even with the power-off option on, a No to leaving ends the matter: one question asked
        // and no program run.
        QVERIFY(apagado.callado());
    }

    void yesWithoutThePowerOffOptionNeverAsksIt()
    {
        QTemporaryDir dir;
        StubPrograma apagado(dir.path(), QStringLiteral("systemctl"));
        SoloEnPath path(dir.path());
        TfMenu w;
        w.OpcionesGenerales = opcionesApagar('N');
        w.show();
        Cajas cajas({Qt::Key_Y});
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        // Only the leave question appeared, so the second one depends on the option and not on the
        // Yes.
        QCOMPARE(cajas.vistas(), 1);
        QVERIFY(apagado.callado());
    }

    void yesAndYesPowersOffThroughTheSystem()
    {
        QTemporaryDir dir;
        StubPrograma apagado(dir.path(), QStringLiteral("systemctl"));
        SoloEnPath path(dir.path());
        TfMenu w;
        w.OpcionesGenerales = opcionesApagar('S');
        w.show();
        Cajas cajas({Qt::Key_Y, Qt::Key_Y});
        QVERIFY(w.close());
        QCOMPARE(cajas.textos, (QStringList{QStringLiteral("¿Desea Abandonar la aplicación?."),
                                            QStringLiteral("Desea apagar el equipo?.")}));
        QCOMPARE(cajas.titulos[1], QStringLiteral("VENDARO_LOCAL"));
        // What the stub noted down of its call: the single argument poweroff.
        QCOMPARE(apagado.salida(), (QStringList{QStringLiteral("1"), QStringLiteral("[poweroff]")}));
    }

    void noToPowerOffStillCloses()
    {
        QTemporaryDir dir;
        StubPrograma apagado(dir.path(), QStringLiteral("systemctl"));
        SoloEnPath path(dir.path());
        TfMenu w;
        w.OpcionesGenerales = opcionesApagar('S');
        w.show();
        Cajas cajas({Qt::Key_Y, Qt::Key_N});
        // The second answer decides only about the machine; the window closes either way.
        QVERIFY(w.close());
        QCOMPARE(cajas.vistas(), 2);
        QVERIFY(apagado.callado());
    }

    void aRefusedPowerOffIsReported()
    {
        QTemporaryDir dir;
        StubPrograma apagado(dir.path(), QStringLiteral("systemctl"), true, 1);
        SoloEnPath path(dir.path());
        TfMenu w;
        w.OpcionesGenerales = opcionesApagar('S');
        w.show();
        Cajas cajas({Qt::Key_Y, Qt::Key_Y});
        QVERIFY(w.close());
        // The program was called just as in the successful case, so the third box comes from its
        // failure and not from a call left out. The window has closed by then.
        QCOMPARE(apagado.salida(), (QStringList{QStringLiteral("1"), QStringLiteral("[poweroff]")}));
        QCOMPARE(cajas.vistas(), 3);
        QCOMPARE(cajas.textos[2], QStringLiteral("No se ha podido apagar el equipo.\nAcceso denegado"));
    }

    void missingPowerOffIsReported()
    {
        QTemporaryDir dir;  // nothing on PATH
        SoloEnPath path(dir.path());
        TfMenu w;
        w.OpcionesGenerales = opcionesApagar('S');
        w.show();
        Cajas cajas({Qt::Key_Y, Qt::Key_Y});
        QVERIFY(w.close());
        QCOMPARE(cajas.vistas(), 3);
        // Only the opening sentence is compared; the reason that may follow it is left open here,
        // unlike in the refused case.
        QVERIFY(cajas.textos[2].startsWith(QStringLiteral("No se ha podido apagar el equipo.")));
    }
};

// Supplies the main function, with a QApplication, and runs the private slots as tests. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MenuCloseTest)
#include "menu_close_test.moc"
