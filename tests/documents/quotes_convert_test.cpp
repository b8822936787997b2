// A quote with a discounted line and a quote discount turned into a delivery note by F6:
// the note charges what was quoted (its lines keep their discounts, its header the
// quote's), the quote keeps the number of its note, and converting it again is a question
// whose default is No; the stock of every article is its stock before less what the notes
// made of the quote took, counted from the quote's own lines.
#include <QLineEdit>
#include <cmath>

#include "tests/documents/presupuestosfixture.h"

using presupuestostest::shown;
using presupuestostest::Tf_ppto;

class quotes_convert : public presupuestostest::QuotesTest {
protected:
    // The quote of client 5 (tariff 2): 2 of A1 at 110,00 and, with its discount opened by
    // Ctrl+D, 3 of A2 at 9,90 less 10 %; the quote's discount 5 %.
    void presupuesto(Tf_ppto& form)
    {
        nuevo(form, QStringLiteral("5"));
        linea(form, QStringLiteral("2"), QStringLiteral("A1"));
        key(form, Qt::Key_D, Qt::ControlModifier);
        linea(form, QStringLiteral("3"), QStringLiteral("A2"));
        ASSERT_EQ(focusName(form), "C_DTO");
        type(form, QStringLiteral("10"));
        key(form, Qt::Key_Return);
        terminar(form, QStringLiteral("5"));
    }
    std::vector<std::map<std::string, std::string>> notas() const { return masterstest::records(year("datos_dc.dbf")); }
    std::vector<std::map<std::string, std::string>> lineasNotas() const
    {
        return masterstest::records(year("datos_dl.dbf"));
    }
    // Stock by reference as the articles file holds it.
    std::map<std::string, double> existencias() const
    {
        std::map<std::string, double> e;
        for (const auto& a : table("datos_a.dbf")) e[a.at("REFERENCIA")] = std::stod(a.at("EXISTENCIA"));
        return e;
    }
    // What the quote's lines carry of each reference, read from its lines file.
    std::map<std::string, double> cantidadesPresupuesto() const
    {
        std::map<std::string, double> q;
        for (const auto& l : lineas()) q[l.at("REFERENCIA")] += std::stod(l.at("CANTIDAD"));
        return q;
    }
    // Every article's stock: the 10 each started with, less the quote's quantities once per
    // note made of it.
    void existenciasTras(int notasHechas) const
    {
        const std::map<std::string, double> q = cantidadesPresupuesto();
        for (const auto& [referencia, existencia] : existencias()) {
            const double salida = q.count(referencia) ? q.at(referencia) : 0;
            EXPECT_DOUBLE_EQ(existencia, 10 - notasHechas * salida) << referencia;
        }
    }
};

TEST_F(quotes_convert, theNoteChargesWhatWasQuotedInEitherPriceMode)
{
    struct Case {
        const char* modo;
        const char* importe;  // the amount the mode charges
        const char* total;    // the quote's total, worked by hand
    } const cases[] = {
        // 220,00 at 21 % and 3 x (9,90 - 0,99) = 26,73 at 10 %, each less 5 %: 209,00 + 25,39.
        {"C", "IMPORTE", "234.39"},
        // Net prices 90,91 and 9,00: 181,82 and 3 x (9,00 - 0,90) = 24,30, each less 5 %,
        // then taxed: 172,73 + 36,27 and 23,09 + 2,31.
        {"S", "IMPORTEN", "234.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modo);
        menu->ModoPrecios = c.modo;
        Tf_ppto form;
        showActive(form);
        presupuesto(form);
        boxes.seen.clear();
        key(form, Qt::Key_F6);
        const auto cab = cabeceras().back();
        const QString numero = QString::fromStdString(cab.at("N_ALBARAN"));
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(boxes.texts()[0],
                  QStringLiteral("¿Desea pasar a albaran el Presupuesto nº ") + numero + QStringLiteral("?"));
        const QString hecho = boxes.texts()[1];
        ASSERT_TRUE(hecho.startsWith(QStringLiteral("Hemos generado el Albaran nº "))) << hecho.toStdString();
        const std::string albaran = hecho.mid(hecho.lastIndexOf(QLatin1Char(' ')) + 1).toStdString();

        EXPECT_EQ(cab.at("TOTAL_EU"), c.total);
        const auto n = notas().back();
        EXPECT_EQ(n.at("N_ALBARAN"), albaran);
        // The header: the quote's discount and, to the cent, the quote's amounts.
        for (const char* f : {"CLIENTE", "DTO", "NETO1_EU", "NETO2_EU", "IVA1_EU", "IVA2_EU", "TTBASE_EU", "TOTAL_EU"})
            EXPECT_EQ(n.at(f), cab.at(f)) << f;
        EXPECT_EQ(n.at("DTO"), "5");
        // The lines: each keeps its discount and its amount.
        std::vector<std::map<std::string, std::string>> deLaNota;
        for (const auto& l : lineasNotas())
            if (l.at("N_ALBARAN") == albaran) deLaNota.push_back(l);
        std::vector<std::map<std::string, std::string>> delPresupuesto;
        for (const auto& l : lineas())
            if (l.at("N_ALBARAN") == cab.at("C_ALBARAN")) delPresupuesto.push_back(l);
        ASSERT_EQ(deLaNota.size(), 2u);
        ASSERT_EQ(delPresupuesto.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k)
            for (const char* f : {"REFERENCIA", "CANTIDAD", "DTO", "DTO_EU", c.importe})
                EXPECT_EQ(deLaNota[k].at(f), delPresupuesto[k].at(f)) << k << " " << f;
        EXPECT_EQ(deLaNota[1].at("DTO"), "10");
        // The quote says which note it became.
        EXPECT_EQ(cabeceras().back().at("N_ALBARANB"), albaran);
        const QLabel* marca = form.findChild<QLabel*>(QStringLiteral("lb_albaran"));
        ASSERT_NE(marca, nullptr);
        EXPECT_TRUE(marca->isVisible());
        EXPECT_EQ(marca->text().toStdString(), "Pasado a Albaran nº " + albaran);
        form.close();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(quotes_convert, aQuoteConvertedAgainIsAskedAboutAndNoIsTheDefault)
{
    Tf_ppto form;
    showActive(form);
    presupuesto(form);
    const QLabel* marca = form.findChild<QLabel*>(QStringLiteral("lb_albaran"));
    ASSERT_NE(marca, nullptr);
    EXPECT_FALSE(marca->isVisible());
    key(form, Qt::Key_F6);
    EXPECT_EQ(boxes.texts().back(), "Hemos generado el Albaran nº 501");
    existenciasTras(1);

    // Again: the question names the note made; Enter answers No and nothing moves.
    const QString otraVez = shown(
        "El Presupuesto nº 101 ya se pasó al Albaran nº 501.\rSi lo pasa otra vez se hará otro Albaran y se descontarán "
        "las existencias otra vez.\r¿Desea pasarlo a albaran otra vez?");
    boxes.seen.clear();
    key(form, Qt::Key_F6);
    EXPECT_EQ(boxes.texts(), QStringList{otraVez});
    EXPECT_EQ(notas().size(), 1u);
    EXPECT_EQ(lineasNotas().size(), 2u);
    EXPECT_EQ(counter("N_CREDITO"), "501");
    existenciasTras(1);
    // The button asks the same.
    boxes.seen.clear();
    QTest::mouseClick(hijo<QPushButton>(form, "btn_factura"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{otraVez});
    EXPECT_EQ(notas().size(), 1u);

    // Yes, said on purpose: a second note, the stock out again, the quote keeping the last.
    boxes.seen.clear();
    boxes.answers.push_back(Qt::Key_Y);
    key(form, Qt::Key_F6);
    EXPECT_EQ(boxes.texts(), (QStringList{otraVez, QStringLiteral("Hemos generado el Albaran nº 502")}));
    EXPECT_EQ(notas().size(), 2u);
    EXPECT_EQ(cabeceras().back().at("N_ALBARANB"), "502");
    EXPECT_EQ(marca->text(), "Pasado a Albaran nº 502");
    existenciasTras(2);
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}
