// The disk fills while a cash sale is typed: the platform's write-failure switch makes the
// nth file write of the sale fail (once, or from then on for every write that would make a
// file longer, as a full disk does), for every n from the sale's first write to past its
// last. After each run, read through tables of their own: the sale's stored lines are the
// lines its screen took (a line the screen still holds after an error is in no table),
// every stored line has its header, no header stands twice, every article's stock is its
// starting stock less its stored lines, and every tag of the sale's tables equals a
// rebuild. What the cashier sees: on the full disk one box saying so, whichever step
// failed; after any box the focus back in the field the key was typed in. After one
// refused write the cashier enters again the line the box left in the reference: then
// the grid shows the stored lines, and every line entered is stored once.
#include <filesystem>
#include <set>
#include <tuple>

#include <QLineEdit>

#include "platform/core/diskfull.h"
#include "platform/core/faults.h"
#include "shell/startup.h"
#include "tests/sales/carga.h"
#include "tests/sales/surtido.h"
#include "tests/support/boxwatch.h"

using namespace salestest;
namespace pf = platform::faults;

namespace {

const QString kDiscoLleno = QString::fromUtf8(platform::kDiskFullText);

// What the files hold: live headers, live lines (sale, article code, quantity).
struct Guardado {
    std::multiset<std::int64_t> cabeceras;
    std::vector<std::tuple<std::int64_t, std::int64_t, double>> lineas;
};

Guardado Leer(Tienda& t)
{
    Guardado g;
    for (const char* fichero : {"datos_cc.dbf", "datos_cl.dbf"}) {
        engine::TDvDbf tabla;
        tabla.SetDbfFileName(t.anoDir() + "/" + fichero);
        tabla.Open();
        tabla.SetHideDeletedRecs(true);
        for (tabla.First(); !tabla.Eof(); tabla.Next()) {
            const std::int64_t venta = std::stoll("0" + ::AllTrim(tabla.FieldByName("N_ALBARAN").AsString()));
            if (std::string(fichero) == "datos_cc.dbf") g.cabeceras.insert(venta);
            else
                g.lineas.emplace_back(venta, tabla.FieldByName("CODIGO").AsInteger(),
                                      tabla.FieldByName("CANTIDAD").AsFloat());
        }
        tabla.Close();
    }
    return g;
}

// The references of one sale's stored lines.
QStringList Referencias(Tienda& t, std::int64_t venta)
{
    QStringList refs;
    engine::TDvDbf tabla;
    tabla.SetDbfFileName(t.anoDir() + "/datos_cl.dbf");
    tabla.Open();
    tabla.SetHideDeletedRecs(true);
    for (tabla.First(); !tabla.Eof(); tabla.Next())
        if (std::stoll("0" + ::AllTrim(tabla.FieldByName("N_ALBARAN").AsString())) == venta)
            refs << QString::fromStdString(::AllTrim(tabla.FieldByName("REFERENCIA").AsString()));
    tabla.Close();
    return refs;
}

}  // namespace

class DiskFullTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::map<std::int64_t, std::size_t> tomadasPorVenta;  // the lines each sale's screen took

    // Lines of an earlier sale (no header) of an article nobody sells here, written before
    // the sweep so that the lines' trees are deep enough to have full leaves: the index is
    // built anew (full) before each run, and each line the screen stores splits a leaf.
    static constexpr std::size_t kAnteriores = 300;
    static constexpr std::int64_t kVentaAnterior = 900000;
    void lineasAnteriores()
    {
        tienda->dm().TB_CTDO_DET.Open();
        tienda->dm().TB_CTDO_DET.Close();
        engine::TDvDbf lineas;
        lineas.SetDbfFileName(tienda->anoDir() + "/datos_cl.dbf");
        lineas.SetExclusive(true);
        lineas.Open();
        for (std::size_t i = 1; i <= kAnteriores; ++i) {
            lineas.Append();
            lineas.FieldByName("N_ALBARAN").SetAsString(std::to_string(kVentaAnterior));
            lineas.FieldByName("N_LINEA").SetAsInteger(static_cast<std::int32_t>(i));
            lineas.FieldByName("FECHA").SetAsDateTime(
                platform::encodeDate(Tienda::kAno, 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)));
            lineas.FieldByName("CODIGO").SetAsInteger(999);
            lineas.FieldByName("FAMILIA").SetAsInteger(static_cast<std::int32_t>(i % 9));
            lineas.FieldByName("REFERENCIA").SetAsString("999");
            lineas.FieldByName("CANTIDAD").SetAsFloat(1);
            lineas.Post();
        }
        lineas.Close();
        std::filesystem::remove(tienda->anoDir() + "/datos_cl.mdx");
    }

    std::size_t aceptadas() const
    {
        std::size_t n = 0;
        for (const auto& [venta, tomadas] : tomadasPorVenta) n += tomadas;
        return n;
    }

    // One sale on the cash screen: F2, the operator, two lines; with `editar`, then its
    // first line (2 of 1001) edited to 3 of 2003 (Up to it, its quantity and reference
    // typed over). `durante` runs once the screen shows, before F2 (with `editar`, before
    // the edit), and `despues` before the screen is left. After a box the cashier types no
    // more of the sale. With `lleno` a failure is the full disk's: its box says so; else,
    // with the disk's room back, the line left in the reference is entered again (and a
    // failed F2 does not stop the typing).
    void venta(const std::function<void()>& durante, const std::function<void()>& despues, bool lleno = true,
               bool editar = false)
    {
        testsupport::BoxWatch cajas;  // a notice a failure may show is answered
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            // Keys go where the focus is: once a box a failed step showed is answered, the
            // focus is back in the field the key was typed in.
            bool parado = false;
            auto teclear = [&](const QString& texto) {
                if (parado) return;
                const int antes = cajas.texts.size();
                QWidget* campo = QApplication::focusWidget();
                QVERIFY2(campo, "no field has the focus");
                if (!texto.isEmpty()) QTest::keyClicks(campo, texto);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : campo, Qt::Key_Return);
                if (cajas.texts.size() == antes) return;
                QCOMPARE(QApplication::focusWidget(), campo);
                parado = true;
                if (lleno) QCOMPARE(cajas.texts.mid(antes), QStringList{kDiscoLleno});
            };
            if (!editar) durante();
            const int desde = cajas.texts.size();  // the screen's notices of earlier sales apart
            QTest::keyClick(&v, Qt::Key_F2);
            if (cajas.texts.size() > desde) {
                parado = lleno;
                QVERIFY2(QApplication::focusWidget(), "no field has the focus after F2 failed");
            }
            teclear(QString());    // the operator
            QStringList entradas;  // the lines whose reference the cashier entered
            for (const auto& [cantidad, referencia] : {std::pair{"2", "1001"}, std::pair{"", "2003"}}) {
                teclear(QString::fromLatin1(cantidad));
                if (QApplication::focusWidget() != pv::referencia(v) || parado) continue;
                entradas << QString::fromLatin1(referencia);
                teclear(QString::fromLatin1(referencia));
            }
            if (editar && !parado) {
                durante();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                // Typed over what the line shows.
                auto encima = [&](const QString& texto) {
                    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->selectAll();
                    teclear(texto);
                };
                encima(QStringLiteral("3"));
                if (QApplication::focusWidget() == pv::referencia(v) && !parado) {
                    entradas[0] = QStringLiteral("2003");
                    encima(QStringLiteral("2003"));
                }
            }
            despues();
            // Whatever failed on the full disk showed the one message, and only it.
            if (lleno)
                for (const QString& texto : cajas.texts.mid(desde)) QCOMPARE(texto, kDiscoLleno);
            else {
                // One write refused, the disk has room again: a line the box left typed in
                // the reference is entered again, and then the grid shows what is stored.
                if (QApplication::focusWidget() == pv::referencia(v) && !pv::referencia(v)->text().trimmed().isEmpty()) {
                    parado = false;
                    const int antes = cajas.texts.size();
                    teclear(QString());
                    QCOMPARE(cajas.texts.size(), antes);
                }
                const std::int64_t numero = v.Tipo().Cabecera(tienda->dm()).FieldByName("N_ALBARAN").AsInteger();
                QStringList mostradas = Tienda::Lineas(v);
                QStringList guardadas = Referencias(*tienda, numero);
                mostradas.sort();
                guardadas.sort();
                entradas.sort();
                QCOMPARE(mostradas, guardadas);
                // Each line the cashier entered is stored once (a screen whose F2 failed
                // still shows the sale before, whose lines were entered then).
                if (!tomadasPorVenta.count(numero)) QCOMPARE(guardadas, entradas);
            }
            // The lines the screen took: those its grid shows, less one still being typed.
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            const bool pendiente = det.State() == platform::DataSetState::Insert &&
                                   !::AllTrim(det.FieldByName("REFERENCIA").AsString()).empty();
            const std::size_t tomadas = static_cast<std::size_t>(Tienda::Lineas(v).size()) - (pendiente ? 1 : 0);
            const std::int64_t numero = v.Tipo().Cabecera(tienda->dm()).FieldByName("N_ALBARAN").AsInteger();
            std::size_t guardadas = 0;
            for (const auto& linea : Leer(*tienda).lineas) guardadas += std::get<0>(linea) == numero;
            QVERIFY2(
                guardadas == tomadas,
                qPrintable(QStringLiteral("sale %1: lines stored %2, taken %3").arg(numero).arg(guardadas).arg(tomadas)));
            // A screen whose F2 failed still shows the sale before: counted once.
            tomadasPorVenta[numero] = tomadas;
        }));
    }

    void comprobar(const QString& caso)
    {
        const Guardado g = Leer(*tienda);
        // A header whose write was refused and then made again stands once.
        for (const std::int64_t venta : g.cabeceras)
            QVERIFY2(g.cabeceras.count(venta) == 1, qPrintable(caso + QStringLiteral(": header %1 twice").arg(venta)));
        std::map<std::int64_t, double> vendido;
        for (const auto& [venta, codigo, cantidad] : g.lineas) {
            QVERIFY2(g.cabeceras.count(venta) || venta == kVentaAnterior,
                     qPrintable(caso + QStringLiteral(": a line without its header")));
            vendido[codigo] += cantidad;
        }
        for (const auto& a : Articulos()) {
            if (std::string(a.clave) != "CAMISA" && std::string(a.clave) != "PASADA") continue;
            const double esperada = a.existencia - vendido[surtido->codigos.at(a.clave)];
            QVERIFY2(surtido->Existencia(a.clave) == esperada,
                     qPrintable(caso + QStringLiteral(": stock of ") + QString::fromLatin1(a.clave) +
                                QStringLiteral(" %1, its lines say %2").arg(surtido->Existencia(a.clave)).arg(esperada)));
        }
        QVERIFY2(
            g.lineas.size() == aceptadas() + kAnteriores,
            qPrintable(caso +
                       QStringLiteral(": lines stored %1, taken %2").arg(g.lineas.size() - kAnteriores).arg(aceptadas())));
        // Every tag of the sale's tables holds what a rebuild gives.
        auto& dm = tienda->dm();
        for (engine::TDvDbf* t : {&dm.TB_CTDO_CAB, &dm.TB_CTDO_DET, &dm.TB_ARTICULOS}) {
            const std::string diferencias = EtiquetasComoReconstruidas(dm, *t);
            QVERIFY2(diferencias.empty(), qPrintable(caso + QStringLiteral(": ") + QString::fromStdString(diferencias)));
        }
    }

private slots:
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        shell::instalarAvisoDeErrores();  // as the program shows an error nobody caught
        tienda->menu->OpcionesGenerales.SetOperadorActual(7);
        tomadasPorVenta.clear();
    }
    void cleanup()
    {
        pf::disarm();
        platform::setExceptionReporter(nullptr);
        surtido.reset();
        tienda.reset();
    }

    void theDiskFillsAtEachWriteOfASale_data()
    {
        QTest::addColumn<bool>("lleno");
        QTest::addColumn<bool>("editar");
        QTest::newRow("one write fails") << false << false;
        QTest::newRow("the disk stays full") << true << false;
        QTest::newRow("one write of an edited line fails") << false << true;
        QTest::newRow("the disk stays full for an edited line") << true << true;
    }
    void theDiskFillsAtEachWriteOfASale()
    {
        QFETCH(bool, lleno);
        QFETCH(bool, editar);
        lineasAnteriores();
        // The writes one sale (or its edit) makes, counted on a first sale.
        long escrituras = 0;
        venta([] { pf::count(); }, [&] { escrituras = pf::calls(pf::Kind::Write); }, true, editar);
        pf::disarm();
        QVERIFY(escrituras > 4);
        QCOMPARE(aceptadas(), std::size_t(2));
        if (editar) QCOMPARE(Referencias(*tienda, tomadasPorVenta.rbegin()->first), (QStringList{"2003", "2003"}));
        comprobar(QStringLiteral("no failure"));
        for (long n = 1; n <= escrituras + 1; ++n) {
            venta(
                [&] {
                    if (lleno) pf::armFull(n);
                    else pf::arm(pf::Kind::Write, n);
                },
                [] { pf::disarm(); }, lleno, editar);
            comprobar(QStringLiteral("write %1 of %2%3").arg(n).arg(escrituras).arg(lleno ? " (full)" : ""));
            if (QTest::currentTestFailed()) return;
        }
        // The disk has room again: a sale goes through whole.
        const std::size_t antes = aceptadas();
        venta([] {}, [] {}, true, editar);
        QCOMPARE(aceptadas(), antes + 2);
        comprobar(QStringLiteral("after the failures"));
    }
};

QTEST_MAIN(DiskFullTest)
#include "diskfull_sale_test.moc"
