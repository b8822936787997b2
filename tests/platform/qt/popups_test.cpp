// The calculator and the month calendar that F10 opens from numeric and date boxes.
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "platform/qt/calculadora.h"
#include "platform/qt/calendario.h"

using namespace platform::qt;

class PopupsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row sets a starting value, the keys typed and the value expected. Qt runs
    // calculatorWorksTypedKeys once per row, with a new calculator each time.
    void calculatorWorksTypedKeys_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("result");
        QTest::newRow("sum") << 0.0 << "12+30=" << 42.0;
        // Operations run in the order typed, with no precedence: 2+3 makes 5, then 5*4 makes 20,
        // not 14.
        QTest::newRow("chain") << 0.0 << "2+3*4=" << 20.0;
        QTest::newRow("decimal point typed") << 0.0 << "1.5*2=" << 3.0;
        QTest::newRow("decimal comma") << 0.0 << "7,25-0,25=" << 7.0;
        QTest::newRow("from the box's value") << 10.0 << "/4=" << 2.5;
        // Dividing by zero leaves 0, not an infinity that would carry on into the box.
        QTest::newRow("divided by zero") << 5.0 << "/0=" << 0.0;
        QTest::newRow("no operation") << 8.0 << "" << 8.0;
    }
    void calculatorWorksTypedKeys()
    {
        QFETCH(double, start);
        QFETCH(QString, keys);
        QFETCH(double, result);
        TCalculadora c;
        c.setValor(start);
        QTest::keyClicks(&c, keys);
        QCOMPARE(c.valor(), result);
    }

    void enterHandsTheResultBackEscNothing()
    {
        // Queued first because Calcular blocks until the calculator closes; the callback runs
        // inside that call.
        QTimer::singleShot(0, [] {
            auto* c = qobject_cast<TCalculadora*>(QApplication::activeModalWidget());
            QVERIFY(c);
            // No equals sign is typed: Enter completes the pending 3*3 itself before handing back
            // 9.
            QTest::keyClicks(c, "3*3");
            QTest::keyClick(c, Qt::Key_Return);
        });
        const auto accepted = TCalculadora::Calcular(nullptr, 0);
        QVERIFY(accepted.has_value());
        QCOMPARE(*accepted, 9.0);
        QCOMPARE(TCalculadora(nullptr).visor()->text(), QStringLiteral("0"));

        QTimer::singleShot(0, [] {
            auto* c = qobject_cast<TCalculadora*>(QApplication::activeModalWidget());
            QVERIFY(c);
            QTest::keyClicks(c, "5");
            QTest::keyClick(c, Qt::Key_Escape);
        });
        // Esc gives an empty optional, neither the 5 typed nor the starting 1, so the caller can
        // leave its box alone.
        QVERIFY(!TCalculadora::Calcular(nullptr, 1).has_value());
    }

    void aResultKeptToTheCentRoundsHalvesAwayFromZero()
    {
        // 1.005 and 2.675 are a hair below their decimal in binary: the decimal decides.
        const std::pair<double, double> casos[] = {{0.125, 0.13}, {-0.125, -0.13}, {1.004, 1.0},  {-2.5, -2.5},
                                                   {7, 7},        {1.005, 1.01},   {2.675, 2.68}, {-0.005, -0.01}};
        // Multiplying by 100 and rounding would not do: 1.005 becomes 100.49999999999999 and ends
        // as 1.00 instead of 1.01.
        for (const auto& caso : casos) QCOMPARE(TCalculadora::AlCentimo(caso.first), caso.second);
    }

    void calendarGivesTheDayChosenAndHides()
    {
        QLineEdit box;
        box.show();
        TCalendarioEmergente cal(&box);
        QSignalSpy chosen(&cal, &TCalendarioEmergente::elegido);
        cal.Mostrar(&box, QDate(2026, 2, 10));
        QVERIFY(cal.isVisible());
        QCOMPARE(cal.calendario()->selectedDate(), QDate(2026, 2, 10));
        QCOMPARE(cal.calendario()->locale().language(), QLocale::Spanish);
        // The inner day grid of QCalendarWidget, found by Qt's own object name. The arrow keys and
        // Enter are sent there because the grid is what handles them.
        auto* days = cal.calendario()->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        // Right moves from the 10th to the 11th and Enter chooses it, which must signal once and
        // hide the calendar.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        QVERIFY(!cal.isVisible());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toDate(), QDate(2026, 2, 11));

        // Esc leaves it with nothing chosen.
        cal.Mostrar(&box, QDate());
        // An invalid date, as from an empty box, opens the calendar on today.
        QCOMPARE(cal.calendario()->selectedDate(), QDate::currentDate());
        QTest::keyClick(days, Qt::Key_Escape);
        QVERIFY(!cal.isVisible());
        // Still the one signal from the first choice; the spy is not cleared in between.
        QCOMPARE(chosen.count(), 1);
    }
};

QTEST_MAIN(PopupsTest)
#include "popups_test.moc"
