// The keys of the statistics forms as a person at the counter types them, the program's
// Enter-to-Tab rule in force: digits typed into a date box where a click put the caret,
// and Enter after a family typed into the summaries narrowed to one family.
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

#include "statistics/fcajarepo.h"
#include "statistics/fcajazf.h"
#include "statistics/frconspro.h"
#include "tests/statistics/familiasfixture.h"

namespace statstest {

// statistics.keys.*
class keys : public family {
protected:
    // A click into a date box on its `n`th character (0 the day, 3 the month, 6 the year).
    static void clicEn(QDateEdit* caja, int n)
    {
        auto* linea = caja->findChild<QLineEdit*>();
        const int x = linea->fontMetrics().horizontalAdvance(linea->text().left(n)) + 4;
        QTest::mouseClick(linea, Qt::LeftButton, {}, QPoint(x, linea->height() / 2));
    }
    // One column of the rows a grid shows (the references: the first column of the
    // summaries, the third of the tracking's pages).
    static QStringList columna(platform::qt::TDBGrid& grid, int n = 0)
    {
        QStringList r;
        for (const std::string& fila : celdas(grid)) r << QString::fromStdString(fila).section(QLatin1Char('|'), n, n);
        return r;
    }

    // With VENDARO_CAPTURAS=<folder>, a picture of the form for a person to look at.
    static void captura(QWidget& form, const QString& nombre)
    {
        if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
            form.grab().save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }

    const masterstest::EnterComoTab regla_;
};

// The tracking's day box, its "up to" box and a summary's date picker take the digits
// typed after a click, from the part clicked on; the tracking then shows the lines of the
// day typed.
TEST_F(keys, a_date_box_takes_the_digits_typed_where_it_was_clicked)
{
    tiendaReposicion();
    for (engine::TDvDbf* t : {&dm->TB_COMPRAS_CAB, &dm->TB_COMPRAS_DET, &dm->TB_PROVEEDORES}) escribir(*t, {});
    const QString ano = QString::number(menu->AnoTrabajo);
    {
        auto f = abrir<statistics::forms::Tfr_conspro>();
        struct Caso {
            QDateEdit* caja;
            int caracter;
            QString tecleado;
            QDate fecha;
        };
        const Caso casos[] = {
            {f->dia, 0, "15/03/" + ano, QDate(menu->AnoTrabajo, 3, 15)},
            {f->diam, 0, "1603" + ano, QDate(menu->AnoTrabajo, 3, 16)},
            {f->diam, 3, "04", QDate(menu->AnoTrabajo, 4, 16)},  // the month alone
            {f->diam, 6, ano.left(3) + "0", QDate(ano.left(3).toInt() * 10, 4, 16)},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tecleado.toStdString());
            clicEn(c.caja, c.caracter);
            QTest::keyClicks(c.caja, c.tecleado);
            EXPECT_EQ(c.caja->date(), c.fecha);
        }
        QTest::mouseClick(f->chk_dia, Qt::LeftButton, {}, QPoint(6, f->chk_dia->height() / 2));
        typeIn(*f, f->cod, QStringLiteral("101"));
        key(*f, Qt::Key_F8);
        EXPECT_EQ(f->tb_albaran.Filter(), "CODIGO = 101 .AND. Fecha =ctod('15/03/" + ano.toStdString() + "')");
        EXPECT_EQ(columna(*f->DBGrid_a, 2), QStringList({"CAM01-N"}));
        EXPECT_TRUE(columna(*f->DBGrid_t, 2).isEmpty());
        captura(*f, QStringLiteral("fr_conspro_dia_tecleado"));
    }
    auto z = abrir<statistics::forms::Tf_cajazf>();
    clicEn(z->Fecha_f, 0);
    QTest::keyClicks(z->Fecha_f, "15");
    EXPECT_EQ(z->Fecha_f->date(), QDate(menu->AnoTrabajo, 3, 15));
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
}

// In both summaries narrowed to one family, Enter after the family typed computes (what
// the forms' keys promise) instead of moving to the search button; the family's articles
// of the day are listed.
TEST_F(keys, enter_after_a_family_computes)
{
    tiendaReposicion();
    familias();
    auto zeta = [this] { return std::unique_ptr<statistics::forms::TResumenFechas>(abrir<statistics::forms::Tf_cajazf>()); };
    auto reposicion = [this] {
        return std::unique_ptr<statistics::forms::TResumenFechas>(abrir<statistics::forms::Tf_cajarepo>());
    };
    const std::pair<const char*, std::function<std::unique_ptr<statistics::forms::TResumenFechas>()>> formas[] = {
        {"Z", zeta}, {"restocking", reposicion}};
    for (const auto& [nombre, abrirForma] : formas) {
        SCOPED_TRACE(nombre);
        auto f = abrirForma();
        auto* fam = f->findChild<QLineEdit*>(QStringLiteral("fam"));
        auto* grid = f->findChild<platform::qt::TDBGrid*>(QStringLiteral("DBGrid_z"));
        ASSERT_NE(fam, nullptr);
        ASSERT_NE(grid, nullptr);
        typeIn(*f, fam, QStringLiteral("7"));
        key(*f, Qt::Key_Return);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_FALSE(f->Btn_aceptar->isVisible());  // hidden by the computation
        EXPECT_EQ(columna(*grid), QStringList({"CAM01", "PAN01"}));
        EXPECT_NE(focusName(*f), QStringLiteral("bsSkinSpeedButton1"));
        captura(*f, QStringLiteral("familia_enter_") + QLatin1String(nombre));
        // Typed again, Enter computes again.
        typeIn(*f, fam, QStringLiteral("12"));
        key(*f, Qt::Key_Return);
        EXPECT_EQ(columna(*grid), QStringList({"BOL01"}));
    }
}

}  // namespace statstest
