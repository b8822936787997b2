// Every section of the main window as a table: what its sub-buttons say and show, who may
// open each function at each security level, and how a network desktop answers.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <map>
#include <vector>

#include "cajas.h"
#include "shell/espera.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menuacceso.h"
#include "shell/menutabla.h"

using namespace shell;
using shelltest::Cajas;

namespace {

// Both markers are negative to stay apart from real thresholds, which start at 0. A threshold of 0
// is a real check: it lets level 0 in and refuses level 1.
constexpr int N = -1;    // no access check
constexpr int ANY = -2;  // refused for every restricted login

enum Red { Igual, Aviso, Rechazo };
enum Vis { Siempre, Puntos, Impagados, Local };

// One expected sub-button. s and n are also the key under which its form is registered. The rows
// of a section must stay in ascending n, because the captions on screen are collected from SBTN_1
// to SBTN_8 and compared in order.
struct Fila {
    int s, n;
    // Compared exactly and read as UTF-8, so trailing blanks count, as in "Mod.347 ".
    const char* caption;
    // The highest level a restricted login may have and still get in. With 2, level 2 opens the
    // function and level 3 is refused.
    int umbral;
    Red red;
    Vis vis;
};

// What a user sees behind each section button, written out here on its own.
const std::vector<Fila> kFilas = {
    {1, 1, "Mantenimiento", 2, Igual, Siempre},
    {1, 2, "Familias", 2, Igual, Siempre},
    {1, 3, "Listado Artículos", 1, Igual, Siempre},
    {1, 4, "Listado Tarifas", 1, Igual, Siempre},
    {1, 5, "Listado Mínimos", 1, Igual, Siempre},
    {1, 6, "Impresión Etiquetas", 1, Igual, Siempre},
    {1, 7, "Listado Inventario", 1, Igual, Siempre},
    {1, 8, "Actualización Inventario", 0, Igual, Siempre},
    {2, 1, "Mantenimiento", 2, Igual, Siempre},
    {2, 2, "Listados", 1, Igual, Siempre},
    {2, 3, "Etiquetas", 0, Igual, Siempre},
    {2, 4, "Estadísticas", 0, Igual, Siempre},
    {2, 5, "Estadísticas Generales", 0, Igual, Siempre},
    {3, 1, "Mantenimiento", 2, Igual, Siempre},
    {3, 2, "Listados", 1, Igual, Siempre},
    {3, 3, "Etiquetas", 1, Igual, Siempre},
    {3, 4, "Estadísticas", 0, Igual, Siempre},
    {3, 5, "Formas Pago", 0, Igual, Siempre},
    {3, 6, "Control Puntos", N, Igual, Puntos},
    {3, 7, "Resumen Puntos", N, Igual, Puntos},
    {4, 1, "Ventas - Factura Simplificada", N, Igual, Siempre},
    {4, 2, "Ventas - Albaranes", N, Igual, Siempre},
    {4, 3, "Entrada de Artículos", N, Igual, Siempre},
    {4, 4, "Presupuestos", N, Igual, Siempre},
    {4, 5, "Pedidos a Proveedores", N, Igual, Siempre},
    {4, 6, "Pedidos de Clientes", 0, Igual, Siempre},
    {4, 7, "Listado Ventas", 1, Igual, Siempre},
    {4, 8, "Seguimiento Artículos", N, Igual, Siempre},
    {5, 1, "Facturar - Fact. Simplificada", N, Igual, Siempre},
    {5, 2, "Facturar - Albarán", N, Igual, Siempre},
    {5, 3, "Listados - Fact. Simplificada", 0, Igual, Siempre},
    {5, 4, "Listados - Fact. Albaránes", 0, Igual, Siempre},
    {5, 5, "Albaranes Ptes.Facturar", 0, Igual, Siempre},
    {5, 6, "Enlace Contable", 0, Igual, Siempre},
    {5, 7, "Mod.347 ", 2, Igual, Siempre},
    {5, 8, "Resumen Trimestral Ventas ", 2, Igual, Siempre},
    {6, 1, "Resumen Fechas", N, Igual, Siempre},
    {6, 2, "General de Artículos", 1, Igual, Siempre},
    {7, 1, "Iniciar Caja", N, Igual, Siempre},
    {7, 2, "Control Gastos", N, Igual, Siempre},
    {7, 3, "Ptes. Cobro", N, Igual, Impagados},
    {8, 1, "Parámetros", ANY, Igual, Siempre},
    {8, 2, "Mod.Tarifas", 0, Rechazo, Siempre},
    {8, 3, "Import.Fich.", N, Igual, Siempre},
    {8, 4, "Trasp.Tiendas", N, Igual, Siempre},
    {9, 1, "Ordenar/Purgar", N, Aviso, Siempre},
    {9, 2, "Seguridad", N, Rechazo, Siempre},
    {9, 3, "Restaurar", 0, Rechazo, Siempre},
    {9, 4, "Sincronizar Datos", N, Igual, Siempre},
    {9, 5, "Cierre Anual", 0, Rechazo, Siempre},
    {9, 6, "Recuperar Diarias", 0, Rechazo, Siempre},
    {9, 7, "Borrar Diarias", 0, Rechazo, Siempre},
    {9, 8, "Actualizar Versión", N, Igual, Local},
};

// Compared with the whole text of the box, line breaks included, so a change of wording in the
// program has to be made here too.
const QString kRechazoRed = QStringLiteral(
    "Ejecute este proceso desde el servidor central.\nLa velocidad y seguridad en el proceso sera mucho\n"
    "mayor que desde este terminal.");
const QString kAvisoRed = QStringLiteral(
    "Es preferible que ejecute este proceso desde el servidor central.\nLa velocidad y seguridad en el proceso "
    "sera mucho\nmayor que desde este terminal.");

// Works out from the menu state whether a row should be on screen. The tests pass the window
// itself, so the answer follows the values they have just set in it.
bool visible(const Fila& f, const TMenuState& st)
{
    switch (f.vis) {
    case Siempre: return true;
    // Exactly "P" is needed: the modes "N" and "D" both leave 3/6 and 3/7 hidden.
    case Puntos: return st.ModoPuntos == "P";
    case Impagados: return st.OpcionesGenerales.En(6) == 'S';
    // An empty directory and one made up of blanks both count as stand-alone, since neither has a
    // character other than a blank. "/srv/tienda/" hides 9/8.
    case Local: return st.DirRed.find_first_not_of(' ') == std::string::npos;
    }
    return false;
}

QPushButton* boton(TfMenu& w, const QString& nombre) { return w.findChild<QPushButton*>(nombre); }

// Every registered form counts its openings, keyed by section and sub-button.
struct Aperturas {
    // Reading a missing key with [] adds it with a count of 0, so the tests can ask about a form
    // that never opened without changing total().
    std::map<std::pair<int, int>, int> veces;
    Aperturas()
    {
        ClearForms();
        // Each lambda holds this object's address, so the object must stay where it is while its
        // forms are registered, and the destructor clears them before it goes. The row is captured
        // by value.
        for (const Fila& f : kFilas) RegisterForm(f.s, f.n, [this, f] { ++veces[{f.s, f.n}]; });
        // The drawer has no sub-button, so its key uses 0 as the second number. The tests read it
        // as {11, 0}.
        RegisterForm(kSeccionCajon, 0, [this] { ++veces[{kSeccionCajon, 0}]; });
    }
    ~Aperturas() { ClearForms(); }
    // The sum over all keys reveals a click that opened some other function, which a look at the
    // expected key alone would miss.
    int total() const
    {
        int n = 0;
        for (auto& [k, v] : veces) n += v;
        return n;
    }
};

// Records the waits and whether the refusal picture was up while each ran.
struct Esperas {
    // conPanel counts only the waits of 1000 ms during which Panel_no was visible, which is how a
    // refusal is recognised. total counts every wait.
    int conPanel = 0, total = 0;
    explicit Esperas(TfMenu& w)
    {
        // The hook keeps references to this object and to the window, so an Esperas must be
        // declared after its window; it is then destroyed first and takes the hook away.
        SetEsperaHook([this, &w](int ms) {
            ++total;
            if (ms == 1000 && w.findChild<QLabel*>(QStringLiteral("Panel_no"))->isVisible()) ++conPanel;
        });
    }
    ~Esperas() { SetEsperaHook(nullptr); }
};

// The sub-button has to be visible in its section before it is clicked. Tests that go through the
// whole table therefore set ModoPuntos to "P" and the sixth option to 'S', which brings up 3/6,
// 3/7 and 7/3.
void pulsar(TfMenu& w, int s, int n)
{
    QTest::mouseClick(boton(w, QStringLiteral("BTN_%1").arg(s)), Qt::LeftButton);
    QTest::mouseClick(boton(w, QStringLiteral("SBTN_%1").arg(n)), Qt::LeftButton);
}

}  // namespace

class MenuSectionsTest : public QObject {
    Q_OBJECT
private slots:
    void sectionButtonsCarryTheirCaptions()
    {
        TfMenu w;
        const char* captions[] = {" ARTÍCULOS",     " PROVEEDORES",   " CLIENTES   ",  "MOVIMIENTOS",
                                  " FACTURAS  ",    " ESTADISTICAS",  " CONTROL CAJA", " UTILIDADES      ",
                                  " MANTENIMIENTO", " INFORMACIÓN  ", " ABRIR CAJÓN ", " FECHA              "};
        // Button s takes entry s - 1, so BTN_1 is compared with the first caption. The padding
        // blanks are part of the text. The window need not be shown, since a caption can be read
        // while hidden.
        for (int s = 1; s <= 12; ++s)
            QCOMPARE(boton(w, QStringLiteral("BTN_%1").arg(s))->text(), QString::fromUtf8(captions[s - 1]));
    }

    void subButtonsShowTheSectionsFunctions_data()
    {
        QTest::addColumn<QString>("puntos");
        QTest::addColumn<char>("impagados");
        QTest::addColumn<QString>("red");
        QTest::newRow("plain") << "N" << 'N' << "";
        QTest::newRow("points") << "P" << 'N' << "";
        // Mode "D" is not "P", so the points buttons stay hidden while 7/3 appears. The next row
        // uses a directory of two blanks, which must still count as stand-alone.
        QTest::newRow("vouchers") << "D" << 'S' << "";
        QTest::newRow("pending") << "N" << 'S' << "  ";
        // Points and pending payments are both on here, so the only row missing from the table is
        // 9/8, which a network directory hides.
        QTest::newRow("network") << "P" << 'S' << "/srv/tienda/";
    }
    void subButtonsShowTheSectionsFunctions()
    {
        QFETCH(QString, puntos);
        QFETCH(char, impagados);
        QFETCH(QString, red);
        TfMenu w;
        w.show();
        w.ModoPuntos = puntos.toStdString();
        w.OpcionesGenerales = TOpciones("SSRN NNNNNNSPNNNNSSSS00SS0----");
        // Poner replaces the sixth option of the text above, counting from 1, with the value of
        // the row. That option alone decides whether 7/3 is shown.
        w.OpcionesGenerales.Poner(6, impagados);
        w.DirRed = red.toStdString();
        for (int s = 1; s <= 9; ++s) {
            QTest::mouseClick(boton(w, QStringLiteral("BTN_%1").arg(s)), Qt::LeftButton);
            QCOMPARE(w.Seccion, s);
            QVERIFY(!w.findChild<QLabel*>(QStringLiteral("LB_TORRE"))->isVisible());
            QStringList esperadas, vistas;
            for (const Fila& f : kFilas)
                if (f.s == s && visible(f, w)) esperadas << QString::fromUtf8(f.caption);
            for (int n = 1; n <= 8; ++n) {
                QPushButton* b = boton(w, QStringLiteral("SBTN_%1").arg(n));
                if (b->isVisible()) vistas << b->text();
            }
            QCOMPARE(vistas, esperadas);
            // Choosing a section also moves the focus to its first sub-button, so the keyboard can
            // go on from there.
            QCOMPARE(w.focusWidget(), boton(w, QStringLiteral("SBTN_1")));
        }
        // With points off the two points buttons are hidden with their captions emptied.
        QTest::mouseClick(boton(w, QStringLiteral("BTN_3")), Qt::LeftButton);
        // Section 3 has seven rows in the table, two of them tied to points, which leaves five
        // when points are off.
        const int vistas3 = puntos == "P" ? 7 : 5;
        int n3 = 0;
        for (int n = 1; n <= 8; ++n) n3 += boton(w, QStringLiteral("SBTN_%1").arg(n))->isVisible();
        QCOMPARE(n3, vistas3);
        if (puntos != "P") QCOMPARE(boton(w, QStringLiteral("SBTN_6"))->text(), QString());
        // Section 8 empties the caption of the fifth button it hides.
        QTest::mouseClick(boton(w, QStringLiteral("BTN_1")), Qt::LeftButton);
        // Section 1 is chosen first because it fills all eight captions. Section 8 then shows four
        // buttons: the fifth must lose "Listado Mínimos", while the sixth keeps the text from
        // section 1.
        QTest::mouseClick(boton(w, QStringLiteral("BTN_8")), Qt::LeftButton);
        QCOMPARE(boton(w, QStringLiteral("SBTN_5"))->text(), QString());
        QCOMPARE(boton(w, QStringLiteral("SBTN_6"))->text(), QStringLiteral("Impresión Etiquetas"));  // hidden, kept
    }

    void informationShowsTheTowerAndItsPanel()
    {
        TfMenu w;
        w.show();
        // Section 4 shows all eight sub-buttons, so finding them hidden after BTN_10 is an effect
        // of that button and not of the starting state.
        QTest::mouseClick(boton(w, QStringLiteral("BTN_4")), Qt::LeftButton);
        QTest::mouseClick(boton(w, QStringLiteral("BTN_10")), Qt::LeftButton);
        QCOMPARE(w.Seccion, 10);
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("LB_TORRE"))->isVisible());
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("pn_informacion"))->isVisible());
        for (int n = 1; n <= 8; ++n) QVERIFY(!boton(w, QStringLiteral("SBTN_%1").arg(n))->isVisible());
        // The picture or the version label hides the panel again.
        auto* panel = w.findChild<QWidget*>(QStringLiteral("pn_informacion"));
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Image2")), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        // The click on the picture has hidden the panel, so it is opened again to try the version
        // label separately.
        QTest::mouseClick(boton(w, QStringLiteral("BTN_10")), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("lb_version")), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        {
            // Nothing registered behind the drawer yet: a plain notice naming it.
            ClearForms();
            Cajas cajas;
            QTest::mouseClick(boton(w, QStringLiteral("BTN_11")), Qt::LeftButton);
            QCOMPARE(cajas.textos, QStringList{QString::fromStdString(NoDisponibleText("ABRIR CAJÓN"))});
        }
        // The drawer button shows the tower too and leaves the section alone.
        Aperturas a;
        // Section 3 brings the sub-buttons back and sets Seccion to 3, so both effects of the
        // drawer button can be seen: the sub-buttons disappear and the section stays.
        QTest::mouseClick(boton(w, QStringLiteral("BTN_3")), Qt::LeftButton);
        QTest::mouseClick(boton(w, QStringLiteral("BTN_11")), Qt::LeftButton);
        QCOMPARE(w.Seccion, 3);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        QCOMPARE((a.veces[{11, 0}]), 1);
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("LB_TORRE"))->isVisible());
        for (int n = 1; n <= 8; ++n) QVERIFY(!boton(w, QStringLiteral("SBTN_%1").arg(n))->isVisible());
    }

    void restrictedLoginIsRefusedAboveEachThreshold()
    {
        TfMenu w;
        w.show();
        w.ModoPuntos = "P";
        w.OpcionesGenerales = TOpciones("SSRN SNNNNNSPNNNNSSSS00SS0----");
        w.Restringido = true;
        // This one recorder covers all six levels, so the check at the end holds for every press
        // of the test together.
        Cajas cajas;
        for (int nivel = 0; nivel <= 5; ++nivel) {
            w.NivelSeguridad = nivel;
            for (const Fila& f : kFilas) {
                // A new counter and a new wait recorder for each press mean that the totals below
                // belong to this row alone. The previous pair is destroyed first, so its cleanup
                // cannot remove the new registrations.
                Aperturas a;
                Esperas e(w);
                pulsar(w, f.s, f.n);
                // ANY is refused even at level 0, and N is never refused because it fails both
                // tests. For a threshold of 1, level 1 gives 1 > 1, which is false, so the form
                // opens; level 2 is refused.
                const bool rechazo = f.umbral == ANY || (f.umbral >= 0 && nivel > f.umbral);
                const QString caso = QStringLiteral("%1/%2 at level %3").arg(f.s).arg(f.n).arg(nivel);
                // The loops are not data rows, so the message carries section, sub-button and
                // level; without it a failure would not say which case broke.
                QVERIFY2((a.veces[{f.s, f.n}]) == (rechazo ? 0 : 1), qPrintable(caso));
                QVERIFY2(a.total() == (rechazo ? 0 : 1), qPrintable(caso));
                QVERIFY2(e.conPanel == (rechazo ? 1 : 0), qPrintable(caso));
                // The refusal picture must be gone again once the wait is over, not just have been
                // shown.
                QVERIFY2(!w.findChild<QLabel*>(QStringLiteral("Panel_no"))->isVisible(), qPrintable(caso));
            }
            // The drawer button: threshold 3.
            Aperturas a;
            Esperas e(w);
            QTest::mouseClick(boton(w, QStringLiteral("BTN_11")), Qt::LeftButton);
            QCOMPARE((a.veces[{11, 0}]), nivel > 3 ? 0 : 1);
            QCOMPARE(e.conPanel, nivel > 3 ? 1 : 0);
        }
        QCOMPARE(cajas.vistas(), 0);  // a refusal says nothing
    }

    void masterKeyOpensEveryFunctionAtAnyLevel()
    {
        TfMenu w;
        w.show();
        w.ModoPuntos = "P";
        w.OpcionesGenerales = TOpciones("SSRN SNNNNNSPNNNNSSSS00SS0----");
        // Without the restriction the level must not matter. Even 8/1, refused to a restricted
        // login at level 0, has to open at level 5.
        w.Restringido = false;
        for (int nivel : {0, 3, 5}) {
            w.NivelSeguridad = nivel;
            Aperturas a;
            Esperas e(w);
            for (const Fila& f : kFilas) pulsar(w, f.s, f.n);
            QTest::mouseClick(boton(w, QStringLiteral("BTN_11")), Qt::LeftButton);
            // The table has 53 rows and the drawer adds one, so each level must give 54 openings.
            QCOMPARE(a.total(), static_cast<int>(kFilas.size()) + 1);
            QCOMPARE(e.conPanel, 0);
        }
    }

    void networkDesktopAnswersInTheRowsOrder_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("restringido");
        QTest::addColumn<QString>("titulo");  // empty: no box
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("abre");
        const QString vl = QStringLiteral("VENDARO_LOCAL"), cs = QStringLiteral("Copias de Seguridad");
        // This is the one row with both a box and an opening: the advice is shown and the function
        // runs all the same.
        QTest::newRow("sort advised then opens") << 9 << 1 << false << vl << kAvisoRed << false << true;
        QTest::newRow("backup refused") << 9 << 2 << false << cs << kRechazoRed << false << false;
        QTest::newRow("restore refused") << 9 << 3 << false << cs << kRechazoRed << false << false;
        // Restore checks access before the network, so a restricted login at level 5 gets the
        // refusal picture and no box. The tariffs in 8/2 have the same threshold of 0 but check
        // the network first and show the box instead.
        QTest::newRow("restore: access first") << 9 << 3 << true << QString() << QString() << true << false;
        QTest::newRow("tariffs refused") << 8 << 2 << false << vl << kRechazoRed << false << false;
        QTest::newRow("tariffs: network first") << 8 << 2 << true << vl << kRechazoRed << false << false;
        QTest::newRow("closing: network first") << 9 << 5 << true << vl << kRechazoRed << false << false;
        QTest::newRow("daily restore: network first") << 9 << 6 << true << vl << kRechazoRed << false << false;
        QTest::newRow("daily delete: network first") << 9 << 7 << true << vl << kRechazoRed << false << false;
        QTest::newRow("checks open") << 9 << 4 << false << QString() << QString() << false << true;
    }
    void networkDesktopAnswersInTheRowsOrder()
    {
        QFETCH(int, s);
        QFETCH(int, n);
        QFETCH(bool, restringido);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(bool, panel);
        QFETCH(bool, abre);
        TfMenu w;
        w.show();
        w.DirRed = "/srv/tienda/";
        w.Restringido = restringido;
        // Level 5 is above every threshold in the table. It matters only in the rows where
        // restringido is true.
        w.NivelSeguridad = 5;
        Aperturas a;
        Esperas e(w);
        Cajas cajas;
        pulsar(w, s, n);
        QCOMPARE((a.veces[{s, n}]), abre ? 1 : 0);
        QCOMPARE(e.conPanel, panel ? 1 : 0);
        if (titulo.isEmpty()) {
            QCOMPARE(cajas.vistas(), 0);
        } else {
            // A failed count returns from the test here, so the first entries read below are known
            // to exist.
            QCOMPARE(cajas.vistas(), 1);
            QCOMPARE(cajas.titulos[0], titulo);
            QCOMPARE(cajas.textos[0], texto);
        }
    }

    void standAloneDesktopChecksOnlyAccess()
    {
        TfMenu w;
        w.show();
        w.Restringido = true;
        w.NivelSeguridad = 1;
        Aperturas a;
        Esperas e(w);
        Cajas cajas;
        // The first pair names the type, and the plain braces after it are converted to that type.
        for (auto [s, n] : {std::pair{8, 2}, {9, 2}, {9, 3}, {9, 5}, {9, 1}}) pulsar(w, s, n);
        QCOMPARE(e.conPanel, 3);  // 8/2, 9/3 and 9/5 at threshold 0
        // 9/2 has no access check, and without a network directory its network refusal does not
        // apply, so it opens for this login. 9/1 opens in the same way, without its advice box.
        QCOMPARE((a.veces[{9, 2}]), 1);
        QCOMPARE((a.veces[{9, 1}]), 1);
        QCOMPARE(cajas.vistas(), 0);
        // The decision is asked for directly, without a click, so no form is opened for 9/8. Both
        // sides are cast to int so that QCOMPARE compares and prints plain numbers.
        QCOMPARE(static_cast<int>(Decidir(*FuncionDe(9, 8), w)), static_cast<int>(Decision::Abrir));
    }
};

QTEST_MAIN(MenuSectionsTest)
#include "menu_sections_test.moc"
