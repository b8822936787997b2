// The operator of a new sale: the operator's key on a restricted login at level 4 (letter
// case aside, the higher operator when two share a key, never shown), the operator field
// (0-20), a fixed operator, giving a sale up with Esc, and the line discount a restricted
// login may give.
#include "tests/sales/surtido.h"

using namespace salestest;

class LinesOperatorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    void prepara()
    {
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
    }

    void claves(const std::map<int, std::string>& cambios)
    {
        auto& control = tienda->dm().TB_CONTROL;
        control.Open();
        QVERIFY(control.FindExact(std::to_string(Tienda::kAno)));
        control.Edit();
        for (const auto& [operador, clave] : cambios) {
            char campo[16];
            std::snprintf(campo, sizeof campo, "ACCESO%02d", operador);
            control.FieldByName(campo).SetAsString(clave);
        }
        control.Post();
        control.Close();
    }

    // Texts any widget of the screen shows.
    static QStringList textos(TfVenta& v)
    {
        QStringList t;
        for (QLineEdit* e : v.findChildren<QLineEdit*>()) t << e->text();
        for (QLabel* l : v.findChildren<QLabel*>()) t << l->text();
        return t;
    }

private slots:
    void init() { tienda = std::make_unique<Tienda>(); }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theOperatorOfAKey_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("operador");  // 0: no sale begins
        QTest::newRow("cash, small letters") << 1 << "clave3" << 3;
        QTest::newRow("credit, small letters") << 2 << "clave3" << 3;
        QTest::newRow("two operators, one key") << 1 << "Misma" << 12;
        QTest::newRow("operator 20") << 1 << "CLAVE20" << 20;
        QTest::newRow("a key of no operator") << 1 << "NINGUNA" << 0;
        QTest::newRow("no key") << 2 << "" << 0;
    }
    void theOperatorOfAKey()
    {
        QFETCH(int, boton);
        QFETCH(QString, clave);
        QFETCH(int, operador);
        prepara();
        claves({{5, "MISMA"}, {12, "MISMA"}});
        tienda->menu->Restringido = true;
        tienda->menu->NivelSeguridad = 4;
        tienda->menu->OpcionesGenerales.SetOperadorActual(7);
        Tienda::Caja caja;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            const auto pedida = Tienda::Clave(clave, caja);
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QVERIFY(*pedida);
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            if (operador == 0) {
                QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
                QCOMPARE(cab.State(), platform::DataSetState::Browse);
                return;
            }
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QCOMPARE(cab.FieldByName("OPERADOR").AsInteger(), std::int64_t(operador));
            for (const QString& t : textos(v))
                QVERIFY2(!t.contains(QStringLiteral("CLAVE"), Qt::CaseInsensitive) && !t.contains(QStringLiteral("MISMA")),
                         qPrintable(t));
        }));
        QCOMPARE(caja.titulo, boton == 1 ? QStringLiteral("Creación de Venta [Factura Simplificada]")
                                         : QStringLiteral("Creación de Ventas [Albarán]"));
        QCOMPARE(caja.prompt, QStringLiteral("Clave Usuario que realiza la Venta"));
    }

    // 21 is refused and reset to 0, which is then accepted; the header is stored once the
    // operator is left and line entry begins.
    void operator21IsRefused()
    {
        prepara();
        QString aviso;
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            pv::operador(v)->selectAll();
            QTest::keyClicks(pv::operador(v), QStringLiteral("2a1"));
            QCOMPARE(pv::operador(v)->text(), QStringLiteral("21"));
            const auto visto = Tienda::CuandoAparezca<QMessageBox>([&aviso](QMessageBox& box) {
                aviso = box.text();
                QTest::keyClick(&box, Qt::Key_Return);
            });
            QTest::keyClick(pv::operador(v), Qt::Key_Return);
            QVERIFY(*visto);
            v.activateWindow();  // as the window manager does once the box is gone
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(cab.FieldByName("OPERADOR").AsInteger(), std::int64_t(0));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
            QCOMPARE(cab.State(), platform::DataSetState::Insert);
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            venta = v.VentaEnCurso();
        }));
        QCOMPARE(aviso, QStringLiteral("Valor Incorrecto ::\nEl operador debe ser (1-20)."));
        // The header was stored when the operator was left.
        engine::TDvDbf cab;
        cab.SetDbfFileName(tienda->anoDir() + "/datos_cc.dbf");
        cab.Open();
        QCOMPARE(cab.RecordCount(), 1);
        cab.First();
        QCOMPARE(cab.FieldByName("N_ALBARAN").AsInteger(), venta);
        QCOMPARE(cab.FieldByName("OPERADOR").AsInteger(), std::int64_t(0));
        cab.Close();
    }

    // A fixed operator is not typed: the cash screen goes to the lines, the credit screen to
    // the client, each with the terminal's operator.
    void aFixedOperator_data() { AmbasPantallas(); }
    void aFixedOperator()
    {
        QFETCH(int, boton);
        prepara();
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
        tienda->menu->OpcionesGenerales.SetOperadorActual(9);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QWidget* esperado = boton == 1 ? static_cast<QWidget*>(pv::cantidad(v)) : static_cast<QWidget*>(pv::cliente(v));
            QCOMPARE(QApplication::focusWidget(), esperado);
            QCOMPARE(v.Tipo().Cabecera(tienda->dm()).FieldByName("OPERADOR").AsInteger(), std::int64_t(9));
        }));
    }

    // Esc in the operator field gives the sale up: nothing stored, its number stays used.
    void escGivesTheSaleUp()
    {
        prepara();
        std::int64_t primera = 0, segunda = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            primera = v.VentaEnCurso();
            QTest::keyClick(pv::operador(v), Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(v.VentaCancelada());
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            QVERIFY(cab.IsEmpty());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            segunda = v.VentaEnCurso();
            Teclear(QString());
        }));
        QCOMPARE(primera, std::int64_t(1));
        QCOMPARE(segunda, std::int64_t(2));
    }

    // A restricted login's line discount is cut to its cap without a word; any other keeps
    // what was typed.
    void theLineDiscountCap_data()
    {
        QTest::addColumn<bool>("restringido");
        QTest::addColumn<double>("dto");
        QTest::newRow("restricted") << true << 10.0;
        QTest::newRow("not restricted") << false << 50.0;
    }
    void theLineDiscountCap()
    {
        QFETCH(bool, restringido);
        QFETCH(double, dto);
        prepara();
        tienda->menu->Restringido = restringido;
        tienda->menu->NivelSeguridad = 1;
        tienda->menu->DtoMaximoOperador = "10";
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            venta = v.VentaEnCurso();
            // Locked: the discount is passed over.
            QVERIFY(pv::descuentoLinea(v)->isReadOnly());
            Teclear(QString());
            QTest::keyClick(pv::referencia(v), Qt::Key_D, Qt::ControlModifier);
            QVERIFY(!pv::descuentoLinea(v)->isReadOnly());
            Teclear(QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::descuentoLinea(v)));
            pv::descuentoLinea(v)->selectAll();
            Teclear(QStringLiteral("50"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // The unlock lasted one line.
            QVERIFY(pv::descuentoLinea(v)->isReadOnly());
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].dto, dto);
        QCOMPARE(lineas[0].importe, std::round(12.10 * (100 - dto)) / 100);
    }
};

QTEST_MAIN(LinesOperatorTest)
#include "lines_operator_test.moc"
