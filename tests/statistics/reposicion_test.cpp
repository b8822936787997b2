// The restocking by family: the work table "datos_z.dbf" in its own layout after the form
// was driven (read with python3-dbfread), an article sold on a ticket and on a delivery
// note in one row at its average unit cost, returns, lines of other families and outside
// the range skipped, the family typed as "007", a family refused before anything goes,
// the total label, F12 before and after a computation, an engine error during the walk,
// the title-click sort and the layout Tprn_reposicion in the preview; both forms of a
// restricted operator.
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <set>

#include "statistics/fcajaffm.h"
#include "statistics/fcajarepo.h"
#include "tests/statistics/familiasfixture.h"

using statistics::forms::Tf_cajaffm;
using statistics::forms::Tf_cajarepo;
using statistics::forms::TResumenFechas;

namespace statstest {

namespace {

const std::string kCabecera = "CODIGO|R_CODIGO|REFERENCIA|DESCRIPCIO|FAMILIA|IVA|COSTO|TT_UDS|TT_COSTO";

// The rows of family 7 between the days -1 and 1: 101 at the average 2,44 of its two
// lines, its reference from the ticket; 102 at its own cost to the cent; 104 without
// units and so without cost; 105 from its note alone.
const std::vector<std::string> kFamilia7 = {
    kCabecera, "101|101|CAM01|ART CAM01|7|1|2.44|5.00|12.20", "102|102|PAN01|ART PAN01|7|1|1.24|1.00|1.24",
    "104|104|GOR01|ART GOR01|7|1|0.00|0.00|0.00", "105|105|CIN01|ART CIN01|7|1|0.50|1.00|0.50"};

bool imprimible(const Tf_cajarepo& f) { return f.btn_imprimirt->isVisible(); }

}  // namespace

TEST_F(family, restocking_the_parts_example_in_one_row_per_article)
{
    tiendaReposicion();
    for (const char* tecleada : {"7", "007"}) {
        SCOPED_TRACE(tecleada);
        auto f = abrir<Tf_cajarepo>();
        typeIn(*f, f->fam, QString::fromLatin1(tecleada));
        calcular(*f, -1, 1);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(filasDbf(yearFile("datos_z.dbf")), kFamilia7);
        // 7,20 + 1,235 + 6,00 - 6,00 + 5,00 + 0,50 in fixed point.
        EXPECT_EQ(f->lb_total->text(), QStringLiteral("Total Costos (Sin Impuestos) :     13.94 €"));
        EXPECT_EQ(f->Total().raw(), 139350);
        EXPECT_TRUE(imprimible(*f));
        EXPECT_FALSE(f->Btn_aceptar->isVisible());
        EXPECT_TRUE(f->pn_proceso->isHidden());
        // Enter still computes with the button gone: the day of the ticket alone.
        calcular(*f, 0, 0);
        EXPECT_EQ(filasDbf(yearFile("datos_z.dbf")),
                  (std::vector<std::string>{kCabecera, "101|101|CAM01|ART CAM01|7|1|2.40|3.00|7.20",
                                            "102|102|PAN01|ART PAN01|7|1|1.24|1.00|1.24"}));
        EXPECT_EQ(f->lb_total->text(), QStringLiteral("Total Costos (Sin Impuestos) :      8.44 €"));
    }
}

TEST_F(family, restocking_takes_the_first_line_by_date_whatever_the_file_order)
{
    // Written last, dated first: its reference and description lead. The cost as a post
    // per line keeps it: 0,34, then 2,01 (2,005 away from zero), then after the return on a
    // note 0,35 (0,345), where the fixed-point total says 0,335.
    lineas(dm->TB_CTDO_DET, {{1, 106, 7, "TARDE", 5, 0.333, 0.403, 5.00, 6.05}});
    lineas(dm->TB_CTDO_DET, {{-1, 106, 7, "PRONTO", 1, 0.335, 0.405, 1.00, 1.21}});
    lineas(dm->TB_CDTO_DET, {{1, 106, 7, "NOTA", -5, 0.333, 0.403, -5.00, -6.05}});
    auto f = abrir<Tf_cajarepo>();
    typeIn(*f, f->fam, QStringLiteral("7"));
    calcular(*f, -1, 1);
    EXPECT_EQ(filasDbf(yearFile("datos_z.dbf")),
              (std::vector<std::string>{kCabecera, "106|106|PRONTO|ART PRONTO|7|1|0.35|1.00|0.35"}));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Total Costos (Sin Impuestos) :      0.34 €"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(family, restocking_a_family_is_refused_before_anything_goes)
{
    tiendaReposicion();
    auto f = abrir<Tf_cajarepo>();
    // No family: the box, and nothing computed (the button stays).
    calcular(*f, -1, 1);
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Error de Consulta :\rDebe seleccionar la Familia sobre la que realizar la consulta.")});
    EXPECT_FALSE(f->Calculado());
    EXPECT_FALSE(std::filesystem::exists(yearFile("datos_z.dbf")));
    EXPECT_TRUE(f->Btn_aceptar->isVisible());
    EXPECT_TRUE(f->pn_proceso->isHidden());

    typeIn(*f, f->fam, QStringLiteral("7"));
    calcular(*f, -1, 1);
    const std::string antes = cashtest::CajaTest::bytes(yearFile("datos_z.dbf"));
    for (const char* mal : {"1234", "7a", "-7", "  "}) {
        SCOPED_TRACE(mal);
        boxes.seen.clear();
        f->fam->setText(QString::fromLatin1(mal));  // pasted: the box takes digits only when typed
        calcular(*f, -1, 1);
        const bool blanco = QString::fromLatin1(mal).trimmed().isEmpty();
        EXPECT_EQ(boxes.texts(),
                  QStringList{shown(blanco ? "Error de Consulta :\rDebe seleccionar la Familia sobre la que realizar la "
                                             "consulta."
                                           : "Error de Consulta :\rLa Familia debe ser un código de hasta tres cifras.")});
        EXPECT_EQ(cashtest::CajaTest::bytes(yearFile("datos_z.dbf")), antes);
        EXPECT_TRUE(f->temp_z.Active());
        EXPECT_TRUE(imprimible(*f));
    }
    typeIn(*f, f->fam, QStringLiteral("1x2"));
    EXPECT_EQ(f->fam->text(), QStringLiteral("12"));
}

TEST_F(family, restocking_a_family_without_sales_and_the_F12_key)
{
    tiendaReposicion();
    auto f = abrir<Tf_cajarepo>();
    masterstest::Previews previews;
    // F12 before a computation does nothing.
    key(*f, Qt::Key_F12);
    EXPECT_TRUE(previews.shown.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    typeIn(*f, f->fam, QStringLiteral("40"));
    calcular(*f, -1, 1);
    EXPECT_EQ(filasDbf(yearFile("datos_z.dbf")), std::vector<std::string>{kCabecera});
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Total Costos (Sin Impuestos) :      0.00 €"));
    EXPECT_FALSE(imprimible(*f));
    // A reversed range: the box, the work table closed and its file gone.
    f->fam->setText(QStringLiteral("7"));
    calcular(*f, 1, -1);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Error de Fecha :\rLa fecha Inicial no puede ser mayor que la final.")});
    reactivate(*f);
    EXPECT_EQ(focusName(*f), QStringLiteral("Fecha_i"));
    EXPECT_FALSE(f->temp_z.Active());
    EXPECT_FALSE(std::filesystem::exists(yearFile("datos_z.dbf")));
    EXPECT_TRUE(f->pn_proceso->isHidden());
}

TEST_F(family, restocking_an_engine_error_during_the_walk)
{
    tiendaReposicion();
    auto f = abrir<Tf_cajarepo>();
    typeIn(*f, f->fam, QStringLiteral("7"));
    calcular(*f, -1, 1);
    const std::string guardadas = ilegible(dm->TB_CDTO_DET);
    calcular(*f, -1, 1);
    EXPECT_FALSE(errors.empty() && engineNotices.empty() && boxes.texts().isEmpty());
    EXPECT_TRUE(f->pn_proceso->isHidden());
    EXPECT_FALSE(f->temp_z.Active());
    EXPECT_FALSE(dm->TB_CTDO_DET.ControlsDisabled());
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Total Costos (Sin Impuestos) :     13.94 €"));
    legible(dm->TB_CDTO_DET, guardadas);
    calcular(*f, -1, 1);
    EXPECT_TRUE(errors.empty() && engineNotices.empty() && boxes.texts().isEmpty());
    EXPECT_EQ(celdas(*f->DBGrid_z).size(), 4u);
}

TEST_F(family, restocking_a_title_click_and_the_layout)
{
    tiendaReposicion();
    QImage punto(4, 4, QImage::Format_RGB32);
    punto.fill(Qt::red);
    ASSERT_TRUE(punto.save(QString::fromStdString(menu->DirAplicacion + "vendaro.jpg"), "JPG"));
    auto f = abrir<Tf_cajarepo>();
    typeIn(*f, f->fam, QStringLiteral("7"));
    calcular(*f, -1, 1);
    EXPECT_EQ(celdas(*f->DBGrid_z).front().substr(0, 6), "CAM01|");
    titulo(*f->DBGrid_z, 3);  // "TT.Uds.": 0, 1, 1, 5
    std::vector<std::string> referencias;
    for (const std::string& fila : celdas(*f->DBGrid_z)) referencias.push_back(fila.substr(0, fila.find('|')));
    EXPECT_EQ(referencias.front(), "GOR01");
    EXPECT_EQ(referencias.back(), "CAM01");
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(fondo(*f->DBGrid_z, c), c == 3 ? QColor(Qt::white) : statistics::forms::TitulosResumen::Fondo()) << c;
    std::set<std::string> ficheros;
    for (const auto& e : std::filesystem::directory_iterator(yearFile("")))
        ficheros.insert(QString::fromStdString(e.path().filename().string()).toUpper().toStdString());
    EXPECT_TRUE(ficheros.count("TMP_1.MDX"));

    masterstest::Previews previews;
    key(*f, Qt::Key_F12);
    ASSERT_EQ(previews.shown.size(), 1);
    const QString t = previews.shown.front();
    for (const char* s : {"Reposición de Artículos", "Fecha Emisión :", "Página 1", "Referencia", "Artículo", "Uds.",
                          "Costo", "TT.Costo", "CAM01", "ART CAM01", "2,44", "12,20", "1,24", "0,50", "13,94"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // In the grid's order.
    EXPECT_LT(t.indexOf(QStringLiteral("GOR01")), t.indexOf(QStringLiteral("CAM01")));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(family, both_forms_of_a_restricted_operator_and_at_the_counter)
{
    tiendaFamilias();
    tiendaReposicion();
    for (int nivel : {1, 0}) {
        menu->Restringido = true;
        menu->NivelSeguridad = nivel;
        std::vector<std::unique_ptr<TResumenFechas>> forms;
        forms.push_back(abrir<Tf_cajaffm>());
        forms.push_back(abrir<Tf_cajarepo>());
        for (auto& f : forms) {
            EXPECT_EQ(f->Fecha_i->isEnabled(), nivel == 0) << f->objectName().toStdString();
            EXPECT_EQ(f->Fecha_f->isEnabled(), nivel == 0) << f->objectName().toStdString();
            EXPECT_EQ(f->Fecha_i->date(), QDate(menu->AnoTrabajo, 3, 14));
        }
    }
    menu->Restringido = false;
    auto f = abrir<Tf_cajarepo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reposicion Artículos por Familias"));
    typeIn(*f, f->fam, QStringLiteral("7"));
    calcular(*f, -1, 1);
    const QImage imagen = f->grab().toImage();
    EXPECT_EQ(imagen.size(), QSize(800, 600));
    if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
        imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/reposicion.png"));
}

}  // namespace statstest
