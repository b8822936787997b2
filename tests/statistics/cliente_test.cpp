// The per-client summaries: both forms' rows after a computation driven with keys (read
// with python3-dbfread) and their labels, a return lowering the article, a line without
// its header not counted, client 0 when none is chosen, the same labels on a second
// computation, a client without notes, a note number that is not a whole number, a sum
// too wide for its field, the client search's outcome and its clearing, the keys before a
// computation, both forms' tickets on a socat pty and the layout Tprn_z2 in the preview.
#include <QImage>
#include <QToolButton>

#include "statistics/fcajazfc.h"
#include "statistics/fcajazfc1.h"
#include "statistics/prnz2.h"
#include "tests/statistics/clientefixture.h"
#include "tests/support/memorysource.h"

using statistics::forms::Tf_cajazfc;
using statistics::forms::Tf_cajazfc1;
using statistics::forms::TResumenCliente;

namespace statstest {

namespace {

const std::string kPorArticulo =
    "CODIGO|R_CODIGO|REFERENCIA|DESCRIPCIO|FAMILIA|IVA|TT_CTDO_EU|TT_CDTO_EU|UDS_CTDO|UDS_CDTO|TALLA|COLOR";
const std::string kPorLinea = "CODIGO|R_CODIGO|REFERENCIA|DESCRIPCIO|FAMILIA|IVA|PRECIO|UDS|ALBARAN|FECHA";

bool imprimible(const TResumenCliente& f) { return f.btn_imprimir->isVisible() && f.btn_imprimirt->isVisible(); }

}  // namespace

TEST_F(client, one_row_per_article_and_the_totals_of_the_client)
{
    tiendaClientes();
    auto f = abrir<Tf_cajazfc>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Resumen de Ventas ( Z) Entre Fechas por Clientes - Albaranes de Ventas"));
    f->AsignarCliente(QStringLiteral("5"));
    EXPECT_EQ(f->clin->text(), QStringLiteral("FERRETERIA LUIS"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        calcular(*f, -1, 1);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        // 101: 2 + 1 - 1 units for 20 + 10 - 10; the other client's note and the line of
        // note 9 (no header) are not counted, nor the line after the range.
        EXPECT_EQ(filasZ(), (std::vector<std::string>{kPorArticulo, "101|101|CAM01|CAMISA|7|1|0.00|20.00|0.00|2.00||",
                                                      "102|102|BOL01|BOLSOS|12|1|0.00|12.50|0.00|2.00||"}));
        EXPECT_EQ(f->lb1->text(), QStringLiteral("     4.00"));
        EXPECT_EQ(f->lb3->text(), QStringLiteral("    32.50"));
        EXPECT_TRUE(imprimible(*f));
        EXPECT_TRUE(f->Btn_aceptar->isVisible());
        EXPECT_TRUE(f->pn_proceso->isHidden());
    }
}

TEST_F(client, one_row_per_line_in_date_order)
{
    tiendaClientes();
    auto f = abrir<Tf_cajazfc1>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Resumen de Articulos comprados por Cliente"));
    f->AsignarCliente(QStringLiteral("5"));
    calcular(*f, -1, 1);
    const std::string a = std::to_string(menu->AnoTrabajo);
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kPorLinea, "101|101|CAM01|CAMISA|7|1|20.00|2.00|1|" + a + "-03-13",
                                                  "101|101|CAM01|CAMISA|7|1|10.00|1.00|2|" + a + "-03-14",
                                                  "102|102|BOL01|BOLSOS|12|1|12.50|2.00|2|" + a + "-03-14",
                                                  "101|101|CAM01|CAMISA|7|1|-10.00|-1.00|3|" + a + "-03-15"}));
    EXPECT_EQ(f->lb1->text(), QStringLiteral("     4.00"));
    EXPECT_EQ(f->lb3->text(), QStringLiteral("    32.50"));
    EXPECT_TRUE(imprimible(*f));
}

TEST_F(client, no_client_chosen_sums_client_zero_and_a_client_without_notes_sums_nothing)
{
    tiendaClientes();
    auto f = abrir<Tf_cajazfc>();
    calcular(*f, -1, 1);
    EXPECT_EQ(f->clic->text(), QStringLiteral("0"));
    EXPECT_EQ(filasZ(), (std::vector<std::string>{kPorArticulo, "103|103|CIN01|CINTURON|12|1|0.00|4.00|0.00|1.00||"}));
    EXPECT_EQ(f->lb3->text(), QStringLiteral("     4.00"));

    // The choice cleared and a client without notes in the range: an empty grid.
    f->AsignarCliente(QStringLiteral("7"));
    EXPECT_EQ(f->clin->text(), QStringLiteral("BAR PACO"));
    QTest::mouseClick(f->BTN_BORRAFAC, Qt::LeftButton);
    EXPECT_TRUE(f->clic->text().isEmpty());
    EXPECT_TRUE(f->clin->text().isEmpty());
    f->AsignarCliente(QStringLiteral("7"));
    calcular(*f, 1, 1);
    EXPECT_EQ(filasZ(), std::vector<std::string>{kPorArticulo});
    EXPECT_EQ(f->lb1->text(), QStringLiteral("     0.00"));
    EXPECT_EQ(f->lb3->text(), QStringLiteral("     0.00"));
    EXPECT_FALSE(f->btn_imprimir->isVisible());
    EXPECT_FALSE(f->btn_imprimirt->isVisible());
}

TEST_F(client, a_note_number_that_is_not_a_whole_number)
{
    tiendaClientes();
    // A damaged note of client 5 whose number, copied into its line, is not a number.
    escribir(dm->TB_CDTO_CAB, {{{"N_ALBARAN", 12}, {"C_ALBARAN", std::string("12A")}, {"FECHA", dia(0)}, {"CLIENTE", 5}}});
    lineasAlbaran({{"12A", {0, 101, 7, "CAM01", "CAMISA", 1, 10.00}}});
    const QString texto = QString::fromStdString(statistics::TextoAlbaranMal("12A", dia(0)));
    EXPECT_TRUE(texto.contains(QStringLiteral("\"12A\"")));
    {
        // The per-line form stops and says which note; the work file stays empty.
        auto f = abrir<Tf_cajazfc1>();
        f->AsignarCliente(QStringLiteral("5"));
        calcular(*f, -1, 1);
        EXPECT_EQ(boxes.texts(), QStringList{QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n'))});
        EXPECT_TRUE(f->pn_proceso->isHidden());
        EXPECT_TRUE(f->Btn_aceptar->isVisible());
        EXPECT_FALSE(f->btn_imprimirt->isVisible());
        EXPECT_FALSE(f->temp_z.Active());
        EXPECT_EQ(dm->TB_CDTO_DET.Active() ? dm->TB_CDTO_DET.Filter() : std::string(), std::string());
    }
    boxes.seen.clear();
    // The per-article form has no use for the number: the line counts for its client.
    auto f = abrir<Tf_cajazfc>();
    f->AsignarCliente(QStringLiteral("5"));
    calcular(*f, -1, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(f->lb1->text(), QStringLiteral("     5.00"));
    EXPECT_EQ(f->lb3->text(), QStringLiteral("    42.50"));
}

TEST_F(client, a_sum_too_wide_for_its_field_stops_with_a_message)
{
    tiendaClientes();
    // 1.500.000,00 fits the line's amount but not the work table's nine-wide fields.
    cabeceras({{7, 0, 5}});
    lineasAlbaran({{"7", {0, 101, 7, "CAM01", "CAMISA", 1, 1500000.00}}});
    struct Caso {
        std::function<std::unique_ptr<TResumenCliente>()> crear;
        std::string texto;
    };
    const Caso casos[] = {
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc>()); },
         statistics::TextoSumaAncha("TT_CDTO_EU", "del artículo 101")},
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc1>()); },
         statistics::TextoSumaAncha("PRECIO", "del albarán 7")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        boxes.seen.clear();
        auto f = c.crear();
        f->AsignarCliente(QStringLiteral("5"));
        calcular(*f, -1, 1);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromStdString(c.texto).replace(QLatin1Char('\r'), QLatin1Char('\n'))});
        EXPECT_FALSE(f->temp_z.Active());
        EXPECT_FALSE(f->btn_imprimirt->isVisible());
        EXPECT_TRUE(f->Btn_aceptar->isVisible());
    }
}

TEST_F(client, the_print_keys_do_nothing_before_a_computation)
{
    tiendaClientes();
    impresora();
    auto f = abrir<Tf_cajazfc1>();
    masterstest::Previews previews;
    key(*f, Qt::Key_F11);
    key(*f, Qt::Key_F12);
    EXPECT_TRUE(previews.shown.isEmpty());
    EXPECT_EQ(pty_->take(), "");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(client, the_tickets_on_the_port)
{
    tiendaClientes();
    impresora();
    struct Caso {
        std::function<std::unique_ptr<TResumenCliente>()> crear;
        std::string filas;
    };
    const Caso casos[] = {
        // One row an article: its units and amount.
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc>()); },
         fila("  2.00", "CAMISA", "    20.00") + fila("  2.00", "BOLSOS", "    12.50")},
        // One row a line, in the work table's order, its code tag: a code's lines as they
        // were written.
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc1>()); },
         fila("  2.00", "CAMISA", "    20.00") + fila("  1.00", "CAMISA", "    10.00") +
             fila(" -1.00", "CAMISA", "   -10.00") + fila("  2.00", "BOLSOS", "    12.50")},
    };
    for (const Caso& c : casos) {
        auto f = c.crear();
        SCOPED_TRACE(f->windowTitle().toStdString());
        f->AsignarCliente(QStringLiteral("5"));
        calcular(*f, -1, 1);
        key(*f, Qt::Key_F11);
        EXPECT_EQ(pty_->take(), ticket("Resumen de Ventas", c.filas, "                Total Ventas :     32.50"));
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
}

TEST_F(client, the_layout_of_both_forms)
{
    tiendaClientes();
    struct Caso {
        std::function<std::unique_ptr<TResumenCliente>()> crear;
        bool conCliente;
        const char* titulo;
        std::vector<const char*> textos;
    };
    const Caso casos[] = {
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc>()); },
         true,
         "(Resumen Entre Fechas (Z) :FERRETERIA LUIS",
         {"20,00", "12,50", "32,50", "4,00"}},
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc>()); },
         false,
         "(Resumen Entre Fechas (Z)",
         {"CINTURON", "4,00"}},
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc1>()); },
         true,
         "Resumen Cliente :FERRETERIA LUIS",
         {"20,00", "10,00", "-10,00", "-1,00", "32,50", "4,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        auto f = c.crear();
        if (c.conCliente) f->AsignarCliente(QStringLiteral("5"));
        calcular(*f, -1, 1);
        masterstest::Previews previews;
        key(*f, Qt::Key_F12);
        ASSERT_EQ(previews.shown.size(), 1);
        const QString t = previews.shown.front();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo) + QLatin1Char('\n'))) << t.toStdString();
        for (const char* s : {"Fecha Emisión :", "Página 1", "Referencia", "Artículo", "Uds.Alb.", "Imp.Alb."})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        for (const char* s : c.textos) EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    }
}

TEST_F(client, the_layout_page_and_logo)
{
    testsupport::MemorySource fuente(QStringLiteral("temp_z"), {QStringLiteral("CODIGO")});
    statistics::forms::Tprn_z2 listado(&fuente, *menu);
    EXPECT_FALSE(listado.page.landscape);
    EXPECT_NEAR(listado.page.width, 215.9, 0.05);
    QImage punto(4, 4, QImage::Format_RGB32);
    punto.fill(Qt::red);
    ASSERT_TRUE(punto.save(QString::fromStdString(menu->DirAplicacion + "VENDARX.JPG"), "JPG"));
    listado.beforePrint(listado);
    EXPECT_FALSE(listado.QRImage1->image.isNull());
}

TEST_F(client, the_forms_as_the_cashier_sees_them)
{
    tiendaClientes();
    struct Caso {
        std::function<std::unique_ptr<TResumenCliente>()> crear;
        const char* fichero;
    };
    const Caso casos[] = {
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc>()); }, "/cliente_z.png"},
        {[this] { return std::unique_ptr<TResumenCliente>(abrir<Tf_cajazfc1>()); }, "/cliente_lineas.png"}};
    for (const Caso& c : casos) {
        auto f = c.crear();
        f->AsignarCliente(QStringLiteral("5"));
        calcular(*f, -1, 1);
        const QImage imagen = f->grab().toImage();
        EXPECT_EQ(imagen.size(), QSize(800, 600));
        if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
            imagen.save(QString::fromLocal8Bit(carpeta) + QString::fromLatin1(c.fichero));
    }
}

}  // namespace statstest
