// Enter typed in a one-line edit box moves on as Tab does; the boxes that keep Enter keep it.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <fstream>
#include <functional>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "platform/qt/dbedit.h"
#include "shell/entertab.h"

// Each test builds its own form and waits until it is the active window, because focus and the
// keys sent to it depend on that.
class EnterTabTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the rule for Enter is in force in every
    // test.
    void initTestCase() { shell::InstalarEnterATab(); }

    // Qt Test runs the slot of the same name once per row. `caja` is a key of the `crear` map
    // there, so a new row needs an entry in that map too; without it at() throws.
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
        // Functions rather than widgets, so only the row's own box is built. The layout then gives
        // it to the form, which deletes it.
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
                 // Editable, so that there is an edit box inside the list: even then Enter has to
                 // stay.
                 c->setEditable(true);
                 return c;
             }},
            {"QPlainTextEdit", [] { return new QPlainTextEdit; }},
            {"guardaEnter",
             [] {
                 auto* e = new QLineEdit;
                 // This property on the box is the only difference from the plain QLineEdit row,
                 // whose Enter moves on.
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
        // The key goes to the widget that really took the focus, since a focus proxy may make it
        // another than `primero`.
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        QTest::keyClick(foco, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget() == siguiente, avanza);
        // Not reaching `siguiente` is not enough: the focus must not have gone anywhere else
        // either.
        if (!avanza) QCOMPARE(QApplication::focusWidget(), foco);
        // The keypad's Enter behaves the same.
        primero->setFocus();
        // Qt reports the keypad's key as Key_Enter, not Key_Return, so handling only one of them
        // would pass above and fail here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget() == siguiente, avanza);
    }

    // The key must be used up before the box handles it: the focus moves, but returnPressed is not
    // emitted and the typed text stays as it was.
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

    // A box a form lays over a grid's cell (inside the grid, as the grid's own cell editors
    // live) keeps Enter, which posts the cell; the same box outside a grid moves on.
    void enterInABoxOverAGridPostsTheCell()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        QStandardItemModel modelo(2, 2);
        auto* rejilla = new QTableView;
        rejilla->setModel(&modelo);
        auto* siguiente = new QLineEdit;
        layout->addWidget(rejilla);
        layout->addWidget(siguiente);
        // Its parent is the viewport, which is what puts the box inside the grid. No layout places
        // it, so the test sets its geometry by hand.
        auto* caja = new QLineEdit(rejilla->viewport());
        caja->hide();
        QString posteado;
        // Plays the part of a form that posts a cell: it takes the text, hides the box and gives
        // the focus back to the grid.
        QObject::connect(caja, &QLineEdit::returnPressed, [&] {
            posteado = caja->text();
            caja->hide();
            rejilla->setFocus();
        });
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Asked for once the form is shown and the grid laid out. The rectangle is in viewport
        // coordinates, the same as the box's.
        caja->setGeometry(rejilla->visualRect(modelo.index(1, 1)));
        caja->show();
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("7,5"));
        QTest::keyClick(caja, Qt::Key_Return);
        // Had Enter moved on, returnPressed would not have run and this text would still be empty.
        QCOMPARE(posteado, QStringLiteral("7,5"));
        QCOMPARE(QApplication::focusWidget(), rejilla);
        QVERIFY(!caja->isVisible());
    }

    // The name typed into a file dialog's box and Enter open that file.
    void enterInAFileDialogsNameBoxAccepts()
    {
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString fichero = carpeta.filePath(QStringLiteral("pedido.txt"));
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the dialog looks for it.
        std::ofstream(fichero.toStdString()) << "1";
        QFileDialog dialogo(nullptr, QStringLiteral("Localización del Fichero a Importar"), carpeta.path());
        // The system's own dialog has no Qt child widgets, so the name box could not be found or
        // typed into.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        QString tecleado;
        // Queued before exec(), which blocks until the dialog closes; the typing then runs inside
        // the dialog's own event loop.
        QTimer::singleShot(0, &dialogo, [&] {
            auto* nombre = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Refusing the dialog ends exec(), so the test fails at the comparison below instead
            // of waiting for ever.
            if (!nombre) return dialogo.reject();
            dialogo.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialogo)) return dialogo.reject();
            // Its completion list comes from a folder read in the background: left out, so
            // the keys do not depend on when that ends.
            nombre->setCompleter(nullptr);
            nombre->setFocus();
            QTest::keyClicks(nombre, QStringLiteral("pedido.txt"));
            // Read before Enter, while the dialog is still open, so that a typing failure shows
            // apart from a refused dialog.
            tecleado = nombre->text();
            QTest::keyClick(nombre, Qt::Key_Return);
            // Had Enter moved on, the dialog would still be open: close it as refused.
            QTimer::singleShot(0, &dialogo, [&] {
                if (dialogo.isVisible()) dialogo.reject();
            });
        });
        QCOMPARE(dialogo.exec(), int(QDialog::Accepted));
        QCOMPARE(tecleado, QStringLiteral("pedido.txt"));
        // Only the bare name was typed; the dialog completes it with the folder it was opened on.
        QCOMPARE(dialogo.selectedFiles(), QStringList({fichero}));
    }
};

// Creates the QApplication that the widgets need, then runs the slots.
QTEST_MAIN(EnterTabTest)
#include "entertab_test.moc"
