// The print box "Impresión" is left with Esc, Alt+F4 or its title bar's close button without
// printing, and accepted only with Enter or "&Imprimir".
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "datamodel/fo_impre.h"

using datamodel::forms::TO_IMPRE;

class PrintBoxKeysTest : public QObject {
    Q_OBJECT
private slots:
    void everyWayOutButPrintingRejects()
    {
        struct Case {
            const char* way;
            std::function<void(TO_IMPRE&)> act;
            int result;
        };
        const Case cases[] = {
            {"Esc", [](TO_IMPRE& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
            // Alt+F4 and the close button reach the window as the window system's close request.
            {"close request", [](TO_IMPRE& d) { d.windowHandle()->close(); }, QDialog::Rejected},
            {"Enter", [](TO_IMPRE& d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Accepted},
            {"Enter on a choice", [](TO_IMPRE& d) { QTest::keyClick(d.Desglosar, Qt::Key_Enter); }, QDialog::Accepted},
            {"button", [](TO_IMPRE& d) { QTest::mouseClick(d.Btn_Imprimir, Qt::LeftButton); }, QDialog::Accepted},
        };
        for (const Case& c : cases) {
            TO_IMPRE d;
            QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
            QTimer::singleShot(0, &d, [&d, &c] {
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                c.act(d);
            });
            QCOMPARE(d.exec(), c.result);
            QVERIFY2(!d.isVisible(), c.way);
        }
    }
};

QTEST_MAIN(PrintBoxKeysTest)
#include "print_keys_test.moc"
