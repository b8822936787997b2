// A line typed on a sale screen shows, while it is open, exactly what is stored: for each
// screen, price mode, client (none, a tariff of its own, exempt from tax), article (sold at
// its price, on offer today, with its offer over), fixed or free prices and quantity, the
// line as the screen set it just before it is written equals, field by field, the line read
// back from the file.
#include <cmath>

#include "datamodel/camposlinea.h"
#include "platform/qt/dbtext.h"
#include "tests/sales/cobro.h"
#include "tests/sales/filas.h"
#include "tests/support/ptypair.h"

using namespace salestest;

namespace {

// A line read through a table of its own from the year's lines file: the last line of sale
// `venta`.
datamodel::LineaPrecio guardada(Tienda& t, const char* fichero, std::int64_t venta)
{
    engine::TDvDbf det;
    det.SetDbfFileName(t.anoDir() + "/" + fichero);
    det.Open();
    det.SetHideDeletedRecs(true);
    datamodel::LineaPrecio l;
    for (det.First(); !det.Eof(); det.Next())
        if (std::stoll("0" + ::AllTrim(det.FieldByName("N_ALBARAN").AsString())) == venta)
            l = datamodel::LeerLineaPrecio(det);
    det.Close();
    return l;
}

// A value as its field stores it (prices and costs with 3 decimals, amounts with 2): half
// away from zero on the decimal digits, so 9.075 is 9.08 whatever its binary neighbour.
double redondo(double v, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::round(v * f + (v >= 0 ? 1e-7 : -1e-7)) / f;
}

// A stored header's total and its lines' amounts, read through tables of their own.
struct Guardada {
    double total = 0, base = 0, cuotas = 0;
    std::vector<double> importes;  // newest line first, as the grid shows them
};
Guardada venta(Tienda& t, bool contado, std::int64_t numero)
{
    Guardada g;
    engine::TDvDbf cab;
    cab.SetDbfFileName(t.anoDir() + (contado ? "/datos_cc.dbf" : "/datos_dc.dbf"));
    cab.Open();
    for (cab.First(); !cab.Eof(); cab.Next()) {
        if (cab.FieldByName("N_ALBARAN").AsInteger() != numero) continue;
        g.total = cab.FieldByName("TOTAL_EU").AsFloat();
        g.base = cab.FieldByName("TTBASE_EU").AsFloat();
        for (const char* c : {"IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU"}) g.cuotas += cab.FieldByName(c).AsFloat();
    }
    cab.Close();
    for (const LineaGuardada& l : LineasGuardadas(t, contado ? "datos_cl.dbf" : "datos_dl.dbf", numero))
        g.importes.insert(g.importes.begin(), l.importe);
    return g;
}

QString coma(double v) { return QLocale(QLocale::Spanish, QLocale::Spain).toString(v, 'f', 2); }

}  // namespace

class PricingScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theOpenLineIsTheStoredLine_data()
    {
        QTest::addColumn<int>("pantalla");  // 1 cash, 2 credit
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<char>("fijos");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<double>("pvp");  // the worked price in the screen's price mode
        QTest::addColumn<double>("importe");

        struct Caso {
            int pantalla;
            const char* modo;
            const char* cliente;
            const char* referencia;
            double pvpC, pvpS;  // worked unit price with and without tax for one unit
        };
        const Caso casos[] = {
            {1, "C", "", "1001", 12.10, 10.00},
            {1, "C", "", "2002", 6.05, 5.00},  // on offer today
            {1, "C", "", "2003", 2.42, 2.00},  // its offer is over
            {2, "C", "", "2002", 6.05, 5.00},  // tariff 0: the offer
            {2, "C", "TARIFA TRES", "2002", 6.655, 5.50},
            {2, "C", "TARIFA TRES", "1001", 9.68, 8.00},
            {2, "C", "EXENTO", "1001", 10.00, 10.00},
            {2, "C", "EXENTO", "2002", 6.00, 6.00},
        };
        for (const Caso& c : casos)
            for (const char* modo : {"C", "S"})
                for (char fijos : {'S', 'N'})
                    for (const char* cantidad : {"2", "-1", "1,5"}) {
                        const double pvp = QLatin1String(modo) == QLatin1String("C") ? c.pvpC : c.pvpS;
                        const double q = QString::fromLatin1(cantidad).replace(u',', u'.').toDouble();
                        const QByteArray nombre = QByteArray(c.pantalla == 1 ? "cash " : "credit ") + c.cliente + " " +
                                                  c.referencia + " mode " + modo + " fixed " + fijos + " qty " + cantidad;
                        QTest::newRow(nombre.constData())
                            << c.pantalla << QString::fromLatin1(modo) << QString::fromLatin1(c.cliente)
                            << QString::fromLatin1(c.referencia) << fijos << QString::fromLatin1(cantidad) << pvp
                            << redondo(pvp * q, 2);
                    }
    }

    void theOpenLineIsTheStoredLine()
    {
        QFETCH(int, pantalla);
        QFETCH(QString, modo);
        QFETCH(QString, cliente);
        QFETCH(QString, referencia);
        QFETCH(char, fijos);
        QFETCH(QString, cantidad);
        QFETCH(double, pvp);
        QFETCH(double, importe);
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, fijos);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, 'S');
        tienda->menu->ModoPrecios = modo.toStdString();

        datamodel::LineaPrecio abierta;
        QString precioVisto, importeVisto;
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(pantalla, [&](TfVenta& v) {
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            // What the screen set, just before the data module's rule stores the line.
            auto regla = det.BeforePost;
            det.BeforePost = [&, regla](platform::DataSet& t) {
                abierta = datamodel::LeerLineaPrecio(t);
                precioVisto = pv::precio(v)->text().trimmed();
                importeVisto = pv::importe(v)->text().trimmed();
                regla(t);
            };
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());  // the operator
            if (pv::cliente(v)) {
                pv::cliente(v)->selectAll();
                Teclear(cliente.isEmpty() ? QStringLiteral("0")
                                          : QString::number(surtido->clientes.at(cliente.toStdString())));
            }
            venta = v.VentaEnCurso();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            pv::cantidad(v)->selectAll();
            Teclear(cantidad);
            Teclear(referencia);
            // Prices open to the cashier: the article's price is accepted as it stands.
            if (QApplication::focusWidget() == pv::descripcion(v)) Teclear(QString());
            if (QApplication::focusWidget() == pv::precio(v)) Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            det.BeforePost = regla;
        }));
        const datamodel::LineaPrecio s = guardada(*tienda, pantalla == 1 ? "datos_cl.dbf" : "datos_dl.dbf", venta);
        // The worked figures.
        QCOMPARE(redondo(modo == QLatin1String("C") ? s.pvp : s.pvpn, 3), pvp);
        QCOMPARE(redondo(modo == QLatin1String("C") ? s.importe : s.importen, 2), importe);
        // The screen's line, field by field, as stored.
        QCOMPARE(redondo(abierta.pvp, 3), s.pvp);
        QCOMPARE(redondo(abierta.pvpn, 3), s.pvpn);
        QCOMPARE(redondo(abierta.dtoEu, 2), s.dtoEu);
        QCOMPARE(redondo(abierta.importe, 2), s.importe);
        QCOMPARE(redondo(abierta.importen, 2), s.importen);
        QCOMPARE(redondo(abierta.costo, 3), s.costo);
        QCOMPARE(redondo(abierta.coston, 3), s.coston);
        QCOMPARE(abierta.oferta, s.oferta);
        QCOMPARE(abierta.cantidad, s.cantidad);
        // The boxes showed those figures.
        const QLocale es(QLocale::Spanish, QLocale::Spain);
        QCOMPARE(es.toDouble(precioVisto), modo == QLatin1String("C") ? s.pvp : s.pvpn);
        QCOMPARE(es.toDouble(importeVisto), modo == QLatin1String("C") ? s.importe : s.importen);
    }

    // A whole sale on each screen, typed by keys: the grid's amounts, the total shown, the
    // ticket's bytes and the stored header and lines agree to the cent.
    void aWholeSaleAgreesEverywhere_data()
    {
        QTest::addColumn<int>("pantalla");
        QTest::addColumn<QString>("cliente");
        QTest::newRow("cash") << 1 << QString();
        QTest::newRow("credit tariff 3") << 2 << QStringLiteral("TARIFA TRES");
        QTest::newRow("credit exempt") << 2 << QStringLiteral("EXENTO");
    }
    void aWholeSaleAgreesEverywhere()
    {
        QFETCH(int, pantalla);
        QFETCH(QString, cliente);
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        auto& m = *tienda->menu;
        m.OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, 'S');
        testsupport::PtyPair ticket(tienda->dir.path());
        TicketAlCobrar(m, ticket);
        const bool contado = pantalla == 1;
        std::int64_t numero = 0;
        QStringList enRejilla;
        QString totalVisto;
        std::string bytes;
        QVERIFY(tienda->Pantalla(pantalla, [&](TfVenta& v) {
            const QString codigo = cliente.isEmpty() ? QStringLiteral("0")
                                                     : QString::number(surtido->clientes.at(cliente.toStdString()));
            numero = HastaElCobro(v,
                                  {{QStringLiteral("2"), QStringLiteral("1001")},
                                   {QStringLiteral("1,5"), QStringLiteral("2002")},
                                   {QStringLiteral("-1"), QStringLiteral("2003")},
                                   {QStringLiteral("3"), QStringLiteral("#07")}},
                                  codigo);
            QAbstractItemModel* rejilla = pv::rejilla(v)->model();
            for (int fila = 0; fila < rejilla->rowCount(); ++fila) {
                const QString importe = rejilla->data(rejilla->index(fila, 5)).toString().trimmed();
                if (!importe.isEmpty()) enRejilla << importe;
            }
            totalVisto = pv::total(v)->text().trimmed();
            Pagar(QString());
            Pagar(QStringLiteral("100"));
            Pagar(QString());
            Pagar(QString());
            QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            if (!contado) Tienda::Tecla(v, Qt::Key_F9);  // the credit screen's ticket
            bytes = ticket.take();
        }));
        const Guardada g = venta(*tienda, contado, numero);
        QCOMPARE(g.importes.size(), std::size_t(4));
        QStringList guardados;
        double suma = 0;
        for (double importe : g.importes) {
            guardados << coma(importe);
            suma += importe;
            // Each line's amount is on the ticket, as the ticket writes amounts.
            QVERIFY2(bytes.find(QString::number(importe, 'f', 2).toStdString()) != std::string::npos,
                     qPrintable(QString::number(importe, 'f', 2)));
        }
        QCOMPARE(enRejilla, guardados);
        QCOMPARE(std::round(suma * 100) / 100, g.total);
        QCOMPARE(std::round((g.base + g.cuotas) * 100) / 100, g.total);
        QCOMPARE(totalVisto, coma(g.total));
        QVERIFY2(bytes.find(coma(g.total).toStdString()) != std::string::npos, bytes.c_str());
    }
};

QTEST_MAIN(PricingScreenTest)
#include "pricing_screen_test.moc"
