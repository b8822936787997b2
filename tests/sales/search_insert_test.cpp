// Insert in the reference box opens the article form through the main window's registry
// (a stand-in here) with the sale's calling context; the article current when it closes
// fills the line, and the articles table is back on its code tag. A restricted login above
// level 1 is refused without a word.
#include "tests/sales/surtido.h"

using namespace salestest;

class SearchInsertTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::vector<int> contextos;  // ContextoLlamada seen by each opening of the form

    // The article form's stand-in: leaves the article `clave` current.
    void FormularioQueElige(const char* clave)
    {
        // Looked up before registering, so the callback keeps the number and not the pointer;
        // callers may pass text from a temporary that is gone by the time the form opens. A name
        // that is not in the stock throws here.
        const std::int64_t codigo = surtido->codigos.at(clave);
        shell::RegisterForm(1, 1, [this, codigo] {
            contextos.push_back(tienda->menu->ContextoLlamada);
            engine::TDvDbf& a = tienda->dm().TB_ARTICULOS;
            // Walks the table record by record, so it does not depend on which index is active.
            // Breaking out of the loop leaves the cursor on the article, and that position is the
            // form's whole answer to the sale.
            for (a.First(); !a.Eof(); a.Next())
                if (a.FieldByName("CODIGO").AsInteger() == codigo) break;
        });
    }

private slots:
    void init()
    {
        TiendaConSurtido(tienda, surtido);
        // The same test object serves all rows, so contexts left from the previous row would break
        // the comparison with a single 999.
        contextos.clear();
    }
    void cleanup()
    {
        // The stock goes before the shop it was set up with, the same order in which the members
        // would be destroyed.
        surtido.reset();
        tienda.reset();
    }

    void theArticleLeftCurrentFillsTheLine_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("articulo");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<double>("pvp");
        QTest::addColumn<QString>("oferta");
        QTest::newRow("cash") << 1 << "QUESO"
                              << "#07" << 11.00 << "";
        // One article, two outcomes: the cash screen takes 7.26 and leaves the offer mark empty,
        // while credit takes the offer price of 6.05 and marks the line with S.
        QTest::newRow("cash, on offer: tariff 0") << 1 << "OFERTA"
                                                  << "2002" << 7.26 << "";
        QTest::newRow("credit, on offer") << 2 << "OFERTA"
                                          << "2002" << 6.05 << "S";
        QTest::newRow("credit") << 2 << "CAMISA"
                                << "1001" << 12.10 << "";
    }
    // Checks the line twice: in the open record just after Insert, and in the lines table once
    // Enter has stored it and the screen has closed.
    void theArticleLeftCurrentFillsTheLine()
    {
        QFETCH(int, boton);
        QFETCH(QString, articulo);
        QFETCH(QString, referencia);
        QFETCH(double, pvp);
        QFETCH(QString, oferta);
        FormularioQueElige(articulo.toLatin1().constData());
        // The calling context is 999 only while the form is open, so the earlier value is kept to
        // check that it is put back.
        const int antes = tienda->menu->ContextoLlamada;
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            // An empty Teclear is a bare Enter that accepts what the box holds. Operator, client
            // on credit only, and quantity are passed this way to reach the reference box.
            Teclear(QString());
            if (boton == 2) Teclear(QString());  // client 0
            // Noted while the sale is in progress, because the saved lines are looked up by this
            // number after the screen is gone.
            venta = v.VentaEnCurso();
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            QTest::keyClick(pv::referencia(v), Qt::Key_Insert);
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            QCOMPARE(QString::fromStdString(::AllTrim(det.FieldByName("REFERENCIA").AsString())), referencia);
            QCOMPARE(det.FieldByName("CODIGO").AsInteger(), surtido->codigos.at(articulo.toStdString()));
            // Prices are binary fractions, so they are compared within a tiny margin and not for
            // equality.
            QVERIFY(std::abs(det.FieldByName("PVP").AsFloat() - pvp) < 1e-9);
            QCOMPARE(QString::fromStdString(::AllTrim(det.FieldByName("OFERTA").AsString())), oferta);
            QCOMPARE(tienda->menu->ContextoLlamada, antes);
            // The articles table is open again and seeks by code.
            engine::TDvDbf& a = tienda->dm().TB_ARTICULOS;
            QVERIFY(a.Active());
            // CAMISA is sought whichever article the row chose, so in the other rows the seek has
            // to move the cursor and cannot succeed just by standing still.
            QVERIFY(a.FindExact(std::to_string(surtido->codigos.at("CAMISA"))));
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
        }));
        // A single element also proves that the form was opened only once.
        QCOMPARE(contextos, std::vector<int>{999});
        const auto lineas = LineasGuardadas(*tienda, boton == 1 ? "datos_cl.dbf" : "datos_dl.dbf", venta);
        // The cursor is already waiting on a following line, but only the completed one may be
        // stored. A failure here returns at once, which keeps lineas[0] below from being read on
        // an empty list.
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].referencia, referencia.toStdString());
    }

    void aRestrictedLoginAboveLevelOneIsRefusedSilently_data()
    {
        // The two rows sit on either side of the limit: level 1 still opens the form, level 2 does
        // not.
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("abre");
        QTest::newRow("level 1") << 1 << true;
        QTest::newRow("level 2") << 2 << false;
    }
    // The focus stays in the reference box in both rows. The refusal therefore shows only in the
    // empty reference, the form not being called, and the absence of engine messages.
    void aRestrictedLoginAboveLevelOneIsRefusedSilently()
    {
        QFETCH(int, nivel);
        QFETCH(bool, abre);
        FormularioQueElige("CAMISA");
        tienda->menu->Restringido = true;
        tienda->menu->NivelSeguridad = nivel;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            Teclear(QString());
            QTest::keyClick(pv::referencia(v), Qt::Key_Insert);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(::AllTrim(det.FieldByName("REFERENCIA").AsString()), abre ? std::string("1001") : std::string());
        }));
        QCOMPARE(contextos.size(), std::size_t(abre ? 1 : 0));
        QVERIFY(tienda->avisosMotor.empty());
    }

    // Ctrl+Alt+F7 opens the same form with the same context as Insert, but the article left
    // current must not reach the line: QUESO is chosen and the reference stays empty.
    void theArticleFileKeyOpensTheFormAndLeavesTheSale()
    {
        FormularioQueElige("QUESO");
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            Teclear(QString());
            QTest::keyClick(pv::referencia(v), Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(::AllTrim(det.FieldByName("REFERENCIA").AsString()), std::string());
        }));
        QCOMPARE(contextos, std::vector<int>{999});
    }

    void f7OpensTheProvisionalSearchAndLeavesTheSale()
    {
        std::vector<int> vistos;
        shell::RegisterForm(1, 9, [&] { vistos.push_back(tienda->menu->ContextoLlamada); });
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            Teclear(QString());
            QTest::keyClick(pv::referencia(v), Qt::Key_F7);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(::AllTrim(det.FieldByName("REFERENCIA").AsString()), std::string());
        }));
        QCOMPARE(vistos.size(), std::size_t(1));
        // The search may use another context, but not the 999 that marks a call made to fill the
        // line. Reading the first element relies on the size check above.
        QVERIFY(vistos[0] != 999);
    }

    // The F7 key has a button of its own in the top bar, as the keys beside it do; clicked
    // between sales it opens the same search and leaves the screen as it was.
    void theF7ButtonOpensTheProvisionalSearch_data()
    {
        QTest::addColumn<int>("boton");
        QTest::newRow("cash") << 1;
        QTest::newRow("credit") << 2;
    }
    // No sale is started first, unlike in the F7 key test, so the button has to work in
    // consultation and leave the screen in that mode.
    void theF7ButtonOpensTheProvisionalSearch()
    {
        QFETCH(int, boton);
        int vistos = 0;
        shell::RegisterForm(1, 9, [&] { ++vistos; });
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // isVisible also requires the parents to be shown, so this proves that the button can
            // really be seen in the bar and is not merely left unhidden.
            QVERIFY(pv::btnArticulos(v)->isVisible());
            QCOMPARE(pv::btnArticulos(v)->text(), QStringLiteral("F7"));
            QTest::mouseClick(pv::btnArticulos(v), Qt::LeftButton);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        QCOMPARE(vistos, 1);
    }

    // What the pointer shows over the device and ticket keys, on both screens.
    void theKeysSayWhatTheyDo()
    {
        // Both screens are opened one after the other on the same shop, since reading the hints
        // changes nothing in it.
        for (int boton : {1, 2})
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
                const std::pair<QPushButton*, QString> casos[] = {
                    {pv::btnArticulos(v), QStringLiteral("Busqueda de Precios en el fichero de Artículos")},
                    {pv::btnTicket(v), QStringLiteral("Consulta Impresa (Ticket) de la Operación actual")},
                    {pv::btnCajon(v), QStringLiteral("Apertura del Cajon portamonedas")},
                    {pv::btnBascula(v), QStringLiteral("Activación de la Báscula de Pesaje")},
                };
                for (const auto& [b, hint] : casos) QCOMPARE(b->toolTip(), hint);
            }));
    }
};

QTEST_MAIN(SearchInsertTest)
#include "search_insert_test.moc"
