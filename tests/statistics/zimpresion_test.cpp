// What the per-article summaries print: the 40-column ticket on a socat pty named in
// [Puertos] with the company head, in the work table's order after a title click (the
// one-tag index "TMP_1" and the titles' colours), and the landscape layout Tprn_z in the
// preview with and without sizes and colours and with the returns' and gifts' titles.
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "platform/qt/dbgrid.h"
#include "statistics/fcajazf.h"
#include "statistics/fcajazf_dev.h"
#include "statistics/fcajazf_reg.h"
#include "statistics/prnz.h"
#include "tests/statistics/zfixture.h"
#include "tests/support/memorysource.h"

using statistics::forms::Tf_cajazf;
using statistics::forms::Tf_cajazf_dev;
using statistics::forms::Tf_cajazf_reg;
using statistics::forms::Tprn_z;
using statistics::forms::TResumenArticulos;
using statistics::forms::TResumenFechas;

namespace statstest {

// Only day -2 is summed, which holds a single cash line (article 101, 3 units, 45.50), so the
// ticket has one row. It is spelled out here rather than built with fila(): 6 columns of units, a
// blank, 24 of description and 9 of amount make the 40.
TEST_F(z, the_ticket_of_one_article_on_the_port)
{
    tienda();
    impresora();
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -2, -2);
    key(*f, Qt::Key_F11);
    EXPECT_EQ(pty_->take(), ticket("Resumen de Ventas", "  3.00 CAMISA                      45.50\r\n",
                                   "                Total Ventas :     45.50"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // No port set: the printer warning and nothing written.
    menu->PtoTicket = " Nada ";
    // The blanks around "Nada" belong to the case: the name must still count as no port.
    key(*f, Qt::Key_F11);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Error de Impresora :\rCompruebe que la impresora de Ticket este "
                                               "conectada, encendida\ry que el puerto seleccionado sea el correcto.")});
    menu->PtoTicket = "COM1";
    // The first take() already consumed the good ticket, so an empty answer here shows that the
    // refused key sent nothing at all.
    EXPECT_EQ(pty_->take(), "");
}

// Each total click is checked twice, on the title colours and on the printed ticket, because the
// ticket reads the rows in the order the grid currently has.
TEST_F(z, a_title_click_sorts_the_rows_and_the_ticket_follows)
{
    tienda();
    impresora();
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -2, 1);
    titulo(*f, 1);  // "Descripción"
    bool tmp = false;
    // The index is looked for in the year's folder, beside the work table, and without regard to
    // case because the spelling of its name on disk is not what is tested.
    for (const auto& e : std::filesystem::directory_iterator(yearFile("")))
        tmp =
            tmp ||
            QString::fromStdString(e.path().filename().string()).compare(QStringLiteral("TMP_1.MDX"), Qt::CaseInsensitive) ==
                0;
    EXPECT_TRUE(tmp);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(fondo(*f, c), c == 1 ? QColor(Qt::white) : statistics::forms::TitulosResumen::Fondo()) << c;
    key(*f, Qt::Key_F11);
    // Alphabetical order differs from code order, which would start with CAMISA (101). The ticket
    // joins both kinds of sale: CAMISA has 3 - 1 cash units plus 2 on credit, 4.00, and 30.33 +
    // 30.34 = 60.67. Its text is that of the article's first line, not the later "CAMISA AZUL".
    const std::string porDescripcion = fila("  2.00", "BOLSO", "    20.00") + fila("  4.00", "CAMISA", "    60.67") +
                                       fila(" -1.00", "CINTURON", "     0.00") + fila("  2.00", largo(), "     0.00") +
                                       fila("  1.00", "PANTALON", "    30.00");
    EXPECT_EQ(pty_->take(), ticket("Resumen de Ventas", porDescripcion, "                Total Ventas :    110.67"));

    // The calculated total only changes the colours.
    titulo(*f, 6);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(fondo(*f, c), c == 6 ? QColor(Qt::white) : statistics::forms::TitulosResumen::Fondo()) << c;
    key(*f, Qt::Key_F11);
    // The same rows are expected as before the click. An order by total would put PANTALON (30.00)
    // ahead of CAMISA (60.67), so a sort by this column would show.
    EXPECT_EQ(pty_->take(), ticket("Resumen de Ventas", porDescripcion, "                Total Ventas :    110.67"));

    // The next computation is in code order again.
    calcular(*f, -2, 1);
    f->temp_z.First();
    // Under the description index the first row would be BOLSO, 202; getting 101 proves that the
    // new computation dropped that order.
    EXPECT_EQ(f->temp_z.FieldByName("CODIGO").AsInteger(), 101);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(z, the_returns_and_gifts_tickets)
{
    tienda();
    impresora();
    auto dev = abrir<Tf_cajazf_dev>();
    calcular(*dev, -2, 1);
    key(*dev, Qt::Key_F11);
    // Here 101 is "CAMISA AZUL", as only its returned line enters the summary and the text comes
    // from the first line that counts.
    EXPECT_EQ(pty_->take(), ticket("Resumen de Devoluciones",
                                   fila(" -1.00", "CAMISA AZUL", "   -15.17") + fila(" -1.00", "CINTURON", "     0.00"),
                                   std::string(22, ' ') + "Total  :    -15.17"));
    // Both forms compute into the same datos_z.dbf, so the first one is gone before the second
    // starts.
    dev.reset();
    auto reg = abrir<Tf_cajazf_reg>();
    calcular(*reg, -2, 1);
    key(*reg, Qt::Key_F11);
    // BOLSO shows 1.00 and not 2.00: its cash line was sold for 20.00, and only the credit line of
    // no amount is a gift. The total line starts one column further left than that of the returns.
    EXPECT_EQ(pty_->take(), ticket("Resumen de Regalos",
                                   fila("  2.00", largo(), "     0.00") + fila("  1.00", "BOLSO", "     0.00") +
                                       fila(" -1.00", "CINTURON", "     0.00"),
                                   std::string(21, ' ') + "Total  :      0.00"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(z, the_layout_with_and_without_sizes_and_colours)
{
    tienda();
    // Only article 101 gets a size and a colour, so the row checked below is the one that can show
    // them.
    escribir(dm->TB_ARTICULOS, {{{"CODIGO", 101},
                                 {"REFERENCIA", std::string("CAM01")},
                                 {"TALLA", std::string("XL")},
                                 {"COLOR", std::string("ROJO")}}});
    struct Caso {
        char opcion14;
        bool tallas;
    };
    for (const Caso& c : {Caso{'N', false}, Caso{'S', true}}) {
        SCOPED_TRACE(c.opcion14);
        std::string opciones(30, 'N');
        // Option 14 is at index 13, counting from zero. With 'S' the computation fills TALLA and
        // COLOR from the article's record; with 'N' both stay blank in the work file, and the
        // layout drops their titles too.
        opciones[13] = c.opcion14;
        menu->OpcionesGenerales.Asignar(opciones);
        auto f = abrir<Tf_cajazf>();
        calcular(*f, -2, 1);
        // Row 0 is the list of field names, so at(1) is the first article in code order, 101.
        EXPECT_EQ(filasZ().at(1),
                  "101|101|CAM01|CAMISA|7|1|30.33|30.34|2.00|2.00|" + std::string(c.tallas ? "XL|ROJO" : "|"));
        masterstest::Previews previews;
        key(*f, Qt::Key_F12);
        ASSERT_EQ(previews.shown.size(), 1);
        const QString t = previews.shown.front();
        // The layout writes decimal commas where the ticket has points. 60,67 is article 101's
        // total (30,33 + 30,34), 80,33 the cash sum (30,33 + 30,00 + 20,00) and 110,67 that sum
        // plus the 30,34 on credit.
        for (const char* s :
             {"(Resumen Entre Fechas (Z)", "Fecha Emisión :", "Página 1", "Referencia", "Artículo", "Uds. Fact.", "Uds.Alb.",
              "Imp. Fact.", "Imp.Alb.", "Total", "CAM01", "CAMISA", "60,67", "30,33", "30,34", "110,67", "80,33"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        for (const char* s : {"Talla", "Color", "XL", "ROJO"}) EXPECT_EQ(t.contains(QString::fromUtf8(s)), c.tallas) << s;
    }
}

// CINTURON is expected in both layouts: its only line is a return of -1 unit with no amount, which
// counts as a return and as a gift alike.
TEST_F(z, the_layout_of_the_returns_and_of_the_gifts)
{
    tienda();
    struct Caso {
        std::function<std::unique_ptr<TResumenArticulos>()> crear;
        const char* titulo;
        const char* importe;
    };
    // The forms are made through functions so that each one is opened inside the loop and
    // destroyed before the next computes into the shared work file.
    const Caso casos[] = {
        {[this] { return std::unique_ptr<TResumenArticulos>(abrir<Tf_cajazf_dev>()); }, "Devoluciones Entre Fechas",
         "-15,17"},
        {[this] { return std::unique_ptr<TResumenArticulos>(abrir<Tf_cajazf_reg>()); }, "Regalos Entre Fechas", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        auto f = c.crear();
        calcular(*f, -2, 1);
        masterstest::Previews previews;
        key(*f, Qt::Key_F12);
        ASSERT_EQ(previews.shown.size(), 1);
        const QString t = previews.shown.front();
        // Sizes and colours keep their titles over two empty columns.
        for (const char* s : {c.titulo, "Talla", "Color", "CINTURON", c.importe})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    }
}

TEST_F(z, the_layout_logo_is_its_own_picture)
{
    // A source with one field and no rows added is enough, since only the picture loaded by
    // beforePrint() is looked at.
    testsupport::MemorySource fuente(QStringLiteral("temp_z"), {QStringLiteral("CODIGO")});
    QImage punto(4, 4, QImage::Format_RGB32);
    punto.fill(Qt::red);
    ASSERT_TRUE(punto.save(QString::fromStdString(menu->DirAplicacion + "vendaro.jpg"), "JPG"));
    Tprn_z sinLogo(&fuente, *menu);
    sinLogo.beforePrint(sinLogo);
    // A valid vendaro.jpg is present at this point, so the empty image means the layout does not
    // take that file. This check has to come before VENDARX.JPG is written.
    EXPECT_TRUE(sinLogo.QRImage1->image.isNull());
    ASSERT_TRUE(punto.save(QString::fromStdString(menu->DirAplicacion + "VENDARX.JPG"), "JPG"));
    // A second layout is built so that its image can come only from its own beforePrint(), with
    // both pictures now in the folder.
    Tprn_z conLogo(&fuente, *menu);
    conLogo.beforePrint(conLogo);
    EXPECT_FALSE(conLogo.QRImage1->image.isNull());
}

TEST_F(z, the_form_as_the_cashier_sees_it)
{
    tienda();
    auto f = abrir<Tf_cajazf>();
    calcular(*f, -2, 1);
    const QImage imagen = f->grab().toImage();
    EXPECT_EQ(imagen.size(), QSize(800, 600));
    // Without VENDARO_CAPTURAS only the 800 by 600 size is checked; when it names a folder, the
    // picture is also saved there for viewing and takes no part in the result.
    if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
        imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/resumen_z.png"));
}

}  // namespace statstest
