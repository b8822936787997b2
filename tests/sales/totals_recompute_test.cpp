// Ctrl+Alt+PgUp while browsing works a stored sale's header out again from its lines: what
// the header file keeps for a client who pays tax and for one exempt from it.
#include "tests/sales/cabeceras.h"

using namespace salestest;

namespace {

// Spoils a stored header's taxes, as a routine that ignored the client's exemption would
// have left them.
void Estropear(Tienda& t, std::int64_t venta)
{
    engine::TDvDbf& cab = t.dm().TB_CDTO_CAB;
    cab.Open();
    for (cab.First(); !cab.Eof(); cab.Next()) {
        if (cab.FieldByName("N_ALBARAN").AsInteger() != venta) continue;
        cab.Edit();
        cab.FieldByName("IVA1").SetAsFloat(21);
        cab.FieldByName("IVA1_EU").SetAsFloat(0.35);
        cab.FieldByName("NETO1_EU").SetAsFloat(1.65);
        cab.FieldByName("TOTAL_EU").SetAsFloat(99);
        cab.Post();
    }
    cab.Close();
}

}  // namespace

class TotalsRecomputeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

private slots:
    void cleanup() { tienda.reset(); }

    void ctrlAltPageUpKeepsAnExemptClientFreeOfTax_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("prices with tax") << QStringLiteral("C");
        QTest::newRow("net prices") << QStringLiteral("S");
    }
    void ctrlAltPageUpKeepsAnExemptClientFreeOfTax()
    {
        QFETCH(QString, modo);
        tienda = std::make_unique<Tienda>();
        tienda->menu->ModoPrecios = modo.toStdString();
        // Sale 1: client 1 pays tax; sale 2: client 2 is exempt. Both sell 2 x A and 1 x B.
        tienda->Abrir({}, {Venta{{{"A", 2}, {"B", 1}}, "", 1, 1}, Venta{{{"A", 2}, {"B", 1}}, "", 1, 2}});
        Estropear(*tienda, 1);
        Estropear(*tienda, 2);
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("2"));
            QTest::keyClick(&v, Qt::Key_PageUp, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("1"));
            QTest::keyClick(&v, Qt::Key_PageUp, Qt::ControlModifier | Qt::AltModifier);
        }));
        // The exempt client's sale carries no tax: its base and total are its lines' sum.
        double suma = 0;
        for (const LineaGuardada& l : LineasGuardadas(*tienda, "datos_dl.dbf", 2))
            suma += modo == QLatin1String("C") ? l.importe : l.importen;
        QVERIFY(suma > 0);
        const Cabecera exento = CabeceraGuardada(*tienda, "datos_dc.dbf", 2);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(exento.iva[k], 0.0);
            QCOMPARE(exento.cuota[k], 0.0);
        }
        QCOMPARE(exento.base[0], suma);
        QCOMPARE(exento.ttBase, suma);
        QCOMPARE(exento.total, suma);
        // The client who pays tax gets the year's rates and the tax of slot 1.
        const Cabecera paga = CabeceraGuardada(*tienda, "datos_dc.dbf", 1);
        QCOMPARE(paga.iva[0], 21.0);
        QCOMPARE(paga.iva[1], 10.0);
        QCOMPARE(paga.iva[2], 4.0);
        QCOMPARE(paga.cuota[0], 0.84);
        QCOMPARE(paga.base[0], 4.00);
        QCOMPARE(paga.total, 4.84);
    }

    // Ctrl+Del on a line of the sale being typed: the header's totals follow at once.
    void deletingALineRecomputesTheHeader()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        Surtido surtido(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        std::int64_t venta = 0;
        double total = -1, cuota = -1, base = -1;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            venta = v.VentaEnCurso();
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            Teclear(QStringLiteral("2"));
            Teclear(QStringLiteral("2003"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Up);
            const auto visto = Tienda::CuandoAparezca<QMessageBox>(
                [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(*visto);
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            total = cab.FieldByName("TOTAL_EU").AsFloat();
            cuota = cab.FieldByName("IVA1_EU").AsFloat();
            base = cab.FieldByName("NETO1_EU").AsFloat();
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        const double importe = lineas[0].importe;
        QVERIFY(importe == 12.10 || importe == 4.84);
        QVERIFY(std::abs(total - importe) < 1e-9);
        QVERIFY(std::abs(cuota - (importe - importe / 1.21)) < 1e-9);
        QVERIFY(std::abs(base - importe / 1.21) < 1e-9);
    }
};

QTEST_MAIN(TotalsRecomputeTest)
#include "totals_recompute_test.moc"
