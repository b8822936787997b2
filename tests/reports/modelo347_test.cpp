// The operations with third parties driven as a person at the counter would: the threshold
// typed, "Enter" clicked, the two panes read back line by line.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "reports/f_347.h"
#include "reports/modelo347.h"
#include "tests/reports/facturasfixture.h"

namespace reportstest {

namespace {

using reports::forms::TF347;

// Every column of a listed line is joined by this same separator, so the spaces around the slash
// count in the comparisons below.
const QString kSep = QStringLiteral("   /   ");

// One pane's lines.
QStringList lineas(const QPlainTextEdit* memo) { return memo->toPlainText().split(QLatin1Char('\n')); }

// Pads nothing itself: the caller passes each text column already filled out, as in the tests
// below, with 8 characters for the code, 13 for the tax number and 35 for the name.
QString linea(const char* codigo, const char* cif, const QString& nombre, const char* importe, const char* total)
{
    return QString::fromLatin1(codigo) + kSep + QString::fromLatin1(cif) + kSep + nombre + kSep +
           QString::fromLatin1(importe) + kSep + QString::fromLatin1(total);
}

}  // namespace

TEST_F(invoices, the347ListsTheClientsAboveTheThresholdWithTheirSumsAndTaxNumbers)
{
    operaciones347();
    // The name has to be longer than the 35 characters of its column, or the cut made by left(35)
    // below would prove nothing.
    ASSERT_EQ(kNombre25.size(), 50u);
    TF347 form;
    EXPECT_EQ(form.windowTitle(), "Modelo 347 ");
    EXPECT_EQ(form.ed_umbral->text(), "3000,06");
    calcular(form);
    captura(form, QStringLiteral("tf347"));
    const QString nombre25 = QString::fromStdString(kNombre25).left(35);
    // The lines come in numeric code order, 25 after 9. The last line adds up the second amount of
    // each line, not the first: 3630,08 + 6050 + 4000 = 13680,08.
    EXPECT_EQ(
        lineas(form.MEMO1),
        QStringList({linea("8       ", "B87654321    ", QStringLiteral("OCHO").leftJustified(35), "3000,07", "3630,08"),
                     linea("9       ", "12345678Z    ", QStringLiteral("NUEVE").leftJustified(35), "5000", "6050"),
                     linea("25      ", "X1234567L    ", nombre25, "3500,5", "4000"),
                     // Every invoice of the listed clients, client 25's first one too.
                     QStringLiteral("Total Imp. : 13680,08")}));
    EXPECT_EQ(lineas(form.MEMO2),
              QStringList({linea("9       ", "12345678Z    ", QStringLiteral("NUEVE").leftJustified(35), "4000", "4840"),
                           QStringLiteral("Total Imp. : 4840")}));
    EXPECT_EQ(form.paginas->tabText(0), "Ticket");
    EXPECT_EQ(form.paginas->tabText(1), "Albaranes");
    // The tables the run opened are closed again.
    EXPECT_FALSE(dm->TB_FAC_CTDO.Active());
    EXPECT_FALSE(dm->TB_FAC_CDTO.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_TRUE(boxes.seen.empty());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(invoices, the347ThresholdIsStrictAndEachRunStartsAfresh)
{
    operaciones347();
    struct Caso {
        QString umbral;
        QStringList codigos;  // of the ticket pane
    };
    // The threshold is compared with the first amount of a line, and an equal amount is left out.
    // Client 8 has 3000,07, so 3000,06 lists it and 3000,07 does not; client 25 drops out in the
    // same way at its own 3500,5, although its second amount is 4000.
    const std::vector<Caso> casos = {
        {"3000,06", {"8", "9", "25"}},
        {"3000,07", {"9", "25"}},
        {"3500,5", {"9"}},
        {"0", {"7", "8", "9", "25"}},
        {"9000", {}},
    };
    // One form serves all the cases, so lines left over from an earlier run would show up in the
    // next one.
    TF347 form;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.umbral.toStdString());
        calcular(form, c.umbral);
        QStringList codigos;
        const QStringList l = lineas(form.MEMO1);
        // Stops one short of the end because the last line is the total. The first 8 characters
        // are the code column.
        for (int i = 0; i + 1 < l.size(); ++i) codigos << l[i].left(8).trimmed();
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_TRUE(l.last().startsWith("Total Imp. : "));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(invoices, the347OfAnEmptyTableIsTheTotalLineAndABadThresholdIsTold)
{
    facturas(dm->TB_FAC_CTDO, {});
    facturas(dm->TB_FAC_CDTO, {});
    TF347 form;
    calcular(form);
    EXPECT_EQ(lineas(form.MEMO1), QStringList({"Total Imp. : 0"}));
    EXPECT_EQ(lineas(form.MEMO2), QStringList({"Total Imp. : 0"}));

    // An empty threshold: told, both panes left empty.
    form.ed_umbral->clear();
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "'' no es un importe válido");
    // The run before left a total line in each pane, so finding them empty shows that a refused
    // threshold also wipes the old result.
    EXPECT_TRUE(form.MEMO1->toPlainText().isEmpty());
    EXPECT_TRUE(form.MEMO2->toPlainText().isEmpty());
    // Letters cannot be typed.
    typeIn(form, form.ed_umbral, "12A,5");
    // Only the letter is dropped; the digits and the decimal comma around it stay.
    EXPECT_EQ(form.ed_umbral->text(), "12,5");
    QTest::mouseClick(form.Btn_cancelar, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(errors.empty());
}

}  // namespace reportstest
