// The check of sale headers against their lines as a user runs it: headers and lines
// planted in the year's cash and credit sale files, the form started with Enter, and the
// report read from its memo.
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>

#include "shell/frevision.h"
#include "tests/shell/maintfixture.h"

using namespace shelltest;
using shell::forms::TFrevision;

// Checks how TFrevision compares the total of a sale header with the sum of its lines. cabecera()
// and lineas() plant records that share a document number, the form works through the sale files,
// and memo() splits its report into lines to compare. A difference is reported when it exceeds the
// tolerance in the spin box, whichever side is larger, and lines without a header are reported on
// their own. The tests plant their records before building the form, whose constructor already
// finds out whether the files open.
class check : public maint {
protected:
    void cabecera(const char* tabla, int numero, double total)
    {
        // The number goes in twice, as a number in N_ALBARAN and as text in C_ALBARAN; the lines
        // carry it as text.
        propia(tabla)->add({{"N_ALBARAN", numero}, {"C_ALBARAN", std::to_string(numero)}, {"TOTAL_EU", total}});
    }
    void lineas(const char* tabla, const std::string& numero, const std::vector<double>& importes)
    {
        auto t = propia(tabla);
        int n = 0;
        for (double importe : importes)
            t->add({{"N_ALBARAN", numero}, {"N_LINEA", ++n}, {"REFERENCIA", "84"}, {"IMPORTE", importe}});
    }
    static QStringList memo(TFrevision& form)
    {
        // Dropping empty parts keeps blank lines out of the comparison and turns an empty memo
        // into an empty list instead of one empty string.
        return hijo<QPlainTextEdit>(form, "bsSkinMemo1")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(check, headersDifferingFromTheirLinesBeyondTheToleranceEitherWayAndLinesWithoutHeader)
{
    const struct {
        int numero;
        double total;
        std::vector<double> importes;
    } contado[] = {
        {1, 100.0, {60.0, 46.0}},  // lines larger by 6: reported
        {2, 100.0, {104.0}},       // by 4: within the tolerance
        {3, 100.0, {90.0}},        // the header larger by 10: reported too
        {4, 12.5, {12.5}},
        {5, 0.3, {0.1, 0.2}},  // summed in fixed point: equal
        {6, 4.0, {}},          // no lines, within the tolerance
    };
    for (const auto& c : contado) {
        cabecera("TB_CTDO_CAB", c.numero, c.total);
        lineas("TB_CTDO_DET", std::to_string(c.numero), c.importes);
    }
    lineas("TB_CTDO_DET", "9", {3.0});
    // Credit document 1 shares its number with a cash ticket, so mixing up the two pairs of files
    // would show. Its lines add up to 56.5 against 50, which is 6.5 over and beyond the tolerance.
    cabecera("TB_CDTO_CAB", 1, 50.0);
    lineas("TB_CDTO_DET", "1", {50.0, 6.5});
    lineas("TB_CDTO_DET", "8", {1.0});

    Cajas cajas;
    TFrevision form(state);
    form.show();
    // The amounts above are chosen around this starting tolerance of 5.
    EXPECT_EQ(hijo<QSpinBox>(form, "bsSkinSpinEdit1")->value(), 5);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(cajas.vistas(), 0);
    EXPECT_FALSE(hijo<QPushButton>(form, "btn_aceptar")->isVisible());
    // The report goes through cash headers, cash lines without header, then the same for credit.
    // Wording and spacing are compared exactly, including the decimal comma in 56,5.
    const QStringList esperado = {
        QStringLiteral("* Ticket nº 1"),
        QStringLiteral("   Importes  Cabecera   : 100"),
        QStringLiteral("   Importes  Detalles   : 106"),
        QStringLiteral("* Ticket nº 3"),
        QStringLiteral("   Importes  Cabecera   : 100"),
        QStringLiteral("   Importes  Detalles   : 90"),
        QStringLiteral("* Ticket  nº 9"),
        QStringLiteral("  Existe en Detalle y no existe en Cabecera."),
        QStringLiteral("* Albaran N º 1"),
        QStringLiteral("   Importes  Cabecera   : 50"),
        QStringLiteral("   Importes  Detalles   : 56,5"),
        QStringLiteral("* Albarán  nº 8"),
        QStringLiteral("  Existe en Detalle y no existe en Cabecera."),
    };
    EXPECT_EQ(memo(form), esperado) << memo(form).join(QLatin1Char('|')).toStdString();
    // It runs once per opening: Enter again adds nothing.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(memo(form), esperado);
    form.close();
    for (engine::TDvDbf* t : {&dm->TB_CTDO_CAB, &dm->TB_CTDO_DET, &dm->TB_CDTO_CAB, &dm->TB_CDTO_DET})
        EXPECT_FALSE(t->Active());
}

TEST_F(check, aLargerToleranceLetsMoreThrough)
{
    cabecera("TB_CTDO_CAB", 1, 100.0);
    // Differs by 6, which the starting tolerance of 5 would report and 10 lets through; ticket 2
    // differs by 11 and is still reported.
    lineas("TB_CTDO_DET", "1", {106.0});
    cabecera("TB_CTDO_CAB", 2, 100.0);
    lineas("TB_CTDO_DET", "2", {89.0});
    TFrevision form(state);
    form.show();
    hijo<QSpinBox>(form, "bsSkinSpinEdit1")->setValue(10);
    hijo<QPushButton>(form, "btn_aceptar")->click();
    EXPECT_EQ(memo(form), (QStringList{QStringLiteral("* Ticket nº 2"), QStringLiteral("   Importes  Cabecera   : 100"),
                                       QStringLiteral("   Importes  Detalles   : 89")}));
}

TEST_F(check, emptySaleTablesFillEveryGaugeAndReportNothing)
{
    TFrevision form(state);
    form.show();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(memo(form).isEmpty());
    // With no records to advance them, the gauges must still end full, at 100 of 100.
    for (const char* g : {"LT_CTDO", "LT_CTDO_D", "LT_CDTO", "LT_CDTO_D"}) {
        EXPECT_EQ(hijo<QProgressBar>(form, g)->maximum(), 100) << g;
        EXPECT_EQ(hijo<QProgressBar>(form, g)->value(), 100) << g;
    }
}

TEST_F(check, aNetworkDesktopWithoutTheSaleFilesSaysSoForEachAndCloses)
{
    // A folder without sale files makes this a network desktop, for which the missing tables are
    // reported and not created.
    state.DirRed = program() + "red/";
    Cajas cajas;
    TFrevision form(state);
    EXPECT_TRUE(form.fallida());
    form.show();
    // Gives the event loop a turn so that the failed form can close itself.
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    // All four files are tried: one failure does not stop the next from being reported.
    EXPECT_EQ(cajas.textos,
              (QStringList{
                  caja(QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Tickets Cabecera.")),
                  caja(QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Tickets Detalles.")),
                  caja(QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Albaranes Cabecera.")),
                  caja(QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Albaranes Detalles."))}));
}
