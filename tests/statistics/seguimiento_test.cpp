// The article movement tracking driven with keys: an article by reference (the reader's
// separators of option 27 dropped) and by code, each date option ("Compras" never limited
// by date), the three pages' lines and the nine sums; F9 showing every line again with the
// sums kept; a reference with a trailing blank, a reference holding a quote and a typed
// text that would change a naive filter; a negative code and a code that is not a whole
// number; no article chosen; one box emptying the other; the two searches; a line table
// that does not open.
#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <fstream>

#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "statistics/seguimiento.h"
#include "tests/statistics/busquedavisor.h"
#include "tests/statistics/seguimientofixture.h"

using masterstest::shown;

namespace statstest {

namespace {

// The lines in the order they were written.
const QStringList kTickets101_{"12/03/AAAA|1|CAM01|ART CAM01|3|30,00|36,30", "14/03/AAAA|3|CAM01|ART CAM01|1|10,00|12,10",
                               "15/03/AAAA|6|CAM01|ART CAM01|-1|-10,00|-12,10"};
const QStringList kAlbaranes101_{"13/03/AAAA|1|CAM01|ART CAM01|2|20|24,20", "14/03/AAAA|2|CAM01|ART CAM01|1|10|12,10",
                                 "16/03/AAAA|4|CAM01|ART CAM01|6|60|72,60"};
// The receipts carry their header's date; a return to the supplier lowers the sums.
const QStringList kCompras101_{"12/02/AAAA|R1|CAM01|ART CAM01|10|41,25|49,91",
                               "19/03/AAAA|R2|CAM01|ART CAM01|-2|-8,25|-9,982"};
const QStringList kSumasCompras{"8", "33", "39,928"};

QStringList mas(QStringList a, const QStringList& b) { return a << b; }

}  // namespace

// The lines with the work year in their dates.
QStringList tracking::conAno(QStringList filas) const
{
    for (QString& f : filas) f.replace(QStringLiteral("AAAA"), QString::number(menu->AnoTrabajo));
    return filas;
}

namespace {

}  // namespace

TEST_F(tracking, by_reference_each_page_and_the_nine_sums)
{
    auto f = abrir<Form>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Seguimiento Entrada/Salidas de Artículos"));
    EXPECT_EQ(focusName(*f), QStringLiteral("ART"));
    EXPECT_EQ(filas(*f, 0).size(), 6);
    referencia(*f, QStringLiteral("CAM01"));
    key(*f, Qt::Key_F8);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    // "CAM01X" is another article: the whole reference must match.
    EXPECT_EQ(filas(*f, 0), conAno(kTickets101_));
    EXPECT_EQ(filas(*f, 1), conAno(kAlbaranes101_));
    EXPECT_EQ(filas(*f, 2), conAno(kCompras101_));
    EXPECT_EQ(sumas(*f), mas({"3", "30", "36,3", "9", "90", "108,9"}, kSumasCompras));
    EXPECT_EQ(f->tb_ticket.Filter(), std::string("TRIM(REFERENCIA)== 'CAM01'"));
    EXPECT_EQ(f->DvDbf1.Filter(), std::string("TRIM(REFERENCIA)== 'CAM01'"));
    EXPECT_EQ(focusName(*f), QStringLiteral("ART"));

    // F9: every line again, the sums as they were.
    key(*f, Qt::Key_F9);
    EXPECT_EQ(filas(*f, 0).size(), 6);
    EXPECT_EQ(filas(*f, 1).size(), 4);
    EXPECT_EQ(filas(*f, 2).size(), 3);
    EXPECT_EQ(sumas(*f), mas({"3", "30", "36,3", "9", "90", "108,9"}, kSumasCompras));
    EXPECT_TRUE(f->tb_albaran.Filter().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(tracking, each_date_option_limits_the_sales_only)
{
    auto f = abrir<Form>();
    struct Caso {
        const char* nombre;
        QCheckBox* marcar;
        QStringList tickets, albaranes, sumas;
    };
    const Caso casos[] = {
        {"del dia",
         f->chk_dia,
         {conAno(kTickets101_)[1]},
         {conAno(kAlbaranes101_)[1]},
         mas({"1", "10", "12,1", "1", "10", "12,1"}, kSumasCompras)},
        {"hasta", f->chk_hasta, conAno(kTickets101_).mid(0, 2), conAno(kAlbaranes101_).mid(0, 2),
         mas({"4", "40", "48,4", "3", "30", "36,3"}, kSumasCompras)},
    };
    codigo(*f, QStringLiteral("101"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTest::mouseClick(c.marcar, Qt::LeftButton, {}, QPoint(6, c.marcar->height() / 2));
        key(*f, Qt::Key_F8);
        EXPECT_EQ(filas(*f, 0), c.tickets);
        EXPECT_EQ(filas(*f, 1), c.albaranes);
        EXPECT_EQ(filas(*f, 2), conAno(kCompras101_));  // receipts carry no date of their own
        EXPECT_EQ(sumas(*f), c.sumas);
    }
    // Checking the second unchecked the first.
    EXPECT_FALSE(f->chk_dia->isChecked());
    EXPECT_EQ(f->tb_ticket.Filter(), "CODIGO = 101 .AND. Fecha <=ctod('14/03/" + std::to_string(menu->AnoTrabajo) + "')");
    EXPECT_EQ(f->DvDbf1.Filter(), std::string("CODIGO = 101"));

    // Another day typed into the day box.
    QTest::mouseClick(f->chk_dia, Qt::LeftButton, {}, QPoint(6, f->chk_dia->height() / 2));
    EXPECT_FALSE(f->chk_hasta->isChecked());
    f->dia->setDate(QDate(menu->AnoTrabajo, 3, 16));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(filas(*f, 0), QStringList());
    EXPECT_EQ(filas(*f, 1), QStringList{conAno(kAlbaranes101_)[2]});
    EXPECT_EQ(sumas(*f), mas({"0", "0", "0", "6", "60", "72,6"}, kSumasCompras));
}

TEST_F(tracking, the_typed_reference_matches_only_itself)
{
    auto f = abrir<Form>();
    struct Caso {
        const char* texto;
        int tickets;
        const char* unidades;
    };
    const Caso casos[] = {
        {"CAM01 ", 0, "0"},                  // a trailing blank matches nothing
        {"O'NEIL", 1, "2"},                  // the quote is a character of the reference
        {"O", 1, "1"},                       // not the start of "O'NEIL"
        {"X' .OR. 'A'='A", 0, "0"},          // no way out of the literal
        {"CAM01\" .OR. \"A\"=\"A", 0, "0"},  // nor with the other quote
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        referencia(*f, QString::fromUtf8(c.texto));
        EXPECT_EQ(f->ART->text(), QString::fromUtf8(c.texto));
        key(*f, Qt::Key_F8);
        EXPECT_EQ(filas(*f, 0).size(), c.tickets);
        EXPECT_EQ(f->sum_c_t1->text(), QString::fromLatin1(c.unidades));
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();

    // Both quote characters cannot be written into a filter: the user is told, nothing moves.
    referencia(*f, QStringLiteral("O'N\"X"));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(boxes.texts(), QStringList{shown(platform::ansiToUtf8(engine::FilterTextRefusedMessage()).c_str())});
    EXPECT_EQ(filas(*f, 0).size(), 0);  // the last filter still stands
    EXPECT_TRUE(errors.empty());
}

TEST_F(tracking, the_code_box_a_negative_code_and_one_that_is_not_a_whole_number)
{
    auto f = abrir<Form>();
    // Only digits and "-" reach the box.
    codigo(*f, QStringLiteral("1a0b1"));
    EXPECT_EQ(f->cod->text(), QStringLiteral("101"));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(filas(*f, 0), conAno(kTickets101_));

    // A negative code matches no line: three empty pages and sums of 0.
    codigo(*f, QStringLiteral("-101"));
    key(*f, Qt::Key_F8);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(filas(*f, p), QStringList()) << p;
    EXPECT_EQ(sumas(*f), QStringList(9, QStringLiteral("0")));
    EXPECT_EQ(f->tb_ticket.Filter(), std::string("CODIGO = -101"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A "-" inside the code: the message, and the filters as they were.
    for (const char* mal : {"10-1", "-", "--5", "101-"}) {
        SCOPED_TRACE(mal);
        boxes.seen.clear();
        codigo(*f, QString::fromLatin1(mal));
        key(*f, Qt::Key_F8);
        EXPECT_EQ(boxes.texts(), QStringList{shown(statistics::CodigoNoValidoText())});
        EXPECT_EQ(f->tb_ticket.Filter(), std::string("CODIGO = -101"));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(tracking, no_article_chosen_and_one_box_empties_the_other)
{
    auto f = abrir<Form>();
    referencia(*f, QStringLiteral("   "));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Información Incompleta : \rNo ha seleccionado ningún articulo.")});
    EXPECT_EQ(focusName(*f), QStringLiteral("ART"));
    EXPECT_EQ(filas(*f, 0).size(), 6);

    referencia(*f, QStringLiteral("CAM01"));
    QTest::keyClicks(f->cod, QStringLiteral("1"));
    EXPECT_TRUE(f->ART->text().isEmpty());
    EXPECT_EQ(f->cod->text(), QStringLiteral("1"));
    QTest::keyClicks(f->ART, QStringLiteral(" "));  // blanks leave the code
    EXPECT_EQ(f->cod->text(), QStringLiteral("1"));
    QTest::keyClicks(f->ART, QStringLiteral("C"));
    EXPECT_TRUE(f->cod->text().isEmpty());
}

TEST_F(tracking, the_readers_separator_of_option_27)
{
    auto f = abrir<Form>();
    const std::tuple<char, const char*, const char*> casos[] = {
        {'1', "WCAM01w", "CAM01"}, {'2', "|CAM01|", "CAM01"}, {'-', "CAM01", "CAM01"}};
    for (const auto& [valor, tecleado, queda] : casos) {
        SCOPED_TRACE(valor);
        opcion(27, valor);
        referencia(*f, QString::fromLatin1(tecleado));
        EXPECT_EQ(f->ART->text(), QString::fromLatin1(queda));
        key(*f, Qt::Key_F8);
        EXPECT_EQ(filas(*f, 0), conAno(kTickets101_));
    }
}

TEST_F(tracking, the_two_searches)
{
    auto f = abrir<Form>();
    codigo(*f, QStringLiteral("5"));
    enBusqueda([](datamodel::forms::TfrmVisor1& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Busqueda en el Fichero de Articulos"));
        QTest::keyClicks(v.ed_buscar, QStringLiteral("CAM01X"));
        QTest::keyClick(v.ed_buscar, Qt::Key_Return);
    });
    key(*f, Qt::Key_F7);
    reactivate(*f);
    EXPECT_EQ(f->ART->text().trimmed(), QStringLiteral("CAM01X"));
    EXPECT_TRUE(f->cod->text().isEmpty());
    EXPECT_EQ(focusName(*f), QStringLiteral("ART"));

    enBusqueda([](datamodel::forms::TfrmVisor1& v) {
        QTest::keyClicks(v.ed_buscar, QStringLiteral("101"));
        QTest::keyClick(v.ed_buscar, Qt::Key_Return);
    });
    QTest::mouseClick(f->btn_buscar_cod, Qt::LeftButton);
    reactivate(*f);
    EXPECT_EQ(f->cod->text(), QStringLiteral("101"));
    EXPECT_TRUE(f->ART->text().isEmpty());
    EXPECT_EQ(focusName(*f), QStringLiteral("cod"));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(filas(*f, 0), conAno(kTickets101_));

    // Esc in the search changes nothing.
    enBusqueda([](datamodel::forms::TfrmVisor1& v) { QTest::keyClick(v.ed_buscar, Qt::Key_Escape); });
    key(*f, Qt::Key_F7);
    reactivate(*f);
    EXPECT_EQ(f->cod->text(), QStringLiteral("101"));
}

TEST_F(tracking, a_line_table_that_does_not_open_leaves_the_other_pages_working)
{
    {
        std::ofstream damaged(fileOf(dm->TB_CDTO_DET), std::ios::binary | std::ios::trunc);
        damaged << "not a table";
    }
    auto f = abrir<Form>();
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Se ha producido un Error : \rNo se puede abrir el fichero de Albaranes Detalles.")});
    EXPECT_FALSE(f->tb_albaran.Active());
    referencia(*f, QStringLiteral("CAM01"));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(filas(*f, 0), conAno(kTickets101_));
    EXPECT_EQ(filas(*f, 1), QStringList());
    EXPECT_EQ(filas(*f, 2), conAno(kCompras101_));
    EXPECT_EQ(sumas(*f), mas({"3", "30", "36,3", "0", "0", "0"}, kSumasCompras));
    key(*f, Qt::Key_F9);
    EXPECT_EQ(filas(*f, 0).size(), 6);
    key(*f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(tracking, quantities_with_decimals_by_option_7_and_a_picture_at_800x600)
{
    opcion(7, 'S');
    auto f = abrir<Form>();
    referencia(*f, QStringLiteral("CAM01"));
    key(*f, Qt::Key_F8);
    EXPECT_EQ(filas(*f, 2).value(0), conAno({"12/02/AAAA|R1|CAM01|ART CAM01|10,00|41,25|49,91"}).value(0));
    const QImage imagen = f->grab().toImage();
    EXPECT_EQ(imagen.size(), QSize(800, 600));
    if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
        imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/fr_conspro.png"));
}

}  // namespace statstest
