// The credit-sale summaries and the pending delivery notes driven as a person at the
// counter would: the four layouts over the delivery notes, the per-payment work table
// "datos_cD1.dbf", the client of the date selection, the client-name selection, and the
// pending list printed as the automatic invoicing form leaves its table.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "reports/fimp_cdto1.h"
#include "reports/fimp_cdto2.h"
#include "tests/reports/ventasfixture.h"

namespace {

using reports::forms::TF_IMP_ACDTO;
using reports::forms::TF_IMP_ACDTO1;
using reportstest::kNotas;
using reportstest::sales;

// Each case prints with a form of its own from the selection the form starts with, which takes in
// all five notes of kNotas; the work table is read once after the loop, as the last case leaves
// it.
TEST_F(sales, creditLayoutsListTheDeliveryNotesWithTheirClients)
{
    struct Caso {
        bool desglose, fpagos;
        QString titulo;
        QStringList numeros, presentes;
    };
    // The figures come from kNotas: the totals 30 + 40 + 25 + 10 + 5 make 110,00, less 19,10 of
    // tax 90,90. By payment, TARJETA adds 30 of 201 and 10 of 203 for 40,00, and the cash of 203
    // is 20 less 5 of change, 15,00, so 203 is listed twice. In the last case 65,00 is 202 and 203
    // together (40 + 25), neighbours with FCOBRO 3.
    const std::vector<Caso> casos = {
        {true, false, "Relación de Ventas - Albaranes", {"201", "202", "203", "204", "205"}, {"110,00", "90,90"}},
        {false, false, "Relación de Ventas - Albaranes ", {"201", "202", "203", "204", "205"}, {"110,00", "S"}},
        // By method code: 0 (205), 1 (201, 203's card), 3 (203's cash), 4 (204); 202 unpaid.
        {true, true, "Relación de Ventas - Albaranes", {"205", "201", "203", "203", "204"}, {"TARJETA", "40,00", "15,00"}},
        // Over the headers in number order, a group each time FCOBRO changes.
        {false, true, "Relación de Ventas - Albaranes", {"201", "202", "203", "204", "205"}, {"TALON", "65,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.desglose).arg(c.fpagos).toStdString());
        pages.shown.clear();
        TF_IMP_ACDTO form;
        showActive(form);
        EXPECT_EQ(form.windowTitle(), "Resumen de Operaciones : Ventas - Albaranes");
        marcar(form, "desglose", c.desglose);
        marcar(form, "fpagos", c.fpagos);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        // Compared whole, so the blank that ends the second case's title counts.
        EXPECT_EQ(pages.shown[0].title, c.titulo);
        const QStringList t = ultimo();
        EXPECT_EQ(t.count("Relación de Facturas  / Serie : FA"), 1);
        EXPECT_EQ(numeros(), c.numeros) << t.join('|').toStdString();
        // A text must equal a whole item of the preview, so "S" is not met by a longer word
        // holding that letter.
        for (const QString& p : c.presentes)
            EXPECT_TRUE(t.contains(p)) << p.toStdString() << "\n" << t.join('|').toStdString();
        EXPECT_TRUE(t.contains("ALONSO"));
        EXPECT_FALSE(form.isVisible());
    }
    // The grouped copy: each payment of each note, the client's code and name with it.
    EXPECT_EQ(dbfread(yearFile("datos_cD1.dbf"), {"N_ALBARAN", "FCOBRO", "ENTREGA", "SITUACION", "CLIENTE", "NOMBRE"}),
              QStringList({"201|1|30||11|ALONSO", "203|3|15|*|11|ALONSO", "203|1|10|*|11|ALONSO", "204|4|10||13|1ALFA",
                           "205|0|5||0|"}));
    // With the last argument true the reader gives the field list in place of the rows: the
    // grouped copy must have the names, types, lengths and decimals of datos_dc.dbf, in the same
    // order.
    EXPECT_EQ(dbfread(yearFile("datos_cD1.dbf"), {}, true), dbfread(yearFile("datos_dc.dbf"), {}, true));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(sales, creditDateSelectionTakesOneClientWhenItsCodeIsTyped)
{
    struct Caso {
        QString cliente;
        QStringList numeros;
    };
    // The dates run from day 0 to day 1, so 204, of the day before, is out in each case. An empty
    // code and "0" both leave the client open, which is why 205, without client, stays.
    const std::vector<Caso> casos = {
        {"", {"201", "202", "203", "205"}},
        {"0", {"201", "202", "203", "205"}},
        {"11", {"201", "203"}},
        {"12", {"202"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente.toStdString());
        pages.shown.clear();
        TF_IMP_ACDTO form;
        showActive(form);
        EXPECT_FALSE(form.cli->isVisible());
        item(form, TF_IMP_ACDTO::kItemFecha);
        EXPECT_TRUE(form.cli->isVisible());
        EXPECT_TRUE(form.lb_cli1->isVisible());
        captura(form, QStringLiteral("tf_imp_acdto_fecha"));
        EXPECT_FALSE(form.btn_buscar_desde->isVisible());
        EXPECT_EQ(form.EDIT1->text(), texto(0));
        typeIn(form, form.EDIT2, texto(1) + "X");  // digits and "/" only
        EXPECT_EQ(form.EDIT2->text(), texto(1));
        if (!c.cliente.isEmpty()) typeIn(form, form.cli, c.cliente);
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        QStringList vistos = numeros();
        // The order of the listing is not fixed by this test, so only which notes appear is
        // compared.
        vistos.sort();
        EXPECT_EQ(vistos, c.numeros);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(sales, creditClientSelectionListsByNameFromA)
{
    struct Caso {
        QString desde, hasta;
        QStringList numeros;
    };
    // Typed bounds turn to upper case, so "b" to "bermudez" selects from B to BERMUDEZ and leaves
    // ALONSO below it.
    const std::vector<Caso> casos = {
        // The starting bounds: names from "A"; one starting with a digit or without name is left out.
        {"", "", {"201", "203", "202"}},
        {"b", "bermudez", {"202"}},
        {"ALONSO", "ALONSO", {"201", "203"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde.toStdString());
        pages.shown.clear();
        TF_IMP_ACDTO form;
        showActive(form);
        item(form, TF_IMP_ACDTO::kItemCliente);
        EXPECT_EQ(form.EDIT1->text(), "A" + QString(49, ' '));
        EXPECT_EQ(form.EDIT2->text(), QString(50, 'Z'));
        EXPECT_FALSE(form.cli->isVisible());
        if (!c.desde.isEmpty()) {
            typeIn(form, form.EDIT1, c.desde);
            typeIn(form, form.EDIT2, c.hasta);
            EXPECT_EQ(form.EDIT1->text(), c.desde.toUpper());
        }
        imprimir(form);
        ASSERT_EQ(pages.shown.size(), 1u);
        // By client name (the notes of one client in the tag's order among equal keys).
        QStringList vistos = numeros();
        EXPECT_EQ(vistos.size(), c.numeros.size());
        // Names are compared, not numbers, since 201 and 203 share a key and either may come
        // first. The second limit is needed because the size check above does not stop the test: a
        // longer listing would read past the expected numbers.
        for (int i = 0; i < vistos.size() && i < c.numeros.size(); ++i)
            EXPECT_EQ(nombreDe(vistos[i]), nombreDe(c.numeros[i])) << vistos.join(',').toStdString();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(sales, creditReversedBoundsAreToldAndPrintNothing)
{
    TF_IMP_ACDTO form;
    showActive(form);
    // The refusals go first: rehusada wants no datos_cD1.dbf in the year's folder, and the print
    // that ends the test, with this box ticked, may leave one. One form serves throughout, since a
    // refusal keeps it open.
    marcar(form, "fpagos", true);
    const char* trabajo = "datos_cD1.dbf";
    rehusada(form, 0, "300", "200", "El Nº de Albaran Inicial no puede ser mayor que el final", trabajo);
    rehusada(form, 1, texto(1), texto(0), "La Fecha Inicial no puede ser mayor que la Final", trabajo);
    rehusada(form, 1, "31/02/2026", texto(0), "'31/02/2026' no es una fecha válida", trabajo);
    rehusada(form, 2, "Z", "A", "El cliente inicial no puede ser mayor que el Final", trabajo);
    // The number selection: "0" .. "999999", eight digits at most; emptied, "9999999".
    item(form, 0);
    EXPECT_EQ(form.EDIT1->text(), "0");
    EXPECT_EQ(form.EDIT2->text(), "999999");
    EXPECT_EQ(form.EDIT1->maxLength(), 8);
    captura(form, QStringLiteral("tf_imp_acdto"));
    typeIn(form, form.EDIT2, "");
    imprimir(form);
    // The form itself fills the emptied bound while printing, with seven nines where the starting
    // value has six.
    EXPECT_EQ(form.EDIT2->text(), "9999999");
    // The previews are not cleared in this test, so a single one also shows that the four refusals
    // printed nothing.
    EXPECT_EQ(pages.shown.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

// The pending list over the credit headers as the automatic invoicing form leaves them.
TEST_F(sales, pendingListPrintsTheInvoicingFilterByNumberOrDateWithoutLogoAndKeepsIt)
{
    // A real picture goes into the program's folder, so the image check further down cannot pass
    // merely for want of a logo file.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString(menu->DirAplicacion + "vendaro.jpg")));
    engine::TDvDbf& notas = dm->TB_CDTO_CAB;
    notas.SetHideDeletedRecs(true);
    notas.Open();
    // Drops 202, which carries invoice FA000001, and 205, whose client is 0; 201, 203 and 204
    // remain.
    notas.SetFilterTo("Factura='        ' .AND. CLIENTE<>0");
    struct Caso {
        int item;
        QStringList numeros;
    };
    // Item 0 goes by number and item 1 by date: 204 is of day -1, 201 of day 0, 203 of day 1. The
    // table is not opened or filtered again between the two, so the second print relies on how the
    // first left it.
    for (const Caso& c : {Caso{0, {"201", "203", "204"}}, Caso{1, {"204", "201", "203"}}}) {
        SCOPED_TRACE(c.item);
        pages.shown.clear();
        {
            // The inner block destroys the form before the table is looked at, so the state
            // checked below is what outlives it.
            TF_IMP_ACDTO1 form;
            showActive(form);
            EXPECT_EQ(form.windowTitle(), "\"Albaranes  Ptes.Facturar\"");
            captura(form, QStringLiteral("tf_imp_acdto1"));
            reactivate(form);
            auto* r = form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(c.item));
            ASSERT_NE(r, nullptr);
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
            key(form, Qt::Key_Return);
            EXPECT_FALSE(form.isVisible());
        }
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(numeros(), c.numeros);
        const QStringList t = ultimo();
        EXPECT_TRUE(t.contains("Relación de Albaranes de Crédito Ptes. Facturar"));
        EXPECT_TRUE(t.contains("65,00"));  // 30,00 + 25,00 + 10,00
        for (const auto& i : pages.shown[0].pages.at(0).items)
            EXPECT_FALSE(i.kind == report::PageItem::Image && !i.image.isNull());
        // The table stays open, filtered and in the order chosen, for the invoicing form.
        ASSERT_TRUE(notas.Active());
        QStringList vistos;
        notas.First();
        while (!notas.Eof()) {
            vistos << QString::number(notas.FieldByName("N_ALBARAN").AsInteger());
            notas.Next();
        }
        EXPECT_EQ(vistos, c.numeros);
    }
    // The table belongs to the data module, so the filter set by this test is taken off before
    // closing it.
    notas.SetFilterTo("");
    notas.Close();
    EXPECT_TRUE(errors.empty());
}

// The class names come back in the order of the entries, so a swap of the near-alike TF_IMP_ACDTO
// and TF_IMP_ACDTO1 would show.
TEST_F(sales, theMovementsChooserAndTheInvoicingFormOpenTheThreeForms)
{
    EXPECT_EQ(abiertasDesdeElMenu(shell::extra::kSeccion, {{shell::extra::kListadoContado, "contado"},
                                                           {shell::extra::kListadoCredito, "credito"},
                                                           {shell::extra::kListadoPtesFacturar, "pendientes"}}),
              QStringList({"TF_IMP_ACTDO", "TF_IMP_ACDTO", "TF_IMP_ACDTO1"}));
    EXPECT_TRUE(boxes.seen.empty());
}

}  // namespace
