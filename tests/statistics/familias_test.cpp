// The per-family summary between two dates: the work tables "v_ctdo.dbf" and "v_cdto.dbf"
// after the form was driven (read with python3-dbfread), with and without taxes, the six
// labels in fixed point, returns, deleted lines and a family whose sales come to zero, an
// empty range, a reversed range, an engine error during the walk, a stale work file and a
// sum too wide for its field, the title-click sort into "TMP_1" and "TMP_2", and the
// layout Tprn_rcajafms of each page in the preview.
#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/faults.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"
#include "statistics/fcajaffm.h"
#include "statistics/prn_rcajafms.h"
#include "tests/statistics/familiasfixture.h"

using statistics::VentasFamilias;
using statistics::forms::Tf_cajaffm;

namespace statstest {

namespace {

const std::string kCabecera = "FAMILIA|D_FAMILIA|COSTO_EU|VENTAS_EU|BENEFIC_EU|UDS";

std::vector<std::string> con(std::vector<std::string> filas)
{
    filas.insert(filas.begin(), kCabecera);
    return filas;
}

std::vector<std::string> etiquetas(const QLabel* a, const QLabel* b, const QLabel* c)
{
    return {a->text().toStdString(), b->text().toStdString(), c->text().toStdString()};
}

}  // namespace

TEST_F(family, summary_rows_and_labels_with_and_without_taxes)
{
    tiendaFamilias();
    struct Caso {
        bool impuestos;
        std::vector<std::string> contado, credito;
        std::vector<std::string> etiquetasContado, etiquetasCredito;
        std::vector<std::string> be;  // "% Beneficio" of each cash row, then of each credit row
    };
    // The credit rows add 0,333 three times exactly and round once (0,999 to 1,00; with
    // taxes 0,403 three times, 1,209 to 1,21), not a cent at each line.
    const Caso casos[] = {
        {false,
         {"7||9.00|14.00|5.00|5.00", "12||0.00|0.00|0.00|0.00"},
         {"7||1.00|3.00|2.00|3.00", "12||6.00|8.00|2.00|2.00"},
         {"    9,00", "   14,00", "    5,00"},
         {"    7,00", "   11,00", "    4,00"},
         {"35,71", "", "66,67", "25,00"}},
        {true,
         {"7||10.89|16.94|6.05|5.00", "12||0.00|0.00|0.00|0.00"},
         {"7||1.21|3.63|2.42|3.00", "12||7.26|9.68|2.42|2.00"},
         {"   10,89", "   16,94", "    6,05"},
         {"    8,47", "   13,31", "    4,84"},
         {"35,71", "", "66,67", "25,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.impuestos);
        auto f = abrir<Tf_cajaffm>();
        EXPECT_TRUE(f->Btn_Imprimir->isHidden());
        EXPECT_TRUE(f->Lb1_costo->text().isEmpty());
        if (c.impuestos) QTest::mouseClick(f->chk_impuestos, Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_EQ(f->chk_impuestos->isChecked(), c.impuestos);
        calcular(*f, -1, 1);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Contado)), con(c.contado));
        EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Credito)), con(c.credito));
        EXPECT_EQ(etiquetas(f->Lb1_costo, f->lb1_ventas, f->lb1_Beneficio), c.etiquetasContado);
        EXPECT_EQ(etiquetas(f->lb2_costo, f->lb2_ventas, f->lb2_beneficio), c.etiquetasCredito);
        // The grids: the families' names and the profit in percent, empty without sales.
        std::vector<std::string> nombres, be;
        for (auto* grid : {f->DBGrid_CTDO, f->DBGrid_CDTO}) {
            // A grid shows the rows that fit: its page on top.
            f->solapas->setCurrentWidget(grid->parentWidget());
            for (const std::string& fila : celdas(*grid)) {
                const QStringList cs = QString::fromStdString(fila).split(u'|');
                nombres.push_back(cs.at(1).toStdString());
                be.push_back(cs.at(5).toStdString());
            }
        }
        EXPECT_EQ(nombres, (std::vector<std::string>{"CAMISERIA", "COMPLEMENTOS", "CAMISERIA", "COMPLEMENTOS"}));
        EXPECT_EQ(be, c.be);
        EXPECT_FALSE(f->Btn_Imprimir->isHidden());
        EXPECT_FALSE(f->Btn_aceptar->isHidden());
        EXPECT_TRUE(f->pn_proceso->isHidden());
    }
}

TEST_F(family, summary_the_range_bounds_and_a_family_without_name)
{
    tiendaFamilias();
    // A family missing from the families' table keeps an empty name and its sums.
    lineas(dm->TB_CTDO_DET,
           {{-2, 301, 40, "X01", 1, 1.00, 1.21, 2.00, 2.42}, {2, 301, 40, "X01", 1, 1.00, 1.21, 2.00, 2.42}});
    auto f = abrir<Tf_cajaffm>();
    calcular(*f, -2, 0);
    EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Contado)),
              con({"7||9.00|14.00|5.00|5.00", "12||4.00|10.00|6.00|1.00", "40||1.00|2.00|1.00|1.00"}));
    // The figures with their two decimals on both pages, units included.
    EXPECT_EQ(celdas(*f->DBGrid_CTDO).at(2), "40||1,00|2,00|1,00|50,00|1,00");
    // No lines at all in the range: two empty tables, every label at 0,00 and the button.
    calcular(*f, 4, 6);
    EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Contado)), con({}));
    EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Credito)), con({}));
    for (QLabel* l : {f->Lb1_costo, f->lb1_ventas, f->lb1_Beneficio, f->lb2_costo, f->lb2_ventas, f->lb2_beneficio})
        EXPECT_EQ(l->text(), QStringLiteral("    0,00")) << l->objectName().toStdString();
    EXPECT_FALSE(f->Btn_Imprimir->isHidden());
    masterstest::Previews previews;
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_FALSE(previews.shown.front().contains(QStringLiteral("RESUMEN DE CAJAS POR FAMILIAS")));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(family, summary_a_reversed_range_keeps_what_was_shown)
{
    tiendaFamilias();
    auto f = abrir<Tf_cajaffm>();
    calcular(*f, -1, 1);
    const std::string antes = cashtest::CajaTest::bytes(rutaFamilias(VentasFamilias::Contado));
    calcular(*f, 1, -1);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Error de Fecha :\rLa fecha inicial no puede ser mayor que la final.")});
    reactivate(*f);
    EXPECT_EQ(focusName(*f), QStringLiteral("fecha_i"));
    EXPECT_EQ(cashtest::CajaTest::bytes(rutaFamilias(VentasFamilias::Contado)), antes);
    EXPECT_EQ(f->Lb1_costo->text(), QStringLiteral("    9,00"));
    EXPECT_EQ(f->temp_ctdo.RecordCount(), 2);
    // The print button stays and prints what the grid shows.
    EXPECT_FALSE(f->Btn_Imprimir->isHidden());
    masterstest::Previews previews;
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.shown.front().contains(QStringLiteral("CAMISERIA")));
}

TEST_F(family, summary_an_engine_error_during_the_walk_leaves_the_grids_live)
{
    tiendaFamilias();
    auto f = abrir<Tf_cajaffm>();
    calcular(*f, -1, 1);
    // The delivery-note lines made unreadable: the cash lines are walked, then the error.
    const std::string guardadas = ilegible(dm->TB_CDTO_DET);
    calcular(*f, -1, 1);
    EXPECT_FALSE(errors.empty() && engineNotices.empty() && boxes.texts().isEmpty());
    EXPECT_TRUE(f->pn_proceso->isHidden());
    EXPECT_EQ(etiquetas(f->Lb1_costo, f->lb1_ventas, f->lb1_Beneficio),
              (std::vector<std::string>{"    9,00", "   14,00", "    5,00"}));
    EXPECT_FALSE(f->temp_ctdo.ControlsDisabled());
    EXPECT_FALSE(f->temp_cdto.ControlsDisabled());
    EXPECT_FALSE(dm->TB_CTDO_DET.ControlsDisabled());
    // The lines back: the next computation shows its rows in both grids.
    legible(dm->TB_CDTO_DET, guardadas);
    calcular(*f, -1, 1);
    EXPECT_TRUE(errors.empty() && engineNotices.empty() && boxes.texts().isEmpty());
    EXPECT_EQ(celdas(*f->DBGrid_CTDO).size(), 2u);
    f->solapas->setCurrentWidget(f->pag_credito);
    EXPECT_EQ(celdas(*f->DBGrid_CDTO).size(), 2u);
    EXPECT_EQ(celdas(*f->DBGrid_CDTO).front().substr(0, 12), "7|CAMISERIA|");
}

TEST_F(family, summary_a_stale_work_file_or_a_sum_too_wide_stops_with_a_message)
{
    tiendaFamilias();
    auto f = abrir<Tf_cajaffm>();
    calcular(*f, -1, 1);
    f->temp_ctdo.Close();
    f->temp_cdto.Close();
    const std::string antes = cashtest::CajaTest::bytes(rutaFamilias(VentasFamilias::Contado));
    platform::faults::arm(platform::faults::Kind::Remove, 1, platform::winerr::kAccessDenied, true);
    calcular(*f, -1, 1);
    platform::faults::disarm();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(
        boxes.texts().front().startsWith(QStringLiteral("Error de Borrado :\nNo se puede borrar el fichero de trabajo ")));
    EXPECT_EQ(cashtest::CajaTest::bytes(rutaFamilias(VentasFamilias::Contado)), antes);
    EXPECT_TRUE(f->pn_proceso->isHidden());

    // Sales of family 12 beyond the nine characters of VENTAS_EU: neither file is written.
    dm->TB_CDTO_DET.Close();
    lineas(dm->TB_CDTO_DET, {{0, 202, 12, "PUL01", 1, 1.00, 1.21, 999999.00, 999999.00},
                             {0, 202, 12, "PUL01", 1, 1.00, 1.21, 999999.00, 999999.00}});
    boxes.seen.clear();
    calcular(*f, -1, 1);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Error de Cálculo :\rLa suma VENTAS_EU de la familia 12 no cabe en el "
                                               "fichero de trabajo.\rAcorte el intervalo de fechas.")});
    EXPECT_FALSE(std::filesystem::exists(rutaFamilias(VentasFamilias::Contado)));
    EXPECT_FALSE(std::filesystem::exists(rutaFamilias(VentasFamilias::Credito)));
    EXPECT_FALSE(dm->TB_CDTO_DET.ControlsDisabled());
}

TEST_F(family, summary_a_title_click_sorts_each_grid_into_its_own_index)
{
    tiendaFamilias();
    lineas(dm->TB_CTDO_DET, {{0, 301, 40, "X01", 1, 1.00, 1.21, 2.00, 2.42}});
    auto f = abrir<Tf_cajaffm>();
    // Before a computation a click changes nothing.
    titulo(*f->DBGrid_CTDO, 3);
    EXPECT_EQ(fondo(*f->DBGrid_CTDO, 3), statistics::forms::TitulosResumen::Fondo());
    calcular(*f, -1, 1);
    auto familiasEnOrden = [](platform::qt::TDBGrid& grid) {
        std::vector<std::string> out;
        for (const std::string& fila : celdas(grid)) out.push_back(fila.substr(0, fila.find('|')));
        return out;
    };
    EXPECT_EQ(familiasEnOrden(*f->DBGrid_CTDO), (std::vector<std::string>{"7", "12", "40"}));
    titulo(*f->DBGrid_CTDO, 3);  // "Ventas": 0,00, 2,00, 14,00
    EXPECT_EQ(familiasEnOrden(*f->DBGrid_CTDO), (std::vector<std::string>{"12", "40", "7"}));
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(fondo(*f->DBGrid_CTDO, c), c == 3 ? QColor(Qt::white) : statistics::forms::TitulosResumen::Fondo()) << c;
    // A calculated column only changes the colours.
    titulo(*f->DBGrid_CTDO, 1);
    EXPECT_EQ(familiasEnOrden(*f->DBGrid_CTDO), (std::vector<std::string>{"12", "40", "7"}));
    EXPECT_EQ(fondo(*f->DBGrid_CTDO, 1), QColor(Qt::white));
    EXPECT_EQ(fondo(*f->DBGrid_CTDO, 3), statistics::forms::TitulosResumen::Fondo());
    // The credit grid into its own index file.
    f->solapas->setCurrentWidget(f->pag_credito);
    titulo(*f->DBGrid_CDTO, 6);  // "Uds": 3,00 and 2,00
    EXPECT_EQ(familiasEnOrden(*f->DBGrid_CDTO), (std::vector<std::string>{"12", "7"}));
    std::set<std::string> indices;
    for (const auto& e : std::filesystem::directory_iterator(yearFile("")))
        indices.insert(QString::fromStdString(e.path().filename().string()).toUpper().toStdString());
    EXPECT_TRUE(indices.count("TMP_1.MDX") && indices.count("TMP_2.MDX"));
    // The next computation is in family order again.
    calcular(*f, -1, 1);
    EXPECT_EQ(familiasEnOrden(*f->DBGrid_CTDO), (std::vector<std::string>{"7", "12", "40"}));
    EXPECT_EQ(familiasEnOrden(*f->DBGrid_CDTO), (std::vector<std::string>{"7", "12"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(family, summary_the_layout_of_each_page_from_its_button_only)
{
    tiendaFamilias();
    auto f = abrir<Tf_cajaffm>();
    calcular(*f, -1, 1);
    masterstest::Previews previews;
    // No key prints on this form.
    key(*f, Qt::Key_F12);
    key(*f, Qt::Key_F11);
    EXPECT_TRUE(previews.shown.isEmpty());
    struct Caso {
        QWidget* pagina;
        const char* seccion;
        std::vector<const char*> textos;
    };
    const Caso casos[] = {
        {f->pag_contado, "OPERACIONES - TICKETS", {"CAMISERIA", "COMPLEMENTOS", "9,00", "14,00", "5,00"}},
        {f->pag_credito, "OPERACIONES - ALBARANES", {"CAMISERIA", "COMPLEMENTOS", "1,00", "6,00", "11,00", "7,00", "4,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seccion);
        previews.shown.clear();
        f->solapas->setCurrentWidget(c.pagina);
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        ASSERT_EQ(previews.shown.size(), 1);
        const QString t = previews.shown.front();
        for (const char* s : {"RESUMEN DE CAJAS POR FAMILIAS", "Fecha Emisión :", "Página 1", "Fam.", "Descripción Familia",
                              "Costo", "Venta", "Benef.", "Uds."})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.seccion)));
        EXPECT_FALSE(t.contains(QStringLiteral("Facturas Simplificadas")));
        for (const char* s : c.textos) EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A month of lines whose costs end in half a cent (1,005, 0,285, 2,675 and 0,333 a unit,
// returns among them): each row is its lines' exact sum rounded once, and the printed
// totals of each page are the figures its labels show.
TEST_F(family, summary_printed_totals_equal_the_screen_on_a_month_of_half_cent_costs)
{
    familias();
    std::vector<LineaFamilia> contado, credito;
    for (int i = 0; i < 300; ++i) {
        const int dia = i % 30 - 14;
        contado.push_back({dia, 101, 7, "CAM01", 1, 1.005, 1.216, 2.00, 2.42});
        const double uds = i % 10 == 0 ? -1.0 : 1.0;
        contado.push_back({dia, 201, 12, "BOL01", uds, 0.285, 0.345, uds * 0.50, uds * 0.61});
        credito.push_back({dia, 103, 7, "CIN01", 1, 2.675, 3.237, 3.00, 3.63});
        credito.push_back({dia, 202, 12, "PUL01", 1, 0.333, 0.403, 1.00, 1.21});
    }
    lineas(dm->TB_CTDO_DET, contado);
    lineas(dm->TB_CDTO_DET, credito);
    auto f = abrir<Tf_cajaffm>();
    calcular(*f, -14, 15);
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    // 300 x 1,005; 240 x 0,285; 300 x 2,675; 300 x 0,333, each rounded once (not a cent
    // at each line: 303,00 and 99,00 for the first and the last).
    EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Contado)),
              con({"7||301.50|600.00|298.50|300.00", "12||68.40|120.00|51.60|240.00"}));
    EXPECT_EQ(filasDbf(rutaFamilias(VentasFamilias::Credito)),
              con({"7||802.50|900.00|97.50|300.00", "12||99.90|300.00|200.10|300.00"}));
    masterstest::Previews previews;
    const std::pair<QWidget*, std::vector<QLabel*>> paginas[] = {
        {f->pag_contado, {f->Lb1_costo, f->lb1_ventas, f->lb1_Beneficio}},
        {f->pag_credito, {f->lb2_costo, f->lb2_ventas, f->lb2_beneficio}}};
    for (const auto& [pagina, labels] : paginas) {
        previews.shown.clear();
        f->solapas->setCurrentWidget(pagina);
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        ASSERT_EQ(previews.shown.size(), 1);
        // The summary band's three texts close the listing: cost, sales, profit.
        QStringList textos = previews.shown.front().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(textos.size(), 3);
        const QStringList impresos = textos.mid(textos.size() - 3);
        QStringList pantalla;
        for (QLabel* l : labels) pantalla << l->text().trimmed();
        EXPECT_EQ(impresos.join(u' ').toStdString(), pantalla.join(u' ').toStdString());
    }
    EXPECT_EQ(etiquetas(f->Lb1_costo, f->lb1_ventas, f->lb1_Beneficio),
              (std::vector<std::string>{"  369,90", "  720,00", "  350,10"}));
    EXPECT_EQ(etiquetas(f->lb2_costo, f->lb2_ventas, f->lb2_beneficio),
              (std::vector<std::string>{"  902,40", "1.200,00", "  297,60"}));
    // With VENDARO_CAPTURAS=<folder>, the credit page's printed page for a person to look at.
    if (const char* carpeta = std::getenv("VENDARO_CAPTURAS")) {
        report::DataSetSource fuente(f->temp_cdto, QStringLiteral("temp_cdto"));
        statistics::forms::Tprn_rcajafms listado(*shell::fMenu);
        listado.Enlazar(&fuente, QStringLiteral("OPERACIONES - ALBARANES"), f->TotalesCredito());
        const report::PreparedReport paginas = listado.prepare();
        paginas.image(paginas.pageCount() - 1, 100)
            .save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/familias_impreso.png"));
    }
}

TEST_F(family, summary_the_form_as_the_cashier_sees_it)
{
    tiendaFamilias();
    auto f = abrir<Tf_cajaffm>();
    EXPECT_EQ(f->Fecha_i->objectName(), QStringLiteral("fecha_i"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Caja entre fechas (....por Familias)"));
    calcular(*f, -1, 1);
    for (QWidget* pagina : {f->pag_contado, f->pag_credito}) {
        f->solapas->setCurrentWidget(pagina);
        const QImage imagen = f->grab().toImage();
        EXPECT_EQ(imagen.size(), QSize(800, 600));
        if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
            imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/familias_") + pagina->objectName() +
                        QStringLiteral(".png"));
    }
}

}  // namespace statstest
