// F10 in the reference box, the search button beside it and the cash screen's double
// click: the search window over the references, the line filled with the screen's prices
// and left open in the reference box, and Enter storing it priced by the full rule.
#include "datamodel/frmview1.h"
#include "tests/sales/surtido.h"

using namespace salestest;

// Covers the reference search in two stages. Choosing an article fills the open line with
// provisional prices that depend on how the search was started; Enter then prices it again and
// stores it. Elegir prepares the answer to the window before the key that opens it, and
// LineasGuardadas reads the stored result after the screen has closed.
class SearchReferenceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

    // F2, the operator, (credit) the client; the quantity typed and Enter.
    static void nuevaLinea(TfVenta& v, const QString& cliente, const QString& cantidad)
    {
        QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
        Teclear(QString());
        // The cash screen has no client box, so a null pointer here is what tells the two screens
        // apart.
        if (pv::cliente(v)) {
            // Selects what the box already holds so that the typed client number replaces it and
            // is not added to it.
            pv::cliente(v)->selectAll();
            Teclear(cliente);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
        Teclear(cantidad);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
    }

    // Answers the search window by typing `buscar` in its box and Enter.
    static std::shared_ptr<bool> Elegir(const QString& buscar, QString* titulo = nullptr, QStringList* columnas = nullptr)
    {
        // Must be called before the search is opened, since the window is answered while the key
        // press is still being handled. The returned flag becomes true once the window has been
        // dealt with. The callback copies the two pointers, so the variables behind them have to
        // outlive it.
        return Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>([=](datamodel::forms::TfrmVisor1& b) {
            if (titulo) *titulo = b.windowTitle();
            // Title and columns are read first, because the key sent at the end closes the window.
            if (columnas)
                for (const auto& c : b.grid->Columns()) *columnas << c.title;
            if (!buscar.isEmpty()) QTest::keyClicks(b.ed_buscar, buscar);
            // An empty search text means closing without a choice, so Escape is sent in place of
            // Enter.
            QTest::keyClick(b.ed_buscar, buscar.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
    }

private slots:
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        // Puts the search in reference order, so that typing 2002 looks among the references. With
        // A the window would start on the descriptions.
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Busqueda, 'R');
    }
    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    void theChosenReferenceFillsTheLineThenEnterPricesIt_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("como");  // 0 F10, 1 the button, 2 double click
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<double>("pvpVisto");
        QTest::addColumn<double>("pvpnVisto");
        QTest::addColumn<QString>("ofertaVista");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<double>("pvpGuardado");
        QTest::addColumn<QString>("ofertaGuardada");
        // The cash search takes tariff 0 with no offer test; Enter then finds the offer.
        QTest::newRow("cash, F10") << 1 << "" << 0 << "2002" << 7.26 << 6.00 << "" << false << 6.05 << "S";
        QTest::newRow("cash, button") << 1 << "" << 1 << "2002" << 7.26 << 6.00 << "" << true << 6.05 << "S";
        QTest::newRow("cash, double click") << 1 << "" << 2 << "2002" << 6.05 << 5.00 << "S" << false << 6.05 << "S";
        QTest::newRow("cash, double click, offer over")
            << 1 << "" << 2 << "2003" << 2.42 << 2.00 << "" << false << 2.42 << "";
        // The credit search takes the client's tariff: the key works out the net price.
        QTest::newRow("credit tariff 3, F10")
            << 2 << "TARIFA TRES" << 0 << "2002" << 6.655 << 6.655 / 1.21 << "" << false << 6.655 << "";
        QTest::newRow("credit tariff 3, button")
            << 2 << "TARIFA TRES" << 1 << "2002" << 6.655 << 5.50 << "" << true << 6.655 << "";
        QTest::newRow("credit exempt, F10") << 2 << "EXENTO" << 0 << "1001" << 10.00 << 10.00 << "" << false << 10.00 << "";
    }
    // Separates what the cashier sees after choosing from what is stored after Enter, as the two
    // can differ in price and offer mark.
    void theChosenReferenceFillsTheLineThenEnterPricesIt()
    {
        QFETCH(int, boton);
        QFETCH(QString, cliente);
        QFETCH(int, como);
        QFETCH(QString, referencia);
        QFETCH(double, pvpVisto);
        QFETCH(double, pvpnVisto);
        QFETCH(QString, ofertaVista);
        QFETCH(bool, stock);
        QFETCH(double, pvpGuardado);
        QFETCH(QString, ofertaGuardada);
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // The client is found by name because its number is given out when the stock is set
            // up; an empty name leaves the box as it is. A quantity of 2 makes the amount differ
            // from the price.
            nuevaLinea(v, cliente.isEmpty() ? QString() : QString::number(surtido->clientes.at(cliente.toStdString())),
                       QStringLiteral("2"));
            venta = v.VentaEnCurso();
            const auto visto = Elegir(referencia);
            if (como == 0) QTest::keyClick(pv::referencia(v), Qt::Key_F10);
            else if (como == 1) pv::btnBuscarArticulo(v)->click();
            else QTest::mouseDClick(pv::referencia(v), Qt::LeftButton);
            QVERIFY(*visto);
            v.activateWindow();
            // The search window had the activation, so the focus can only be checked once the sale
            // screen is active again.
            QVERIFY(QTest::qWaitForWindowActive(&v));
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            // The line is filled but not completed: the cashier is still in the reference.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            QCOMPARE(QString::fromStdString(::AllTrim(det.FieldByName("REFERENCIA").AsString())), referencia);
            QVERIFY(std::abs(det.FieldByName("PVP").AsFloat() - pvpVisto) < 1e-9);
            QVERIFY(std::abs(det.FieldByName("PVPN").AsFloat() - pvpnVisto) < 1e-9);
            QCOMPARE(QString::fromStdString(::AllTrim(det.FieldByName("OFERTA").AsString())), ofertaVista);
            QCOMPARE(!pv::stock(v)->isHidden(), stock);
            // The amount must already follow the provisional price: 2 at 7.26 gives 14.52, before
            // Enter brings the price down to 6.05.
            QVERIFY(std::abs(det.FieldByName("IMPORTE").AsFloat() - 2 * pvpVisto) < 1e-9);
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
        }));
        const auto lineas = LineasGuardadas(*tienda, boton == 1 ? "datos_cl.dbf" : "datos_dl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].referencia, referencia.toStdString());
        // On doubles QCOMPARE allows a small relative error, so the stored price need not match to
        // the last bit.
        QCOMPARE(lineas[0].pvp, pvpGuardado);
        QCOMPARE(lineas[0].oferta, ofertaGuardada.toStdString());
    }

    void aSearchClosedWithoutAChoiceChangesNothing()
    {
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaLinea(v, QString(), QStringLiteral("1"));
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            const auto visto = Elegir(QString());
            QTest::keyClick(pv::referencia(v), Qt::Key_F10);
            QVERIFY(*visto);
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(QString::fromStdString(::AllTrim(det.FieldByName("REFERENCIA").AsString())), QString());
            // The comparison is relative, so against zero it accepts nothing but an exact 0: no
            // price may have been written.
            QCOMPARE(det.FieldByName("PVP").AsFloat(), 0.0);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
        }));
    }

    void theColumnsFollowTheOptions_data()
    {
        QTest::addColumn<char>("tallas");
        QTest::addColumn<char>("busqueda");
        QTest::addColumn<QStringList>("columnas");  // the window marks the column it is ordered by
        // S adds the size and colour columns. R or A decides whether reference or description
        // comes first, and that column is the one in brackets.
        QTest::newRow("sizes, reference first")
            << 'S' << 'R' << QStringList{"[Referencia]", "Descripción", "Talla", "Color", "Código"};
        QTest::newRow("no sizes, description first") << 'N' << 'A' << QStringList{"[Descripción]", "Referencia", "Código"};
    }
    void theColumnsFollowTheOptions()
    {
        QFETCH(char, tallas);
        QFETCH(char, busqueda);
        QFETCH(QStringList, columnas);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, tallas);
        // Replaces the reference order set in init, and is done before the screen opens so that
        // the search finds the row's options in place.
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Busqueda, busqueda);
        QString titulo;
        QStringList vistas;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaLinea(v, QString(), QStringLiteral("1"));
            const auto visto = Elegir(QString(), &titulo, &vistas);
            QTest::keyClick(pv::referencia(v), Qt::Key_F10);
            QVERIFY(*visto);
        }));
        // Checked after the screen has closed, from the variables that Elegir filled while the
        // window was open.
        QCOMPARE(titulo, QStringLiteral("Búsqueda en el Fichero de Artículos"));
        QCOMPARE(vistas, columnas);
    }
};

QTEST_MAIN(SearchReferenceTest)
#include "search_reference_test.moc"
