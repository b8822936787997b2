// The invoicing form as it opens: its captions by price mode, tax regime and the year's
// rates, and an invoice file another desktop holds.
#include "tests/documents/facturafixture.h"

namespace facturatest {

TEST_F(invoicing, captionsFollowThePriceModeTheTaxRegimeAndTheYearsRates)
{
    struct Caso {
        const char* modo;
        char regimen;
        const char *titulo, *iva1;
    };
    // Price mode "C" titles the form as tax included and "S" as net. Regime 'P' names the tax "Iva
    // 21%", 'I' names it "IGIC 21%", and 'N' leaves a bare "Iva" without a rate.
    for (const Caso& c : {Caso{"C", 'P', "Facturación de Ventas - Albaranes (Importes Imp.Incluidos)", "Iva 21%"},
                          Caso{"S", 'I', "Facturación de Ventas - Albaranes (Importes Netos)", "IGIC 21%"},
                          Caso{"S", 'N', "Facturación de Ventas - Albaranes (Importes Netos)", "Iva"}}) {
        SCOPED_TRACE(c.titulo);
        // Both settings go in before the form is built, because the captions are read straight
        // after construction, without showing it.
        menu->ModoPrecios = c.modo;
        menu->OpcionesGenerales.Poner(shell::Opcion::Impuesto, c.regimen);
        TF_FCDTO form;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(form.lb_iva[0]->text(), QString::fromUtf8(c.iva1));
        EXPECT_EQ(form.lb_neto[0]->text(), "Neto 21%");
        EXPECT_EQ(form.lb_req[0]->text(), "Req.5,2%");
        EXPECT_EQ(form.lb_req[1]->text(), "Req.1,4%");
        EXPECT_EQ(form.Label5->text(), "Nº Albaran a Facturar :");
        EXPECT_EQ(form.p_datos->Columns()[2].title, "Factura");
    }
}

TEST_F(invoicing, anInvoiceFileHeldElsewhereIsReportedAndOnlyEscActs)
{
    testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", file(anual("datos_fd.dbf")), "18"});
    // Waits until the other process reports that it is ready; a form built earlier could still
    // open the file.
    ASSERT_EQ(otro.next().rfind("ready 0", 0), 0u);
    TF_FCDTO form;
    // The message comes from the constructor, before the form is shown.
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Se ha producido un Error : \rNo se puede abrir el Fichero de Facturas - Albaranes")});
    // An empty mode marks a form that could not open its invoices; F2 must leave it so and write
    // nothing.
    EXPECT_TRUE(form.ModoFactura.isEmpty());
    showActive(form);
    key(form, Qt::Key_F2);
    EXPECT_TRUE(form.ModoFactura.isEmpty());
    EXPECT_TRUE(facturas().empty());
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace facturatest
