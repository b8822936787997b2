// Qt's own texts after the program's start: the standard buttons of its message boxes and
// dialogs read in Spanish, whatever the machine's language.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "platform/qt/messagebox.h"
#include "shell/startup.h"

namespace {
// A caption without its shortcut mark.
QString sinAtajo(QString texto) { return texto.remove(QLatin1Char('&')); }
}  // namespace

// Qt runs initTestCase once before the first test slot and cleanupTestCase once after the last, so
// both tests work on one started program and neither installs anything itself.
class CashierSpanishTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Comes before startProgram, so a Spanish caption cannot be owed to the locale of the
        // machine running the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // a machine set up in English
        shell::startProgram(*qApp);
    }
    void cleanupTestCase() { shell::endProgram(); }

    void standardButtonsReadInSpanish()
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel |
                               QMessageBox::Close);
        QCOMPARE(sinAtajo(box.button(QMessageBox::Yes)->text()), QStringLiteral("Sí"));
        QCOMPARE(sinAtajo(box.button(QMessageBox::No)->text()), QStringLiteral("No"));
        QCOMPARE(sinAtajo(box.button(QMessageBox::Ok)->text()), QStringLiteral("Aceptar"));
        QCOMPARE(sinAtajo(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Cancelar"));
        QCOMPARE(sinAtajo(box.button(QMessageBox::Close)->text()), QStringLiteral("Cerrar"));
        // Qt's button box on its own, with no message box round it, has to give the same caption.
        QDialogButtonBox buttons(QDialogButtonBox::Close);
        QCOMPARE(sinAtajo(buttons.button(QDialogButtonBox::Close)->text()), QStringLiteral("Cerrar"));
    }

    void theProgramsQuestionOffersSiAndNo()
    {
        QStringList botones;
        // Queued before MessageDlg blocks: the zero timer fires inside the box's own event loop,
        // copies the captions and then clicks No, which lets the call return.
        QTimer::singleShot(0, [&botones] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    for (QAbstractButton* b : box->buttons()) botones << b->text();
                    box->button(QMessageBox::No)->click();
                }
        });
        platform::qt::MD()->MessageDlg(QStringLiteral("¿Borrar?"), platform::qt::mtConfirmation,
                                       platform::qt::mbYes | platform::qt::mbNo);
        for (QString& b : botones) b = sinAtajo(b);
        // The order of the buttons depends on the platform's style, so the captions are compared
        // sorted: No, then Sí.
        botones.sort();
        QCOMPARE(botones, (QStringList{QStringLiteral("No"), QStringLiteral("Sí")}));
    }
};

QTEST_MAIN(CashierSpanishTest)
#include "cashier_spanish_test.moc"
