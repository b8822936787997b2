// The application's error box and the full disk: a failure is told as the full disk only
// when a write of its own operation was refused for want of room. An operation that met the
// full disk and ended without a failure to tell (it said so in its own box, it was
// cancelled, it wrote again once there was room) leaves nothing behind for the next one.
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/faults.h"
#include "platform/core/files.h"
#include "platform/qt/messagebox.h"
#include "shell/startup.h"
#include "tests/support/boxwatch.h"

namespace {

namespace pf = platform::faults;

const char* const kOtroError = "Error # 212 (Request beyond range)";

// A counter whose keys each run one operation, as a form's do.
class Mostrador : public QWidget {
public:
    explicit Mostrador(QString fichero) : fichero_(std::move(fichero)) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        platform::guarded([&] { operacion(e->key()); });
    }

private:
    // A line appended to the file: false when the disk refused it.
    bool escribir()
    {
        platform::File f;
        if (f.open(fichero_.toStdString(), platform::fmode::kExclusiveReadWrite) != platform::winerr::kSuccess) return false;
        const std::string linea(64, 'x');
        return f.writeAt(static_cast<std::int64_t>(f.size()), linea.data(), linea.size()) == platform::winerr::kSuccess;
    }
    // A write the disk refuses, the disk full from it on.
    void rehusada()
    {
        pf::armFull(1);
        QVERIFY(!escribir());
        pf::disarm();
    }
    void operacion(int tecla)
    {
        switch (tecla) {
        case Qt::Key_F2:  // said in a box of its own
            rehusada();
            platform::qt::MD()->MessageDlg(QStringLiteral("No se ha podido escribir."), platform::qt::mtError,
                                           platform::qt::mbOK);
            return;
        case Qt::Key_F3:  // cancelled without a word
            rehusada();
            platform::Abort();
        case Qt::Key_F4:  // written again once there was room
            rehusada();
            QVERIFY(escribir());
            return;
        case Qt::Key_F5:  // a failure of another kind
            throw platform::Exception(kOtroError);
        case Qt::Key_F6:  // a question asked after the refused write, then the step that fails
            rehusada();
            platform::qt::MD()->MessageDlg(QStringLiteral("¿Continuar?"), platform::qt::mtConfirmation,
                                           platform::qt::mbYes | platform::qt::mbNo);
            throw platform::Exception(kOtroError);
        default: return;
        }
    }
    QString fichero_;
};

}  // namespace

class AvisoErroresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::instalarAvisoDeErrores(); }
    void cleanup()
    {
        pf::disarm();
        platform::takeDiskFull();
    }

    // The keys pressed one after the other, and the text of the last box each shows.
    void eachOperationTellsItsOwnFailure_data()
    {
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<QStringList>("cajas");
        const QString lleno = QString::fromUtf8(platform::kDiskFullText);
        const QString otro = QString::fromLatin1(kOtroError);
        QTest::newRow("own box, then another failure")
            << QList<int>{Qt::Key_F2, Qt::Key_F5} << QStringList{QStringLiteral("No se ha podido escribir."), otro};
        QTest::newRow("cancelled, then another failure") << QList<int>{Qt::Key_F3, Qt::Key_F5} << QStringList{otro};
        QTest::newRow("written with room again, then another failure")
            << QList<int>{Qt::Key_F4, Qt::Key_F5} << QStringList{otro};
        QTest::newRow("a question inside the failing operation")
            << QList<int>{Qt::Key_F6} << QStringList{QStringLiteral("¿Continuar?"), lleno};
        QTest::newRow("the full disk told, then another failure")
            << QList<int>{Qt::Key_F6, Qt::Key_F5} << QStringList{QStringLiteral("¿Continuar?"), lleno, otro};
    }
    void eachOperationTellsItsOwnFailure()
    {
        QFETCH(QList<int>, teclas);
        QFETCH(QStringList, cajas);
        QTemporaryDir dir;
        const QString fichero = dir.filePath(QStringLiteral("lineas.txt"));
        QFile(fichero).open(QIODevice::WriteOnly);
        Mostrador m(fichero);
        m.show();
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        testsupport::BoxWatch boxes;
        for (const int tecla : teclas) QTest::keyClick(&m, static_cast<Qt::Key>(tecla));
        QCOMPARE(boxes.texts, cajas);
    }
};

QTEST_MAIN(AvisoErroresTest)
#include "avisoerrores_test.moc"
