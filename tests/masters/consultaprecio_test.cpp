// The price check: an article sought by its reference, its price and running offer on
// screen, the price on the pole display (a socat pty pair) and the article's line and the
// line feeds on the ticket port (a plain file standing in for it).
#include <QLabel>
#include <QLineEdit>

#include "masters/consultaprecio.h"
#include "masters/fbarticulo.h"
#include "tests/masters/mastersfixture.h"
#include "tests/support/ptypair.h"

using masters::forms::TFB_Articulo;
using testsupport::PtyPair;

namespace masterstest {

namespace {

// Binary mode keeps CR and LF as they were written. A path that does not open gives an empty
// string, the same as an empty file, so ticketFile creates its file before handing out the path.
std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What comes before the price on each screen the tests expect: a price text of at least 8
// characters and a CR complete it, as in the "    3,00\r" that follows it for a price of 3.
const std::string kPantallaPvp = "\x1b@\x0c\x1bQAPVP :\r\x1bQB";

}  // namespace

class pricecheck : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // The working day is fixed at 10 March 2026, so offers counted from FechaTrabajo do not
        // depend on the day of the run. Both ports start as "Nada", and a test that wants output
        // names its own port before the lookup.
        menu->FechaTrabajo = platform::encodeDate(2026, 3, 10);
        menu->PtoVisor = "Nada";
        menu->PtoTicket = "Nada";
    }
    // An article and its reference (the reference takes the article's code as it is posted).
    void articulo(const std::string& referencia, const Values& campos)
    {
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        a.Open();
        r.Open();
        a.Append();
        for (const auto& [name, value] : campos) a.FieldByName(name).SetValue(value);
        a.Post();
        // Only REFERENCIA is written here. The link to the article comes from the article table,
        // so the article has to be posted first and its table stay open until the reference is
        // posted.
        r.Append();
        r.FieldByName("REFERENCIA").SetAsString(referencia);
        r.Post();
        r.Close();
        a.Close();
    }
    void chocolate(const Values& extra = {})
    {
        // PVP_EU is the price shown in mode "N" and PVP0_EU the one shown in mode "C": 10.0 and
        // 12.1, different so that a test sees which of the two was taken.
        Values v{{"CODIGO", 7}, {"DESCRIPCIO", "CHOCOLATE"}, {"PVP_EU", 10.0}, {"PVP0_EU", 12.1}, {"IVA", 1}};
        // The extras go after the defaults and articulo sets the fields in order, so a field given
        // twice keeps the later value: {"PVP0_EU", 12.5} replaces the 12.1 above.
        v.insert(v.end(), extra.begin(), extra.end());
        articulo("8412345678901", v);
    }
    // A lookup as a person makes it: the reference typed and Enter.
    void lookUp(TFB_Articulo& form, const QString& reference)
    {
        typeIn(form, form.ED_REFERENCIA, reference);
        key(form, Qt::Key_Return);
    }
    // A port name of the table led to a plain file.
    std::string ticketFile(const std::string& port)
    {
        const std::string path = dir.path() + "/ticket.prn";
        // The temporary stream is closed at the end of this statement, so the file exists and is
        // empty before any form opens it. Text left from an earlier call is cut off.
        std::ofstream(path, std::ios::binary) << "";
        menu->DispositivosPuerto[port] = path;
        menu->PtoTicket = port;
        return path;
    }
};

TEST_F(pricecheck, priceTextsAndTicketLine)
{
    // The text is right-aligned in 8 characters, with a comma for the decimals and a point for the
    // thousands. The width is a minimum: 123456.789 is rounded to ,79 and takes 10 characters
    // instead of being cut.
    EXPECT_EQ(masters::TextoPrecio(12.1), "   12,10");
    EXPECT_EQ(masters::TextoPrecio(1234.5), "1.234,50");
    EXPECT_EQ(masters::TextoPrecio(123456.789), "123.456,79");
    EXPECT_EQ(masters::TramaPrecio(3), kPantallaPvp + "    3,00\r");
    // 30 characters cut to 24, the price right-aligned in 9 with a point, CR LF.
    EXPECT_EQ(masters::LineaTicketArticulo("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 12.5), "ABCDEFGHIJKLMNOPQRSTUVWX    12.50\r\n");
    // A short name is filled up: PAN gets 21 blanks to reach 24 and 1.00 gets five to reach 9, so
    // the line has 33 characters before its CR LF, like the cut one above.
    EXPECT_EQ(masters::LineaTicketArticulo("PAN", 1), "PAN                          1.00\r\n");
    // Text in the printer's code page: "ñ" is A4h.
    EXPECT_EQ(masters::LineaTicketArticulo("PI\xd1"
                                           "A",
                                           2),
              std::string("PI\xa5"
                          "A") +
                  std::string(20, ' ') + "     2.00\r\n");
    EXPECT_EQ(masters::SaltoLineasTicket(), "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(pricecheck, captionAndPriceFollowThePriceMode)
{
    chocolate();
    struct Case {
        const char* modo;
        const char* caption;
        const char* price;
    };
    // The same article is looked up in both modes: "C" shows 12.1 from PVP0_EU and "N" shows 10.0
    // from PVP_EU, each under its own window caption.
    for (const Case& c : {Case{"C", " Búsqueda Provisional de Artículos (Imp.Incluido.)", "   12,10"},
                          Case{"N", " Búsqueda Provisional de Artículos (Precio Neto)", "   10,00"}}) {
        // The mode is set before the form is built, so that caption and price both belong to it. A
        // new form for each case keeps the second from showing what the first left.
        menu->ModoPrecios = c.modo;
        TFB_Articulo form;
        ASSERT_TRUE(form.TablasAbiertas());
        showActive(form);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        lookUp(form, QStringLiteral("8412345678901"));
        EXPECT_EQ(form.LB_DESCRIPCION->text(), "CHOCOLATE");
        EXPECT_EQ(form.LB_PRECIO->text(), c.price) << c.modo;
        EXPECT_EQ(form.LB_OFERTA->text(), QStringLiteral("Artículo sin Oferta"));
        EXPECT_EQ(form.height(), TFB_Articulo::kAltoSinOferta);
        form.close();
    }
    // Once the forms have been closed, the two tables behind the lookup must be closed as well.
    EXPECT_FALSE(dm->TEMP_ARTICULOS.Active());
    EXPECT_FALSE(dm->TEMP_REFERENCIA.Active());
}

TEST_F(pricecheck, unknownReferenceShowsTheNotFoundTexts)
{
    chocolate();
    TFB_Articulo form;
    showActive(form);
    lookUp(form, QStringLiteral("999"));
    EXPECT_EQ(form.LB_DESCRIPCION->text(), QStringLiteral("NO EXISTE ESA REFERENCIA EN LA BASE DE DATOS"));
    EXPECT_EQ(form.LB_PRECIO->text(), QStringLiteral("!ERROR¡ "));
    // A failed lookup empties the box, so the next reference starts from nothing instead of
    // joining the 999.
    EXPECT_TRUE(form.ED_REFERENCIA->text().isEmpty());
    // Typed right afterwards, the reference is found.
    lookUp(form, QStringLiteral("8412345678901"));
    EXPECT_EQ(form.LB_DESCRIPCION->text(), "CHOCOLATE");
}

TEST_F(pricecheck, offerLineInsideAndOutsideItsDates)
{
    const platform::DateTime hoy = menu->FechaTrabajo;
    // Days are added to the Julian day number, so month ends need no care. With the work date of
    // 10 March, -9 gives 1 March and 9 gives 19 March.
    auto dia = [&](int delta) { return platform::dateTimeFromJulian(platform::julianFromDateTime(hoy) + delta); };
    struct Case {
        const char* what;
        int inicio, fin;
        bool fechas, oferta;
    };
    int codigo = 20;
    // Both end dates belong to the offer: from today to today it runs. One that ended on 9 March
    // or starts on 11 March does not, nor does one with offer prices but no dates.
    for (const Case& c : {Case{"from today to today", 0, 0, true, true}, Case{"running", -5, 5, true, true},
                          Case{"ended yesterday", -9, -1, true, false}, Case{"starts tomorrow", 1, 9, true, false},
                          Case{"no dates", 0, 0, false, false}}) {
        SCOPED_TRACE(c.what);
        // The articles of earlier cases stay in the tables, so each case takes its own code and
        // reference: 21 with 770021 up to 25 with 770025.
        const std::string referencia = "7700" + std::to_string(++codigo);
        Values campos{{"CODIGO", codigo}, {"DESCRIPCIO", "CAFE"}, {"PVP_EU", 10.0},
                      {"PVP0_EU", 12.1},  {"OF_PVP", 8.0},        {"OF_PVPI", 9.68}};
        if (c.fechas) {
            campos.push_back({"OF_INICIO", platform::Variant(dia(c.inicio))});
            campos.push_back({"OF_FINAL", platform::Variant(dia(c.fin))});
        }
        articulo(referencia, campos);
        // A new pair for each case, with COM4 led to it before the lookup, so what is read below
        // was sent in this case.
        PtyPair visor(dir.path());
        menu->DispositivosPuerto["COM4"] = visor.device();
        menu->PtoVisor = "COM4";
        TFB_Articulo form;
        showActive(form);
        lookUp(form, QString::fromStdString(referencia));
        // The sale price keeps its own label even while an offer runs; the offer has a label of
        // its own.
        EXPECT_EQ(form.LB_PRECIO->text(), QStringLiteral("   12,10"));
        if (c.oferta) {
            const QString desde = QString::fromStdString(platform::dateToStr(dia(c.inicio)));
            const QString hasta = QString::fromStdString(platform::dateToStr(dia(c.fin)));
            EXPECT_EQ(form.LB_OFERTA->text(),
                      QStringLiteral("Artículo en Oferta desde el ") + desde + QStringLiteral(" hasta el ") + hasta);
            EXPECT_EQ(form.LB_PRECIO_OFERTA->text(), QStringLiteral("    9,68"));
            EXPECT_EQ(form.height(), TFB_Articulo::kAltoConOferta);
            // With a running offer the customer sees the offer price instead of the sale price. It
            // is OF_PVPI, 9.68, the one that goes with PVP0_EU, and not the 8.00 of OF_PVP.
            EXPECT_EQ(visor.take(), kPantallaPvp + "    9,68\r");
        } else {
            EXPECT_EQ(form.LB_OFERTA->text(), QStringLiteral("Artículo sin Oferta"));
            // Without a running offer its price label is empty and the window keeps the lower
            // height, although the article has offer prices stored.
            EXPECT_TRUE(form.LB_PRECIO_OFERTA->text().isEmpty());
            EXPECT_EQ(form.height(), TFB_Articulo::kAltoSinOferta);
            EXPECT_EQ(visor.take(), kPantallaPvp + "   12,10\r");
        }
        form.close();
    }
}

TEST_F(pricecheck, displayGetsThePriceByteForByte)
{
    chocolate();
    PtyPair visor(dir.path());
    menu->DispositivosPuerto["COM3"] = visor.device();
    // The blanks around the name have to be dropped before the device is looked up, since the
    // table knows the port as "COM3".
    menu->PtoVisor = " COM3 ";
    menu->ModoPrecios = "N";
    TFB_Articulo form;
    showActive(form);
    lookUp(form, QStringLiteral("8412345678901"));
    // The screen is spelled out byte by byte here, so a slip in kPantallaPvp does not go unseen.
    // The price is the net 10,00 because the mode is "N".
    EXPECT_EQ(visor.take(), std::string("\x1b\x40\x0c\x1b\x51\x41\x50\x56\x50\x20\x3a\x0d\x1b\x51\x42") + "   10,00\r");
    // A second lookup opens the line again and sends the screen again.
    key(form, Qt::Key_Return);
    EXPECT_EQ(visor.take(), kPantallaPvp + "   10,00\r");
    // Not found: nothing reaches the display.
    lookUp(form, QStringLiteral("999"));
    // The failed lookup does not blank the display either: no byte is sent, so the last price is
    // left as it was.
    EXPECT_EQ(visor.take(), "");
}

TEST_F(pricecheck, noDisplayPortOpensNothing)
{
    chocolate();
    PtyPair visor(dir.path());
    menu->DispositivosPuerto["COM3"] = visor.device();
    // The word "Nada", an empty name and a name of blanks all mean that there is no display. The
    // pair on COM3 is there to catch any byte sent in spite of that.
    for (const char* puerto : {"Nada", "", "  "}) {
        menu->PtoVisor = puerto;
        TFB_Articulo form;
        showActive(form);
        lookUp(form, QStringLiteral("8412345678901"));
        EXPECT_EQ(form.LB_PRECIO->text(), QStringLiteral("   12,10"));
        EXPECT_EQ(visor.take(), "") << '"' << puerto << '"';
        form.close();
    }
    // A display that cannot be opened is silent and the window goes on.
    menu->DispositivosPuerto["COM5"] = dir.path() + "/missing/tty";
    // COM5 leads into a directory that does not exist, so the open fails. Unlike the ticket port,
    // the display reports this with no message, and the price still appears.
    menu->PtoVisor = "COM5";
    TFB_Articulo form;
    showActive(form);
    lookUp(form, QStringLiteral("8412345678901"));
    EXPECT_EQ(form.LB_PRECIO->text(), QStringLiteral("   12,10"));
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(pricecheck, ticketLineAndLineFeeds)
{
    chocolate({{"DESCRIPCIO", "CHOCOLATE CON ALMENDRAS Y AVELLANAS"},
               {"PVP0_EU", 12.5},
               {"OF_INICIO", platform::Variant(menu->FechaTrabajo)},
               {"OF_FINAL", platform::Variant(menu->FechaTrabajo)},
               {"OF_PVPI", 9.0}});
    PtyPair impresora(dir.path());
    menu->DispositivosPuerto["LPT2"] = impresora.device();
    menu->PtoTicket = "LPT2";
    TFB_Articulo form;
    showActive(form);
    lookUp(form, QStringLiteral("8412345678901"));
    // The offer has to be running, or the check of the ticket line below would not show that 12.50
    // was chosen over 9.00.
    ASSERT_EQ(form.LB_PRECIO_OFERTA->text(), QStringLiteral("    9,00"));
    // The sale price, never the offer's, after the description cut to 24; no ESC "@".
    key(form, Qt::Key_F11);
    // The 24 characters end with the blank after ALMENDRAS, and 12.50 brings four more blanks to
    // fill its 9, hence the five in a row.
    EXPECT_EQ(impresora.take(), "CHOCOLATE CON ALMENDRAS     12.50\r\n");
    key(form, Qt::Key_F12);
    EXPECT_EQ(impresora.take(), "\r\n\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(pricecheck, ticketLineOnAPty)
{
    chocolate();
    PtyPair impresora(dir.path());
    menu->DispositivosPuerto["LPT1"] = impresora.device();
    menu->PtoTicket = "LPT1";
    TFB_Articulo form;
    showActive(form);
    lookUp(form, QStringLiteral("8412345678901"));
    key(form, Qt::Key_F11);
    key(form, Qt::Key_F12);
    // Both keys are pressed before the port is read, so the second output must follow the first
    // and not replace it. Of the six CR LF pairs one ends the article's line and five are the
    // feeds of F12.
    EXPECT_EQ(impresora.take(), "CHOCOLATE                   12.10\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(pricecheck, ticketPortMissingOrFailing)
{
    chocolate();
    const QString noPort = shown(
        "Puerto Impresora no definido :\rVaya  a la opción del menu utilidades/parametros y seleccione\rel puerto por el "
        "que opera la Impresora de Ticket.");
    const QString failed = shown(
        "Error de Impresora :\rNo se puede imprimir el Ticket. Compruebe que la impresora de\rTicket este conectada, "
        "encendida y que el puerto seleccionado\rsea el correcto.");
    // This file stays empty through all the cases: a port that is missing or fails must not send
    // its text to another one. The port name set by ticketFile is replaced in the loop.
    const std::string ticket = ticketFile("LPT2");
    struct Case {
        const char* port;
        QString message;
    };
    // "Nada" and an empty name count as no port. LPT3 leads to a path that does not exist and PRN
    // is given no device in this test; both are named ports, so they bring the printer error
    // instead.
    for (const Case& c : {Case{"Nada", noPort}, Case{"", noPort}, Case{"LPT3", failed}, Case{"PRN", failed}}) {
        menu->PtoTicket = c.port;
        menu->DispositivosPuerto["LPT3"] = dir.path() + "/no/such/device";
        boxes.seen.clear();
        TFB_Articulo form;
        showActive(form);
        lookUp(form, QStringLiteral("8412345678901"));
        key(form, Qt::Key_F11);
        key(form, Qt::Key_F12);
        // One message for each key, F11 and F12. The test stops here on another count, because the
        // next lines index the list.
        ASSERT_EQ(boxes.seen.size(), 2u) << c.port;
        EXPECT_EQ(boxes.seen[0].text, c.message);
        EXPECT_EQ(boxes.seen[1].text, c.message);
        EXPECT_EQ(bytesOf(ticket), "");
        form.close();
    }
}

TEST_F(pricecheck, scannerSeparatorIsDropped)
{
    chocolate();
    struct Case {
        char opcion;
        const char* scanned;
    };
    // Option '1' drops a W in either case and option '2' drops a bar.
    for (const Case& c : {Case{'1', "8412345678901W"}, Case{'1', "8412345678901w"}, Case{'2', "8412345678901|"}}) {
        menu->OpcionesGenerales.Poner(shell::Opcion::SeparadorLectora, c.opcion);
        TFB_Articulo form;
        showActive(form);
        typeIn(form, form.ED_REFERENCIA, QString::fromLatin1(c.scanned));
        // Checked before Enter: the separator is gone from the box as it is typed, not only from
        // the reference that is looked up.
        EXPECT_EQ(form.ED_REFERENCIA->text(), QStringLiteral("8412345678901")) << c.scanned;
        key(form, Qt::Key_Return);
        EXPECT_EQ(form.LB_DESCRIPCION->text(), "CHOCOLATE");
        form.close();
    }
    // Without the option the letter stays and the reference is not found.
    menu->OpcionesGenerales.Poner(shell::Opcion::SeparadorLectora, '-');
    TFB_Articulo form;
    showActive(form);
    typeIn(form, form.ED_REFERENCIA, QStringLiteral("84123W"));
    EXPECT_EQ(form.ED_REFERENCIA->text(), QStringLiteral("84123W"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(form.LB_DESCRIPCION->text(), QStringLiteral("NO EXISTE ESA REFERENCIA EN LA BASE DE DATOS"));
}

}  // namespace masterstest
