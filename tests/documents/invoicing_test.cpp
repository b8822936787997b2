// The invoice of delivery notes made by keys: the proposed number, notes stamped as they
// are added, the amounts with the surcharge of the invoice's own client, the post with the
// stored number, and what F6, taking a note out, an empty F5, F3 and F4 leave.
#include "tests/documents/facturafixture.h"

#include "documents/ffactura_sumas.h"

namespace facturatest {

namespace {

// One client and the amounts its invoice must store, as field text. The notes are written as
// numbers of the first round, 101 and 102, and are shifted for the later ones.
struct CasoRecargo {
    const char* nombre;
    QString cliente;
    QStringList notas;
    const char *req1, *req2, *total, *cCliente;
};

}  // namespace

// The nets are 60 + 40 = 100 and 10, the taxes 12.60 + 8.40 = 21 and 1, which gives 132.00. The
// surcharge client adds 100 x 5.2 % = 5.20 and 10 x 1.4 % = 0.14, which gives 137.34. The same two
// notes give either total, so only the invoice's client can make the difference.
TEST_F(invoicing, acceptedInvoiceHoldsTheSumsOfItsNotesAndTheSurchargeOfItsOwnClient)
{
    // Note 101 belongs to the surcharge client; taken into the plain client's invoice last,
    // its post leaves the client table on the surcharge client, which must not count.
    const CasoRecargo casos[] = {
        {"surcharge client",
         QStringLiteral("1"),
         {QStringLiteral("101"), QStringLiteral("102")},
         "5.20",
         "0.14",
         "137.34",
         "1"},
        {"plain client", QStringLiteral("2"), {QStringLiteral("102"), QStringLiteral("101")}, "0.00", "0.00", "132.00", "2"},
        {"no client", QString(), {QStringLiteral("101"), QStringLiteral("102")}, "0.00", "0.00", "132.00", "0"},
    };
    // Follows the stored counter, which starts at 15; the three rounds make invoices 16, 17 and
    // 18.
    int numero = 15;
    for (const CasoRecargo& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Notes 101, 111 and 121 start the three rounds, so none of them meets a note stamped in
        // an earlier one.
        const int base = 101 + (numero - 15) * 10;
        notas({{base, 1, 60.00, 12.60, 10.00, 1.00}, {base + 1, 2, 40.00, 8.40}});
        QStringList tecleadas;
        // In the second round, for instance, the base is 111 and "102" becomes 111 + 102 - 101 =
        // 112.
        for (const QString& n : c.notas) tecleadas << QString::number(base + n.toInt() - 101);
        TF_FCDTO form;
        showActive(form);
        nuevaCon(form, c.cliente, tecleadas);
        ++numero;
        const std::string propuesto = std::to_string(numero);
        EXPECT_EQ(form.FACTURA->text().toStdString(), propuesto);
        EXPECT_EQ(lista(form.seleccion), tecleadas);
        // Stamped at once with the proposed number, before the invoice is written.
        EXPECT_EQ(enlaces()[std::to_string(base)], propuesto + "/S");
        EXPECT_EQ(enlaces()[std::to_string(base + 1)], propuesto + "/S");
        EXPECT_EQ(facturas().size(), static_cast<std::size_t>(numero - 16));
        // The proposed number is only the counter plus one: the counter itself does not move until
        // the invoice is posted.
        EXPECT_EQ(counter("N_FACT_CR"), std::to_string(numero - 1));

        key(form, Qt::Key_F5);
        EXPECT_EQ(form.ModoFactura, "Consulta");
        // Asserted, because back() on an empty list is undefined.
        ASSERT_EQ(facturas().size(), static_cast<std::size_t>(numero - 15));
        const Row f = facturas().back();
        EXPECT_EQ(f.at("FACTURA"), propuesto);
        EXPECT_EQ(f.at("C_FACTURA"), propuesto);
        EXPECT_EQ(f.at("C_CLIENTE"), c.cCliente);
        EXPECT_EQ(f.at("NETO1_EU"), "100.00");
        EXPECT_EQ(f.at("IVA1_EU"), "21.00");
        EXPECT_EQ(f.at("NETO2_EU"), "10.00");
        EXPECT_EQ(f.at("IVA2_EU"), "1.00");
        EXPECT_EQ(f.at("NETO3_EU"), "0.00");
        EXPECT_EQ(f.at("REQ1_EU"), c.req1);
        EXPECT_EQ(f.at("REQ2_EU"), c.req2);
        EXPECT_EQ(f.at("REQ3_EU"), "0.00");
        // The nets alone, 100 + 10; the taxes and the surcharge enter only in the total.
        EXPECT_EQ(f.at("IMPORTE_EU"), "110.00");
        EXPECT_EQ(f.at("TOTAL_EU"), c.total);
        EXPECT_EQ(f.at("PAGADA"), "F");
        // The rate fields are never given a rate by the invoicing: they read as 0.
        for (const char* tasa : {"IVA1", "IVA2", "REQ1", "REQ2"})
            EXPECT_TRUE(f.at(tasa).empty() || f.at(tasa) == "0.00") << tasa << " " << f.at(tasa);
        EXPECT_EQ(enlaces()[std::to_string(base)], propuesto + "/S");
        EXPECT_EQ(enlaces()[std::to_string(base + 1)], propuesto + "/S");
        EXPECT_EQ(counter("N_FACT_CR"), propuesto);
        // Once accepted the form is no longer inserting, so Escape closes it and the next round
        // starts with a new one.
        key(form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Amounts are whole units of 0.0001, so raw 100 is 0.01, and rates are whole units of 0.0001 %, so
// 52000 is 5.2 %. A surcharge in raw units is therefore amount x rate / 1,000,000.
TEST_F(invoicing, surchargeIsRoundedHalfToEvenAtTheFourthDecimal)
{
    // Two notes: 66.66 x 5.2 % = 3.46632; 0.50 x 1.4 % = 0.007; 0.10 x 0.5 % = 0.0005.
    const std::array<std::int64_t, 4> tipos = {52000, 14000, 5000, 0};
    documents::TImportesNota n;
    n.neto = {platform::Money::fromDouble(33.33), platform::Money::fromDouble(0.25), platform::Money::fromDouble(0.05),
              platform::Money()};
    n.base = n.neto[0] + n.neto[1] + n.neto[2];
    // The rate is applied to the summed nets, not note by note. For the first rate, 33.33 x 5.2 %
    // rounds to 1.7332 and twice that is 3.4664, while 66.66 x 5.2 % gives 3.4663. For the third,
    // 0.00025 rounds to 0.0002 and twice that is 0.0004, not 0.0005.
    const documents::TSumasFactura s = documents::SumarNotas({n, n}, true, tipos);
    EXPECT_EQ(s.req[0].toText(), "3.4663");
    EXPECT_EQ(s.req[1].toText(), "0.0070");
    EXPECT_EQ(s.req[2].toText(), "0.0005");
    // Two bases of 33.63 make 67.26, and 3.4663 + 0.0070 + 0.0005 = 3.4738 of surcharge makes up
    // the rest. The notes carry no tax here.
    EXPECT_EQ(s.total.toText(), "70.7338");
    EXPECT_EQ(documents::SumarNotas({n}, false, tipos).total.toText(), "33.6300");
    // Ties go to the even neighbour: 0.01 x 0.5 % = 0.00005, 0.03 x 0.5 % = 0.00015.
    EXPECT_EQ(documents::Recargo(platform::Money::fromRaw(100), 5000).raw(), 0);
    // 300 x 5000 / 1,000,000 = 1.5 goes to 2, while the 0.5 above goes to 0; rounding halves up
    // would have given 1 there. The negative amount mirrors the positive one, -1.5 to -2.
    EXPECT_EQ(documents::Recargo(platform::Money::fromRaw(300), 5000).raw(), 2);
    EXPECT_EQ(documents::Recargo(platform::Money::fromRaw(-300), 5000).raw(), -2);
}

TEST_F(invoicing, cancellingAndTakingOutReleaseNotesAndAnEmptyAcceptUsesNoNumber)
{
    notas({{101, 1, 10, 2.1}, {102, 1, 20, 4.2}, {103, 2, 30, 6.3}, {104, 2, 40, 8.4}});
    TF_FCDTO form;
    showActive(form);
    // Note 103 belongs to client 2 and is still accepted: a note typed by its number is not held
    // to the invoice's client, unlike the picker's list.
    nuevaCon(form, QStringLiteral("1"), {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")});
    ASSERT_EQ(lista(form.seleccion), (QStringList{"101", "102", "103"}));
    // Space on an entry of the list takes its note out: both fields emptied.
    form.seleccion->setFocus();
    form.seleccion->setCurrentRow(1);
    key(form, Qt::Key_Space);
    EXPECT_EQ(lista(form.seleccion), (QStringList{"101", "103"}));
    EXPECT_EQ(enlaces()["102"], "/");
    // The net of the two notes left, 10 + 30, without their tax; the 20 of note 102 has gone from
    // the sum.
    EXPECT_EQ(form.IMPORTE_EU->text(), QStringLiteral("40,00"));
    // F6: the notes still in the list are released with FACTURADO "N"; no invoice, no number.
    key(form, Qt::Key_F6);
    EXPECT_EQ(form.ModoFactura, "Consulta");
    // Note 102 stays with both fields empty because it was no longer in the list when F6 ran; 104
    // was never in it.
    EXPECT_EQ(enlaces(), (std::map<std::string, std::string>{{"101", "/N"}, {"102", "/"}, {"103", "/N"}, {"104", "/N"}}));
    EXPECT_TRUE(facturas().empty());
    // F5 with no note: the box, the new invoice cancelled, the counter untouched.
    key(form, Qt::Key_F2);
    key(form, Qt::Key_F5);
    EXPECT_EQ(boxes.texts().back(), shown("Sin albaranes :\rNo ha seleccionado ningún albaran."));
    EXPECT_EQ(form.ModoFactura, "Consulta");
    EXPECT_TRUE(facturas().empty());
    // Two invoices have been cancelled by now, one by F6 and one by the empty F5, and neither
    // moved the counter.
    EXPECT_EQ(counter("N_FACT_CR"), "15");
    // The next invoice still takes the number the cancelled ones proposed.
    nuevaCon(form, QStringLiteral("2"), {QStringLiteral("104")});
    key(form, Qt::Key_F5);
    ASSERT_EQ(facturas().size(), 1u);
    EXPECT_EQ(facturas()[0].at("FACTURA"), "16");
    EXPECT_EQ(enlaces()["104"], "16/S");
}

TEST_F(invoicing, aStampedNoteIsRefusedWithItsTextAndKeepsItsInvoice)
{
    // Three ways of being stamped: 101 by the invoice being made, 102 with a number of zeros and
    // 103 by invoice 9. The "S" is common to all and each is refused alike.
    notas({{101, 1, 10, 2.1}, {102, 1, 20, 4.2, 0, 0, "00000000", "S"}, {103, 1, 30, 6.3, 0, 0, "9", "S"}});
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("1"), {QStringLiteral("101")});
    const QString refused = shown("Albarán Facturado :\rEste albaran ya ha sido facturado.");
    for (const char* n : {"101", "102", "103"}) {
        SCOPED_TRACE(n);
        // The count taken before each try proves that one box, and no more, comes from that key.
        const std::size_t before = boxes.seen.size();
        type(form, QString::fromLatin1(n));
        key(form, Qt::Key_Return);
        ASSERT_EQ(boxes.seen.size(), before + 1);
        EXPECT_EQ(boxes.seen.back().text, refused);
        EXPECT_EQ(form.N_Albaran->text(), QString::fromLatin1(n));  // the box keeps its text
        // A refused number stays in the box, so it has to be cleared or the next one would be
        // typed onto it.
        form.N_Albaran->clear();
    }
    EXPECT_EQ(lista(form.seleccion), QStringList{"101"});
    EXPECT_EQ(enlaces(), (std::map<std::string, std::string>{{"101", "16/S"}, {"102", "00000000/S"}, {"103", "9/S"}}));
    // A number that does not exist is passed over in silence.
    const std::size_t before = boxes.seen.size();
    type(form, QStringLiteral("999"));
    key(form, Qt::Key_Return);
    // No new box, and the number box is emptied, where a refused note would have left its text.
    EXPECT_EQ(boxes.seen.size(), before);
    EXPECT_EQ(form.N_Albaran->text(), QString());
    key(form, Qt::Key_F6);
}

TEST_F(invoicing, deleteAndModifyShowTheLawNoticeAndChangeNothing)
{
    notas({{101, 1, 10, 2.1}});
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("1"), {QStringLiteral("101")});
    key(form, Qt::Key_F5);
    // Copies of the invoices and of the notes' links, compared whole at the end so that a change
    // in any field read would show.
    const auto antes = facturas();
    const auto enlacesAntes = enlaces();
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4}) {
        const std::size_t n = boxes.seen.size();
        key(form, k);
        ASSERT_EQ(boxes.seen.size(), n + 1);
        EXPECT_EQ(boxes.seen.back().title, "VENDARO_LOCAL");
        // Only the opening of the notice is compared; the rest of its text is free to change
        // without breaking this.
        EXPECT_TRUE(boxes.seen.back().text.startsWith(
            shown("Aviso : \r\rDesde el pasado 11/10/2021, \"La Ley General Tributaria\"")))
            << boxes.seen.back().text.toStdString();
        // Neither key may leave the form in editing, or F5 could then write over an issued
        // invoice.
        EXPECT_EQ(form.ModoFactura, "Consulta");
    }
    EXPECT_EQ(facturas(), antes);
    EXPECT_EQ(enlaces(), enlacesAntes);
}

TEST_F(invoicing, unknownClientIsRefusedAndClosingWhileInsertingIsRefused)
{
    TF_FCDTO form;
    showActive(form);
    key(form, Qt::Key_F2);
    key(form, Qt::Key_Return);
    // No client has this code. Return must leave the field at 0 and the focus in the box, so that
    // another code can be typed.
    type(form, QStringLiteral("77"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(boxes.texts().back(), shown("Cliente no encontrado :\rNo existe ese CLiente!"));
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("CLIENTE").AsInteger(), 0);
    EXPECT_EQ(focusName(form), "CLIENTE");
    key(form, Qt::Key_Escape);
    EXPECT_EQ(boxes.texts().back(), shown("No se puede cerrar la ventana : \rSe está insertando/editando un registro."));
    EXPECT_TRUE(form.isVisible());
    // The insertion has to be cancelled first; only then does the same Escape that was refused
    // above close the form and the tables it opened.
    key(form, Qt::Key_F6);
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_FALSE(dm->TB_FAC_CDTO.Active());
}

}  // namespace facturatest

namespace facturatest {

TEST_F(invoicing, openedToPrintItShowsThatInvoiceAndLeavesTheSaleScreensTablesOpen)
{
    notas({{101, 1, 10, 2.1}, {102, 2, 20, 4.2}});
    {
        // The form lives in its own block so that it is gone, with its tables closed, before the
        // sale screen's tables are opened below.
        TF_FCDTO form;
        showActive(form);
        nuevaCon(form, QStringLiteral("1"), {QStringLiteral("101")});
        key(form, Qt::Key_F5);
        nuevaCon(form, QStringLiteral("2"), {QStringLiteral("102")});
        key(form, Qt::Key_F5);
        key(form, Qt::Key_Escape);
    }
    std::vector<std::string> impresas;
    std::string actual;
    // The printer reads the table at the moment it is called, which shows that the form had
    // already moved to the invoice and did not just pass its number on.
    documents::RegistrarImpresorFacturas([&](const documents::TPeticionFactura& p) {
        impresas.push_back(p.numero);
        actual = dm->TB_FAC_CDTO.FieldByName("C_FACTURA").AsString();
        EXPECT_EQ(p.clase, documents::ClaseFactura::Albaranes);
        EXPECT_FALSE(p.directa);
    });
    // Opened before the form, so the form must find them open and leave them so; the invoice and
    // note tables, which it opens itself, must be closed at the end.
    dm->TB_CLIENTES.Open();  // the sale screen's
    dm->TB_FPAGOS.Open();
    {
        TF_FCDTO form;
        // The trailing space must be trimmed, since the printer gets "16". It is also the first of
        // two invoices, so a form that stayed on the last one would show 17.
        form.FacturaAImprimir = "16 ";
        showActive(form);
        // Showing the form is enough to print; no key has been sent yet. F11 then prints the same
        // invoice again.
        EXPECT_EQ(impresas, std::vector<std::string>{"16"});
        EXPECT_EQ(actual, "16");
        EXPECT_EQ(form.p_datos->DataSource()->GetDataSet()->FieldByName("N_ALBARAN").AsInteger(), 101);
        EXPECT_EQ(form.ModoFactura, "Consulta");
        key(form, Qt::Key_F11);
        EXPECT_EQ(impresas, (std::vector<std::string>{"16", "16"}));
        key(form, Qt::Key_Escape);
    }
    // The callback holds references to locals of this test, so it has to be removed before they go
    // out of scope.
    documents::RegistrarImpresorFacturas(nullptr);
    EXPECT_TRUE(dm->TB_CLIENTES.Active());
    EXPECT_TRUE(dm->TB_FPAGOS.Active());
    EXPECT_FALSE(dm->TB_FAC_CDTO.Active());
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
}

TEST_F(invoicing, collectedSwitchTurnsTheInvoiceBetweenCollectedAndPending)
{
    notas({{101, 1, 10, 2.1}});
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("1"), {QStringLiteral("101")});
    key(form, Qt::Key_F5);
    EXPECT_TRUE(form.lb_pendiente->isVisible());
    EXPECT_FALSE(form.lb_cobrada->isVisible());
    // The key must leave the invoice as it is; only the click on the button turns it.
    key(form, Qt::Key_F9);  // a button only
    EXPECT_EQ(facturas()[0].at("PAGADA"), "F");
    QTest::mouseClick(form.btn_completo, Qt::LeftButton);
    EXPECT_EQ(facturas()[0].at("PAGADA"), "T");
    // Turning the switch writes to an invoice that already has its number: it keeps 16, and the
    // counter must not move either.
    EXPECT_EQ(facturas()[0].at("FACTURA"), "16");
    EXPECT_TRUE(form.lb_cobrada->isVisible());
    EXPECT_FALSE(form.lb_pendiente->isVisible());
    QTest::mouseClick(form.btn_completo, Qt::LeftButton);
    EXPECT_EQ(facturas()[0].at("PAGADA"), "F");
    EXPECT_EQ(counter("N_FACT_CR"), "16");
}

}  // namespace facturatest

namespace facturatest {

TEST_F(invoicing, drawerWithoutATicketPortSaysSoAndAnEmptyDateIsTheWorkDate)
{
    // With this value the form takes it that no port is set, and F12 ends in the message.
    menu->PtoTicket = "Nada";
    TF_FCDTO form;
    showActive(form);
    key(form, Qt::Key_F12);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Puerto Impresora no definido : \rVaya  a la opción del menu "
                                               "utilidades/parametros \ry seleccione el puerto por el que opera la "
                                               "Impresora de Ticket.")});
    key(form, Qt::Key_F2);
    ASSERT_EQ(focusName(form), "FECHA");
    // Selecting everything and deleting it leaves the date box really empty, so that Return has to
    // supply the date.
    QTest::keyClick(form.FECHA, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.FECHA, Qt::Key_Backspace);
    key(form, Qt::Key_Return);
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("FECHA").AsDateTime(), menu->FechaTrabajo);
    key(form, Qt::Key_F6);
}

TEST_F(invoicing, restrictedLoginAboveLevelTwoHasNoDrawer)
{
    menu->PtoTicket = "Nada";
    menu->Restringido = true;
    menu->NivelSeguridad = 3;
    // Built after the login values are set, so that it can take them into account when it is
    // shown.
    TF_FCDTO restringido;
    showActive(restringido);
    EXPECT_FALSE(restringido.btn_cajon->isVisible());
    key(restringido, Qt::Key_F12);
    // The port is unset here too, and F12 would give the message of the test before; no box at all
    // means the key itself was stopped.
    EXPECT_TRUE(boxes.seen.empty());
}

}  // namespace facturatest
