// What another desktop changes between two scans on the cash screen reaches the next
// scan, though the screen keeps its look-ups of the small tables from one scan to the
// next: a family's name, the sale's payment method's name and an article's prices, each
// changed by a process of its own (stepped through its pipes) while the sale is open.
#include <string>

#include "tests/sales/escaneo.h"
#include "tests/support/testsupport.h"

using namespace salestest;

namespace {

// What a scan read of the small tables: the scanned article's family name and the sale's
// payment method name.
struct Visto {
    std::string familia, fpago;
};

Visto LoVisto(Tienda& t)
{
    auto& d = t.dm();
    return {::AllTrim(d.TB_ARTICULOS.FieldByName("D_FAMILIA").AsString()),
            ::AllTrim(d.TB_CTDO_CAB.FieldByName("D_FPAGO").AsString())};
}

}  // namespace

class NetFolderChangesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theNextScanSeesAnotherDesktopsChanges()
    {
        TiendaConSurtido(tienda, surtido);
        MaestrosPequenos(*tienda);
        // The shirt in the first family.
        auto& d = tienda->dm();
        d.TB_ARTICULOS.Open();
        QVERIFY(d.TB_ARTICULOS.FindExact(std::to_string(surtido->codigos.at("CAMISA"))));
        d.TB_ARTICULOS.Edit();
        d.TB_ARTICULOS.FieldByName("FAMILIA").SetAsInteger(1);
        d.TB_ARTICULOS.Post();
        d.TB_ARTICULOS.Close();
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());  // the operator
            // Paid by the first payment method, as the payment panel would set it.
            tienda->dm().TB_CTDO_CAB.FieldByName("FCOBRO").SetAsInteger(1);
            Escanear(v, "1001");
            const Visto antes = LoVisto(*tienda);
            QCOMPARE(QString::fromStdString(antes.familia), QStringLiteral("ROPA"));
            QCOMPARE(QString::fromStdString(antes.fpago), QStringLiteral("EFECTIVO"));
            Escanear(v, "1001");  // the look-ups kept from the first scan
            QCOMPARE(LoVisto(*tienda).familia, std::string("ROPA"));

            testsupport::ProgramSession oficina(
                {VENDARO_OFICINAPROBE, tienda->menu->DirDatos, std::to_string(Tienda::kAno)});
            QCOMPARE(oficina.next(), std::string("ready"));
            QCOMPARE(oficina.ask("familia 1 PRENDAS"), std::string("ok"));
            QCOMPARE(oficina.ask("fpago 1 BIZUM"), std::string("ok"));
            QCOMPARE(oficina.ask("precio " + std::to_string(surtido->codigos.at("CAMISA")) + " 14.52 12"),
                     std::string("ok"));

            Escanear(v, "1001");
            const Visto despues = LoVisto(*tienda);
            QCOMPARE(QString::fromStdString(despues.familia), QStringLiteral("PRENDAS"));
            QCOMPARE(QString::fromStdString(despues.fpago), QStringLiteral("BIZUM"));
            const std::vector<LineaGuardada> lineas = LineasGuardadas(*tienda, "datos_cl.dbf", v.VentaEnCurso);
            QCOMPARE(lineas.size(), std::size_t(3));
            QCOMPARE(lineas[0].pvp, 12.10);
            QCOMPARE(lineas[2].pvp, 14.52);
            QCOMPARE(lineas[2].importe, 14.52);
        }));
    }

    // Within a scan the article is read from memory after its first look-up; its stock is
    // moved from what the file holds under the article's lock. A stock count another
    // desktop stores between two scans is what the next scan shows and moves.
    void theNextScanMovesTheStockAnotherDesktopStored()
    {
        TiendaConSurtido(tienda, surtido);
        MaestrosPequenos(*tienda);
        const double inicial = surtido->Existencia("CAMISA");
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());  // the operator
            Escanear(v, "1001");
            Escanear(v, "1001");
            QCOMPARE(surtido->Existencia("CAMISA"), inicial - 2);

            testsupport::ProgramSession oficina(
                {VENDARO_OFICINAPROBE, tienda->menu->DirDatos, std::to_string(Tienda::kAno)});
            QCOMPARE(oficina.next(), std::string("ready"));
            QCOMPARE(oficina.ask("existencia " + std::to_string(surtido->codigos.at("CAMISA")) + " 50"), std::string("ok"));

            Escanear(v, "1001");
            QCOMPARE(v.lb_s->text().trimmed(), QStringLiteral("50,00"));
            QCOMPARE(surtido->Existencia("CAMISA"), 49.0);
            Escanear(v, "1001");
            QCOMPARE(v.lb_s->text().trimmed(), QStringLiteral("49,00"));
            QCOMPARE(surtido->Existencia("CAMISA"), 48.0);
            QCOMPARE(LineasGuardadas(*tienda, "datos_cl.dbf", v.VentaEnCurso).size(), std::size_t(4));
        }));
    }
};

QTEST_MAIN(NetFolderChangesTest)
#include "netfolder_changes_test.moc"
