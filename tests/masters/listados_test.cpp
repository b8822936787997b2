// The list reports of the master files, written to PDF and read back by pdftotext; the
// client sheet printed from the client form shows the current client only.
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include "datamodel/cdbedit.h"
#include "datamodel/qrprev.h"
#include "masters/ffclientes.h"
#include "masters/prn_art.h"
#include "masters/prn_cli1.h"
#include "masters/prn_fam.h"
#include "masters/prn_fpag.h"
#include "masters/prn_prv1.h"
#include "tests/masters/mastersfixture.h"
#include "tests/support/escalatiempo.h"

using namespace masters::forms;
using masterstest::files;

namespace {

// The text of a report's PDF as pdftotext -layout reads it.
QString pdfText(report::Report& r)
{
    // The folder goes away with this object when the function returns, so the PDF has to be read
    // back before then.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listado.pdf"));
    QString error;
    // An expectation and not an assertion, because a function that returns a value cannot use the
    // fatal kind; the report's own error text goes into the failure message.
    EXPECT_TRUE(r.exportPdf(file, &error)) << error.toStdString();
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps what is printed side by
    // side on one text line, which the line checks of the family list depend on.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // The output is complete only once the process has ended; the limit of 30000 ms is passed
    // through ScaledMs.
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

void expectAll(const QString& text, const QStringList& parts)
{
    // Each part is looked for on its own, so neither order nor position is checked. A failure
    // prints the missing part and the whole text, and the loop goes on to the next one.
    for (const QString& part : parts)
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin:\n" << text.toStdString();
}

using masterstest::Previews;

}  // namespace

TEST_F(files, familyAndPaymentListsPrintEveryRecord)
{
    // Three records, so that the one deleted below has a live neighbour on each side.
    add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}},
                          {{"CODIGO_F", 2}, {"FAMILIA", "FRUTAS"}},
                          {{"CODIGO_F", 3}, {"FAMILIA", "LIMPIEZA"}}});
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}, {{"CODIGO", 234}, {"FPAGO", "TARJETA"}}});
    engine::TDvDbf& families = dm->TB_FAMILIAS;
    // add() closes a table that it opened itself, so it is opened again here before moving in it.
    families.Open();
    // Fatal on failure, since Delete acts on the current record and would otherwise mark another
    // family.
    ASSERT_TRUE(families.FindExact("2"));
    families.Delete();  // shown, as a table that does not hide deleted records shows it
    families.First();
    Tprn_Familias fam(families);
    EXPECT_EQ(fam.title, "Relación de Familias de Artículos");
    EXPECT_EQ(fam.page.paper, report::Paper::Letter);
    const QString f = pdfText(fam);
    expectAll(f, {"Relación de Familias (Artículos)", "Fecha Emisión :", "Página 1", "Código", "Descripción de la Familia",
                  "BEBIDAS", "LIMPIEZA"});
    const QStringList lines = f.split(QLatin1Char('\n'));
    // The asterisk must stand on the same line as its record: the deleted FRUTAS carries it and
    // the live BEBIDAS does not. Looking for it in the whole text could not tell which family is
    // marked.
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("FRUTAS"))) {
            EXPECT_TRUE(line.contains(QLatin1Char('*'))) << line.toStdString();
        }
        if (line.contains(QLatin1String("BEBIDAS"))) {
            EXPECT_FALSE(line.contains(QLatin1Char('*'))) << line.toStdString();
        }
    }

    dm->TB_FPAGOS.Open();
    Tprn_Fpagos fp(dm->TB_FPAGOS);
    EXPECT_EQ(fp.title, "Relación de Formas de Pago");
    EXPECT_EQ(fp.page.paper, report::Paper::Letter);
    expectAll(pdfText(fp), {"Relación de Formas de Pago", "Descripción de la Forma de Pago", "CONTADO", "TARJETA", "234"});
}

TEST_F(files, articleListPrintsCodesAndReferences)
{
    // The second record sets neither CODIGO nor REF_SECUN, so the list is also tried with a row
    // that has only a description and a reference.
    add(dm->TB_ARTICULOS,
        {{{"CODIGO", 12345}, {"DESCRIPCIO", "AGUA MINERAL 1L"}, {"REFERENCIA", "8410000000011"}, {"REF_SECUN", "AGUA1"}},
         {{"DESCRIPCIO", "PAN DE MOLDE"}, {"REFERENCIA", "8410000000028"}}});
    dm->TB_ARTICULOS.Open();
    Tprn_Articulos art(dm->TB_ARTICULOS);
    EXPECT_EQ(art.title, "Relación de Articulos");
    EXPECT_EQ(art.page.paper, report::Paper::A4);
    // The code 12345 is a number and prints with a thousands dot, as 12.345; the references are
    // text and keep their digits unbroken.
    expectAll(pdfText(art), {"Relación de Artículos", "Código", "Artículo", "Referencia", "Ref. Secun.", "12.345",
                             "AGUA MINERAL 1L", "8410000000011", "AGUA1", "PAN DE MOLDE", "8410000000028"});
}

TEST_F(files, partySheetsPrintTheirFields)
{
    // The client below has F_PAGO 2, which is this record's CODIGO. Its sheet has to print the
    // name RECIBO and not the number, so this table is opened before the sheet is built.
    add(dm->TB_FPAGOS, {{{"CODIGO", 2}, {"FPAGO", "RECIBO"}}});
    add(dm->TB_PROVEEDORES, {{{"CODIGO", 7},
                              {"NOMBRE", "DISTRIBUCIONES SUR"},
                              {"NIF", "B12345678"},
                              {"DPTO", "COMPRAS"},
                              {"DOMICILIO", "CALLE MAYOR 1"},
                              {"LOCALIDAD", "SEVILLA"},
                              {"PROVINCIA", "SEVILLA"},
                              {"WEB", "www.sur.example"},
                              {"EMAIL", "pedidos@sur.example"}}});
    add(dm->TB_CLIENTES, {{{"CODIGO", 9},
                           {"NOMBRE", "ANA GIL"},
                           {"TARIFA", 3},
                           {"DTO", 5},
                           {"F_PAGO", 2},
                           {"BANCO", "ES12 3456"},
                           {"RECARGO", "S"},
                           {"EXCENTO", "N"},
                           {"LOCALIDAD", "CADIZ"}}});
    dm->TB_FPAGOS.Open();
    dm->TB_PROVEEDORES.Open();
    Tprn_proveedores1 prv(dm->TB_PROVEEDORES);
    EXPECT_EQ(prv.title, "Relación de Proveedores");
    EXPECT_EQ(prv.page.paper, report::Paper::Letter);
    // The labels of fields left unset, such as the telephone, fax and notes, are expected too: an
    // empty field does not remove its label.
    expectAll(pdfText(prv), {"Proveedor :",
                             "DISTRIBUCIONES SUR",
                             "Código :",
                             "C.I.F. :",
                             "B12345678",
                             "Dpto. :",
                             "COMPRAS",
                             "Domicilio :",
                             "CALLE MAYOR 1",
                             "Localidad :",
                             "Provincia :",
                             "SEVILLA",
                             "Cod. Postal :",
                             "Teléfono :",
                             "Fax :",
                             "Web :",
                             "www.sur.example",
                             "Email :",
                             "pedidos@sur.example",
                             "Notas :"});
    dm->TB_CLIENTES.Open();
    Tprn_clientes1 cli(dm->TB_CLIENTES);
    EXPECT_EQ(cli.title, "Relación de Clientes");
    expectAll(pdfText(cli), {"Cliente :", "ANA GIL", "CADIZ", "Tarifa :", "% Dto. :", "Forma Pago :", "RECIBO",
                             "Nº C.C. :", "ES12 3456", "Req. Equiv. :", "Exento Imp. :"});
}

TEST_F(files, clientSheetFromTheFormShowsTheCurrentClientOnly)
{
    // The client printed is the middle one, so a sheet that ran on in either direction would show
    // PRIMERO or TERCERO.
    add(dm->TB_CLIENTES, {{{"NOMBRE", "PRIMERO"}}, {{"NOMBRE", "SEGUNDO"}}, {{"NOMBRE", "TERCERO"}}});
    // Has to exist before F12 is pressed, because it catches the preview's Show event, keeps its
    // text and queues its closing.
    Previews previews;
    TF_Clientes form;
    showActive(form);
    key(form, Qt::Key_Home);
    key(form, Qt::Key_PageDown);
    // Checks that Home and PageDown reached the second record; without it the checks on the
    // printed text could fail for a reason that has nothing to do with printing.
    ASSERT_EQ(form.NOMBRE->text(), "SEGUNDO");
    key(form, Qt::Key_F12);
    // Fatal on failure, as the next lines index the first preview. Its text comes from the page
    // items, without going through a PDF.
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.shown[0].contains(QLatin1String("SEGUNDO")));
    EXPECT_FALSE(previews.shown[0].contains(QLatin1String("PRIMERO")));
    EXPECT_FALSE(previews.shown[0].contains(QLatin1String("TERCERO")));
    // Afterwards the table shows every client again, still on the one printed.
    EXPECT_EQ(form.NOMBRE->text(), "SEGUNDO");
    // A count of 3 shows that the restriction to one client has been lifted, and the status "2 : 3
    // " that the position is still the second of three.
    EXPECT_EQ(dm->TB_CLIENTES.GetFilteredCount(), 3);
    EXPECT_EQ(form.StatusIzquierda->text(), "2 : 3 ");
    EXPECT_TRUE(errors.empty()) << errors.front();
}
