// Ctrl+Del on the line being typed: the question, then what each screen does with a new
// line that has no reference yet, from the quantity and from the reference box.
#include "tests/sales/cajero.h"
#include "tests/sales/surtido.h"

using namespace salestest;

class LinesDeleteTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void init() { TiendaConSurtido(tienda, surtido); }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void ctrlDelOnANewLine_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("enReferencia");
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<int>("estado");  // of the lines afterwards
        const QString sin = QStringLiteral("Esta seguro de Borrar el Articulo : \n\nAviso de Borrado");
        const QString con = QStringLiteral("Esta seguro de Borrar el Artículo : \n\nAviso de Borrado");
        // The post of a line without a reference is refused: nothing is deleted.
        QTest::newRow("cash, quantity") << 1 << false << sin << int(platform::DataSetState::Insert);
        QTest::newRow("cash, reference") << 1 << true << con << int(platform::DataSetState::Insert);
        QTest::newRow("credit, reference") << 2 << true << sin << int(platform::DataSetState::Insert);
        // The credit screen drops the new line; the sale's line before it is edited.
        QTest::newRow("credit, quantity") << 2 << false << sin << int(platform::DataSetState::Edit);
    }
    void ctrlDelOnANewLine()
    {
        QFETCH(int, boton);
        QFETCH(bool, enReferencia);
        QFETCH(QString, pregunta);
        QFETCH(int, estado);
        std::int64_t venta = 0;
        QString vista;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            if (boton == 2) Teclear(QString());  // client 0
            venta = v.VentaEnCurso();
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            if (enReferencia) Teclear(QString());
            QWidget* campo = enReferencia ? static_cast<QWidget*>(pv::referencia(v))
                                          : static_cast<QWidget*>(pv::cantidad(v));
            QCOMPARE(QApplication::focusWidget(), campo);
            const auto visto = Tienda::CuandoAparezca<QMessageBox>([&vista](QMessageBox& box) {
                vista = box.text();
                box.button(QMessageBox::Yes)->click();
            });
            QTest::keyClick(campo, Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(*visto);
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(int(det.State()), estado);
        }));
        QCOMPARE(vista, pregunta);
        const auto lineas = LineasGuardadas(*tienda, boton == 1 ? "datos_cl.dbf" : "datos_dl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].referencia, std::string("1001"));
        QCOMPARE(surtido->Existencia("CAMISA"), 49.0);
    }

    // A stored line whose quantity is being typed over, deleted from the quantity box: the
    // stock it took comes back as it was stored, whatever was typed over it.
    void ctrlDelOnAStoredLineTypedOver()
    {
        QFETCH(int, boton);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            NuevaVenta(v);
            Teclear(QString());
            Teclear(QStringLiteral("1001"));
            QCOMPARE(surtido->Existencia("CAMISA"), 49.0);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Up);
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(int(det.State()), int(platform::DataSetState::Browse));
            QTest::keyClicks(pv::cantidad(v), QStringLiteral("5"));
            const auto visto = Tienda::CuandoAparezca<QMessageBox>(
                [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
            QTest::keyClick(pv::cantidad(v), Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(*visto);
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
        }));
        QCOMPARE(surtido->Existencia("CAMISA"), 50.0);
    }
    void ctrlDelOnAStoredLineTypedOver_data()
    {
        QTest::addColumn<int>("boton");
        QTest::newRow("cash") << 1;
        QTest::newRow("credit") << 2;
    }
};

QTEST_MAIN(LinesDeleteTest)
#include "lines_delete_test.moc"
