/*
 * Checks the background an edit box takes with the focus, without it and when read-only, and how
 * saved colours are loaded. The focus tests need a shown, active window and wait with QTRY checks,
 * because focus changes may arrive late. One reads the palette, another the pixels really drawn,
 * and the loading test shows no window.
 */
#include <QApplication>
#include <QtTest>

#include "datamodel/cedit.h"

using namespace datamodel::forms;

namespace {
// Gives the colour set in the palette, which a style sheet can override on screen; the drawing
// test therefore grabs the box instead.
QColor bg(QLineEdit* e) { return e->palette().color(QPalette::Base); }
}  // namespace

class CEditTest : public QObject {
    Q_OBJECT
private slots:
    void focusColours()
    {
        QWidget w;
        auto* a = new TCEdit(&w);
        auto* b = new TCEdit(&w);
        auto* ro = new TCEdit(&w);
        ro->setReadOnly(true);
        b->move(0, 30);
        ro->move(0, 60);
        int enters = 0, exits = 0;
        connect(a, &TCEdit::enter, [&] { ++enters; });
        connect(a, &TCEdit::exit, [&] { ++exits; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        a->setFocus();
        QTRY_COMPARE(bg(a), QColor(0xFF, 0xFF, 0xCE));  // light yellow while focused
        b->setFocus();
        QTRY_COMPARE(bg(a), QColor(Qt::white));
        QCOMPARE(enters, 1);
        QCOMPARE(exits, 1);
        ro->setFocus();
        QTRY_COMPARE(bg(ro), QColor(0xC0, 0xC0, 0xC0));
        b->setFocus();
        QTRY_COMPARE(bg(ro), QColor(0xC0, 0xC0, 0xC0));
    }

    // What the box draws, under a program style sheet that colours every focused box:
    // its own colours win, a text colour keeps them, and a read-only box is silver.
    void drawnColoursFollowTheFocus()
    {
        // The style sheet applies to the whole application, so it is cleared at the end to keep it
        // from colouring boxes in later tests.
        qApp->setStyleSheet(QStringLiteral("QLineEdit:focus { background: #fffbd6; }"));
        QWidget w;
        auto* a = new TCEdit(&w);
        auto* b = new TCEdit(&w);
        b->move(0, 30);
        a->Con_foco = 0xCCFFFF;  // $FFFFCC
        // The low byte of a TColor is red: 0xF0E0D0 is drawn as red D0, green E0, blue F0.
        a->Sin_foco = 0xF0E0D0;
        // The two colours are assigned as plain fields, so this call puts them on the box.
        a->AplicarColores();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        // Away from the text and its cursor.
        const auto fondo = [](TCEdit* e) { return e->grab().toImage().pixelColor(e->width() - 6, e->height() / 2); };
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(fondo(a), QColor(0xD0, 0xE0, 0xF0));
        a->setFocus();
        QTRY_VERIFY(a->hasFocus());
        QCOMPARE(fondo(a), QColor(0xFF, 0xFF, 0xCC));
        a->SetColorTexto(Qt::red);
        QCOMPARE(a->ColorTexto(), QColor(Qt::red));
        QCOMPARE(fondo(a), QColor(0xFF, 0xFF, 0xCC));
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(fondo(a), QColor(0xD0, 0xE0, 0xF0));
        QCOMPARE(fondo(b), QColor(0xFF, 0xFF, 0xCE));  // the default light yellow
        a->setReadOnly(true);
        QCOMPARE(fondo(a), QColor(0xC0, 0xC0, 0xC0));
        qApp->setStyleSheet(QString());
    }

    void savedColoursLoadAsAFormRestoresThem()
    {
        struct {
            TColor con, sin, wantCon, wantSin;
        } cases[] = {
            {clWhite, clWhite, clLightYellow, clWhite},         // Con_foco white was never saved
            {0xCEFFFF, clLightYellow, clLightYellow, clWhite},  // Sin_foco $CEFFFF was never saved
            {0xFFFFCC, clWhite, 0xFFFFCC, clWhite},
            {0xF8E4D3, 0xF8E4D3, 0xF8E4D3, 0xF8E4D3},
        };
        // White as the focus colour becomes light yellow, and $CEFFFF as the colour without focus
        // becomes white; the last two pairs pass unchanged.
        for (const auto& c : cases) {
            TCEdit e;
            e.LoadColours(c.con, c.sin);
            QCOMPARE(e.Con_foco, c.wantCon);
            QCOMPARE(e.Sin_foco, c.wantSin);
        }
        QCOMPARE(colorFromTColor(0xF8E4D3), QColor(0xD3, 0xE4, 0xF8));
    }
};

QTEST_MAIN(CEditTest)
#include "cedit_test.moc"
