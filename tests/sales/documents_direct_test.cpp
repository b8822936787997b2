// F11 under direct invoicing (position 10 "S"): the cash screen previews the tickets page,
// the credit screen the sale's own invoice, sought by its number, with the summary for a
// client who pays tax and without it for an exempt one, naming the sale's client and no
// other; an invoice that is not there is said so and nothing else is printed in its place.
#include "documents/prn_alb_cdo_s.h"
#include "documents/prn_f_cdto_c.h"
#include "documents/prn_f_cdto_s.h"
#include "tests/sales/documentos.h"

using namespace salestest;
namespace df = documents::forms;

namespace {

QString Disposicion()
{
    if (df::prn_albaran_ctos) return QStringLiteral("Tprn_albaran_ctos");
    if (df::prn_f_cdtoc_) return QStringLiteral("Tprn_f_cdtoc");
    if (df::prn_f_cdtos_) return QStringLiteral("Tprn_f_cdtos");
    return QStringLiteral("none");
}

}  // namespace

class DocumentsDirectTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    QTemporaryDir carpeta;

    void directa()
    {
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::FacturacionDirecta, 'S');
        tienda->menu->CarpetaPrograma = carpeta.path().toStdString();
        tienda->menu->TipoPapel = "A5";  // whatever the paper
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup() { tienda.reset(); }

    void cashScreenPreviewsTheTicketsPage()
    {
        tienda->Abrir({{{{"A", 1}, {"B", 2}}}});
        directa();
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QString vista;
            const Impreso i = F11(v, 2, true, carpeta.path(), [&] { vista = Disposicion(); });
            QVERIFY(i.visto);
            QCOMPARE(vista, QStringLiteral("Tprn_albaran_ctos"));
            QCOMPARE(i.titulo, QStringLiteral("Ventas - Tickets"));
            QVERIFY(qAbs(i.ancho - 210) < 0.2 && qAbs(i.alto - 297) < 0.2);
            QCOMPARE(v.PaginasDocumento(), i.paginas);
            // Its own page whatever the options asked: the lines with their prices.
            const QString todo = i.texto.join(QString());
            QVERIFY2(todo.contains(QStringLiteral("ARTICULO B")), qPrintable(todo));
            QVERIFY(todo.contains(QStringLiteral("2,42")));
        }));
    }

    void creditScreenPreviewsTheSalesInvoice_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("disposicion");
        QTest::addColumn<QString>("nombre");  // the client the invoice names, none when empty
        QTest::newRow("client paying tax") << 1 << "Tprn_f_cdtoc"
                                           << "CLIENTE N";
        QTest::newRow("exempt client") << 2 << "Tprn_f_cdtos"
                                       << "CLIENTE S";
        // Client 0 has no record in the clients file: the invoice names nobody, never the
        // client the file happens to stand on.
        QTest::newRow("client 0") << 0 << "Tprn_f_cdtoc"
                                  << "";
    }
    void creditScreenPreviewsTheSalesInvoice()
    {
        QFETCH(int, cliente);
        QFETCH(QString, disposicion);
        QFETCH(QString, nombre);
        tienda->Abrir({}, {{{{"A", 1}}, "", 1, cliente}, {{{"B", 3}}, "", 1, cliente}});
        TablasFactura(*tienda);
        directa();
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            // Sale 1 is invoiced (invoice 1), then sale 2 (invoice 2), which is printed.
            QTest::keyClick(&v, Qt::Key_PageUp);
            {
                Respuestas r({Qt::Key_Return, Qt::Key_Escape});
                QTest::keyClick(&v, Qt::Key_F6);
            }
            QTest::keyClick(&v, Qt::Key_End);
            {
                Respuestas r({Qt::Key_Return, Qt::Key_Escape});
                QTest::keyClick(&v, Qt::Key_F6);
            }
            QCOMPARE(pv::factura(v)->text().trimmed(), QStringLiteral("2"));
            QString vista;
            bool abierta = false;
            const Impreso i = F11(v, 1, true, carpeta.path(), [&] {
                vista = Disposicion();
                abierta = tienda->dm().TB_FAC_CDTO.Active();
            });
            QVERIFY(i.visto);
            QCOMPARE(vista, disposicion);
            QVERIFY(abierta);
            QVERIFY(!tienda->dm().TB_FAC_CDTO.Active());  // closed after the print
            QCOMPARE(i.titulo, QStringLiteral("Factura de Crédito"));
            QVERIFY(qAbs(i.ancho - 215.9) < 0.2 && qAbs(i.alto - 279.4) < 0.2);
            QCOMPARE(v.PaginasDocumento(), i.paginas);
            const QString todo = i.texto.join(QString());
            QVERIFY2(todo.contains(QStringLiteral("ARTICULO B")), qPrintable(todo));
            QVERIFY(!todo.contains(QStringLiteral("ARTICULO A")));
            // The summary's base: the invoice's amount (6,00) less its taxes (1,26).
            QVERIFY2(todo.contains(QStringLiteral("4,74")) == (cliente != 2), qPrintable(todo));
            for (const QString& otro : {QStringLiteral("CLIENTE N"), QStringLiteral("CLIENTE S")})
                QVERIFY2(todo.contains(otro) == (otro == nombre), qPrintable(todo));
        }));
    }

    void aMissingInvoiceIsSaidAndNothingPrints_data()
    {
        QTest::addColumn<QString>("factura");
        QTest::addColumn<QString>("texto");
        QTest::newRow("number not there") << "5"
                                          << "No se puede Imprimir : \nNo se encuentra la factura nº 5 de esta venta.";
        QTest::newRow("no number") << ""
                                   << "No se puede Imprimir : \nEsta venta no está facturada.";
    }
    void aMissingInvoiceIsSaidAndNothingPrints()
    {
        QFETCH(QString, factura);
        QFETCH(QString, texto);
        // Invoice 4 exists: a seek that is not exact would print it.
        tienda->Abrir({}, {{{{"A", 1}}, "", 1, 1}});
        TablasFactura(*tienda);
        auto& fac = tienda->dm().TB_FAC_CDTO;
        Cambiar(tienda->menu->DirDatos + "/control.dbf", "REFERENCIA", "2014", {{"N_FACT_CR", 3}});
        fac.Open();
        fac.Append();
        fac.FieldByName("CLIENTE").SetAsInteger(1);
        fac.Post();
        fac.Close();
        Cambiar(tienda->anoDir() + "/datos_dc.dbf", "N_ALBARAN", "1", {{"FACTURA", factura.toStdString()}});
        directa();
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            Respuestas r({});
            const Impreso i = F11(v, 0, true, carpeta.path());
            QVERIFY(!i.visto);
            QCOMPARE(r.Textos(), QStringList{texto});
            QVERIFY(!tienda->dm().TB_FAC_CDTO.Active());
        }));
    }
};

QTEST_MAIN(DocumentsDirectTest)
#include "documents_direct_test.moc"
