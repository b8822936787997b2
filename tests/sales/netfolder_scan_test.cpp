// A scan at the counter on a network folder, where every file call is a round trip to
// the server: the file calls one bar code costs on the cash screen, from its Enter to the
// line shown and the event loop idle, by kind, as the platform's own counter sees them on
// the local disk; held where they are so that no change makes the counter slower there.
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/filecalls.h"
#include "tests/sales/escaneo.h"

using namespace salestest;
using platform::FileCall;
using platform::FileCallCounts;

class NetFolderScanTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    // Twelve scans of one sale, the first two left out (the tables' first reads): the
    // calls of each of the other ten, by kind.
    void callsPerScan()
    {
        TiendaConSurtido(tienda, surtido);
        MaestrosPequenos(*tienda);
        tienda->menu->OpcionesGenerales.SetOperadorActual(7);
        tienda->menu->FormasCobroVenta = "1";
        FileCallCounts suma;
        int medidos = 0;
        std::vector<double> ms;  // each scan's time, reported for the figures, not checked
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            const char* referencias[] = {"1001", "8410000000017", "2002", "2003"};
            for (int i = 0; i < 12; ++i) {
                HastaReposo();
                Teclear(QString());  // the quantity: 1
                QTest::keyClicks(pv::referencia(v), QString::fromLatin1(referencias[i % 4]));
                HastaReposo();
                const FileCallCounts antes = platform::fileCalls();
                const auto t0 = std::chrono::steady_clock::now();
                QTest::keyClick(pv::referencia(v), Qt::Key_Return);
                HastaReposo();
                const FileCallCounts gasto = platform::fileCalls() - antes;
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
                if (i < 2) continue;
                for (std::size_t k = 0; k < platform::kFileCallKinds; ++k) suma.calls[k] += gasto.calls[k];
                ++medidos;
            }
        }));
        QCOMPARE(medidos, 10);
        qInfo("calls for ten scans: %s (total %ld)", suma.text().c_str(), suma.total());
        std::sort(ms.begin() + 2, ms.end());
        qInfo("scan to line shown, ms: median %.1f, slowest %.1f", ms[2 + 5], ms.back());
        // Ten scans of a quiet machine: each pays its line's and its stock's locks, writes
        // and commits, and the look-up of its reference and article. The payment methods
        // and families its calculated fields look up read nothing; the sale's lines are
        // not read again (their range stands, the totals add the new line to those kept,
        // checked by one read of the change counter) and the grid's window is read once.
        // The article, looked up again by the valuation, the stock's locks and the
        // journal, and the grid's rows read again after the post, come from memory within
        // the scan's operation; the article's record is read once more under its lock, and
        // that read serves every later read of it while the lock is held (the stock, the
        // journal's move, the edit, the keys before the write). The lines table's size is
        // checked once under its append lock, once after the post; the journal's slots are
        // read in one call each time, with no size check. The sale's lines the grid shows are kept from one scan
        // to the next while the lines table's counter moves only by this till's own posts:
        // only what the post reads under the append lock comes from the file. So is the
        // article, read again after its stock is written (as written). The index nodes the
        // look-ups walk are kept from one scan to the next as well, checked by the same
        // read of each change counter: the stock's write, this till's own, leaves them as
        // they were.
        // Reads and size checks may grow a little where a read's image of the semaphore
        // record aged meanwhile; the protocol's writes and locks are exact. Each
        // stock-moving line also writes its intended moves to the stock journal and clears
        // them (three writes a scan, two of them synced, and the journal's reads).
        struct Tope {
            FileCall clase;
            long minimo, maximo;  // for the ten
        };
        const Tope topes[] = {
            {FileCall::Open, 0, 0},   {FileCall::Close, 0, 0},    {FileCall::Read, 180, 275}, {FileCall::Write, 124, 124},
            {FileCall::Lock, 80, 80}, {FileCall::Size, 30, 50},   {FileCall::Seek, 0, 0},     {FileCall::Truncate, 0, 0},
            {FileCall::Map, 0, 0},    {FileCall::Commit, 20, 20},
        };
        for (const Tope& t : topes)
            QVERIFY2(suma.of(t.clase) >= t.minimo && suma.of(t.clase) <= t.maximo,
                     (std::string(platform::fileCallName(t.clase)) + ": " + suma.text()).c_str());
    }
};

QTEST_MAIN(NetFolderScanTest)
#include "netfolder_scan_test.moc"
