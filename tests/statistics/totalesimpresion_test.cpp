// What the totals summaries print on F12: the three tickets byte for byte on a socat pty
// named in [Puertos] (headings with emphasis and colour, the company head with its
// centring, the tax names of each regime, the 39-character seller lines and their cuts),
// the port messages, and the "USB" layouts: the 76 mm layout of the cash totals as PDF text
// through the ticket printer hook, the free-text tickets of taxes and sellers in the preview.
#include <QDate>
#include <QRegularExpression>

#include "cash/ticketresumen.h"
#include "statistics/fcajaf.h"
#include "statistics/fcajaif.h"
#include "statistics/fcajavm.h"
#include "tests/cash/pdfticket.h"
#include "tests/statistics/totalesfixture.h"

using statistics::forms::Tf_cajaf;
using statistics::forms::Tf_cajaif;
using statistics::forms::Tf_cajavm;

namespace statstest {

namespace {

const std::string kCrLf = "\r\n";

// Ends each line with CR and LF, the last one too, so pieces can be joined without adding a
// separator.
std::string lineas(std::initializer_list<std::string> ls)
{
    std::string t;
    for (const std::string& l : ls) t += l + kCrLf;
    return t;
}
// The blank lines that push the paper out before the cut.
std::string vacias(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i) t += kCrLf;
    return t;
}
std::string raya() { return std::string(40, '-'); }

// A long Spanish date in the OEM code page, as the port gets it.
std::string larga(const QDate& d)
{
    // Qt counts the days of the week from 1 for Monday, hence the - 1 in the index. 0x82 and 0xA0
    // are the accented e and a of the OEM page. "sábado" is split in two literals because b, a and
    // d are hexadecimal digits and would be read as part of the escape.
    static const char* dias[] = {"lunes",
                                 "martes",
                                 "mi\x82rcoles",
                                 "jueves",
                                 "viernes",
                                 ("s\xa0"
                                  "bado"),
                                 "domingo"};
    // The month is fixed, so this serves for dates in March only.
    return std::string(dias[d.dayOfWeek() - 1]) + ", " + std::to_string(d.day()) + " de marzo de " +
           std::to_string(d.year());
}

bool contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

}  // namespace

// Compares the whole ticket, control bytes included, and then prints it again with other printer
// codes. The ticket carries the four amounts of the bars but not the total of the label.
TEST_F(totals, the_cash_totals_ticket_on_the_port)
{
    tienda();
    impresora();
    auto f = abrir<Tf_cajaf>();
    // Before a computation F12 does nothing: its button is hidden.
    key(*f, Qt::Key_F12);
    EXPECT_EQ(pty_->take(), "");
    calcular(*f, -1, 1);
    key(*f, Qt::Key_F12);
    const QDate dia0(menu->AnoTrabajo, 3, 14);
    // The literals are cut after each \x1b that is followed by E, 4 or 5, which would otherwise be
    // taken as more digits of the escape. ESC 4 opens the heading and ESC 5 closes it after the
    // dashes; ESC i cuts the paper after eight blank lines.
    const std::string esperado =
        "\x1b@\x1b"
        "E\r\n\x1b"
        "4" +
        lineas({"           Resumen entre fechas", "           --------------------", "Inicio  : " + larga(dia0.addDays(-1)),
                "Final   : " + larga(dia0.addDays(1)), raya()}) +
        "\x1b"
        "5" +
        lineas({" Fact.Simp....................   198,50", " Albaranes....................   280,00",
                " Pendientes de Pago...........    60,50", " Pagos por Caja...............    17,00"}) +
        vacias(8) + "\x1bi";
    EXPECT_EQ(pty_->take(), esperado);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // Other selectors: emphasis "1", colour "1", font "1", cut "6".
    menu->CodigosImpresora = {"0", "1", "1", "1", "1", "6", "0"};
    // No new computation: the figures are kept in the form, and the printer codes are read at each
    // printing.
    key(*f, Qt::Key_F12);
    const std::string otro = pty_->take();
    // The length is given because it counts bytes: ESC @, ESC ! 8, CR LF and ESC r 1 make ten. ESC
    // ! 8 and ESC r 1 take the place of the ESC E and ESC 4 of the first ticket.
    EXPECT_EQ(otro.substr(0, 10), std::string("\x1b@\x1b!\x08\r\n\x1br\x01", 10));
    // The zero byte that ends the colour is added as a string of its own, since inside a plain
    // literal it would end the text there.
    EXPECT_TRUE(contiene(otro, raya() + kCrLf + "\x1br" + std::string(1, '\0') + "\x1bM Fact.Simp."));
    // Six bytes: the CR LF of the last blank line and the four of GS V B 0. The length 4 keeps the
    // final zero.
    EXPECT_EQ(otro.substr(otro.size() - 6), vacias(1) + std::string("\x1dVB\x00", 4));
}

// The head is read from the control table, which the form opens. One computation serves the four
// regimes: the name of the tax is looked up when printing, so F12 alone is enough after each
// change.
TEST_F(totals, the_tax_ticket_with_the_company_head_for_each_regime)
{
    tienda();
    impresora();
    auto f = abrir<Tf_cajaif>();
    EXPECT_TRUE(dm->TB_CONTROL.Active());
    calcular(*f, -1, 1);
    // The names are centred on 40 columns: "MODAS PEPA" has 10 characters and gets (40 - 10) / 2 =
    // 15 blanks, "ALCALA" has 6 and gets 17, "28801 MADRID" has 12 and gets 14.
    const std::string cabeza = "\x1b@" + std::string(15, ' ') + "MODAS PEPA\r\n" + std::string(15, ' ') + "C/ MAYOR 1\r\n" +
                               std::string(17, ' ') + "ALCALA\r\n" + std::string(14, ' ') + "28801 MADRID\r\n" +
                               "             CIF:  B12345678\r\n\r\n";
    const std::string ano = std::to_string(menu->AnoTrabajo);
    // Each name fills seven characters with its blanks, which keeps the rates in one column. With
    // 'N' there is nothing, not even blanks, and the line starts at the rate.
    const std::pair<char, std::string> regimenes[] = {{'P', " IVA   "}, {'C', " IPSI  "}, {'I', " IGIC  "}, {'N', ""}};
    for (const auto& [regimen, nombre] : regimenes) {
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Impuesto, regimen);
        key(*f, Qt::Key_F12);
        const std::string esperado =
            cabeza +
            lineas({"            Resumen de Caja", "            ---------------",
                    "Fecha   : 13/03/" + ano + " al 15/03/" + ano, raya(), " Neto  21.00 % ...............    310,00",
                    " Neto  10.00 % ...............     80,00", " Neto   4.00 % ...............     10,00",
                    " Neto   0.00 % ...............      5,00", raya(), nombre + "21.00 % ...............     65,10",
                    nombre + "10.00 % ...............      8,00", nombre + " 4.00 % ...............      0,40",
                    nombre + " 0.00 % ...............      0,00", raya(), " Total Caja del Dia...........    478,50"}) +
            vacias(8) + "\x1bi";
        EXPECT_EQ(pty_->take(), esperado) << regimen;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Here F12 prints though the button is still hidden, unlike in the cash totals, and a form not yet
// computed gives zeros for the twenty sellers.
TEST_F(totals, the_seller_ticket_prints_zeros_before_a_computation_and_its_cuts)
{
    tienda();
    impresora();
    auto f = abrir<Tf_cajavm>();
    EXPECT_TRUE(f->Btn_Imprimirt->isHidden());
    // Heading and layout stay the same in all the tickets of this test; the sellers' lines, the
    // total and the bytes of the cut are what varies.
    auto ticket = [](const std::vector<std::string>& vendedores, const std::string& total, const std::string& corte) {
        std::string t =
            "\x1b@\x1b"
            "E\r\n\x1b"
            "4" +
            lineas({"             Resumen de Caja", "               VENDEDORES", "             ---------------"}) +
            "\x1b"
            "5";
        for (const std::string& v : vendedores) t += v + kCrLf;
        return t + lineas({raya(), total}) + vacias(4) + corte;
    };
    std::vector<std::string> ceros;
    for (int v = 1; v <= 20; ++v) {
        // Two digits and the ending zero that snprintf writes.
        char n[3];
        std::snprintf(n, sizeof n, "%02d", v);
        ceros.push_back(std::string("Vend. ") + n + " :    0,00      0,00 =     0,00");
    }
    key(*f, Qt::Key_F12);
    EXPECT_EQ(pty_->take(), ticket(ceros, "Total....:    0,00      0,00 =     0,00", "\x1bi\r\n"));

    calcular(*f, -1, 1);
    std::vector<std::string> importes = ceros;
    // The last column is the sum of the other two: for seller 2, 55,00 + 242,00 = 297,00.
    importes[0] = "Vend. 01 :  108,90      0,00 =   108,90";
    importes[1] = "Vend. 02 :   55,00    242,00 =   297,00";
    importes[19] = "Vend. 20 :    0,00     33,00 =    33,00";
    // More than the sum of the lines above, because operators 0 and 21 have no line: the cash
    // lines add up to 163,90 and the total says 198,50.
    const std::string total = "Total....:  198,50    280,00 =   478,50";
    for (const std::string& l : importes) EXPECT_EQ(l.size(), 39u);
    // The cut is followed by CR LF on this ticket. An unknown code or an empty one sends neither
    // the cut nor that line end. The length 6 keeps the zero byte within the text.
    const std::pair<const char*, std::string> cortes[] = {
        {"2", "\x1bn\r\n"}, {"5", std::string("\x1dVA\x00\r\n", 6)}, {"7", ""}, {"", ""}};
    for (const auto& [corte, bytes] : cortes) {
        menu->CodigosImpresora[5] = corte;
        key(*f, Qt::Key_F12);
        EXPECT_EQ(pty_->take(), ticket(importes, total, bytes)) << corte;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A port left undefined and a port that cannot be opened have different messages, and in neither
// case does a byte reach the printer.
TEST_F(totals, port_problems_give_their_messages_and_write_nothing)
{
    tienda();
    impresora();
    auto cajaf = abrir<Tf_cajaf>();
    // Needed for F12 to act at all on this form; before a computation its print button is hidden
    // and the key does nothing.
    calcular(*cajaf, -1, 1);
    auto cajaif = abrir<Tf_cajaif>();
    calcular(*cajaif, -1, 1);
    auto cajavm = abrir<Tf_cajavm>();
    // Near twins, compared letter by letter: this one, of the cash totals, has "menu" without its
    // accent and breaks the line after "seleccione"; the next, of the other two forms, has "menú"
    // and breaks before "y".
    const char* b =
        "Puerto Impresora no definido :\rVaya  a la opción del menu utilidades/parametros y seleccione\rel puerto por "
        "el que opera la Impresora de Ticket.";
    const char* c =
        "Puerto Impresora no definido :\rVaya  a la opción del menú utilidades/parametros \ry seleccione el puerto por "
        "el que opera la Impresora de Ticket.";
    const char* g =
        "Error de Impresora :\rCompruebe que la impresora de Ticket este conectada, encendida\ry que el puerto "
        "seleccionado sea el correcto.";
    struct Caso {
        QWidget* form;
        std::string puerto;
        const char* texto;
    };
    // A name that is defined but leads to a folder that does not exist, so the opening itself
    // fails.
    menu->DispositivosPuerto["COM2"] = dir.path() + "/no/such/tty";
    // An empty name and "Nada" both mean no port, the blanks around " Nada " making no difference.
    const Caso casos[] = {
        {cajaf.get(), " Nada ", b}, {cajaif.get(), "", c}, {cajavm.get(), "Nada", c}, {cajavm.get(), "COM2", g}};
    for (const Caso& k : casos) {
        menu->PtoTicket = k.puerto;
        boxes.seen.clear();
        showActive(*k.form);
        key(*k.form, Qt::Key_F12);
        EXPECT_EQ(boxes.texts(), QStringList{shown(k.texto)}) << k.puerto;
    }
    menu->PtoTicket = "COM1";
    // Read once at the end, for the four attempts together.
    EXPECT_EQ(pty_->take(), "");
}

// With "USB" the cash totals go to the ticket printer as a PDF, while taxes and sellers open as
// text in the preview. Each part has its own block, so its form is gone before the next one
// starts.
TEST_F(totals, the_usb_layouts)
{
    tienda();
    menu->PtoTicket = "USB";
    // The cash totals: the 76 mm layout printed, the till payments beside their own title.
    {
        cashtest::PdfTicket pdf(dir.path() + "/cajaf.pdf");
        auto f = abrir<Tf_cajaf>();
        calcular(*f, -1, 1);
        key(*f, Qt::Key_F12);
        ASSERT_EQ(pdf.prints, 1);
        const std::string t = pdf.text();
        const QString ano = QString::number(menu->AnoTrabajo);
        for (const std::string& parte :
             {std::string("Resumen entre fechas"), std::string("===================="), std::string(30, '-')})
            EXPECT_TRUE(contiene(t, parte)) << parte << "\n" << t;
        // Patterns and not plain texts, because the width of the gaps in text taken out of a PDF
        // is not fixed.
        for (const QString& fila :
             {QStringLiteral("Inicio\\s+:\\s+13/03/") + ano, QStringLiteral("Final\\s+:\\s+15/03/") + ano,
              QStringLiteral("Fact.Simplificadas :\\s+198,50"), QStringLiteral("Albaranes :\\s+280,00"),
              QStringLiteral("Pendiente de Pago :\\s+60,50"), QStringLiteral("Pagos por Caja :\\s+17,00")})
            EXPECT_TRUE(QString::fromStdString(t).contains(QRegularExpression(fila))) << fila.toStdString() << t;
        EXPECT_FALSE(contiene(t, "Ventas en Efectivo"));
    }
    masterstest::Previews previews;
    // Taxes: the free-text ticket in the preview; the control table stays open for the
    // next text ticket's company head.
    {
        auto f = abrir<Tf_cajaif>();
        calcular(*f, -1, 1);
        key(*f, Qt::Key_F12);
        ASSERT_EQ(previews.shown.size(), 1);
        const QString t = previews.shown.last();
        const QString ano = QString::number(menu->AnoTrabajo);
        // Whole lines are compared, so blanks at the start count: "Neto" has lost the one it has
        // on the port's ticket, " IVA" keeps it.
        for (const QString& l : {QStringLiteral("RESUMEN DE CAJA"), QStringLiteral("==============="),
                                 QStringLiteral("Fecha   : 13/03/") + ano + QStringLiteral(" al 15/03/") + ano,
                                 QStringLiteral("Neto  21.00 % ...............    310,00"),
                                 QStringLiteral("Neto   0.00 % ...............      5,00"),
                                 QStringLiteral(" IVA   21.00 % ...............     65,10"),
                                 QStringLiteral("Total Caja del Dia...........    478,50")})
            EXPECT_TRUE(t.split(u'\n').contains(l)) << l.toStdString() << "\n" << t.toStdString();
        EXPECT_TRUE(dm->TB_CONTROL.Active());
        impresora();
        // Printed on the port from the same form, without computing again: the preview must have
        // left both the figures and the company's data in place.
        key(*f, Qt::Key_F12);
        EXPECT_TRUE(contiene(pty_->take(), "\x1b@" + std::string(15, ' ') + "MODAS PEPA\r\n"));
        menu->PtoTicket = "USB";
    }
    // Sellers: sellers 01 to 10 only; the total still counts them all.
    {
        // Added to the shop written above: a ticket of 40,00 for seller 11, the first one that
        // this layout leaves out.
        escribir(dm->TB_CTDO_CAB, {cabecera(8, dia(0), 40.00, 11)});
        auto f = abrir<Tf_cajavm>();
        calcular(*f, -1, 1);
        key(*f, Qt::Key_F12);
        // The list goes on from the taxes' block, so this is its second preview.
        ASSERT_EQ(previews.shown.size(), 2);
        const QStringList t = previews.shown.last().split(u'\n');
        EXPECT_TRUE(t.contains(QStringLiteral("VENDEDORES")));
        EXPECT_EQ(t.count(QString(30, u'=')), 2);
        EXPECT_TRUE(t.contains(QStringLiteral("Vend. 01 :  108,90      0,00 =   108,90")));
        EXPECT_TRUE(t.contains(QStringLiteral("Vend. 10 :    0,00      0,00 =     0,00")));
        EXPECT_FALSE(previews.shown.last().contains(QStringLiteral("Vend. 11")));
        // 198,50 + 40,00 = 238,50 in cash, though no line for seller 11 is printed; with the
        // 280,00 of delivery notes, 518,50.
        EXPECT_TRUE(t.contains(QStringLiteral("Total....:  238,50    280,00 =   518,50")));
    }
}

}  // namespace statstest
