// The daily cash form driven by keys offscreen: starting the work date's day, typing the
// opening change, the closed mark and the counted cash, the restricted login, the captions
// of the return vouchers option, and a recomputation while another desktop holds the day.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "cash/registro.h"
#include "cash/resultado.h"
#include "platform/qt/appstyle.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "shell/formregistry.h"
#include "tests/cash/cajafixture.h"
#include "tests/support/columnasrejilla.h"

namespace cashtest {
namespace {

using cash::forms::TF_resultado;

class Form {
public:
    explicit Form(CajaTest& t) : form(std::make_unique<TF_resultado>(shell::fMenu)) {}
    TF_resultado& operator*() { return *form; }
    TF_resultado* operator->() { return form.get(); }
    std::unique_ptr<TF_resultado> form;
};

bool tabVisible(TF_resultado& f, QWidget* page) { return f.paginas->isTabVisible(f.paginas->indexOf(page)); }

// A button reached with the focus and pressed with the space bar.
void press(QPushButton* b)
{
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// The grid on a column, with the focus, as a click on that cell leaves it.
void cell(TF_resultado& f, int column)
{
    f.paginas->setCurrentWidget(f.TabResumen);
    f.dbg_cajas->setFocus();
    f.dbg_cajas->SetSelectedColumn(column);
}

TEST_F(record, form_start_day_once)
{
    Form f(*this);
    showActive(*f);
    press(f->btn_caja);
    press(f->btn_caja);
    const auto all = cajas();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at(disco(0)).at("CERRADA"), "N");
    EXPECT_EQ(f->paginas->currentWidget(), f->TabResumen);
    EXPECT_EQ(QApplication::focusWidget(), f->dbg_cajas);
    EXPECT_EQ(f->dbg_cajas->SelectedColumn(), TF_resultado::cCambio);
}

// The days' grid holds each date and each amount whole, up to the largest a day's field
// takes, and its titles, in the program's look; a picture of the form goes to
// VENDARO_CAPTURAS when it is set.
TEST_F(record, form_grid_columns_hold_their_values)
{
    // The program's look for this test only: the others keep the one they were written with.
    const QFont letra = QApplication::font();
    const QString hoja = qApp->styleSheet();
    platform::qt::applyApplicationStyle(*qApp);
    struct Devolver {
        QFont letra;
        QString hoja;
        ~Devolver()
        {
            QApplication::setFont(letra);
            qApp->setStyleSheet(hoja);
        }
    } devolver{letra, hoja};
    Values grande = caja(0, 999999.99, "S", 999999.99);
    for (const char* campo : {"CREDITO_EU", "P_COBRO_EU", "COBRADO_EU", "PAGOS_EU", "CAJA_EU"})
        grande.emplace_back(campo, -99999.99);
    escribir(dm->TB_CAJA, {grande, caja(1, 0, "N")});
    Form f(*this);
    f->resize(800, 600);
    showActive(*f);
    f->paginas->setCurrentWidget(f->TabResumen);
    QCoreApplication::processEvents();
    platform::qt::TDBGrid& g = *f->dbg_cajas;
    ASSERT_GE(g.model()->rowCount(), 2);
    for (int c = 0; c < g.model()->columnCount(); ++c) {
        EXPECT_EQ(testsupport::FaltaEnTitulo(g, c), 0) << c;
        for (int r = 0; r < g.model()->rowCount(); ++r) {
            const QString t = g.model()->index(r, c).data().toString();
            EXPECT_EQ(testsupport::FaltaEnColumna(g, c, t), 0) << t.toStdString();
        }
    }
    EXPECT_EQ(testsupport::FaltaEnColumna(g, TF_resultado::cFecha, QStringLiteral("30/12/2014")), 0);
    EXPECT_EQ(g.model()->index(0, TF_resultado::cContado).data().toString(), QStringLiteral("999.999,99"));
    const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
    if (!carpeta.isEmpty()) f->grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/caja-resumen.png"));
    f.form.reset();
}

TEST_F(record, form_grid_refuses_insert)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    Form f(*this);
    showActive(*f);
    cell(*f, TF_resultado::cFecha);
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Down, Qt::Key_Down, Qt::Key_A}) key(*f, k);
    EXPECT_THROW(dm->TB_CAJA.Append(), platform::EAbort);
    EXPECT_EQ(dm->TB_CAJA.State(), platform::DataSetState::Browse);
    f.form.reset();
    EXPECT_EQ(cajas().size(), 1u);
}

// Only S, N (either case) and Backspace reach the closed mark; it is stored in capitals.
TEST_F(record, form_closed_mark_keys)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    Form f(*this);
    showActive(*f);
    struct Case {
        QString typed;
        const char* stored;
    } cases[] = {{QStringLiteral("x1"), "N"},
                 {QStringLiteral("s"), "S"},
                 {QStringLiteral("zn"), "N"},
                 {QStringLiteral("S"), "S"},
                 {QStringLiteral("n?"), "N"}};
    for (const Case& c : cases) {
        cell(*f, TF_resultado::cCerrada);
        type(*f, c.typed);
        key(*f, Qt::Key_Return);
        EXPECT_EQ(cajas().at(disco(0)).at("CERRADA"), c.stored) << c.typed.toStdString();
    }
    cell(*f, TF_resultado::cCerrada);
    key(*f, Qt::Key_Backspace);
    key(*f, Qt::Key_Return);
    EXPECT_EQ(cajas().at(disco(0)).at("CERRADA"), "");
}

// The opening change typed with "." for "," and letters dropped; F10 gives the calculator.
TEST_F(record, form_opening_change_keys)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    Form f(*this);
    showActive(*f);
    cell(*f, TF_resultado::cCambio);
    type(*f, QStringLiteral("1x2.5"));
    key(*f, Qt::Key_Return);
    EXPECT_EQ(cajas().at(disco(0)).at("CAMBIO_EU"), "12.50");

    QTimer::singleShot(0, [] {
        QWidget* calc = QApplication::activeModalWidget();
        ASSERT_NE(calc, nullptr);
        QTest::keyClicks(calc, QStringLiteral("25.456"));
        QTest::keyClick(calc, Qt::Key_Return);
    });
    cell(*f, TF_resultado::cCambio);
    key(*f, Qt::Key_F10);
    key(*f, Qt::Key_Return);
    EXPECT_EQ(cajas().at(disco(0)).at("CAMBIO_EU"), "25.46");
}

// The counted cash box: "." becomes ",", only digits, ",", "-" and Backspace; leaving it
// writes the day.
TEST_F(record, form_counted_cash_box)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    Form f(*this);
    showActive(*f);
    f->paginas->setCurrentWidget(f->TabDiaActual);
    typeIn(*f, f->ed_recuento, QStringLiteral("7a.25b"));
    EXPECT_EQ(f->ed_recuento->text(), QStringLiteral("7,25"));
    f->btn_actualizar->setFocus();
    EXPECT_EQ(cajas().at(disco(0)).at("REAL"), "7.25");
}

// A refused write of the counted cash says so and the day keeps what it held.
TEST_F(record, form_counted_cash_held)
{
    escribir(dm->TB_CAJA, {caja(0, 0, "N")});
    Form f(*this);
    showActive(*f);
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_CAJA " + texto(0)), "locked");
    const std::string before = bytes(yearFile("datos_cd.dbf"));
    f->paginas->setCurrentWidget(f->TabDiaActual);
    typeIn(*f, f->ed_recuento, QStringLiteral("9"));
    f->btn_actualizar->setFocus();
    EXPECT_TRUE(boxes.texts().contains(
        masterstest::shown("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.")));
    EXPECT_EQ(bytes(yearFile("datos_cd.dbf")), before);
    EXPECT_EQ(dm->TB_CAJA.State(), platform::DataSetState::Browse);
}

// A restricted login above level 0 gets the work date's day and no list of days.
TEST_F(record, form_restricted_login)
{
    struct Case {
        bool restringido;
        int nivel;
        bool creado, resumen;
    } cases[] = {{true, 2, true, false}, {true, 0, false, true}, {false, 2, false, true}};
    for (const Case& c : cases) {
        std::filesystem::remove(yearFile("datos_cd.dbf"));
        std::filesystem::remove(yearFile("datos_cd.mdx"));
        escribir(dm->TB_CAJA, {});
        menu->Restringido = c.restringido;
        menu->NivelSeguridad = c.nivel;
        Form f(*this);
        EXPECT_EQ(cajas().count(disco(0)), c.creado ? 1u : 0u) << c.restringido << c.nivel;
        EXPECT_EQ(tabVisible(*f, f->TabResumen), c.resumen) << c.restringido << c.nivel;
    }
}

TEST_F(record, form_voucher_option_captions)
{
    struct Case {
        char option;
        const char *returns, *note;
    } cases[] = {{'S', "Vales Dev. Emitidos :", "[Usamos Vales en Devoluciones]"},
                 {'N', "Devoluciones Emitidas :", "[No usamos Vales en Devoluciones]"},
                 {' ', "Devoluciones Emitidas :", "[No usamos Vales en Devoluciones]"}};
    for (const Case& c : cases) {
        std::string options(30, 'N');
        options[16] = c.option;
        menu->OpcionesGenerales.Asignar(options);
        Form f(*this);
        EXPECT_EQ(f->LB_DEVOLUCIONES->text(), QString::fromUtf8(c.returns));
        EXPECT_EQ(f->LB_NOTA->text(), QString::fromUtf8(c.note));
    }
}

// "&Actualizar" writes the day and shows its split and its sales pages.
TEST_F(record, form_recompute_shows_split)
{
    diaCompleto();
    Form f(*this);
    showActive(*f);
    EXPECT_FALSE(tabVisible(*f, f->TabCobrosFact));
    sobre(0);
    f->paginas->setCurrentWidget(f->TabDiaActual);
    EXPECT_FALSE(f->lb_ventas_fs_e->isVisible());
    press(f->btn_actualizar);
    EXPECT_EQ(cajas().at(disco(0)).at("EFECTIVO"), "172.80");
    EXPECT_TRUE(tabVisible(*f, f->TabCobrosFact));
    EXPECT_TRUE(tabVisible(*f, f->TabCobrosAlb));
    EXPECT_TRUE(f->lb_ventas_fs_e->isVisible());
    EXPECT_EQ(f->lb_ventas_fs_e->text(), QStringLiteral("   30,80"));
    EXPECT_EQ(f->lb_ventas_fa_o->text(), QStringLiteral("   25,00"));
    EXPECT_EQ(f->DEV_EFE->text(), QStringLiteral("  -18,00"));
    EXPECT_EQ(f->lb_pendc_e->text(), QStringLiteral("   20,00"));
    EXPECT_EQ(f->lb_cont1->text(), QStringLiteral(" Total Operaciones : 6"));
    EXPECT_EQ(f->lb_cont2->text(), QStringLiteral(" Total Operaciones : 5"));
    // Moving to another day hides the split until the next recomputation.
    cell(*f, TF_resultado::cFecha);
    key(*f, Qt::Key_Down);
    EXPECT_FALSE(f->lb_ventas_fs_e->isVisibleTo(f->TabDiaActual));
}

// On the day's credit sales, the one paid less than its total is drawn in red, alone.
TEST_F(record, form_unpaid_sale_red)
{
    diaCompleto();
    Form f(*this);
    showActive(*f);
    sobre(0);
    f->paginas->setCurrentWidget(f->TabDiaActual);
    press(f->btn_actualizar);
    f->paginas->setCurrentWidget(f->TabCobrosAlb);
    platform::qt::TDBGrid* grid = f->dbg_credito;
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    QStringList red;
    const int rows = grid->model()->rowCount();
    ASSERT_EQ(rows, 5);
    for (int row = 0; row < rows; ++row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 0))
                            .united(grid->visualRect(grid->model()->index(row, grid->model()->columnCount() - 1)))
                            .intersected(shot.rect());
        bool seen = false;
        for (int y = r.top(); y <= r.bottom() && !seen; ++y)
            for (int x = r.left(); x <= r.right() && !seen; ++x) {
                const QColor c = shot.pixelColor(x, y);
                seen = c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        if (seen) red << grid->model()->index(row, 3).data().toString().trimmed();
    }
    EXPECT_EQ(red, QStringList{QStringLiteral("50,00")});
}

// A closed day shows the sums just computed; its record is not touched.
TEST_F(record, form_closed_day_shows_sums)
{
    diaCompleto();
    escribir(dm->TB_CTDO_CAB, {venta(-1, 3.00, 3.00, 0)});
    const std::string before = bytes(yearFile("datos_cd.dbf"));
    Form f(*this);
    showActive(*f);
    sobre(-1);
    f->paginas->setCurrentWidget(f->TabDiaActual);
    press(f->btn_actualizar);
    EXPECT_EQ(f->lb_ventas_fs_e->text(), QStringLiteral("    3,00"));
    EXPECT_EQ(f->lb_ventas_fa_e->text(), QStringLiteral("   70,00"));
    EXPECT_EQ(bytes(yearFile("datos_cd.dbf")), before);
}

// Another desktop holding the day: the locked message, nothing written.
TEST_F(record, form_recompute_held_day)
{
    diaCompleto();
    Form f(*this);
    showActive(*f);
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_CAJA " + texto(0)), "locked");
    const std::string before = bytes(yearFile("datos_cd.dbf"));
    sobre(0);
    f->paginas->setCurrentWidget(f->TabDiaActual);
    press(f->btn_actualizar);
    EXPECT_TRUE(boxes.texts().contains(
        masterstest::shown("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.")));
    EXPECT_EQ(bytes(yearFile("datos_cd.dbf")), before);
}

// "Actualiza Mes" from the day chosen in the grid: that day and the later ones.
TEST_F(record, form_month_from_grid_day)
{
    formasDePago();
    escribir(dm->TB_CTDO_CAB, {venta(0, 1.00, 1.00, 0), venta(1, 2.00, 2.00, 0), venta(2, 3.00, 3.00, 0)});
    escribir(dm->TB_CAJA, {caja(0, 0, "N"), caja(1, 0, "N"), caja(2, 0, "N")});
    Form f(*this);
    showActive(*f);
    cell(*f, TF_resultado::cFecha);
    key(*f, Qt::Key_Up);  // from the latest day to the one before
    press(f->btn_actualiza_mes);
    const auto all = cajas();
    EXPECT_EQ(all.at(disco(0)).at("CONTADO_EU"), "0.00");
    EXPECT_EQ(all.at(disco(1)).at("CONTADO_EU"), "2.00");
    EXPECT_EQ(all.at(disco(2)).at("CONTADO_EU"), "3.00");
}

// The main window opens the form from CONTROL CAJA, first sub-button.
TEST_F(record, form_registered)
{
    shell::ClearForms();
    cash::RegisterForms();
    EXPECT_NE(shell::FormFor(7, 1), nullptr);
    shell::ClearForms();
}

}  // namespace
}  // namespace cashtest
