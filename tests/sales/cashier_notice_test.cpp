// The notice of a reference that does not exist, as the cashier meets it on both sale
// screens: drawn at the size of its text over the line grid and above every other control,
// with its ten tones; the reference box waits for Esc as before, and the article scanned
// after Esc is sold. The date calendar of a modified sale opens over the screen likewise.
#include "tests/sales/cajero.h"

using namespace salestest;

class CashierNoticeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::unique_ptr<Tonos> oido;

private slots:
    void initTestCase() { EstiloDelPrograma(); }
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        oido = std::make_unique<Tonos>();
    }
    void cleanup()
    {
        oido.reset();
        surtido.reset();
        tienda.reset();
    }

    void theNoticeIsSeenAndTheNextArticleSold_data() { AmbasPantallas(); }
    void theNoticeIsSeenAndTheNextArticleSold()
    {
        QFETCH(int, boton);
        const bool contado = boton == 1;
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            NuevaVenta(v);
            venta = v.VentaEnCurso();
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            const QRect rejilla = pv::rejilla(v)->geometry();
            oido->oidos.clear();
            Teclear(QString());
            Teclear(QStringLiteral("9999999999999"));
            QString porque;
            QVERIFY2(PanelEncima(v, pv::avisoReferencia(v), porque), qPrintable(porque));
            // Over the grid, which keeps its place.
            QVERIFY(QRect(pv::rejilla(v)->mapTo(&v, QPoint(0, 0)), pv::rejilla(v)->size())
                        .intersects(pv::avisoReferencia(v)->geometry()));
            QCOMPARE(pv::rejilla(v)->geometry(), rejilla);
            QCOMPARE(oido->oidos, std::vector<unsigned>(10, 900));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            // The box waits for Esc: what is scanned meanwhile is not taken.
            QTest::keyClicks(pv::referencia(v), QStringLiteral("2003"));
            QTest::keyClick(pv::referencia(v), Qt::Key_Return);
            QCOMPARE(pv::referencia(v)->text(), QString());
            QVERIFY(pv::avisoReferencia(v)->isVisible());
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
            QVERIFY(pv::avisoReferencia(v)->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            Teclear(QStringLiteral("2003"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            Captura(v, contado ? QStringLiteral("contado-aviso") : QStringLiteral("credito-aviso"));
            QCOMPARE(Tienda::Lineas(v), (QStringList{QStringLiteral("2003"), QStringLiteral("1001")}));
            v.Tipo().Detalle(tienda->dm()).Cancel();
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
        std::vector<std::string> refs;
        for (const LineaGuardada& l : LineasGuardadas(*tienda, contado ? "datos_cl.dbf" : "datos_dl.dbf", venta))
            refs.push_back(l.referencia);
        QCOMPARE(refs, (std::vector<std::string>{"1001", "2003"}));
    }

    void theCalendarOpensOverTheScreen()
    {
        surtido.reset();
        tienda.reset();
        tienda = std::make_unique<Tienda>();
        tienda->Abrir({{{{"A", 1}}}});
        tienda->menu->UltimaVentaContado = 1;
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            QVERIFY(pv::btnCalendario(v)->isVisible());
            const QRect rejilla = pv::rejilla(v)->geometry();
            QTest::mouseClick(pv::btnCalendario(v), Qt::LeftButton);
            QString porque;
            QVERIFY2(PanelEncima(v, pv::calendario(v), porque), qPrintable(porque));
            QCOMPARE(pv::rejilla(v)->geometry(), rejilla);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(pv::calendario(v)->isHidden());
            v.Tipo().Detalle(tienda->dm()).Cancel();
            v.Tipo().Cabecera(tienda->dm()).Cancel();
        }));
    }
};

QTEST_MAIN(CashierNoticeTest)
#include "cashier_notice_test.moc"
