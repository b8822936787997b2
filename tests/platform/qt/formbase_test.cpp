/*
 * Checks how a form answers its keys, using synthetic key events: KeyForm overrides the handlers
 * to log a word each, and the tests read that log, the mode and what is visible. A form starts in
 * Consulta; the F2 handler moves it to Edicion, and F5 or F6 brings it back. The mode decides
 * which buttons show and whether the form agrees to close. Where a message box is expected, a
 * BoxAnswer is armed first with the key that will dismiss it, and it keeps the box's title and
 * text for the checks.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/qt/formbase.h"
#include "platform/qt/messagebox.h"
#include "tests/support/boxanswer.h"

using namespace platform::qt;

namespace {

using testsupport::BoxAnswer;

class KeyForm : public TFormBase {
public:
    // Grows in the order the handlers run and is not cleared, so comparing the whole list also
    // shows that no handler ran twice or out of turn.
    QStringList log;
    QLineEdit* a;
    QLineEdit* b;
    QPushButton* browseButton;
    QPushButton* acceptButton;
    KeyForm()
    {
        a = new QLineEdit(this);
        a->setObjectName("a");
        // Created after a, so Qt's default tab order puts it next. The check that Enter moves on
        // from a depends on this order.
        b = new QLineEdit(this);
        b->setObjectName("b");
        b->move(0, 40);
        browseButton = new QPushButton("Alta", this);
        acceptButton = new QPushButton("Aceptar", this);
        // The two lists are the halves of the mode swap: this button shows in Consulta and the
        // next one in Edicion.
        addBrowseWidget(browseButton);
        addEditWidget(acceptButton);
    }

protected:
    void onAdd() override
    {
        log << "F2";
        // The handler changes the mode itself, so pressing F2 is how the tests get the form into
        // Edicion.
        setMode(Mode::Edicion);
    }
    void onDelete() override { log << "F3"; }
    void onModify() override { log << "F4"; }
    void onAccept() override
    {
        log << "F5";
        setMode(Mode::Consulta);
    }
    void onCancel() override
    {
        log << "F6";
        setMode(Mode::Consulta);
    }
    void onSearch() override { log << "search"; }
    void onPrint() override { log << "F11"; }
    void onDrawer() override { log << "F12"; }
    void onPrior() override { log << "PgUp"; }
    void onNext() override { log << "PgDn"; }
    void onFirst() override { log << "Home"; }
    void onLast() override { log << "End"; }
};

}  // namespace

class FormBaseTest : public QObject {
    Q_OBJECT
private slots:
    // The name ends in a blank on purpose: the box titles compared below must carry it unchanged,
    // not trimmed.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("VENDARO_LOCAL ")); }

    void keyMapReachesTheFormFromAnEditBox()
    {
        KeyForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.a->setFocus();
        // The keys go to the edit box, not to the form, so each has to travel up to the form to be
        // logged. F9 and F10 both lead to the same search.
        for (int key :
             {Qt::Key_F3, Qt::Key_F4, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_PageUp, Qt::Key_PageDown})
            QTest::keyClick(f.a, static_cast<Qt::Key>(key));
        QCOMPARE(f.log, (QStringList{"F3", "F4", "search", "search", "F11", "F12", "PgUp", "PgDn"}));
        // Enter moves to the next field.
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.b);
    }

    void modesSwapButtonsAndEditingRefusesToClose()
    {
        KeyForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.browseButton->isVisible());
        QVERIFY(!f.acceptButton->isVisible());
        QTest::keyClick(f.a, Qt::Key_F2);
        QCOMPARE(f.mode(), TFormBase::Mode::Edicion);
        QVERIFY(!f.browseButton->isVisible());
        QVERIFY(f.acceptButton->isVisible());

        BoxAnswer answer;
        // Armed before the key is sent: the box is modal, so keyClick does not return until
        // something has answered it.
        answer.arm(Qt::Key_Return);
        QTest::keyClick(f.a, Qt::Key_Escape);
        QVERIFY(answer.seen);
        QCOMPARE(answer.title, QStringLiteral("VENDARO_LOCAL "));
        QCOMPARE(answer.text, QStringLiteral("No se puede cerrar la ventana:\nSe está insertando/editando un registro."));
        QVERIFY(f.isVisible());

        QTest::keyClick(f.a, Qt::Key_F5);
        QCOMPARE(f.mode(), TFormBase::Mode::Consulta);
        // The same Esc that was refused in Edicion now closes the form, so it was the mode that
        // held it open.
        QTest::keyClick(f.a, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    void cancelHomeEndAndClosingWhileEditing()
    {
        KeyForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Home and End navigate when the focus is not in an edit box that takes them.
        f.browseButton->setFocus();
        // Sent to a button because a line edit uses Home and End to move its own cursor.
        QTest::keyClick(f.browseButton, Qt::Key_Home);
        QTest::keyClick(f.browseButton, Qt::Key_End);
        QCOMPARE(f.log, (QStringList{"Home", "End"}));
        // F6 leaves editing, after which the form closes.
        QTest::keyClick(f.a, Qt::Key_F2);
        BoxAnswer answer;
        answer.arm(Qt::Key_Return);
        QVERIFY(!f.close());  // closing the window by its frame is refused too
        QVERIFY(answer.seen);
        QVERIFY(f.isVisible());
        QTest::keyClick(f.a, Qt::Key_F6);
        QCOMPARE(f.log.last(), QStringLiteral("F6"));
        QCOMPARE(f.mode(), TFormBase::Mode::Consulta);
        QVERIFY(f.close());
    }

    void escEndsTheModalRun()
    {
        auto* f = new KeyForm;
        // Queued before exec(), which blocks until the form closes. The form is the context
        // object, so the call is dropped if the form is destroyed first.
        QTimer::singleShot(0, f, [f] { QTest::keyClick(f->a, Qt::Key_Escape); });
        QCOMPARE(f->exec(), static_cast<int>(QDialog::Rejected));
        delete f;
    }

    void formCannotBeMoved()
    {
        KeyForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QPoint p = f.pos();
        // The position must read the same straight after the move, with no trip through the event
        // loop in between.
        f.move(p + QPoint(50, 50));
        QCOMPARE(f.pos(), p);
    }

    void messageBoxAnswersAndDeletionQuestion()
    {
        BoxAnswer answer;
        answer.arm(Qt::Key_Escape);
        // With Yes and No and no Cancel button, Esc counts as No. Enter, in the next question,
        // takes Yes as the default.
        QCOMPARE(MD()->MessageDlg("x", mtConfirmation, mbYes | mbNo), static_cast<int>(mrNo));
        answer.arm(Qt::Key_Return);
        QCOMPARE(MD()->MessageDlg("x", mtConfirmation, mbYes | mbNo), static_cast<int>(mrYes));
        // A question that repeats something done: Enter answers No, only Y says Yes.
        answer.arm(Qt::Key_Return);
        QVERIFY(!MD()->ConfirmDefaultNo(QStringLiteral("¿Otra vez?")));
        answer.arm(Qt::Key_Escape);
        QVERIFY(!MD()->ConfirmDefaultNo(QStringLiteral("¿Otra vez?")));
        answer.arm(Qt::Key_Y);
        QVERIFY(MD()->ConfirmDefaultNo(QStringLiteral("¿Otra vez?")));
        answer.arm(Qt::Key_Y);
        QVERIFY(MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar la compra : 12")));
        // The deletion question adds "Aviso de Borrado" as a second line under the text it is
        // given.
        QCOMPARE(answer.text, QStringLiteral("Esta seguro de Borrar la compra : 12\nAviso de Borrado"));
        QCOMPARE(answer.title, QStringLiteral("VENDARO_LOCAL "));
        answer.arm(Qt::Key_Escape);
        // The lone carriage return is shown as a newline, and Esc on a box with a single OK button
        // still answers mrOk.
        QCOMPARE(MD()->MessageDlg("Error de Fecha :\rLa fecha Inicial no puede ser mayor que la final.", mtError, mbOK),
                 static_cast<int>(mrOk));
        QCOMPARE(answer.text, QStringLiteral("Error de Fecha :\nLa fecha Inicial no puede ser mayor que la final."));
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(FormBaseTest)
#include "formbase_test.moc"
