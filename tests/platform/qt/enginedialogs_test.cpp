/*
 * Drives modal engine dialogs from inside their own event loop: a test queues a zero-delay timer,
 * then makes the blocking call to ShowDialogBox, and the timer's callback finds the dialog, reads
 * it and answers it. The helpers queue themselves again until the active modal widget is a
 * TDialogForm, so the first one has to be queued before the call that blocks. What a callback sees
 * goes back through variables on the test's stack. The progress bar and the message window at the
 * end do not block, so those tests look at them directly.
 */
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "platform/core/events.h"
#include "platform/qt/dvdialog.h"
#include "platform/qt/dvmsg.h"
#include "tests/support/escalatiempo.h"

using namespace platform::qt;

namespace {
// Filled in while the dialog is still up, so the test can compare its contents after ShowDialogBox
// has returned. The height is in pixels and only means something relative to another dialog's.
struct DialogSeen {
    QStringList buttons;
    QString message;
    bool icon = false;
    int messageHeight = 0;
};

// Presses a button (by number from 1, or 0 for Esc) of the next engine dialog.
void pressWhenShown(DialogSeen& seen, int button)
{
    // The callback holds a reference to seen, so the caller's variable must live until the dialog
    // has been answered. It does here, because the tests declare it in the scope that makes the
    // blocking call.
    QTimer::singleShot(0, [&seen, button] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The timer can fire before the dialog is up, when there is no modal widget or a different
        // one. Trying again on the next pass of the event loop avoids a fixed wait.
        if (!dlg || dlg->objectName() != QLatin1String("TDialogForm")) {
            pressWhenShown(seen, button);
            return;
        }
        // Counts up from button1 and stops at the first number not found, so the buttons must be
        // named without gaps for all of them to be listed.
        for (int i = 1;; ++i) {
            auto* b = dlg->findChild<QPushButton*>(QStringLiteral("button%1").arg(i));
            if (!b) break;
            seen.buttons << b->text();
        }
        auto* label = dlg->findChild<QLabel*>(QStringLiteral("Message"));
        seen.message = label->text();
        seen.messageHeight = label->height();
        seen.icon = dlg->findChild<QLabel*>(QStringLiteral("Icon")) != nullptr;
        // Answering comes last because it ends the dialog, and everything read above needs it
        // alive. Esc goes to the dialog itself, not to one of its buttons.
        if (button == 0) QTest::keyClick(dlg, Qt::Key_Escape);
        else dlg->findChild<QPushButton*>(QStringLiteral("button%1").arg(button))->click();
    });
}
QDialog* shownDialog()
{
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return dlg && dlg->objectName() == QLatin1String("TDialogForm") ? dlg : nullptr;
}

// Presses a key in the next engine dialog, as the user would on its focused button; a
// dialog the key leaves open is closed later (a bound for a run gone wrong: a key the
// dialog takes closes it at once) and noted as stuck.
void pressKeyWhenShown(Qt::Key key, Qt::KeyboardModifiers modifiers, QString* title, bool* stuck)
{
    QDialog* dlg = shownDialog();
    if (!dlg) {
        // Captures by value: the parameters of this call are gone when the retry runs, while the
        // two pointers still lead to the test's variables.
        QTimer::singleShot(0, [=] { pressKeyWhenShown(key, modifiers, title, stuck); });
        return;
    }
    *title = dlg->windowTitle();
    // The dialog is the timer's context object, so once it is destroyed the pending call is
    // dropped and stuck is not written to later.
    QTimer::singleShot(testsupport::ScaledMs(10000), dlg, [dlg, stuck] {
        *stuck = true;
        // Rejecting ends the modal loop, so the test goes on to fail at its stuck check instead of
        // hanging.
        dlg->reject();
    });
    // With no focused widget, as on a desktop that gives the window no focus, the key goes to the
    // dialog instead.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dlg;
    QTest::keyClick(target, key, modifiers);
}

// Closes the next engine dialog through the window's close command.
void closeWhenShown()
{
    QDialog* dlg = shownDialog();
    if (!dlg) {
        QTimer::singleShot(0, [] { closeWhenShown(); });
        return;
    }
    dlg->close();
}
}  // namespace

class EngineDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void dateErrorOfTheAccountingExport()
    {
        QList<char> sounds;
        platform::setSystemSoundHook([&](char k) { sounds << k; });
        DialogSeen seen;
        pressWhenShown(seen, 1);
        // An empty button list still gives one button, "&OK", and the answer is its hot-key
        // letter, O.
        QChar r = ShowDialogBox("Error de Fecha", "i", "La fecha Inicial no puede ser mayor que la final.", "");
        QCOMPARE(r, QChar('O'));
        QCOMPARE(seen.buttons, QStringList{"&OK"});
        QVERIFY(seen.icon);
        QCOMPARE(seen.message, QStringLiteral("La fecha Inicial no puede ser mayor que la final."));
        // The kind is passed as a small i and reaches the sound hook as a capital.
        QCOMPARE(sounds, QList<char>{'I'});
        platform::setSystemSoundHook(nullptr);
    }

    void hotKeysAndLines()
    {
        DialogSeen seen;
        pressWhenShown(seen, 1);
        // The double and the trailing blank in the button list make no extra buttons. In the
        // message, CRLF becomes a single newline, and the CENTERTEXT mark goes together with the
        // blank before it.
        QCOMPARE(ShowDialogBox("Pregunta", "?", "uno\r\ndos\r\ntres CENTERTEXT", "&Si  &No "), QChar('S'));
        QCOMPARE(seen.buttons, (QStringList{"&Si", "&No"}));
        QCOMPARE(seen.message, QStringLiteral("uno\ndos\ntres"));
        const int threeLines = seen.messageHeight;
        DialogSeen one;
        pressWhenShown(one, 2);
        // Without an ampersand the answer is the button's first letter, in capitals even for
        // "cancelar". The kind x shows no icon.
        QCOMPARE(ShowDialogBox("", "x", "una", "Aceptar cancelar"), QChar('C'));
        QVERIFY(!one.icon);
        // The label is exactly as tall as its lines, so three lines measure three times one line,
        // with no fixed margin added.
        QCOMPARE(threeLines, one.messageHeight * 3);
        DialogSeen esc;
        pressWhenShown(esc, 0);
        QCOMPARE(ShowDialogBox("X", "!", "t", "&Si &No"), QChar('N'));  // closed: the second button
    }

    void answersToItsKeys()
    {
        struct Case {
            const char* buttons;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QChar answer;
        };
        const Case cases[] = {
            {"&Si &No", Qt::Key_N, Qt::NoModifier, 'N'},   // the hot-key letter alone
            {"&Si &No", Qt::Key_N, Qt::AltModifier, 'N'},  // or with Alt
            {"&Si &No", Qt::Key_S, Qt::NoModifier, 'S'},
            {"&Si &No", Qt::Key_Return, Qt::NoModifier, 'S'},  // Enter: the first button
            {"&Si &No", Qt::Key_Escape, Qt::NoModifier, 'N'},  // Esc: the second
            {"&OK", Qt::Key_Escape, Qt::NoModifier, 'O'},      // a single button answers Esc too
            {"", Qt::Key_Enter, Qt::NoModifier, 'O'},
            {"Aceptar &Cancelar", Qt::Key_C, Qt::NoModifier, 'C'},
        };
        for (const Case& c : cases) {
            QString seenTitle;
            bool stuck = false;
            // Capturing by reference is fine here: the callback runs inside the ShowDialogBox call
            // below, while this pass's variables are alive.
            QTimer::singleShot(0, [&] { pressKeyWhenShown(c.key, c.modifiers, &seenTitle, &stuck); });
            const QChar answer = ShowDialogBox(" Pregunta", "?", "Seguro?", c.buttons);
            // Checked before the answer, since a dialog closed by the time bound returns a letter
            // too, and it could happen to be the expected one.
            QVERIFY2(!stuck, c.buttons);
            QCOMPARE(answer, c.answer);
            // The title was passed with a leading blank, which the window does not show.
            QCOMPARE(seenTitle, QStringLiteral("Pregunta"));
        }
    }

    void closingTheWindowNamesTheSecondButton()
    {
        // The close command is a different route from Esc but must give the same answers: N with
        // two buttons, and O below, where there is only one.
        QTimer::singleShot(0, [] { closeWhenShown(); });
        QCOMPARE(ShowDialogBox("Borrar", "!", "Borrar el registro?", "&Si &No"), QChar('N'));
        QTimer::singleShot(0, [] { closeWhenShown(); });
        QCOMPARE(ShowDialogBox("Aviso", "!", "Hecho", ""), QChar('O'));
    }

    void progressBarShrinksAndRefills()
    {
        TDvProgress100 p(nullptr, QStringLiteral("Indexing datos_a.mdx..."));
        QCOMPARE(p.bar().size(), 100);
        QCOMPARE(p.windowTitle(), QStringLiteral("Indexing datos_a.mdx..."));
        QVERIFY(p.isVisible());
        // One hundred steps take the bar from 100 characters to none. Step 101 starts again from a
        // full bar instead of going below zero.
        for (int i = 0; i < 100; ++i) p.Step();
        QCOMPARE(p.bar(), QString());
        QCOMPARE(p.textPanel()->text(), QString());
        p.Step();
        QCOMPARE(p.bar(), QString(100, '|'));
        QCOMPARE(p.textPanel()->text(), QString(100, '|'));
    }

    void messageBoxWithoutActiveFormIsCentredOnTheScreen()
    {
        TDvMsg m;
        m.ShowText(QStringLiteral("Empaquetando datos_a.dbf"));
        QVERIFY(m.isVisible());
        QCOMPARE(m.textPanel()->text(), QStringLiteral("Empaquetando datos_a.dbf"));
        QPoint screenCentre = QApplication::primaryScreen()->geometry().center();
        // Centres are whole pixels, so odd and even sizes can differ by a pixel on each axis. The
        // tolerance of 2 covers both axes.
        QVERIFY((m.geometry().center() - screenCentre).manhattanLength() <= 2);
    }
};

QTEST_MAIN(EngineDialogsTest)
#include "enginedialogs_test.moc"
