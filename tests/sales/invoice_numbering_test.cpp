// Two desktops invoicing delivery notes at once on one data folder, each note on its own as
// F6 invoices it: every invoice number is given once, the counter ends on the last one, and
// every note names the invoice made from it.
#include <set>
#include <sstream>

#include "tests/sales/facturas.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

class InvoiceNumberingTest : public QObject {
    Q_OBJECT
private slots:
    void twoDesktopsInvoicingAtOnce()
    {
        constexpr int kPorEscritorio = 10;
        Tienda tienda;
        // Notes of different amounts (1 to 20 units of A), so that each invoice tells its note.
        std::vector<Venta> notas;
        for (int i = 1; i <= 2 * kPorEscritorio; ++i) notas.push_back({{{"A", double(i)}}, "", 1, 1});
        tienda.Abrir({}, notas);
        TablasFactura(tienda);
        auto& d = tienda.dm();
        for (engine::TDvDbf* t : {&d.TB_FPAGOS, &d.TB_CDTO_DET}) {
            t->Open();
            t->Close();
        }
        const std::string dir = tienda.menu->DirDatos, ano = std::to_string(Tienda::kAno);
        testsupport::ProgramSession uno({VENDARO_INVOICEPROBE, dir, ano, "1", std::to_string(kPorEscritorio)});
        testsupport::ProgramSession otro(
            {VENDARO_INVOICEPROBE, dir, ano, std::to_string(kPorEscritorio + 1), std::to_string(kPorEscritorio)});
        const auto limite = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60));
        std::string linea;
        for (testsupport::ProgramSession* p : {&uno, &otro}) {
            QVERIFY(p->answer(linea, limite));
            QCOMPARE(linea, std::string("ready"));
        }
        uno.release();
        otro.release();

        std::map<std::string, std::string> dichas;  // note -> invoice, as each desktop said
        for (testsupport::ProgramSession* p : {&uno, &otro}) {
            QVERIFY(p->answer(linea, limite));
            std::stringstream s(linea);
            std::string done, pares, notices;
            int avisos = -1;
            s >> done >> pares >> notices >> avisos;
            QVERIFY2(done == "done", linea.c_str());
            QCOMPARE(avisos, 0);
            std::stringstream ps(pares);
            std::string par;
            while (std::getline(ps, par, ',')) {
                const auto dos = par.find(':');
                dichas[par.substr(0, dos)] = par.substr(dos + 1);
            }
        }
        uno.finish();
        otro.finish();
        QCOMPARE(dichas.size(), std::size_t(2 * kPorEscritorio));

        const auto facturas = Registros(tienda.anoDir() + "/datos_fd.dbf");
        QCOMPARE(facturas.size(), std::size_t(2 * kPorEscritorio));
        std::set<std::string> numeros;
        for (const Registro& f : facturas) numeros.insert(f.at("FACTURA"));
        std::set<std::string> esperados;
        for (int n = 1; n <= 2 * kPorEscritorio; ++n) esperados.insert(std::to_string(n));
        QCOMPARE(numeros, esperados);  // each number once, none skipped
        QCOMPARE(Buscar(Registros(tienda.menu->DirDatos + "/control.dbf"), "REFERENCIA", "2014")->at("N_FACT_CR"),
                 std::to_string(2 * kPorEscritorio));
        for (const Registro& nota : Registros(tienda.anoDir() + "/datos_dc.dbf")) {
            const std::string n = nota.at("N_ALBARAN");
            QCOMPARE(nota.at("FACTURADO"), std::string("S"));
            QCOMPARE(nota.at("FACTURA"), dichas.at(n));
            // The invoice of that number is the one made from this note.
            const auto f = Buscar(facturas, "FACTURA", nota.at("FACTURA"));
            QVERIFY(f);
            QCOMPARE(Num(*f, "IMPORTE_EU"), Num(nota, "TTBASE_EU"));
            QCOMPARE(Num(*f, "TOTAL_EU"), Num(nota, "TOTAL_EU"));
        }
    }
};

QTEST_MAIN(InvoiceNumberingTest)
#include "invoice_numbering_test.moc"
