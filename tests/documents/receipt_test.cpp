// The payment receipt: the raw bytes on a port printer, the ticket layout's lines and the
// file name of its PDF copy.
#include "tests/documents/cobrosfixture.h"

#include "documents/recibo.h"
#include "tests/support/ptypair.h"

using namespace cobrostest;

// The expected strings hold single Latin-1 bytes: E9 is the accented e of the Wednesday name and
// E1 the accented a of the Saturday name. The day of the month has no leading zero.
TEST_F(collections, longDateNamesTheDayAndMonth)
{
    EXPECT_EQ(documents::FechaLarga(platform::encodeDate(2022, 3, 7)), "lunes, 7 de marzo de 2022");
    EXPECT_EQ(documents::FechaLarga(platform::encodeDate(2026, 12, 16)), "mi\xE9rcoles, 16 de diciembre de 2026");
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, b, a and d would be read as part of the E1 escape.
    EXPECT_EQ(documents::FechaLarga(platform::encodeDate(2000, 1, 1)),
              "s\xE1"
              "bado, 1 de enero de 2000");
}

TEST_F(collections, copyNameStaysAPlainFileName)
{
    // A pair of dots gives one underscore, a slash or backslash gives another, and a leading dot
    // is dropped. So "../x" becomes "__x", while "..." becomes "_." with its third dot kept. A
    // single dot inside a name stays, and an empty or blank name falls back to "recibo".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ANA", "ANA"},
        {"../x", "__x"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"..", "_"},
        {".oculto", "oculto"},
        {"...", "_."},
        {"", "recibo"},
        {"  ", "recibo"},
        {"SR. GARC\xCD"
         "A",
         "SR. GARC\xCD"
         "A"},
    };
    for (const auto& [cliente, nombre] : cases) EXPECT_EQ(documents::NombreCopia(cliente), nombre) << cliente;
}

TEST_F(collections, rawReceiptReachesThePortByteForByte)
{
    // A pseudo-terminal takes the place of the printer port, so the test can read back exactly
    // what was sent to it.
    testsupport::PtyPair lpt(dir.path());
    menu->PtoTicket = "LPT1";
    menu->DispositivosPuerto["LPT1"] = lpt.device();
    menu->CodigosImpresora[1] = "1";  // bold
    menu->CodigosImpresora[2] = "0";  // red
    menu->CodigosImpresora[5] = "2";  // cut
    // The last amount is what is still owed: 100 and 50 make the 150,00 on the receipt, and the 80
    // of the second row is not counted.
    pendiente("CT ", 1, "JOS\xC9", dia(1), 100, 100);
    pendiente("CT ", 2, "JOS\xC9", dia(2), 80, 50);
    Tf_impagados form;
    showActive(form);
    // Paying more than the debt is accepted here: 150 less 1200 leaves -1.050,00, which also
    // exercises the thousands separator and the minus sign.
    pagar(form, Qt::Key_F9, "1200");
    ASSERT_TRUE(form.BTN_RECIBO->isVisible());
    QTest::mouseClick(form.BTN_RECIBO, Qt::LeftButton);
    const std::string crlf = "\r\n";
    // The length 3 is given explicitly for the bold sequence. The last escape is split from the
    // "4", which would otherwise be read as a hex digit. No line break follows it, so the first
    // text line comes straight after.
    std::string esperado = std::string("\x1B@") + std::string("\x1B!\x08", 3) + crlf +
                           "\x1B"
                           "4";
    // The name was stored with the Latin-1 byte C9 and must arrive as 90, the same letter in the
    // DOS code page. Amounts are right-aligned in eight characters after a space; -1.050,00 needs
    // nine, so its line grows to 40 columns instead of being cut.
    for (const char* l : {"          JUSTIFICANTE DE PAGO",
                          "          --------------------",
                          "",
                          "JOS\x90",
                          "",
                          "Fecha   : lunes, 7 de marzo de 2022",
                          "----------------------------------------",
                          "",
                          " Pendiente Total..............   150,00",
                          " Importe Abonado.............. 1.200,00",
                          " Pendiente Restante........... -1.050,00",
                          "----------------------------------------",
                          "",
                          "  Le rogamos guarde el presente recibo",
                          "  como justificante del pago efectuado.",
                          "",
                          "  El presente recibo no es valido sin el",
                          "         correspondiente sello del",
                          "             establecimiento.",
                          "",
                          "",
                          "",
                          "",
                          "",
                          ""})
        esperado += std::string(l) + crlf;
    esperado += "\x1Bn" + crlf;
    EXPECT_EQ(lpt.take(), esperado);
    EXPECT_TRUE(form.BTN_RECIBO->isEnabled());  // another copy may be printed
    // The payment question is the only box, so printing itself raised no message.
    EXPECT_TRUE(boxes.texts() == QStringList{shown("¿Aplicamos el pago Introducido?")})
        << boxes.texts().join("|").toStdString();
}

TEST_F(collections, rawReceiptOnAPortThatCannotBeOpenedShowsThePrinterError)
{
    menu->PtoTicket = "LPT2";
    // The scratch folder exists but this entry in it does not, so opening the port fails.
    menu->DispositivosPuerto["LPT2"] = dir.path() + "/no-such-device";
    pendiente("CT ", 1, "ANA", dia(1), 100, 100);
    Tf_impagados form;
    showActive(form);
    pagar(form, Qt::Key_F8, "10");
    QTest::mouseClick(form.BTN_RECIBO, Qt::LeftButton);
    // Only the last box is compared, because the payment question may come before it.
    EXPECT_EQ(boxes.texts().last(),
              shown("Error de Impresora :\rNo se puede imprimir el Ticket. Compruebe que la impresora de\rTicket este "
                    "conectada, encendida y que el puerto seleccionado\rsea el correcto."));
}

TEST_F(collections, ticketReceiptPrintsAllItsLinesAndKeepsAPdfCopyInsideCopia)
{
    // No device is mapped for this port, and the receipt goes through the ticket layout and its
    // preview instead of raw bytes.
    menu->PtoTicket = "USB";
    control({{"EMPRESA", std::string("  TIENDA PEPA ")}, {"CIF", std::string("B12345678")}});
    const std::vector<std::pair<std::string, std::string>> clientes = {
        {"ANA", "ANA.pdf"}, {"../x", "__x.pdf"}, {"a/b", "a_b.pdf"}};
    for (const auto& [cliente, copia] : clientes) {
        SCOPED_TRACE(cliente);
        // The rounds share one data folder and reuse the numbers 1 and 2, so both tables are
        // emptied before each customer.
        for (auto* t : {&dm->TB_IMPAGADOS, &dm->TB_PAGADOS}) {
            t->Open();
            t->Zap();
            t->Close();
        }
        pendiente("CT ", 1, cliente, dia(1), 100, 100);
        pendiente("CR ", 2, cliente, dia(2), 50, 50);
        Tf_impagados form;
        showActive(form);
        // Both kinds of debt count towards the total: 100 plus 50 is 150, and paying 120 leaves
        // 30.
        pagar(form, Qt::Key_F9, "120");
        Previews previews;
        QTest::mouseClick(form.BTN_RECIBO, Qt::LeftButton);
        ASSERT_EQ(previews.shown.size(), 1);
        // The customer's name is printed as typed, even where the file name has to change: "a/b"
        // on paper, "a_b.pdf" on disk.
        const QStringList lineas = {"TIENDA PEPA",
                                    "B12345678",
                                    "JUSTIFICANTE DE PAGO",
                                    "====================",
                                    "Fecha :07/03/2022",
                                    QString::fromStdString(cliente),
                                    "Pendiente Total :",
                                    "150,00",
                                    "Importe Abonado :",
                                    "120,00",
                                    "Pendiente Restante :",
                                    "30,00",
                                    "------------------",
                                    "Le rogamos guarde el presente",
                                    "recibo como justificante del",
                                    "pago efectuado",
                                    "------------------",
                                    "GRACIAS POR SU VISITA!"};
        QStringList vistas;
        // Runs of spaces are collapsed, so the comparison covers the text and its order but not
        // the column positions.
        for (const QString& l : previews.shown.at(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) vistas << l.simplified();
        EXPECT_EQ(vistas, lineas);
        const std::string archivo = dir.path() + "/COPIA/" + copia;
        ASSERT_TRUE(std::filesystem::exists(archivo));
        QStringList enPdf;
        for (const QString& l : pdfTexto(archivo).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!l.trimmed().isEmpty() && l != QStringLiteral("\f")) enPdf << l.simplified();
        EXPECT_EQ(enPdf, lineas);
        // Unlike the port receipt, this one leaves the button disabled after printing.
        EXPECT_FALSE(form.BTN_RECIBO->isEnabled());
        form.close();
    }
    // Nothing was written beside COPIA or above it.
    std::vector<std::string> copias;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        if (e.path().extension() == ".pdf") copias.push_back(e.path().lexically_relative(dir.path()).string());
    // Directory order is unspecified, so the paths are sorted by byte value: capitals, then the
    // underscore, then small letters.
    std::sort(copias.begin(), copias.end());
    EXPECT_EQ(copias, (std::vector<std::string>{"COPIA/ANA.pdf", "COPIA/__x.pdf", "COPIA/a_b.pdf"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}
