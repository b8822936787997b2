// Enter typed in a one-line edit box moves on as Tab does; the boxes that keep Enter keep it.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "platform/qt/dbedit.h"
#include "shell/entertab.h"

class EnterTabTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::InstalarEnterATab(); }

    void enterMovesOnOnlyFromEditBoxes_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<bool>("avanza");
        QTest::newRow("line edit") << "QLineEdit" << true;
        QTest::newRow("focus-colour edit") << "TCEdit" << true;
        QTest::newRow("data-aware edit") << "TDBEdit" << true;
        QTest::newRow("focus-colour data-aware edit") << "TCDBEdit" << true;
        QTest::newRow("spin box") << "QSpinBox" << false;
        QTest::newRow("decimal spin box") << "QDoubleSpinBox" << false;
        QTest::newRow("date edit") << "QDateEdit" << false;
        QTest::newRow("button") << "QPushButton" << false;
        QTest::newRow("grid") << "QTableView" << false;
        QTest::newRow("combo box") << "QComboBox" << false;
        QTest::newRow("memo") << "QPlainTextEdit" << false;
        QTest::newRow("edit that keeps Enter") << "guardaEnter" << false;
    }
    void enterMovesOnOnlyFromEditBoxes()
    {
        QFETCH(QString, caja);
        QFETCH(bool, avanza);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        const std::map<QString, std::function<QWidget*()>> crear = {
            {"QLineEdit", [] { return new QLineEdit; }},
            {"TCEdit", [] { return new datamodel::forms::TCEdit; }},
            {"TDBEdit", [] { return new platform::qt::TDBEdit; }},
            {"TCDBEdit", [] { return new datamodel::forms::TCDBEdit; }},
            {"QSpinBox", [] { return new QSpinBox; }},
            {"QDoubleSpinBox", [] { return new QDoubleSpinBox; }},
            {"QDateEdit", [] { return new QDateEdit; }},
            {"QPushButton", [] { return new QPushButton(QStringLiteral("Aceptar")); }},
            {"QTableView", [] { return new QTableView; }},
            {"QComboBox",
             [] {
                 auto* c = new QComboBox;
                 c->setEditable(true);
                 return c;
             }},
            {"QPlainTextEdit", [] { return new QPlainTextEdit; }},
            {"guardaEnter",
             [] {
                 auto* e = new QLineEdit;
                 e->setProperty(shell::kGuardaEnter, true);
                 return e;
             }},
        };
        QWidget* primero = crear.at(caja)();
        auto* siguiente = new QLineEdit;
        siguiente->setObjectName(QStringLiteral("siguiente"));
        layout->addWidget(primero);
        layout->addWidget(siguiente);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        primero->setFocus();
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        QTest::keyClick(foco, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget() == siguiente, avanza);
        if (!avanza) QCOMPARE(QApplication::focusWidget(), foco);
        // The keypad's Enter behaves the same.
        primero->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget() == siguiente, avanza);
    }

    void enterInAnEditBoxNeverReachesItsForm()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* a = new QLineEdit;
        auto* b = new QLineEdit;
        layout->addWidget(a);
        layout->addWidget(b);
        int enters = 0;
        QObject::connect(a, &QLineEdit::returnPressed, [&] { ++enters; });
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        a->setFocus();
        QTest::keyClicks(a, QStringLiteral("12"));
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(enters, 0);
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(a->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(EnterTabTest)
#include "entertab_test.moc"
