// The per-article summaries between two dates: the work table "datos_z.dbf" after the
// forms were driven (read with python3-dbfread), the sale kinds, the family typed as "07"
// or "7", the zero-amount option, the returns and gifts summaries, the date range refused
// or empty, a second desktop computing into the same file, a stale file that cannot be
// removed and a sum too wide for its field.
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/core/faults.h"
#include "statistics/fcajazf.h"
#include "statistics/fcajazf_dev.h"
#include "statistics/fcajazf_reg.h"
#include "statistics/resumenz.h"
#include "tests/statistics/zfixture.h"

using statistics::forms::Tf_cajazf;
using statistics::forms::Tf_cajazf_dev;
using statistics::forms::Tf_cajazf_reg;
using statistics::forms::TResumenArticulos;
using statistics::forms::TResumenFechas;

namespace statstest {

namespace {

const std::string kCabecera12 =
    "CODIGO|R_CODIGO|REFERENCIA|DESCRIPCIO|FAMILIA|IVA|TT_CTDO_EU|TT_CDTO_EU|UDS_CTDO|UDS_CDTO|TALLA|COLOR";
// The engine writes a number field that a post leaves unassigned as 0, so a column of
// a kind without lines holds 0.00, never blanks: every reader of the file gets a number.
const std::string kCabecera10 = "CODIGO|R_CODIGO|REFERENCIA|DESCRIPCIO|FAMILIA|IVA|TT_CTDO_EU|TT_CDTO_EU|UDS_CTDO|UDS_CDTO";

bool imprimible(const TResumenArticulos& f) { return f.btn_imprimir->isVisible() && f.btn_imprimirt->isVisible(); }

}  // namespace

TEST_F(z, sale_kinds_families_and_gifts_in_the_work_file)
{
    tienda();
    const std::string f101 = "101|101|CAM01|CAMISA|7|1|", f102 = "102|102|PAN01|PANTALON|7|1|";
    const std::string f201 = "201|201|LLA01|" + desc50() + "|12|1|", f202 = "202|202|BOL01|BOLSO|12|1|";
    const std::string f203 = "203|203|CIN01|CINTURON|12|1|";
    struct Caso {
        const char* nombre;
        int seleccion;
        const char* familia;
        bool regalo;
        std::vector<std::string> filas;
        const char* total;
    };
    const Caso casos[] = {
        {"todas",
         0,
         "",
         false,
         {f101 + "30.33|30.34|2.00|2.00||", f102 + "30.00|0.00|1.00|0.00||", f201 + "0.00|0.00|2.00|0.00||",
          f202 + "20.00|0.00|1.00|1.00||", f203 + "0.00|0.00|0.00|-1.00||"},
         "Total Ventas :    110.67"},
        {"tickets",
         1,
         "",
         false,
         {f101 + "30.33|0.00|2.00|0.00||", f102 + "30.00|0.00|1.00|0.00||", f201 + "0.00|0.00|2.00|0.00||",
          f202 + "20.00|0.00|1.00|0.00||"},
         "Total Ventas :     80.33"},
        {"notes",
         2,
         "",
         false,
         {f101 + "0.00|30.34|0.00|2.00||", f202 + "0.00|0.00|0.00|1.00||", f203 + "0.00|0.00|0.00|-1.00||"},
         "Total Ventas :     30.34"},
        {"family 07",
         0,
         "07",
         false,
         {f101 + "30.33|30.34|2.00|2.00||", f102 + "30.00|0.00|1.00|0.00||"},
         "Total Ventas :     90.67"},
        {"family 7",
         0,
         "7",
         false,
         {f101 + "30.33|30.34|2.00|2.00||", f102 + "30.00|0.00|1.00|0.00||"},
         "Total Ventas :     90.67"},
        // The label keeps the sales of the whole range while only the gifts are listed.
        {"gifts",
         0,
         "",
         true,
         {f201 + "0.00|0.00|2.00|0.00||", f202 + "0.00|0.00|0.00|1.00||", f203 + "0.00|0.00|0.00|-1.00||"},
         "Total Ventas :    110.67"},
        {"gifts of family 12",
         0,
         "12",
         true,
         {f201 + "0.00|0.00|2.00|0.00||", f202 + "0.00|0.00|0.00|1.00||", f203 + "0.00|0.00|0.00|-1.00||"},
         "Total Ventas :     20.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = abrir<Tf_cajazf>();
        QRadioButton* items[] = {f->Seleccion_0, f->Seleccion_1, f->Seleccion_2};
        marcar(items[c.seleccion]);
        if (*c.familia) typeIn(*f, f->fam, QString::fromLatin1(c.familia));
        if (c.regalo) marcar(f->regalo);
        ASSERT_EQ(f->regalo->isChecked(), c.regalo);
        calcular(*f, -2, 1);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        std::vector<std::string> esperadas{kCabecera12};
        esperadas.insert(esperadas.end(), c.filas.begin(), c.filas.end());
        EXPECT_EQ(filasZ(), esperadas);
        EXPECT_EQ(f->lb_total->text().toStdString(), c.total);
        EXPECT_TRUE(imprimible(*f));
        EXPECT_FALSE(f->Btn_aceptar->isVisible());
        EXPECT_EQ(f->temp_z.RecordCount(), static_cast<int>(c.filas.size()));
    }
}

TEST_F(z, returns_and_gifts_summaries)
{
    tienda();
    auto dev = abrir<Tf_cajazf_dev>();
    calcular(*dev, -2, 1);
    // 3 sold and 1 returned: the returns summary shows the return only, -1 unit.
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kCabecera10, "101|101|CAM01-B|CAMISA AZUL|7|1|-15.17|0.00|-1.00|0.00",
                                                  "203|203|CIN01|CINTURON|12|1|0.00|0.00|0.00|-1.00"}));
    EXPECT_EQ(dev->lb_total->text().toStdString(), "Total Devoluciones :    -15.17");
    EXPECT_TRUE(imprimible(*dev));
    dev.reset();

    auto reg = abrir<Tf_cajazf_reg>();
    calcular(*reg, -2, 1);
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kCabecera10, "201|201|LLA01|" + desc50() + "|12|1|0.00|0.00|2.00|0.00",
                                                  "202|202|BOL01|BOLSO|12|1|0.00|0.00|0.00|1.00",
                                                  "203|203|CIN01|CINTURON|12|1|0.00|0.00|0.00|-1.00"}));
    EXPECT_EQ(reg->Total().raw(), 0);
    EXPECT_FALSE(reg->lb_total->isVisible());
    EXPECT_TRUE(imprimible(*reg));

    // Only the tickets: the credit columns stay blank.
    marcar(reg->Seleccion_1);
    calcular(*reg, -2, 1);
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kCabecera10, "201|201|LLA01|" + desc50() + "|12|1|0.00|0.00|2.00|0.00"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(z, a_range_without_lines_leaves_nothing_to_print)
{
    tienda();
    struct Caso {
        std::function<std::unique_ptr<TResumenArticulos>()> crear;
        const char* total;
    };
    const Caso casos[] = {
        {[this] { return std::unique_ptr<TResumenArticulos>(abrir<Tf_cajazf>()); }, "Total Ventas :      0.00"},
        {[this] { return std::unique_ptr<TResumenArticulos>(abrir<Tf_cajazf_dev>()); }, "Total Devoluciones :      0.00"},
        {[this] { return std::unique_ptr<TResumenArticulos>(abrir<Tf_cajazf_reg>()); }, ""},
    };
    for (const Caso& c : casos) {
        auto f = c.crear();
        SCOPED_TRACE(f->windowTitle().toStdString());
        calcular(*f, 2, 5);  // lines exist before the range only
        EXPECT_TRUE(f->Calculado());
        EXPECT_TRUE(f->temp_z.Active());
        EXPECT_EQ(f->temp_z.RecordCount(), 0);
        EXPECT_FALSE(imprimible(*f));
        EXPECT_EQ(f->lb_total->text().toStdString(), c.total);
        // One day, the last one with lines.
        calcular(*f, 1, 1);
        EXPECT_GT(f->temp_z.RecordCount(), 0);
        EXPECT_TRUE(imprimible(*f));
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(z, a_reversed_range_is_refused_and_the_keys_do_nothing)
{
    tienda();
    auto f = abrir<Tf_cajazf>();
    EXPECT_FALSE(imprimible(*f));
    EXPECT_FALSE(std::filesystem::exists(rutaZ()));
    calcular(*f, 1, 0);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Error de Fecha :\rLa fecha Inicial no puede ser mayor que la final.")});
    reactivate(*f);
    EXPECT_EQ(focusName(*f), QStringLiteral("Fecha_i"));
    EXPECT_FALSE(f->Calculado());
    EXPECT_FALSE(f->temp_z.Active());
    EXPECT_FALSE(imprimible(*f));
    // F11, F12 and a title click before any computation stands: nothing shows, nothing
    // changes colour.
    masterstest::Previews previews;
    boxes.seen.clear();
    key(*f, Qt::Key_F11);
    key(*f, Qt::Key_F12);
    auto* titulos = f->DBGrid_z->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(1) + 4, 4));
    EXPECT_TRUE(previews.shown.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(fondo(*f, 1), statistics::forms::TitulosResumen::Fondo());

    // The work file of a computation goes when the next range is refused.
    calcular(*f, -2, 1);
    ASSERT_TRUE(std::filesystem::exists(rutaZ()));
    calcular(*f, 1, -2);
    EXPECT_FALSE(std::filesystem::exists(rutaZ()));
    EXPECT_FALSE(imprimible(*f));
}

TEST_F(z, a_family_that_is_not_a_code_is_refused_before_anything_goes)
{
    tienda();
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -2, 1);
    const std::vector<std::string> antes = filasZ();
    ASSERT_EQ(antes.size(), 6u);
    for (const char* mal : {"1234", "7a", "-7", "1.5"}) {
        SCOPED_TRACE(mal);
        boxes.seen.clear();
        f->fam->setText(QString::fromLatin1(mal));  // pasted: the box takes digits only when typed
        calcular(*f, -2, 1);
        EXPECT_EQ(boxes.texts(),
                  QStringList{shown("Información Incompleta :\rLa Familia debe ser un código de hasta tres cifras.\r"
                                    "Déjela en blanco para todas las Familias.")});
        EXPECT_EQ(filasZ(), antes);
        EXPECT_FALSE(imprimible(*f));
    }
    // Typed letters never reach the box.
    typeIn(*f, f->fam, QStringLiteral("1x2"));
    EXPECT_EQ(f->fam->text(), QStringLiteral("12"));
}

TEST_F(z, the_family_search_on_an_empty_table)
{
    auto f = abrir<Tf_cajazf>();
    QTest::mouseClick(f->btn_buscar_familia, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Tabla de Familias vacia:\rNo hay registros que buscar.")});
    EXPECT_TRUE(f->fam->text().isEmpty());
}

TEST_F(z, a_restricted_login_summarises_the_work_date_only)
{
    struct Caso {
        bool restringido;
        int nivel;
        bool fechas;
    };
    for (const Caso& c : {Caso{true, 1, false}, Caso{true, 0, true}, Caso{false, 3, true}}) {
        menu->Restringido = c.restringido;
        menu->NivelSeguridad = c.nivel;
        auto f = abrir<Tf_cajazf_dev>();
        EXPECT_EQ(f->Fecha_i->isEnabled(), c.fechas);
        EXPECT_EQ(f->Fecha_f->isEnabled(), c.fechas);
        EXPECT_EQ(f->Fecha_i->date(), QDate(menu->AnoTrabajo, 3, 14));
        EXPECT_EQ(f->Fecha_f->date(), QDate(menu->AnoTrabajo, 3, 14));
    }
}

TEST_F(z, another_desktop_replaces_the_work_file_and_the_last_computation_wins)
{
    tienda();
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -2, 1);
    ASSERT_EQ(filasZ().size(), 6u);
    testsupport::ProgramSession otro({VENDARO_ZPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(otro.next(), "ready");
    EXPECT_EQ(otro.ask("z " + texto(0) + " " + texto(0)), "done 3");
    const std::vector<std::string> suyas = filasZ();
    EXPECT_EQ(suyas, (std::vector<std::string>{kCabecera12, "101|101|CAM01-B|CAMISA AZUL|7|1|-15.17|0.00|-1.00|0.00||",
                                               "201|201|LLA01|" + desc50() + "|12|1|0.00|0.00|2.00|0.00||",
                                               "202|202|BOL01|BOLSO|12|1|0.00|0.00|0.00|1.00||"}));
    // This desktop keeps its view of the file it computed.
    EXPECT_EQ(f->temp_z.RecordCount(), 5);
    // Its next computation replaces the other's.
    calcular(*f, -1, -1);
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kCabecera12, "101|101|CAM01|CAMISA|7|1|0.00|30.34|0.00|2.00||",
                                                  "102|102|PAN01|PANTALON|7|1|30.00|0.00|1.00|0.00||"}));
    EXPECT_EQ(otro.ask("z " + texto(-2) + " " + texto(1)), "done 5");
    EXPECT_EQ(filasZ().size(), 6u);
}

TEST_F(z, a_stale_work_file_that_cannot_be_removed_gets_no_sums)
{
    tienda();
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -1, -1);
    const std::vector<std::string> antes = filasZ();
    ASSERT_EQ(antes.size(), 3u);
    f->temp_z.Close();  // as the computation closes it first
    const auto bytes = cashtest::CajaTest::bytes(rutaZ());
    platform::faults::arm(platform::faults::Kind::Remove, 1, platform::winerr::kAccessDenied, true);
    calcular(*f, -2, 1);
    platform::faults::disarm();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.texts().front().startsWith(QStringLiteral("Error de Borrado :\nNo se puede borrar el fichero de trabajo ")))
        << boxes.texts().front().toStdString();
    EXPECT_EQ(cashtest::CajaTest::bytes(rutaZ()), bytes);
    EXPECT_FALSE(f->Calculado());
    EXPECT_FALSE(f->temp_z.Active());
    EXPECT_FALSE(imprimible(*f));
    // Once the file can go, the computation runs.
    boxes.seen.clear();
    calcular(*f, -2, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(filasZ().size(), 6u);
}

TEST_F(z, a_sum_too_wide_for_its_field_stops_with_a_message)
{
    lineas(dm->TB_CTDO_DET, {{0, 101, 7, "CAM01", "CAMISA", 1, 600000.00},
                             {0, 102, 7, "PAN01", "PANTALON", 1, 10.00},
                             {0, 101, 7, "CAM01", "CAMISA", 1, 600000.00}});
    lineas(dm->TB_CDTO_DET, {{1, 102, 7, "PAN01", "PANTALON", 2, 20.00}});
    auto f = abrir<Tf_cajazf>();
    calcular(*f, 0, 0);
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Error de Cálculo :\rLa suma TT_CTDO_EU del artículo 101 no cabe en el fichero de "
                                "trabajo.\rAcorte el intervalo de fechas.")});
    EXPECT_FALSE(std::filesystem::exists(rutaZ()));
    EXPECT_FALSE(f->Calculado());
    EXPECT_FALSE(imprimible(*f));
    EXPECT_TRUE(f->pn_proceso->isHidden());
    // The line tables' display updates are back on: the next computation shows its rows.
    boxes.seen.clear();
    calcular(*f, 1, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kCabecera12, "102|102|PAN01|PANTALON|7|1|0.00|20.00|0.00|2.00||"}));
    EXPECT_FALSE(dm->TB_CTDO_DET.ControlsDisabled());
}

// Articles whose codes lie far apart, or below zero, come out in code order with both kinds
// of sale summed; the walk ends with the last day of the range, the lines on either side
// left out.
TEST_F(z, codes_far_apart_and_below_zero_come_out_in_code_order)
{
    lineas(dm->TB_CTDO_DET, {{-2, 999999, 7, "ULT", "ULTIMO", 1, 50.00},
                             {-1, 999999, 7, "ULT", "ULTIMO", 1, 5.00},
                             {0, -5, 7, "NEG", "NEGATIVO", 2, 6.00},
                             {0, 3, 7, "TRES", "TRES", 1, 1.25},
                             {1, 3, 7, "TRES", "TRES", 1, 100.00}});
    lineas(dm->TB_CDTO_DET, {{-1, -5, 7, "NEG", "NEGATIVO", 1, 1.50},
                             {0, 999998, 12, "PEN", "PENULTIMO", 1, 2.00},
                             {0, -40, 12, "MENOS", "MENOS CUARENTA", -1, -0.05},
                             {1, 4, 7, "CUA", "CUATRO", 1, 9.00}});
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -1, 0);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kCabecera12, "-40|-40|MENOS|MENOS CUARENTA|12|1|0.00|-0.05|0.00|-1.00||",
                                                  "-5|-5|NEG|NEGATIVO|7|1|6.00|1.50|2.00|1.00||",
                                                  "3|3|TRES|TRES|7|1|1.25|0.00|1.00|0.00||",
                                                  "999998|999998|PEN|PENULTIMO|12|1|0.00|2.00|0.00|1.00||",
                                                  "999999|999999|ULT|ULTIMO|7|1|5.00|0.00|1.00|0.00||"}));
    EXPECT_EQ(f->lb_total->text().toStdString(), "Total Ventas :     15.70");
}

// Articles met in an order far from their codes' (each day's lines a shuffle of the codes,
// some met again in the other table) still come out one row each, in code order, with
// their own texts and sums.
TEST_F(z, articles_met_out_of_code_order_come_out_in_code_order)
{
    std::vector<Linea> contado, credito;
    for (int i = 1; i <= 40; ++i) {
        const int codigo = i * 17 % 41;  // every code from 1 to 40 once
        contado.push_back({0, codigo, 7, "R" + std::to_string(codigo), "ART " + std::to_string(codigo), 1, codigo * 1.0});
        if (codigo % 3 == 0) credito.push_back({0, codigo, 7, "X", "OTRO TEXTO", 2, 0.5});
    }
    credito.push_back({0, 41, 7, "R41", "ART 41", 1, 4.0});
    lineas(dm->TB_CTDO_DET, contado);
    lineas(dm->TB_CDTO_DET, credito);
    auto f = abrir<Tf_cajazf>();
    calcular(*f, 0, 0);
    std::vector<std::string> esperadas{kCabecera12};
    for (int c = 1; c <= 41; ++c) {
        const bool enContado = c <= 40, enCredito = c % 3 == 0 || c == 41;
        char fila[160];
        std::snprintf(fila, sizeof fila, "%d|%d|R%d|ART %d|7|1|%.2f|%.2f|%.2f|%.2f||", c, c, c, c, enContado ? c * 1.0 : 0.0,
                      c == 41     ? 4.0
                      : enCredito ? 0.5
                                  : 0.0,
                      enContado ? 1.0 : 0.0,
                      c == 41     ? 1.0
                      : enCredito ? 2.0
                                  : 0.0);
        esperadas.push_back(fila);
    }
    EXPECT_EQ(filasZ(), esperadas);
}

// Thousands of articles met far out of code order, past several blocks of the store the
// walk keeps them in: each comes out once, in code order, with the texts of its first line
// (descriptions of every length, blank and the field's whole width among them) and its
// sums; articles first met in the credit table, after the cash table's, keep their own
// texts too, and those met again there keep the cash line's.
TEST_F(z, many_articles_met_out_of_code_order_keep_their_texts_and_sums)
{
    constexpr int kArticulos = 9001;  // a prime: the steps below visit every code once
    auto descripcion = [](int c) {
        if (c % 97 == 0) return std::string();
        std::string d = "ART " + std::to_string(c) + " ";
        d.resize(static_cast<std::size_t>(5 + c % 76), static_cast<char>('A' + c % 26));
        return d;
    };
    std::vector<Linea> contado, credito;
    for (int i = 1; i <= kArticulos; ++i) {
        const int codigo = static_cast<int>(static_cast<long>(i) * 4099 % kArticulos);  // 0 .. 9000
        if (codigo % 5 != 0) contado.push_back({0, codigo, 7, "R" + std::to_string(codigo), descripcion(codigo), 1, 1.25});
        else credito.push_back({0, codigo, 12, "C" + std::to_string(codigo), descripcion(codigo), 2, 0.5});
        if (codigo % 10 == 1) credito.push_back({0, codigo, 12, "OTRA", "OTRO TEXTO", 3, 2.0});
    }
    lineas(dm->TB_CTDO_DET, contado);
    lineas(dm->TB_CDTO_DET, credito);
    auto f = abrir<Tf_cajazf>();
    calcular(*f, 0, 0);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    std::vector<std::string> esperadas{kCabecera12};
    for (int c = 0; c < kArticulos; ++c) {
        const bool enContado = c % 5 != 0, otra = c % 10 == 1;
        std::string d = descripcion(c).substr(0, 50);
        d.erase(d.find_last_not_of(' ') + 1);  // stored padded, read back without the blanks
        char sumas[96];
        std::snprintf(sumas, sizeof sumas, "|%d|1|%.2f|%.2f|%.2f|%.2f||", enContado ? 7 : 12, enContado ? 1.25 : 0.0,
                      enContado ? (otra ? 2.0 : 0.0) : 0.5, enContado ? 1.0 : 0.0, enContado ? (otra ? 3.0 : 0.0) : 2.0);
        esperadas.push_back(std::to_string(c) + "|" + std::to_string(c) + "|" + (enContado ? "R" : "C") + std::to_string(c) +
                            "|" + d + sumas);
    }
    EXPECT_EQ(filasZ(), esperadas);
}

}  // namespace statstest
