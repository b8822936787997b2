// The article statistics file: "datos_EAR.dbf" after F9 (read with python3-dbfread) for
// each price mode, twice in a row, with another desktop holding the file, with an engine
// error in a walk and a sum too wide for its field; the dates refused, the question
// answered No, the search on an empty file, a damaged file at opening; the pages, the
// monthly charts, the enlarged chart, the search by code and the units-column sort.
#include <QAbstractButton>
#include <QChartView>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <cstdlib>
#include <fstream>

#include "datamodel/frmview1.h"
#include "engine/dvcommon.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/graficobarras.h"
#include "reports/fimp_eart.h"
#include "statistics/generaestadistica.h"
#include "tests/statistics/estartfixture.h"

using statistics::forms::TF_Estart;

namespace statstest {

namespace {

// With VENDARO_CAPTURAS=<folder>, a picture of the form for a person to look at.
void captura(QWidget& f, const char* nombre)
{
    // Without the variable the helper returns at once, so an ordinary run neither waits the 300 ms
    // nor writes a picture.
    const char* carpeta = std::getenv("VENDARO_CAPTURAS");
    if (!carpeta) return;
    // The charts lay their axes out in posted events: the picture waits for them (a
    // picture only, nothing is checked on it).
    QTest::qWait(300);
    // The result of save is not looked at: a folder that cannot be written leaves no picture and
    // fails no test.
    f.grab().save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + QString::fromLatin1(nombre) + ".png");
}

// The first twenty field names in file order, parted by single spaces. The two literals join into
// one string, so the space that ends the first keeps VT_MA and FECHAVT_MA apart.
const char* const kCampos =
    "CODIGO R_CODIGO REFERENCIA DESCRIPCIO FAMILIA CP_MI FECHACP_MI CP_MA FECHACP_MA UDS_CP VT_MI FECHAVT_MI VT_MA "
    "FECHAVT_MA UDS_VT EXISTENCIA ULT_CP ULT_VT IMP_ULT_CP IMP_ULT_VT";

// Builds the full field list in the order the table must have it: 20 names from kCampos, 4
// prefixes times 12 months, and 6 at the end, 74 in all. The comparison with nombres() is by
// position, so a field moved in the layout has to move here too.
std::vector<std::string> camposEsperados()
{
    std::vector<std::string> n;
    std::string w;
    // The loop has no end condition of its own: the closing zero counts as a separator, so the
    // last name is stored before the break. Two spaces in a row would store an empty name.
    for (const char* c = kCampos;; ++c) {
        if (*c == ' ' || *c == 0) {
            n.push_back(w);
            w.clear();
            if (*c == 0) break;
        } else {
            w += *c;
        }
    }
    // Months are padded to two digits: 3 gives UDS_CP_03 and 12 gives UDS_CP_12.
    for (const char* prefijo : {"UDS_CP", "UDS_VT", "IMP_CP", "IMP_VT"})
        for (int m = 1; m <= 12; ++m) n.push_back(std::string(prefijo) + (m < 10 ? "_0" : "_") + std::to_string(m));
    for (const char* c : {"CP_MED", "VT_MED", "IMP_VT", "IMP_CP", "BENEFICIO", "TIPO"}) n.emplace_back(c);
    return n;
}

// Reads the whole file in binary, so no line-ending translation disturbs a byte comparison. A file
// that cannot be opened gives an empty string, not an error.
std::string bytesDe(const std::string& ruta)
{
    std::ifstream in(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Generates the same shop's statistics once per price mode and compares articles 101 and 102 field
// by field. Quantities and last dates stay the same in the three modes, while amounts, unit prices
// and the dates of the lowest and highest price may change.
TEST_F(artstats, values_of_each_price_mode_in_the_file)
{
    tienda();
    struct Caso {
        const char* modo;
        std::map<std::string, std::string> a101, a102;
    };
    // What article 101 must show whatever the mode. The lambda below merges these into a mode's
    // own values; insert leaves a key that is already there untouched, so a mode's value would
    // win.
    const std::map<std::string, std::string> unidades = {{"UDS_VT", "6.00"},    {"UDS_VT_03", "6.00"}, {"UDS_CP", "6.00"},
                                                         {"UDS_CP_03", "6.00"}, {"ULT_VT", iso(1)},    {"ULT_CP", iso(2)}};
    auto con = [&](std::map<std::string, std::string> m) {
        m.insert(unidades.begin(), unidades.end());
        return m;
    };
    // The mean price is the amount over the units: in mode C sales give 72.00 / 6 = 12.00 and
    // purchases 36.90 / 6 = 6.15; in mode S sales give 59.51 / 6 = 9.918, stored as 9.92. In mode
    // N the amounts are zero but the units are still counted, and the lowest and highest purchase
    // price share day -3 although the last purchase is on day 2.
    const Caso casos[] = {
        {"C",
         con({{"IMP_VT", "72.00"},
              {"IMP_VT_03", "72.00"},
              {"VT_MI", "10.00"},
              {"FECHAVT_MI", iso(-2)},
              {"VT_MA", "12.00"},
              {"FECHAVT_MA", iso(0)},
              {"IMP_ULT_VT", "11.00"},
              {"VT_MED", "12.00"},
              {"IMP_CP", "36.90"},
              {"IMP_CP_03", "36.90"},
              {"CP_MI", "6.05"},
              {"FECHACP_MI", iso(2)},
              {"CP_MA", "6.20"},
              {"FECHACP_MA", iso(-3)},
              {"IMP_ULT_CP", "6.05"},
              {"CP_MED", "6.15"}}),
         {{"UDS_VT_02", "4.00"},
          {"IMP_VT_02", "13.33"},
          {"VT_MI", "3.33"},
          {"VT_MA", "3.33"},
          {"IMP_ULT_VT", "3.33"},
          {"ULT_VT", iso(-15)},
          {"VT_MED", "3.33"}}},
        {"S",
         con({{"IMP_VT", "59.51"},
              {"VT_MI", "8.26"},
              {"FECHAVT_MI", iso(0)},
              {"VT_MA", "9.92"},
              {"FECHAVT_MA", iso(0)},
              {"IMP_ULT_VT", "9.09"},
              {"VT_MED", "9.92"},
              {"IMP_CP", "30.50"},
              {"CP_MI", "5.00"},
              {"FECHACP_MI", iso(2)},
              {"CP_MA", "5.13"},
              {"FECHACP_MA", iso(-3)},
              {"IMP_ULT_CP", "5.00"},
              {"CP_MED", "5.08"}}),
         {{"IMP_VT_02", "11.01"}, {"VT_MI", "2.75"}, {"VT_MA", "2.75"}, {"IMP_ULT_VT", "2.75"}, {"VT_MED", "2.75"}}},
        {"N",
         con({{"IMP_VT", "0.00"},
              {"VT_MI", "0.00"},
              {"FECHAVT_MI", iso(0)},
              {"VT_MA", "0.00"},
              {"FECHAVT_MA", iso(0)},
              {"IMP_ULT_VT", "0.00"},
              {"VT_MED", "0.00"},
              {"IMP_CP", "0.00"},
              {"CP_MI", "0.00"},
              {"FECHACP_MI", iso(-3)},
              {"CP_MA", "0.00"},
              {"FECHACP_MA", iso(-3)},
              {"IMP_ULT_CP", "0.00"},
              {"CP_MED", "0.00"}}),
         {{"UDS_VT_02", "4.00"}, {"IMP_VT_02", "0.00"}, {"VT_MED", "0.00"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        // The mode is set before the form opens and generates, and a new form is made on each
        // turn, so no mode sees controls left by the one before.
        menu->ModoPrecios = c.modo;
        auto f = abrirForm();
        generar(*f, -20, 19);
        // The question must be the one box shown: a failure would add a second. The list is then
        // cleared so that the next mode starts from none.
        ASSERT_EQ(boxes.texts(), QStringList{visto(TF_Estart::TextoPregunta())});
        boxes.seen.clear();
        EXPECT_EQ(nombres(), camposEsperados());
        const auto filas = this->filas();
        ASSERT_EQ(filas.size(), 4u);  // 109 is marked deleted in the articles file
        EXPECT_EQ(filas.count("109"), 0u);
        // Byte 4 is the lowest byte of the little-endian record count in a dBASE header, enough
        // for a count as small as 4.
        EXPECT_EQ(bytesDe(ruta())[4], 4);  // the record count of the header: not even copied
        // A letter outside ASCII has to survive the copy from the articles file.
        EXPECT_EQ(filas.at("103").at("DESCRIPCIO"), "BOLSO DE PIEL \u00d1U");
        // The article's own fields copied; BENEFICIO never written.
        std::map<std::string, std::string> a101 = {{"DESCRIPCIO", "CAMISA DE CUADROS"},
                                                   {"EXISTENCIA", "12.50"},
                                                   {"TIPO", "ROP"},
                                                   {"FAMILIA", "7"},
                                                   {"BENEFICIO", ""}};
        a101.insert(c.a101.begin(), c.a101.end());
        for (const auto& [campo, valor] : a101) EXPECT_EQ(filas.at("101").at(campo), valor) << "101 " << campo;
        for (const auto& [campo, valor] : c.a102) EXPECT_EQ(filas.at("102").at(campo), valor) << "102 " << campo;
        // Without movements: zeros and empty dates.
        const Fila& a105 = filas.at("105");
        // An empty date reaches the test as "None", the Python reader's word for no value.
        for (const char* campo : {"ULT_VT", "ULT_CP", "FECHAVT_MI", "FECHACP_MA"})
            EXPECT_EQ(a105.at(campo), "None") << campo;
        // The expected day is taken from the file's own modification time, not from the clock, so
        // a run across midnight still agrees.
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Fichero generado el día : ") +
                                         QFileInfo(QString::fromStdString(ruta())).lastModified().toString("dd/MM/yyyy"));
        // After a generation the form keeps the table exclusively, which is why it is closed below
        // before the next turn opens another form on the same file.
        EXPECT_TRUE(f->TB_ESTADISTICA.Exclusive());
        EXPECT_TRUE(f->btn_imprime->isVisible());
        f->close();
    }
}

// Half-cent ties in the file: a purchase of 800,00 (the walk meets it first, its first tag
// descends) and one of 64,195 come to 864,195
// (864.1949999999999 when added as doubles), a unit price and a mean price of 29,245 and a
// return of 0,005: each is stored away from zero, as its decimal value says.
TEST_F(artstats, half_cent_ties_are_stored_away_from_zero)
{
    // Articles without the shop's movements, so the sums below come from the rows written here
    // alone.
    articulos();
    menu->ModoPrecios = "S";
    // Mode S takes the second amount: 58.49 / 2 = 29.245, a tie that must be stored as 29.25. The
    // first amount would give 35.385.
    ventas(dm->TB_CTDO_DET, {{"1", 1, 0, 102, 2, 70.77, 58.49}});
    escribir(dm->TB_COMPRAS_CAB, {{{"N_ALBARAN", std::string("A1")}, {"FECHA", dia(-3)}},
                                  {{"N_ALBARAN", std::string("A2")}, {"FECHA", dia(2)}}});
    // One purchase line with its cost in COSTO_EU, the field mode S uses. COSTOI_EU stays at zero,
    // so an amount taken from the wrong field shows at once.
    auto compra = [](const char* albaran, int codigo, double cantidad, double costo) {
        return Values{{"N_ALBARAN", std::string(albaran)},
                      {"LINEA", 1},
                      {"CODIGO", codigo},
                      {"CANTIDAD", cantidad},
                      {"COSTO_EU", costo},
                      {"COSTOI_EU", 0.0}};
    };
    escribir(dm->TB_COMPRAS_DET, {compra("A2", 101, 1, 800.0), compra("A1", 101, 1, 64.195), compra("A1", 102, 2, 29.245),
                                  compra("A2", 105, -1, 0.005)});
    auto f = abrirForm();
    generar(*f, -20, 19);
    const auto filas = this->filas();
    // Article 101 has 864.195 stored as 864.20, and its mean 864.195 / 2 = 432.0975 as 432.10. For
    // 105 the amount is -1 x 0.005 = -0.005, stored as -0.01, while the mean divides by -1 unit
    // and turns positive: 0.005, stored as 0.01.
    const std::map<std::string, Fila> esperado = {
        {"101", {{"IMP_CP", "864.20"}, {"IMP_CP_03", "864.20"}, {"CP_MED", "432.10"}, {"CP_MA", "800.00"}}},
        {"102", {{"IMP_CP", "58.49"}, {"CP_MI", "29.25"}, {"CP_MED", "29.25"}, {"VT_MI", "29.25"}, {"VT_MED", "29.25"}}},
        {"105", {{"IMP_CP", "-0.01"}, {"IMP_CP_03", "-0.01"}, {"CP_MED", "0.01"}, {"UDS_CP", "-1.00"}}},
    };
    for (const auto& [codigo, campos] : esperado)
        for (const auto& [campo, valor] : campos) EXPECT_EQ(filas.at(codigo).at(campo), valor) << codigo << " " << campo;
}

TEST_F(artstats, f9_twice_gives_the_same_file)
{
    tienda();
    auto f = abrirForm();
    generar(*f, -20, 19);
    const std::string primero = bytesDe(ruta()), indice = bytesDe(menu->DirDatos + "/datos_EAR.mdx");
    generar(*f, -20, 19);
    EXPECT_EQ(bytesDe(ruta()), primero);
    // The index is held to the same size, not the same bytes, unlike the table itself.
    EXPECT_EQ(bytesDe(menu->DirDatos + "/datos_EAR.mdx").size(), indice.size());
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(artstats, a_desktop_showing_the_file_refuses_the_generation)
{
    tienda();
    {
        // This first form lives in its own block so that its exclusive hold on the file ends
        // before another form and another process open it.
        auto f = abrirForm();
        generar(*f, -20, 19);
    }
    const std::string antes = bytesDe(ruta());
    auto f = abrirForm();
    const QString label = f->Label1->text();
    boxes.seen.clear();
    // Another desktop with the statistics form open holds the file shared.
    testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", ruta(), "66"});
    // The answer shows that the second process did get the file: a form that has just opened does
    // not shut others out, and the generation is what needs the table alone.
    ASSERT_EQ(otro.next(), "ready 0 0");
    generar(*f, -20, 19);
    EXPECT_EQ(boxes.texts(), QStringList({visto(TF_Estart::TextoPregunta()), visto(statistics::TextoFalloEstadistica())}));
    // The refusal comes before anything is written: the earlier statistics stay byte for byte, and
    // the label still describes them.
    EXPECT_EQ(bytesDe(ruta()), antes);
    EXPECT_EQ(f->Label1->text(), label);
    // A failed generation closes the shop's tables it reads and the form's own, so the form is
    // left without a table and its navigation button hidden.
    for (engine::TDvDbf* t :
         {&dm->TB_CTDO_DET, &dm->TB_CDTO_DET, &dm->TB_COMPRAS_DET, &dm->TB_COMPRAS_CAB, &f->TB_ESTADISTICA})
        EXPECT_FALSE(t->Active());
    EXPECT_FALSE(f->btn_inicio->isVisible());
    // isHidden asks about the panel's own state, so it does not pass merely because a parent is
    // not on screen.
    EXPECT_TRUE(f->pn_proceso->isHidden());
}

// Calls the generator without the form and plants an engine error in one walk at a time. The same
// table object serves for all the runs, so a failure has to leave it closed and ready for the
// next.
TEST_F(artstats, an_engine_error_in_a_walk_is_a_failure)
{
    tienda();
    engine::TDvDbf tabla;
    reports::ConfigurarEstadistica(tabla, menu->DirDatos);
    statistics::PeticionEstadistica p{dia(-20), dia(19), "C", menu->DirDatos};
    for (auto fase : {statistics::FaseEstadistica::Tickets, statistics::FaseEstadistica::Albaranes,
                      statistics::FaseEstadistica::Compras}) {
        SCOPED_TRACE(static_cast<int>(fase));
        const auto r = statistics::GenerarEstadistica(*dm, tabla, p, [fase](statistics::FaseEstadistica f, int, int) {
            // What a read failure leaves with the engine's exceptions off: a code in its slot.
            if (f == fase) engine::SetErrorCode(engine::errcode::kDiskReadError);
        });
        EXPECT_EQ(r, statistics::ResultadoEstadistica::Fallida);
        EXPECT_FALSE(tabla.Active());
        EXPECT_FALSE(dm->TB_CTDO_DET.Active());
        // The failure must also clear the error code: left in its slot, it would make the next run
        // fail from the start.
        EXPECT_EQ(engine::ErrorCode(), 0);
    }
    // With no callback the same request succeeds, which shows that the three failures left nothing
    // behind.
    EXPECT_EQ(statistics::GenerarEstadistica(*dm, tabla, p), statistics::ResultadoEstadistica::Hecha);
    tabla.Close();
}

TEST_F(artstats, a_sum_too_wide_fails_and_label_says_not_generated)
{
    tienda();
    {
        // A good generation first, so that the label starts from "Fichero generado" and its change
        // at the end is due to the failure.
        auto f = abrirForm();
        generar(*f, -20, 19);
        ASSERT_TRUE(f->Label1->text().startsWith(QStringLiteral("Fichero generado")));
    }
    // 600,000.00 twice: the sales amount no longer fits N 9.2.
    ventas(dm->TB_CTDO_DET, {{"9", 1, 3, 103, 1, 600000.00, 600000.00}, {"9", 2, 3, 103, 1, 600000.00, 600000.00}});
    auto f = abrirForm();
    boxes.seen.clear();
    generar(*f, -20, 19);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[1].toStdString(), visto(statistics::TextoFalloEstadistica()).toStdString());
    // Here the label falls back to not generated, unlike the refusal by another desktop, where the
    // old statistics and their label remain.
    EXPECT_EQ(f->Label1->text(), TF_Estart::TextoSinGenerar());
    // No field holds asterisks (a single one is the deleted article's mark).
    EXPECT_EQ(bytesDe(ruta()).find("**"), std::string::npos);
}

TEST_F(artstats, refused_dates_no_answer_and_empty_search_change_nothing)
{
    tienda();
    auto f = abrirForm();
    EXPECT_EQ(f->Label1->text(), TF_Estart::TextoSinGenerar());
    EXPECT_FALSE(f->Btn_Busca->isVisible());
    EXPECT_FALSE(f->btn_inicio->isVisible());
    const std::string vacio = bytesDe(ruta());
    // The range ends one day before it starts. The form must answer with the dates message alone,
    // without reaching the question, and put the focus on the first date.
    f->fecha_i->setDate(QDate(menu->AnoTrabajo, 3, 15));
    f->fecha_f->setDate(QDate(menu->AnoTrabajo, 3, 14));
    QTest::mouseClick(f->BTN_GENERA, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{visto(TF_Estart::TextoFechas())});
    EXPECT_EQ(f->focusWidget(), f->fecha_i);
    boxes.seen.clear();
    // Escape at the question counts as No: one box, and neither the file nor the label changes.
    generar(*f, -20, 19, Qt::Key_Escape);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(bytesDe(ruta()), vacio);
    EXPECT_EQ(f->Label1->text(), TF_Estart::TextoSinGenerar());
    boxes.seen.clear();
    // The handler is called directly because the search button is hidden while there are no
    // statistics, so a mouse click could not reach it.
    f->Btn_BuscaClick();
    EXPECT_EQ(boxes.texts(), QStringList{visto(TF_Estart::TextoVacia())});
    // A one-day range is accepted.
    boxes.seen.clear();
    generar(*f, 0, 0);
    EXPECT_EQ(filas().at("101").at("UDS_VT"), "1.00");  // T2 1, T3 -1, D1 1 on day 0
}

TEST_F(artstats, a_damaged_file_is_made_anew_at_opening)
{
    std::filesystem::create_directories(menu->DirDatos);
    {
        std::ofstream o(ruta(), std::ios::binary);
        o << "esto no es una tabla";
    }
    auto f = abrirForm();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(f->TB_ESTADISTICA.Active());
    EXPECT_EQ(f->Label1->text(), TF_Estart::TextoSinGenerar());
    // 74 fields are the whole layout, 20 + 48 + 6 as camposEsperados() builds it: the damaged file
    // is replaced without any message by an empty table of the right shape.
    EXPECT_EQ(nombres().size(), 74u);
}

TEST_F(artstats, pages_charts_search_and_units_sort)
{
    tienda();
    // Rows for the search further down, where typing PAN must lead to code 102. CODIGO is text
    // here, while the statistics table gives it as a number.
    escribir(dm->TB_REFERENCIA, {{{"CODIGO", std::string("101")},
                                  {"REFERENCIA", std::string("CAM01")},
                                  {"DESCRIPCIO", std::string("CAMISA DE CUADROS")}},
                                 {{"CODIGO", std::string("102")},
                                  {"REFERENCIA", std::string("PAN01")},
                                  {"DESCRIPCIO", std::string("PANTALON VAQUERO")}}});
    auto f = abrirForm();
    generar(*f, -20, 19);
    QStringList paginas;
    for (int i = 0; i < f->paginas->count(); ++i) paginas << f->paginas->tabText(i);
    EXPECT_EQ(paginas, QStringList({"&General", "&Detalles", "&Resumen"}));
    EXPECT_EQ(f->dbg_general->Column(3).title, QStringLiteral("Familia"));
    EXPECT_EQ(f->dbg_general->Column(3).fieldName, "FAMILIA");
    EXPECT_EQ(f->paginas->currentIndex(), 0);
    EXPECT_EQ(f->TB_ESTADISTICA.FieldByName("CODIGO").AsInteger(), 101);

    // The charts of article 101: twelve bars "01".."12" in the month colours.
    f->paginas->setCurrentIndex(1);
    const auto& ventas = f->Chart6->Modelo();
    EXPECT_EQ(ventas.titulo, QStringLiteral("Uds. Ventas Mensuales"));
    ASSERT_EQ(ventas.barras.size(), 12u);
    // Five colours repeat along the twelve months, so month 6 is red again, as is month 11.
    const QColor colores[12] = {Qt::red,  Qt::blue, Qt::cyan,         QColor(0x008000), Qt::green, Qt::red,
                                Qt::blue, Qt::cyan, QColor(0x008000), Qt::green,        Qt::red,   Qt::blue};
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(ventas.barras[m].etiqueta, QStringLiteral("%1").arg(m + 1, 2, 10, QChar(u'0')));
        EXPECT_EQ(ventas.barras[m].color, colores[m]) << m;
        // The six units of article 101 fall in month 3, which is bar 2 because the bars count from
        // zero.
        EXPECT_EQ(ventas.barras[m].valor, m == 2 ? 6.0 : 0.0) << m;
    }
    EXPECT_FALSE(ventas.marcas);
    EXPECT_EQ(f->Chart4->Modelo().barras[2].valor, 36.90);
    // Next record: the charts follow.
    QTest::mouseClick(f->btn_siguiente, Qt::LeftButton);
    EXPECT_EQ(f->TB_ESTADISTICA.FieldByName("CODIGO").AsInteger(), 102);
    // Article 102 sold its 4 units in month 2. Bar 2 must drop to zero, or the chart would still
    // hold the 6 units of article 101.
    EXPECT_EQ(f->Chart6->Modelo().barras[1].valor, 4.0);
    EXPECT_EQ(f->Chart6->Modelo().barras[2].valor, 0.0);

    // The enlarged chart: "Ene".."Dic" and the article's description; a click hides it.
    QTest::mouseClick(f->Chart5->findChild<QChartView*>()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(f->pn_unico->isVisible());
    const auto& grande = f->Chart1->Modelo();
    EXPECT_EQ(grande.titulo, QStringLiteral("Importes Ventas Mensuales\nPANTALON VAQUERO"));
    ASSERT_EQ(grande.barras.size(), 12u);
    EXPECT_EQ(grande.barras[0].etiqueta, QStringLiteral("Ene"));
    EXPECT_EQ(grande.barras[11].etiqueta, QStringLiteral("Dic"));
    // The enlarged chart shows the current record, not the first: 13.33 is the amount article 102
    // sold in month 2.
    EXPECT_EQ(grande.barras[1].valor, 13.33);
    EXPECT_EQ(grande.barras[5].color, QColor(Qt::red));
    captura(*f, "estart_ampliado");
    QTest::mouseClick(f->Chart1->findChild<QChartView*>()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(f->pn_unico->isVisible());
    captura(*f, "estart_detalles");

    // The units columns of "Resumen" sort; another column leaves the order.
    f->paginas->setCurrentIndex(2);
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_1");
    // Clicks five pixels inside the given column on the first visible row. The column decides the
    // order, so which record is under the pointer does not matter.
    auto celda = [&](int columna) {
        QTest::mouseClick(f->dbg_unidades->viewport(), Qt::LeftButton, {},
                          QPoint(f->dbg_unidades->columnViewportPosition(columna) + 5, 5));
    };
    celda(4);
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_6");
    // Column 0 is clicked between two sorting columns: the order must stay at DATOS_6, neither
    // going back to DATOS_1 nor changing to another.
    celda(0);
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_6");
    celda(3);
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_5");
    captura(*f, "estart_resumen");

    // F10: the chosen code is found whatever the page's order, and that order stays.
    masterstest::whenShown<datamodel::forms::TfrmVisor1>([](datamodel::forms::TfrmVisor1& v) {
        QTest::keyClicks(v.ed_buscar, QStringLiteral("PAN"));
        QTest::keyClick(v.ed_buscar, Qt::Key_Return);
    });
    QTest::mouseClick(f->Btn_Busca, Qt::LeftButton);
    EXPECT_EQ(f->TB_ESTADISTICA.FieldByName("CODIGO").AsInteger(), 102);
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_5");
    // Going back to the first page restores the code order, whatever order the units page was left
    // in.
    f->paginas->setCurrentIndex(0);
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_1");
    captura(*f, "estart_general");

    // "F12": the listing's form on the form's own table; the item chosen there leaves its
    // order, and the table stays open with every record.
    boxes.seen.clear();
    bool listado = false;
    masterstest::whenShown<reports::forms::TF_IMP_EART>([&](reports::forms::TF_IMP_EART& l) {
        // Compares addresses: the listing must work on the form's table itself, not on a second
        // one opened over the same file.
        listado = &l.Principal() == &f->TB_ESTADISTICA;
        auto* vendidas = l.findChild<QAbstractButton*>(QStringLiteral("seleccion_4"));
        // Aims near the left edge at half height, where a radio button or check box has its mark,
        // rather than at the centre, which may lie beyond the text.
        QTest::mouseClick(vendidas, Qt::LeftButton, {}, QPoint(6, vendidas->height() / 2));
        QTest::keyClick(&l, Qt::Key_Escape);
    });
    QTest::mouseClick(f->btn_imprime, Qt::LeftButton);
    EXPECT_TRUE(listado);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(f->TB_ESTADISTICA.Active());
    EXPECT_EQ(f->TB_ESTADISTICA.CurrentTag(), "DATOS_6");
    // Equal counts show that the listing left no filter on the table it borrowed.
    EXPECT_EQ(f->TB_ESTADISTICA.GetFilteredCount(), f->TB_ESTADISTICA.RecCount());
}

}  // namespace statstest
