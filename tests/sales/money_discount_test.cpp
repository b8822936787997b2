// Discounts typed at the counter, as the cashier gives them: the whole sale's discount in
// the box at the foot of the screen, or a line's own with Ctrl+D, on both screens and in
// both price modes, with prices of two and three decimals and returned units. The sale is
// paid and its ticket printed on a socat pty; then the lines and the header read back from
// their files and the ticket's bytes must agree to the cent with the sale worked in whole
// cents (dinero.h).
#include "tests/sales/cabeceras.h"
#include "tests/sales/cobro.h"
#include "tests/sales/dinero.h"
#include "tests/sales/documentos.h"
#include "tests/sales/filas.h"

using namespace salestest;

namespace {

// The articles of these sales: water at 10 % tax, bread and diesel (a three-decimal price)
// at 21 %, with their prices without tax for the net price mode.
struct ArticuloDinero {
    const char* referencia;
    const char* descripcion;
    int tipoIva;
    double pvp0, pvp;
};
const ArticuloDinero kArticulos[] = {
    {"3001", "AGUA", 2, 0.95, 0.864},
    {"3002", "PAN", 1, 1.20, 0.992},
    {"3003", "GASOIL", 1, 1.459, 1.206},
};

void Articulos(Tienda& t)
{
    auto& d = t.dm();
    d.TB_CONTROL.Open();
    d.TB_ARTICULOS.Open();
    d.TB_REFERENCIA.Open();
    for (const ArticuloDinero& a : kArticulos) {
        engine::TDvDbf& art = d.TB_ARTICULOS;
        art.Append();
        art.FieldByName("REFERENCIA").SetAsString(a.referencia);
        art.FieldByName("DESCRIPCIO").SetAsString(a.descripcion);
        art.FieldByName("IVA").SetAsInteger(a.tipoIva);
        art.FieldByName("PVP0_EU").SetAsFloat(a.pvp0);
        art.FieldByName("PVP_EU").SetAsFloat(a.pvp);
        art.FieldByName("EXISTENCIA").SetAsFloat(100);
        art.Post();
        d.TB_REFERENCIA.Append();
        d.TB_REFERENCIA.FieldByName("REFERENCIA").SetAsString(a.referencia);
        d.TB_REFERENCIA.Post();
    }
    for (engine::TDvDbf* tabla : d.Tables()) tabla->Close();
}

// The stored lines of sale `venta`, read through a table of their own.
std::vector<LineaDinero> Lineas(Tienda& t, const char* fichero, std::int64_t venta)
{
    engine::TDvDbf det;
    det.SetDbfFileName(t.anoDir() + "/" + fichero);
    det.Open();
    det.SetHideDeletedRecs(true);
    std::vector<LineaDinero> r;
    auto f = [&det](const char* campo) { return det.FieldByName(campo).AsFloat(); };
    for (det.First(); !det.Eof(); det.Next())
        if (std::stoll("0" + ::AllTrim(det.FieldByName("N_ALBARAN").AsString())) == venta)
            r.push_back({f("CANTIDAD"), f("PVP"), f("PVPN"), f("DTO"), f("DTO_EU"), f("IMPORTE"), f("IMPORTEN"), f("IVA"),
                         det.FieldByName("T_IVA").AsInteger()});
    det.Close();
    return r;
}

// A new sale typed and paid on the screen: F2, the operator (and the credit screen's cash
// client 0), each line as "quantity reference", its discount typed on the line after
// Ctrl+D or, for the whole sale, in the box at the foot; 100,00 tendered and the sale
// finished. The sale's number.
std::int64_t Vender(TfVenta& v, const QStringList& lineas, bool porLinea, int dto)
{
    Tienda::Tecla(v, Qt::Key_F2);
    Teclear(QString());  // the operator
    if (pv::cliente(v)) {
        pv::cliente(v)->selectAll();
        Teclear(QStringLiteral("0"));
    }
    const std::int64_t venta = v.VentaEnCurso();
    for (const QString& linea : lineas) {
        const QStringList partes = linea.split(u' ');
        pv::cantidad(v)->selectAll();
        Teclear(partes[0]);
        if (porLinea) {
            QTest::keyClick(pv::referencia(v), Qt::Key_D, Qt::ControlModifier);
            Teclear(partes[1]);
            pv::descuentoLinea(v)->selectAll();
            Teclear(QString::number(dto));
        } else {
            Teclear(partes[1]);
        }
    }
    QTest::keyClick(pv::cantidad(v), Qt::Key_Escape);
    if (!porLinea) {
        pv::descuentoVenta(v)->selectAll();
        QTest::keyClicks(pv::descuentoVenta(v), QString::number(dto));
    }
    QTest::keyClick(pv::descuentoVenta(v), Qt::Key_Return);
    Pagar(QString());
    Pagar(QStringLiteral("100"));
    Pagar(QString());
    Pagar(QString());
    QTest::keyClick(pv::btnFin(v), Qt::Key_Return);
    return venta;
}

}  // namespace

class MoneyDiscountTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({});
        Articulos(*tienda);
    }
    void cleanup() { tienda.reset(); }

    void aDiscountedSaleAgreesToTheCent_data()
    {
        QTest::addColumn<int>("pantalla");        // 1 cash, 2 credit
        QTest::addColumn<QString>("modo");        // the price mode
        QTest::addColumn<bool>("porLinea");       // Ctrl+D on every line; else the whole sale's box
        QTest::addColumn<int>("dto");             // percent
        QTest::addColumn<QStringList>("lineas");  // "quantity reference"
        QTest::addColumn<double>("impDto");       // worked by hand; -1: by the table alone
        QTest::addColumn<double>("total");
        const QStringList pedido = {"3 3001", "2 3002"};
        const QStringList surtido = {"3 3001", "2 3002", "7 3003", "-1 3002", "-4 3003", "1 3001"};
        QTest::newRow("cash, the whole sale 5 %") << 1 << "C" << false << 5 << pedido << 0.27 << 4.98;
        QTest::newRow("cash, Ctrl+D 5 % on each line") << 1 << "C" << true << 5 << pedido << 0.27 << 4.98;
        QTest::newRow("cash, Ctrl+D 10 % on diesel and a return")
            << 1 << "C" << true << 10 << QStringList{"7 3003", "-2 3001"} << 0.85 << 7.46;
        QTest::newRow("cash, the whole sale 33 %") << 1 << "C" << false << 33 << surtido << -1.0 << -1.0;
        QTest::newRow("credit, the whole sale 5 %") << 2 << "C" << false << 5 << pedido << 0.27 << 4.98;
        QTest::newRow("credit, Ctrl+D 99 %") << 2 << "C" << true << 99 << surtido << -1.0 << -1.0;
        QTest::newRow("cash, net prices, the whole sale 17 %") << 1 << "S" << false << 17 << surtido << -1.0 << -1.0;
        QTest::newRow("credit, net prices, Ctrl+D 1 %") << 2 << "S" << true << 1 << surtido << -1.0 << -1.0;
    }
    void aDiscountedSaleAgreesToTheCent()
    {
        QFETCH(int, pantalla);
        QFETCH(QString, modo);
        QFETCH(bool, porLinea);
        QFETCH(int, dto);
        QFETCH(QStringList, lineas);
        QFETCH(double, impDto);
        QFETCH(double, total);
        auto& m = *tienda->menu;
        m.ModoPrecios = modo.toStdString();
        m.OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        m.OpcionesGenerales.Poner(shell::Opcion::Impuesto, 'P');
        testsupport::PtyPair ticket(tienda->dir.path());
        TicketAlCobrar(m, ticket);
        const bool contado = pantalla == 1;
        std::int64_t venta = 0;
        std::string bytes;
        QVERIFY(tienda->Pantalla(pantalla, [&](TfVenta& v) {
            venta = Vender(v, lineas, porLinea, dto);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            if (!contado) Tienda::Tecla(v, Qt::Key_F9);  // the credit screen's ticket
            bytes = ticket.take();
        }));
        const std::vector<LineaDinero> guardadas = Lineas(*tienda, contado ? "datos_cl.dbf" : "datos_dl.dbf", venta);
        QCOMPARE(guardadas.size(), std::size_t(lineas.size()));
        for (const LineaDinero& l : guardadas) QCOMPARE(l.dto, double(dto));
        const Cabecera c = CabeceraGuardada(*tienda, contado ? "datos_cc.dbf" : "datos_dc.dbf", venta);
        const std::vector<std::string> malos = Desacuerdos(guardadas, {c.impDto, c.total, c.ttBase}, modo.toStdString(),
                                                           false, &bytes);
        QVERIFY2(malos.empty(), (Juntos(malos) + bytes).c_str());
        if (impDto >= 0) {
            QCOMPARE(c.impDto, impDto);
            QCOMPARE(c.total, total);
        }
    }

    // The sale of the report printed with F11 on A4 (the simplified invoice of a cash sale,
    // the delivery note of a credit sale): the unit price, the amount, the discounts and
    // the total as the ticket gave them.
    void thePrintedDocumentAgrees_data() { AmbasPantallas(); }
    void thePrintedDocumentAgrees()
    {
        QFETCH(int, boton);
        QTemporaryDir carpeta;
        auto& m = *tienda->menu;
        m.OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        m.CarpetaPrograma = carpeta.path().toStdString();
        m.IdxImpresoraFactura = "-1";
        m.TipoPapel = "A4";
        Impreso i;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            Vender(v, {QStringLiteral("3 3001"), QStringLiteral("2 3002")}, false, 5);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            i = F11(v, 0, true, carpeta.path());
        }));
        QVERIFY(i.visto);
        const QString todo = i.texto.join(QString());
        // Each row: price, discount, price less discount, amount (the layouts differ in
        // the decimals they write).
        for (const char* fila : {R"(PAN +1,200 +5 +1,140? +2,280?\s*$)", R"(AGUA +0,950 +5 +0,900? +2,700?\s*$)"})
            QVERIFY2(todo.contains(QRegularExpression(QString::fromLatin1(fila), QRegularExpression::MultilineOption)),
                     qPrintable(QString::fromLatin1(fila) + u'\n' + todo));
        // Under "Dto(s). Incl." and "TOTAL": the discounts and the total of the ticket.
        QVERIFY2(todo.contains(QRegularExpression(QStringLiteral(R"(Incl\.\s*\n.* 0,27\s*\n)"))), qPrintable(todo));
        QVERIFY2(todo.contains(QRegularExpression(QStringLiteral(R"(TOTAL\s*\n.* 4,98\s*\n)"))), qPrintable(todo));
    }
};

QTEST_MAIN(MoneyDiscountTest)
#include "money_discount_test.moc"
