// F11 on the sale screens: the print options, then the delivery note (credit) or the
// simplified invoice (cash) for the paper of the settings, in the preview; read back from
// its PDF: prices only with the first option, totals only on the last page and never with
// the third, payment lines only on A4.
#include "documents/prn_alb_cdo.h"
#include "documents/prn_alb_cdo_A5.h"
#include "documents/prn_alb_cdo_folio.h"
#include "documents/prn_alb_cto.h"
#include "documents/prn_alb_cto_A5.h"
#include "documents/prn_alb_cto_folio.h"
#include "tests/sales/documentos.h"

using namespace salestest;
namespace df = documents::forms;

namespace {

const QStringList kOpciones{QStringLiteral("Detalles Valorados"), QStringLiteral("Detalles SIN Valorar"),
                            QStringLiteral("Sin Valorar ni Totalizar")};

// The layout alive while the preview shows.
QString Disposicion()
{
    if (df::prn_albaran_cdo) return QStringLiteral("Tprn_albaran_cdo");
    if (df::prn_albaran_cdo_folio) return QStringLiteral("Tprn_albaran_cdo_folio");
    if (df::prn_albaran_cdo_A5) return QStringLiteral("Tprn_albaran_cdo_A5");
    if (df::prn_albaran_cto) return QStringLiteral("Tprn_albaran_cto");
    if (df::prn_albaran_cto_folio) return QStringLiteral("Tprn_albaran_cto_folio");
    if (df::prn_albaran_cto_A5) return QStringLiteral("Tprn_albaran_cto_A5");
    return QStringLiteral("none");
}

}  // namespace

class DocumentsPrintTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    QTemporaryDir carpeta;

    // One sale of each kind, 60 lines of one unit of A at 1,21 (a total of 72,60), paid
    // 100,00 by the first method; the credit sale of client 1.
    void ventasLargas()
    {
        Venta v;
        for (int i = 0; i < 60; ++i) v.lineas.push_back({"A", 1});
        v.cliente = 1;
        tienda->Abrir({v}, {v});
        Pagos(*tienda, tienda->anoDir() + "/datos_cc.dbf", "1");
        Cambiar(tienda->anoDir() + "/datos_dc.dbf", "N_ALBARAN", "1",
                {{"ENTREGA", 100.0}, {"FCOBRO", 1}, {"ENTREGA1", 0.0}, {"FCOBRO1", 2}});
        tienda->menu->CarpetaPrograma = carpeta.path().toStdString();
        tienda->menu->IdxImpresoraFactura = "-1";
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    void eachOptionOnEachPaper_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("disposicion");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("alto");
        const struct {
            int boton;
            const char *papel, *disposicion;
            double ancho, alto;
        } casos[] = {
            {2, "A4", "Tprn_albaran_cdo", 210, 297},    {2, "LETTER", "Tprn_albaran_cdo_folio", 215.9, 279.4},
            {2, "A5", "Tprn_albaran_cdo_A5", 210, 148}, {2, "A5s", "Tprn_albaran_cdo_A5", 210, 148},
            {1, "A4", "Tprn_albaran_cto", 210, 297},    {1, "LETTER", "Tprn_albaran_cto_folio", 215.9, 279.4},
            {1, "A5", "Tprn_albaran_cto_A5", 210, 148}, {1, "A5s", "Tprn_albaran_cto_A5", 210, 148},
        };
        for (const auto& c : casos)
            QTest::newRow((std::string(c.boton == 1 ? "cash " : "credit ") + c.papel).c_str())
                << c.boton << c.papel << c.disposicion << c.ancho << c.alto;
    }
    void eachOptionOnEachPaper()
    {
        QFETCH(int, boton);
        QFETCH(QString, papel);
        QFETCH(QString, disposicion);
        QFETCH(double, ancho);
        QFETCH(double, alto);
        ventasLargas();
        tienda->menu->TipoPapel = papel.toStdString();
        const bool a4 = papel == QLatin1String("A4");
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(pv::btnDocumento(v)->toolTip(), QStringLiteral("Consulta Impresa (Albarán) de la Operación actual"));
            for (int opcion = 0; opcion < 3; ++opcion) {
                const QString caso = papel + QStringLiteral(" option ") + QString::number(opcion);
                QString vista;
                const Impreso i = F11(v, opcion, true, carpeta.path(), [&] { vista = Disposicion(); });
                QVERIFY2(i.visto, qPrintable(caso));
                QCOMPARE(i.opciones, kOpciones);
                QVERIFY(!i.netosVisibles);
                QCOMPARE(vista, disposicion);
                QCOMPARE(Disposicion(), QStringLiteral("none"));  // freed when the preview closed
                QCOMPARE(v.OpcionImpresion(), opcion);
                QVERIFY(v.DesgloseImpuestos());
                QVERIFY2(i.paginas >= 2, qPrintable(caso));
                QCOMPARE(v.PaginasDocumento(), i.paginas);
                QCOMPARE(i.texto.size(), i.paginas);
                QVERIFY(qAbs(i.ancho - ancho) < 0.2);
                QVERIFY(qAbs(i.alto - alto) < 0.2);
                const QString todo = i.texto.join(QString());
                // The lines' prices and amounts only with the first option.
                QVERIFY2(todo.contains(QStringLiteral("1,21")) == (opcion == 0), qPrintable(caso + "\n" + todo));
                // The totals on the last page only, and never with the third option.
                for (int p = 0; p + 1 < i.paginas; ++p)
                    QVERIFY2(!i.texto[p].contains(QStringLiteral("72,60")), qPrintable(caso));
                QVERIFY2(i.texto.last().contains(QStringLiteral("72,60")) == (opcion != 2),
                         qPrintable(caso + "\n" + i.texto.last()));
                // The payment lines on A4 only, with the totals; an amount of 0,00 has none.
                QVERIFY2(todo.contains(QStringLiteral("CONTADO : 100,00")) == (a4 && opcion != 2),
                         qPrintable(caso + "\n" + i.texto.last()));
                QVERIFY2(i.texto.last().contains(QStringLiteral("CONTADO : 100,00")) == (a4 && opcion != 2),
                         qPrintable(caso));
                QVERIFY(!todo.contains(QStringLiteral("TARJETA")));
            }
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
    }

    // "Desglosar Impuestos" off: the single total line instead of the breakdown.
    void withoutTheBreakdownTheSingleTotalPrints_data() { AmbasPantallas(); }
    void withoutTheBreakdownTheSingleTotalPrints()
    {
        QFETCH(int, boton);
        ventasLargas();
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            const Impreso con = F11(v, 0, true, carpeta.path());
            const Impreso sin = F11(v, 0, false, carpeta.path());
            QVERIFY(!v.DesgloseImpuestos());
            QVERIFY(con.texto.last().contains(QStringLiteral("Importe Base")));
            QVERIFY(!con.texto.last().contains(QStringLiteral("Total Venta")));
            QVERIFY2(sin.texto.last().contains(QStringLiteral("Total Venta")), qPrintable(sin.texto.last()));
            QVERIFY(!sin.texto.last().contains(QStringLiteral("Importe Base")));
            QVERIFY(sin.texto.last().contains(QStringLiteral("72,60")));
        }));
    }

    // A credit sale of client 0, who has no record in the clients file: the delivery note
    // names no client, never the one the clients file happens to stand on.
    void aNoteOfNoClientNamesNoClient_data()
    {
        QTest::addColumn<QString>("papel");
        for (const char* papel : {"A4", "LETTER", "A5"}) QTest::newRow(papel) << papel;
    }
    void aNoteOfNoClientNamesNoClient()
    {
        QFETCH(QString, papel);
        Venta v;
        v.lineas = {{"A", 1}};
        tienda->Abrir({v}, {v});
        tienda->menu->TipoPapel = papel.toStdString();
        tienda->menu->CarpetaPrograma = carpeta.path().toStdString();
        tienda->menu->IdxImpresoraFactura = "-1";
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            const Impreso i = F11(v, 0, true, carpeta.path());
            QVERIFY(i.visto);
            const QString todo = i.texto.join(QString());
            QVERIFY2(todo.contains(QStringLiteral("1,21")), qPrintable(todo));
            QVERIFY2(!todo.contains(QStringLiteral("CLIENTE N")) && !todo.contains(QStringLiteral("CLIENTE S")),
                     qPrintable(todo));
        }));
    }

    // No line, or a paper the settings do not know: the options are asked, nothing prints.
    void nothingPrintsWithoutLinesOrForAnotherPaper_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("lineas");
        QTest::newRow("cash without lines") << 1 << "A4" << false;
        QTest::newRow("credit without lines") << 2 << "A4" << false;
        QTest::newRow("cash paper B5") << 1 << "B5" << true;
        QTest::newRow("credit paper B5") << 2 << "B5" << true;
    }
    void nothingPrintsWithoutLinesOrForAnotherPaper()
    {
        QFETCH(int, boton);
        QFETCH(QString, papel);
        QFETCH(bool, lineas);
        Venta v;
        if (lineas) v.lineas = {{"A", 1}};
        tienda->Abrir({v}, {v});
        tienda->menu->TipoPapel = papel.toStdString();
        tienda->menu->CarpetaPrograma = carpeta.path().toStdString();
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            Respuestas r({});
            const Impreso i = F11(v, 0, true, carpeta.path());
            QCOMPARE(i.opciones, kOpciones);
            QVERIFY(!i.visto);
            QVERIFY(r.Textos().isEmpty());  // and nothing is said
        }));
    }
};

QTEST_MAIN(DocumentsPrintTest)
#include "documents_print_test.moc"
