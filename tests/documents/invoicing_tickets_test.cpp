// The invoice of cash tickets, twin of the delivery-note invoice: its own table, counter
// and texts; an empty F5 keeps the invoice being made; a click takes a ticket out; an
// empty number box does nothing; the ticket search looks in the work month's quarter
// folder when the shop keeps its sales by quarter.
#include <QApplication>

#include "datamodel/frmview1.h"
#include "datamodel/udatos_schema.h"
#include "tests/documents/facturafixture.h"

namespace facturatest {

TEST_F(invoicing, ticketInvoiceKeepsEditingOnAnEmptyAcceptAndTakesTicketsOutByAClick)
{
    notas({{201, 0, 10, 2.1}, {202, 0, 20, 4.2, 5, 0.5}, {203, 0, 30, 6.3}}, true);
    TF_FCTO form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Facturación de  Ventas - Facturas Simplificadas (Importes Imp.Incluidos)");
    EXPECT_EQ(form.Label5->text(), "Factura Simplificada a Facturar :");
    nuevaCon(form, QStringLiteral("1"), {});
    EXPECT_EQ(form.FACTURA->text(), "41");
    // Enter in the empty box: nothing at all.
    key(form, Qt::Key_Return);
    EXPECT_TRUE(boxes.seen.empty());
    // F5 with no ticket: the box, and the invoice is still being made.
    key(form, Qt::Key_F5);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Sin albaranes :\rNo ha seleccionado ningún albaran.")});
    EXPECT_EQ(form.ModoFactura, "Edicion");
    EXPECT_EQ(dm->TB_FAC_CTDO.State(), platform::DataSetState::Insert);
    form.N_Albaran->setFocus();
    type(form, QStringLiteral("201"));
    key(form, Qt::Key_Return);
    type(form, QStringLiteral("201"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(boxes.texts().back(), shown("Albarán Facturado :\rEste albaran ya ha sido facturado."));
    EXPECT_EQ(form.N_Albaran->text(), QString());  // emptied, refused or not
    type(form, QStringLiteral("202"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(lista(form.seleccion), (QStringList{"201", "202"}));
    // A click on an entry takes its ticket out, which can then be added again.
    QTest::mouseClick(form.seleccion->viewport(), Qt::LeftButton, {},
                      form.seleccion->visualItemRect(form.seleccion->item(0)).center());
    EXPECT_EQ(lista(form.seleccion), QStringList{"202"});
    EXPECT_EQ(enlaces(true)["201"], "/");
    form.N_Albaran->setFocus();
    type(form, QStringLiteral("201"));
    key(form, Qt::Key_Return);
    key(form, Qt::Key_F5);
    EXPECT_EQ(form.ModoFactura, "Consulta");
    ASSERT_EQ(facturas(true).size(), 1u);
    const Row f = facturas(true)[0];
    EXPECT_EQ(f.at("FACTURA"), "41");
    EXPECT_EQ(f.at("D_CLIENTE"), "RECARGO SL");
    EXPECT_EQ(f.at("NETO1_EU"), "30.00");
    EXPECT_EQ(f.at("NETO2_EU"), "5.00");
    EXPECT_EQ(f.at("REQ1_EU"), "1.56");
    EXPECT_EQ(f.at("REQ2_EU"), "0.07");
    EXPECT_EQ(f.at("IMPORTE_EU"), "35.00");
    EXPECT_EQ(f.at("TOTAL_EU"), "43.43");
    EXPECT_EQ(enlaces(true), (std::map<std::string, std::string>{{"201", "41/S"}, {"202", "41/S"}, {"203", "/N"}}));
    EXPECT_EQ(counter("N_FACT_CO"), "41");
    EXPECT_EQ(counter("N_FACT_CR"), "15");
    // F6 after an addition releases the ticket.
    nuevaCon(form, QStringLiteral("2"), {QStringLiteral("203")});
    EXPECT_EQ(enlaces(true)["203"], "42/S");
    key(form, Qt::Key_F6);
    EXPECT_EQ(enlaces(true)["203"], "/N");
    EXPECT_EQ(facturas(true).size(), 1u);
}

TEST_F(invoicing, ticketSearchLooksInTheQuarterFolderWhenSalesAreKeptByQuarter)
{
    notas({{201, 0, 10, 2.1}}, true);
    // The second quarter's own ticket file, holding ticket 9 only.
    const std::string trimestre = menu->DirDatos + "/" + std::to_string(kAno) + "/02";
    std::filesystem::create_directories(trimestre);
    {
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, dm->Decl(dm->TB_CTDO_CAB));
        t.CreateIfNotFound = true;
        t.SetDbfFileName(trimestre + "/datos_cc.dbf");
        t.Open();
        t.Append();
        t.FieldByName("N_ALBARAN").SetAsInteger(9);
        t.FieldByName("C_ALBARAN").SetAsString("9");
        t.Post();
        t.Close();
    }
    struct Caso {
        char opcion;
        const char* tecleado;
        const char* devuelto;
    };
    for (const Caso& c : {Caso{'S', "9", "9"}, Caso{'N', "201", "201"}}) {
        SCOPED_TRACE(c.opcion);
        menu->OpcionesGenerales.Poner(shell::Opcion::Trimestres, c.opcion);
        menu->MesTrabajo = 5;
        TF_FCTO form;
        showActive(form);
        nuevaCon(form, QStringLiteral("1"), {});
        QString titulo;
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<datamodel::forms::TfrmVisor1*>(QApplication::activeModalWidget());
            if (!v) return;
            titulo = v->windowTitle();
            QTest::keyClicks(v->ed_buscar, QString::fromLatin1(c.tecleado));
            QTest::keyClick(v->ed_buscar, Qt::Key_Return);
        });
        QTest::keyClick(form.N_Albaran, Qt::Key_F10);
        EXPECT_EQ(titulo, "Busqueda en el Fichero de Ventas de Contado");
        EXPECT_EQ(form.N_Albaran->text(), QString::fromLatin1(c.devuelto));
        EXPECT_EQ(form.seleccion->count(), 0);  // nothing is taken until it is accepted
        key(form, Qt::Key_F6);
        key(form, Qt::Key_Escape);
    }
}

}  // namespace facturatest

#include "documents/registro.h"
#include "shell/formregistry.h"

namespace facturatest {

TEST_F(invoicing, saleScreensOpenTheTicketInvoiceToPrintAndTheMainWindowFindsBothForms)
{
    notas({{201, 0, 10, 2.1}}, true);
    {
        TF_FCTO form;
        showActive(form);
        nuevaCon(form, QStringLiteral("2"), {QStringLiteral("201")});
        key(form, Qt::Key_F5);
        key(form, Qt::Key_Escape);
    }
    documents::RegisterForms();
    EXPECT_NE(shell::FormFor(5, 1), nullptr);
    EXPECT_NE(shell::FormFor(5, 2), nullptr);
    std::vector<std::string> impresas;
    QString forma;
    documents::RegistrarImpresorFacturas([&](const documents::TPeticionFactura& p) {
        impresas.push_back(p.numero + "/" + dm->TB_FAC_CTDO.FieldByName("C_FACTURA").AsString());
        EXPECT_EQ(p.clase, documents::ClaseFactura::Tickets);
        if (p.padre) forma = p.padre->objectName();
        QTimer::singleShot(0, [] {
            if (auto* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Escape);
        });
    });
    dm->TB_CLIENTES.Open();
    dm->TB_FPAGOS.Open();
    documents::AbrirFacturaAImprimir(documents::ClaseFactura::Tickets, "41");
    EXPECT_EQ(impresas, std::vector<std::string>{"41/41"});
    EXPECT_EQ(forma, "F_FCTO");
    EXPECT_TRUE(dm->TB_CLIENTES.Active());
    EXPECT_FALSE(dm->TB_FAC_CTDO.Active());
    EXPECT_FALSE(dm->TB_CTDO_CAB.Active());
    documents::RegistrarImpresorFacturas(nullptr);
    documents::RegistrarFacturaAImprimir(nullptr);
    shell::ClearForms();
}

}  // namespace facturatest
