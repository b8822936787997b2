// A sale screen whose tables cannot all be opened: the table's message and the status
// text, then the screen closes with every table it opened; a credit screen that misses
// one of its first tables stays open, but no key reaches a closed table.
#include "tests/sales/tienda.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

namespace {

const std::vector<Venta> kVentas = {{{{"A", 1}}}, {{{"B", 2}}}};

// What showed while the screen was prepared: the message and the status text under it.
struct Aviso {
    QString texto, estado;
};

std::shared_ptr<bool> vigilarAviso(Aviso& aviso)
{
    return Tienda::CuandoAparezca<QMessageBox>([&aviso](QMessageBox& box) {
        aviso.texto = box.text();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<TfVenta*>(w)) aviso.estado = pv::estadoTexto(*v)->text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
}

// A file that is no table any more.
void estropear(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "no es una tabla";
}

}  // namespace

class FailureTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    void sinTablasAbiertas()
    {
        for (engine::TDvDbf* t : tienda->dm().Tables()) QVERIFY2(!t->Active(), t->Name().c_str());
        QVERIFY(!tienda->dm().TB_CTDO_CAB.HasScrollLink());
        QVERIFY(!tienda->dm().TB_CDTO_CAB.HasScrollLink());
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir(kVentas, kVentas);
    }
    void cleanup() { tienda.reset(); }

    void aTableThatCannotBeOpenedClosesTheScreen_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("texto");
        const QString cash = QStringLiteral("Se ha producido un Error :\nNo se puede abrir el Fichero de ");
        const QString credit = QStringLiteral("Se ha producido un error : \nNo se puede abrir el Fichero de ");
        QTest::newRow("cash lines") << 1 << QStringLiteral("2014/datos_cl.dbf") << cash + QStringLiteral("Ventas Detalles.");
        QTest::newRow("cash headers") << 1 << QStringLiteral("2014/datos_cc.dbf")
                                      << cash + QStringLiteral("Ventas Cabecera.");
        QTest::newRow("cash control") << 1 << QStringLiteral("control.dbf") << cash + QStringLiteral("Parametros.");
        QTest::newRow("cash articles") << 1 << QStringLiteral("datos_a.dbf") << cash + QStringLiteral("Artículos.");
        QTest::newRow("credit lines") << 2 << QStringLiteral("2014/datos_dl.dbf")
                                      << credit + QStringLiteral("Ventas Detalles.");
        QTest::newRow("credit families") << 2 << QStringLiteral("datos_f.dbf")
                                         << credit + QStringLiteral("Familias de Artículos.");
    }
    void aTableThatCannotBeOpenedClosesTheScreen()
    {
        QFETCH(int, boton);
        QFETCH(QString, fichero);
        QFETCH(QString, texto);
        // Families exist only once a screen has opened them on this stand-alone desktop.
        tienda->dm().TB_FAMILIAS.Open();
        tienda->dm().TB_FAMILIAS.Close();
        estropear(tienda->menu->DirDatos + "/" + fichero.toStdString());
        Aviso aviso;
        const auto visto = vigilarAviso(aviso);
        bool guion = false;
        QVERIFY(!tienda->Pantalla(boton, [&](TfVenta&) { guion = true; }));
        QVERIFY(!guion);
        QVERIFY(*visto);
        QCOMPARE(aviso.texto, texto);
        QCOMPARE(aviso.estado, QStringLiteral(" Error: Tabla cerrada"));
        // One message: the engine adds none of its own.
        QVERIFY(tienda->avisosMotor.empty());
        sinTablasAbiertas();
    }

    void salesHeldByAnotherDesktopCloseTheCashScreen()
    {
        // Another desktop has the year's cash sales open exclusively (packing them, say).
        testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", tienda->anoDir() + "/datos_cc.dbf", "18"});
        QCOMPARE(otro.next(), std::string("ready 0 0"));
        Aviso aviso;
        auto visto = vigilarAviso(aviso);
        QVERIFY(!tienda->Pantalla(1, [](TfVenta&) {}));
        QVERIFY(*visto);
        QCOMPARE(aviso.texto,
                 QStringLiteral("Se ha producido un Error :\nNo se puede abrir el Fichero de Ventas Cabecera."));
        sinTablasAbiertas();

        // Once it lets go, the screen opens on the last sale.
        otro.tell("");
        std::string resto;
        QVERIFY(otro.rest(resto, std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))));
        QVERIFY(tienda->Pantalla(1, [](TfVenta& v) { QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("2")); }));
    }

    void aCreditScreenWithoutItsFirstTablesTakesNoKey()
    {
        estropear(tienda->menu->DirDatos + "/control.dbf");
        Aviso aviso;
        const auto visto = vigilarAviso(aviso);
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QVERIFY(*visto);
            QCOMPARE(aviso.texto,
                     QStringLiteral("Se ha producido un error : \nNo se puede abrir el Fichero de Parametros."));
            QCOMPARE(pv::estadoTexto(v)->text(), QStringLiteral(" Error: Tabla cerrada"));
            QVERIFY(!v.TablasAbiertas());
            tienda->menu->UltimaVentaCredito = 0;
            for (int key : {int(Qt::Key_PageUp), int(Qt::Key_Home), int(Qt::Key_F3), int(Qt::Key_F4), int(Qt::Key_F10)})
                QCOMPARE(Tienda::Tecla(v, key), QString());
            QTest::keyClick(&v, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
            QTest::keyClick(&v, Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(tienda->menu->UltimaVentaCredito, std::int64_t(0));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QTest::keyClick(&v, Qt::Key_Escape);
            QVERIFY(!v.isVisible());
        }));
        sinTablasAbiertas();
    }
};

QTEST_MAIN(FailureTest)
#include "screen_failure_test.moc"
