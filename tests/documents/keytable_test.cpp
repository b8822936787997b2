// The key table's matching: which row takes a key sent to which box.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "documents/tablateclas.h"

using documents::forms::TablaTeclas;
using documents::forms::Tecla;

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the one with the same name without it. Renaming one of a pair without the other leaves the test
// with no rows to fetch.
class KeyTableTest : public QObject {
    Q_OBJECT
private slots:
    void aRowTakesTheKeysItsBoxAndModifiersSay_data();
    void aRowTakesTheKeysItsBoxAndModifiersSay();
    void aFormRowTakesItsKeyOnTheFormWhateverTheModifiers();
    void ctrlShiftOnAnFKeyReadsAsCtrlAltWhenAsked_data();
    void ctrlShiftOnAnFKeyReadsAsCtrlAltWhenAsked();
    void aFormRowGivenModifiersTakesItsKeyOnlyWithThemHeld();
    void anActRowTakesItsBoxKeyAsItsModifiersSay();
};

// The rule behind the rows: a plain row refuses Ctrl but lets Alt pass, a Ctrl row needs Ctrl and
// also lets Alt pass, and a kCualquiera row does not look at the modifiers at all.
void KeyTableTest::aRowTakesTheKeysItsBoxAndModifiersSay_data()
{
    QTest::addColumn<int>("filaMods");  // the row's modifiers
    QTest::addColumn<int>("tecla");     // the key sent to the box "CAJA"
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("tomada");
    // Held as int because QFETCH needs exactly the type the column was declared with; a Qt enum
    // streamed in as itself would not match.
    const int ninguno = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    const int cualquiera = Tecla::kCualquiera;
    QTest::newRow("plain row, plain key") << ninguno << int(Qt::Key_Up) << ninguno << true;
    QTest::newRow("plain row, Alt") << ninguno << int(Qt::Key_Up) << alt << true;
    QTest::newRow("plain row, Ctrl") << ninguno << int(Qt::Key_Up) << ctrl << false;
    QTest::newRow("Ctrl row, Ctrl") << ctrl << int(Qt::Key_Up) << ctrl << true;
    QTest::newRow("Ctrl row, Ctrl+Alt") << ctrl << int(Qt::Key_Up) << (ctrl | alt) << true;
    QTest::newRow("Ctrl row, plain key") << ctrl << int(Qt::Key_Up) << ninguno << false;
    QTest::newRow("any row, plain key") << cualquiera << int(Qt::Key_Up) << ninguno << true;
    QTest::newRow("any row, Ctrl+Alt") << cualquiera << int(Qt::Key_Up) << (ctrl | alt) << true;
    QTest::newRow("any row, Ctrl+Shift") << cualquiera << int(Qt::Key_Up) << (ctrl | int(Qt::ShiftModifier)) << true;
    // kCualquiera frees the modifiers only: the key must still be the row's own.
    QTest::newRow("any row, another key") << cualquiera << int(Qt::Key_Down) << ctrl << false;
}

void KeyTableTest::aRowTakesTheKeysItsBoxAndModifiersSay()
{
    QFETCH(int, filaMods);
    QFETCH(int, tecla);
    QFETCH(int, mods);
    QFETCH(bool, tomada);
    QWidget panel;
    auto* caja = new QLineEdit(&panel);
    // Rows are matched by object name, so a box without this name would not be found by a row for
    // "CAJA".
    caja->setObjectName(QStringLiteral("CAJA"));
    auto* otra = new QLineEdit(&panel);
    otra->setObjectName(QStringLiteral("OTRA"));
    QObject* vista = nullptr;
    TablaTeclas tabla(&panel);
    // The handler keeps the object it is given and returns true, which is what atender answers
    // when the row takes the key.
    tabla.agregar({"CAJA", Qt::Key_Up, Qt::KeyboardModifiers(filaMods), [&](QObject* c) {
                       vista = c;
                       return true;
                   }});
    const QKeyEvent k(QEvent::KeyPress, tecla, Qt::KeyboardModifiers(mods));
    QCOMPARE(tabla.atender(caja, k), tomada);
    // On a refusal the handler must not have run at all, so the pointer is still null.
    QCOMPARE(vista, tomada ? caja : nullptr);
    // Another box never takes a row named for "CAJA".
    QVERIFY(!tabla.atender(otra, k));
}

// A form row made without modifiers takes its key whatever is held, where a plain box row would
// refuse Ctrl.
void KeyTableTest::aFormRowTakesItsKeyOnTheFormWhateverTheModifiers()
{
    QWidget formulario;
    formulario.setObjectName(QStringLiteral("f_doc"));
    int veces = 0;
    TablaTeclas tabla;
    tabla.agregar(documents::forms::TeclaVentana(Qt::Key_F6, [&] { ++veces; }));
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)})
        QVERIFY(tabla.atender(&formulario, QKeyEvent(QEvent::KeyPress, Qt::Key_F6, mods)));
    // One call for each of the three presses. The count is checked again after F7, to show that
    // another key runs nothing.
    QCOMPARE(veces, 3);
    QVERIFY(!tabla.atender(&formulario, QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier)));
    QCOMPARE(veces, 3);
}

// Only Ctrl+Shift on a function key, and only when asked, is read as Ctrl+Alt. F1 and F12 check
// both ends of the range, and Space a key outside it.
void KeyTableTest::ctrlShiftOnAnFKeyReadsAsCtrlAltWhenAsked_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("comoCtrlAlt");
    QTest::addColumn<int>("leidos");
    const int ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
    QTest::newRow("F9 Ctrl+Shift, asked") << int(Qt::Key_F9) << (ctrl | shift) << true << (ctrl | alt);
    QTest::newRow("F1 Ctrl+Shift, asked") << int(Qt::Key_F1) << (ctrl | shift) << true << (ctrl | alt);
    QTest::newRow("F12 Ctrl+Shift, asked") << int(Qt::Key_F12) << (ctrl | shift) << true << (ctrl | alt);
    QTest::newRow("F9 Ctrl+Shift, not asked") << int(Qt::Key_F9) << (ctrl | shift) << false << (ctrl | shift);
    // With Alt already held the combination is not plain Ctrl+Shift, so it comes back unchanged.
    QTest::newRow("F9 Ctrl+Alt+Shift, asked") << int(Qt::Key_F9) << (ctrl | alt | shift) << true << (ctrl | alt | shift);
    QTest::newRow("F9 Shift, asked") << int(Qt::Key_F9) << shift << true << shift;
    QTest::newRow("Space Ctrl+Shift, asked") << int(Qt::Key_Space) << (ctrl | shift) << true << (ctrl | shift);
    // The keypad flag is dropped from the result, so a key that carries it still compares equal to
    // plain Ctrl.
    QTest::newRow("F9 Ctrl+keypad, asked") << int(Qt::Key_F9) << (ctrl | int(Qt::KeypadModifier)) << true << ctrl;
}

void KeyTableTest::ctrlShiftOnAnFKeyReadsAsCtrlAltWhenAsked()
{
    QFETCH(int, tecla);
    QFETCH(int, mods);
    QFETCH(bool, comoCtrlAlt);
    QFETCH(int, leidos);
    const QKeyEvent k(QEvent::KeyPress, tecla, Qt::KeyboardModifiers(mods));
    QCOMPARE(int(documents::forms::Modificadores(k, comoCtrlAlt)), leidos);
}

void KeyTableTest::aFormRowGivenModifiersTakesItsKeyOnlyWithThemHeld()
{
    QWidget formulario;
    QString vistas;
    TablaTeclas tabla;
    // Two rows for the same key, told apart by their modifiers; each adds its own letter, so the
    // text records which row ran and in what order.
    tabla.agregar(documents::forms::TeclaVentana(Qt::Key_F8, Qt::ControlModifier, [&] { vistas += QLatin1Char('C'); }));
    tabla.agregar(documents::forms::TeclaVentana(Qt::Key_F8, Qt::AltModifier, [&] { vistas += QLatin1Char('A'); }));
    const auto pulsar = [&](Qt::KeyboardModifiers mods) {
        return tabla.atender(&formulario, QKeyEvent(QEvent::KeyPress, Qt::Key_F8, mods));
    };
    QVERIFY(!pulsar(Qt::NoModifier));  // plain F8 goes on to the form's shared keys
    QVERIFY(pulsar(Qt::ControlModifier));
    QVERIFY(pulsar(Qt::AltModifier));
    // Ctrl+Alt satisfies both rows, and the Ctrl row wins because it was added first. Swapping the
    // two agregar calls would turn this "C" into an "A".
    QVERIFY(pulsar(Qt::ControlModifier | Qt::AltModifier));  // the first row held takes it
    QVERIFY(!pulsar(Qt::ShiftModifier));
    // C for Ctrl, A for Alt and C again for both together; the plain and the Shift presses add
    // nothing.
    QCOMPARE(vistas, QStringLiteral("CAC"));
}

void KeyTableTest::anActRowTakesItsBoxKeyAsItsModifiersSay()
{
    QWidget panel;
    auto* caja = new QLineEdit(&panel);
    caja->setObjectName(QStringLiteral("CAJA"));
    auto* otra = new QLineEdit(&panel);
    otra->setObjectName(QStringLiteral("OTRA"));
    QString vistas;
    TablaTeclas tabla(&panel);
    // These handlers return nothing: running the row is enough for the key to count as taken.
    tabla.agregar(documents::forms::TeclaActo("CAJA", Qt::Key_F10, Tecla::kCualquiera, [&] { vistas += QLatin1Char('F'); }));
    // With no modifiers given the row is a plain one, so Alt+Insert is taken and Ctrl+Insert is
    // not.
    tabla.agregar(documents::forms::TeclaActo("CAJA", Qt::Key_Insert, [&] { vistas += QLatin1Char('I'); }));
    // A null name stands for any box, which is why the press on "OTRA" is taken here although no
    // row names that box.
    tabla.agregar(
        documents::forms::TeclaActo(nullptr, Qt::Key_Up, Qt::ControlModifier, [&] { vistas += QLatin1Char('U'); }));
    const auto pulsar = [&](QObject* donde, int tecla, Qt::KeyboardModifiers mods) {
        return tabla.atender(donde, QKeyEvent(QEvent::KeyPress, tecla, mods));
    };
    // Whatever is held, in its own box only.
    QVERIFY(pulsar(caja, Qt::Key_F10, Qt::NoModifier));
    QVERIFY(pulsar(caja, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier));
    QVERIFY(!pulsar(otra, Qt::Key_F10, Qt::NoModifier));
    // The plain row leaves the key with Ctrl held to the box.
    QVERIFY(pulsar(caja, Qt::Key_Insert, Qt::AltModifier));
    QVERIFY(!pulsar(caja, Qt::Key_Insert, Qt::ControlModifier));
    // A row of any box of the panel, with Ctrl held only.
    QVERIFY(pulsar(otra, Qt::Key_Up, Qt::ControlModifier));
    QVERIFY(!pulsar(otra, Qt::Key_Up, Qt::NoModifier));
    // Two F10, one Insert and one Ctrl+Up were taken; the three refused presses leave no letter.
    QCOMPARE(vistas, QStringLiteral("FFIU"));
}

// QTEST_MAIN supplies the QApplication that the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(KeyTableTest)
#include "keytable_test.moc"
