// What another desktop changes between two scans on the cash screen reaches the next
// scan, though the screen keeps its look-ups of the small tables from one scan to the
// next: a family's name, the sale's payment method's name and an article's prices, each
// changed by a process of its own (stepped through its pipes) while the sale is open.
#include <cmath>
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
            const std::vector<LineaGuardada> lineas = LineasGuardadas(*tienda, "datos_cl.dbf", v.VentaEnCurso());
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
            QCOMPARE(pv::existencia(v)->text().trimmed(), QStringLiteral("50,00"));
            QCOMPARE(surtido->Existencia("CAMISA"), 49.0);
            Escanear(v, "1001");
            QCOMPARE(pv::existencia(v)->text().trimmed(), QStringLiteral("49,00"));
            QCOMPARE(surtido->Existencia("CAMISA"), 48.0);
            QCOMPARE(LineasGuardadas(*tienda, "datos_cl.dbf", v.VentaEnCurso()).size(), std::size_t(4));
        }));
    }

    // The screen keeps the sale's lines it read from one scan to the next while only its
    // own writes moved the lines table. Another desktop adds a line to the sale, then
    // changes one of its lines, each between two scans: the next scan's grid shows it and
    // the header's total is the stored lines' sum.
    void aLineAnotherDesktopAddsOrChangesIsShown()
    {
        TiendaConSurtido(tienda, surtido);
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());  // the operator
            const std::int64_t venta = v.VentaEnCurso();
            engine::TDvDbf& cab = tienda->dm().TB_CTDO_CAB;
            auto totalGuardado = [&] {
                long centimos = 0;
                for (const LineaGuardada& l : LineasGuardadas(*tienda, "datos_cl.dbf", venta))
                    centimos += std::lround(l.importe * 100);
                return centimos;
            };
            for (const char* r : {"1001", "2003", "1001"}) Escanear(v, r);
            QCOMPARE(Tienda::Lineas(v), QStringList({"1001", "2003", "1001"}));

            testsupport::ProgramSession oficina(
                {VENDARO_OFICINAPROBE, tienda->menu->DirDatos, std::to_string(Tienda::kAno)});
            QCOMPARE(oficina.next(), std::string("ready"));
            const std::string anadida = oficina.ask("linea " + std::to_string(venta) + " " +
                                                    std::to_string(surtido->codigos.at("PASADA")) + " 2003 2");
            QVERIFY2(anadida == "ok 4.84", anadida.c_str());

            Escanear(v, "2002");
            // The till numbers its scan from the lines it had read, as the other desktop
            // did: the two lines may share a number, so their rows are taken in any order.
            QCOMPARE(Ordenadas(Tienda::Lineas(v)), QStringList({"1001", "1001", "2002", "2003", "2003"}));
            QVERIFY2(FilaCon(v, QStringLiteral("4,84")) >= 0, qPrintable(Rejilla(v)));
            QCOMPARE(LineasGuardadas(*tienda, "datos_cl.dbf", venta).size(), std::size_t(5));
            QCOMPARE(std::lround(cab.FieldByName("TOTAL_EU").AsFloat() * 100), totalGuardado());

            // The sale's second line goes from one unit of 2,42 to three.
            QVERIFY2(FilaCon(v, QStringLiteral("7,26")) < 0, qPrintable(Rejilla(v)));
            const std::string cambiada = oficina.ask("cantidad " + std::to_string(venta) + " 2 3");
            QVERIFY2(cambiada == "ok 7.26", cambiada.c_str());

            Escanear(v, "1001");
            QCOMPARE(Ordenadas(Tienda::Lineas(v)), QStringList({"1001", "1001", "1001", "2002", "2003", "2003"}));
            QVERIFY2(FilaCon(v, QStringLiteral("7,26")) >= 0, qPrintable(Rejilla(v)));
            QCOMPARE(std::lround(cab.FieldByName("TOTAL_EU").AsFloat() * 100), totalGuardado());
        }));
    }

private:
    static QStringList Ordenadas(QStringList l)
    {
        l.sort();
        return l;
    }

    // Each row of the grid, top first, its cells one after the other.
    static QStringList Filas(TfVenta& v)
    {
        QAbstractItemModel* m = pv::rejilla(v)->model();
        QStringList filas;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c) celdas << m->index(r, c).data().toString().trimmed();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }

    static QString Rejilla(TfVenta& v) { return Filas(v).join(QLatin1Char('\n')); }

    // The first row with a cell reading `texto`, -1 when none.
    static int FilaCon(TfVenta& v, const QString& texto)
    {
        const QStringList filas = Filas(v);
        for (int r = 0; r < filas.size(); ++r)
            if (filas[r].split(QLatin1Char('|')).contains(texto)) return r;
        return -1;
    }
};

QTEST_MAIN(NetFolderChangesTest)
#include "netfolder_changes_test.moc"
