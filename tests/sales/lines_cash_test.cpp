// A cash sale typed at the counter: F2, the operator, then lines by main reference, by a
// secondary bar code, an article on offer and one whose offer is over, the three kinds of
// scale label, a line typed by hand and references that do not exist; the lines and the
// stock as the files hold them afterwards.
#include "platform/core/events.h"
#include "sales/filaoferta.h"
#include "tests/sales/surtido.h"
#include "tests/support/dibujo.h"

using namespace salestest;

class LinesCashTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;
    std::vector<unsigned> tonos;

    void prepara(char bascula)
    {
        tienda->Abrir({});
        surtido = std::make_unique<Surtido>(*tienda);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        tienda->menu->OpcionesGenerales.SetOperadorActual(7);
        tienda->menu->BasculaActivada = std::string(1, bascula);
    }

    static void nuevaVenta(TfVenta& v)
    {
        QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
        Teclear(QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
    }

    // A line: the quantity (none: 1) and the reference, each ended with Enter.
    static void linea(const QString& cantidad, const QString& referencia)
    {
        Teclear(cantidad);
        Teclear(referencia);
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tonos.clear();
        platform::setBeepHook([this](unsigned f, int) { tonos.push_back(f); });
    }
    void cleanup()
    {
        platform::setBeepHook(nullptr);
        surtido.reset();
        tienda.reset();
    }

    void aSaleOfEveryKindOfLine()
    {
        prepara('S');
        std::int64_t venta = 0;
        double total = 0;
        QStringList rojas;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QCOMPARE(pv::estadoTexto(v)->text(), QStringLiteral(" Añadiendo una Venta."));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            venta = cab.FieldByName("N_ALBARAN").AsInteger();
            QCOMPARE(venta, std::int64_t(1));
            QCOMPARE(v.VentaEnCurso(), venta);
            QCOMPARE(cab.FieldByName("OPERADOR").AsInteger(), std::int64_t(7));
            QCOMPARE(cab.FieldByName("FECHA").AsDateTime().value, tienda->menu->FechaTrabajo.value);
            Teclear(QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            // The green lamp: a line being inserted.
            QVERIFY(!pv::lamparaVerde(v)->isHidden());
            QVERIFY(pv::lamparaRoja(v)->isHidden());
            QVERIFY(pv::lamparaGris(v)->isHidden());

            QCoreApplication::processEvents();
            const QRect descripcion = pv::descripcion(v)->geometry();
            linea(QStringLiteral("2"), QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            QVERIFY(!pv::stock(v)->isHidden());
            // The stock figures and the lamps coming and going leave the line's boxes where they were.
            QCoreApplication::processEvents();
            QCOMPARE(pv::descripcion(v)->geometry(), descripcion);
            QCOMPARE(pv::existencia(v)->text().trimmed(), QStringLiteral("50,00"));
            QCOMPARE(pv::stockMinimo(v)->text().trimmed(), QStringLiteral("5,00"));
            linea(QString(), QStringLiteral("8410000000017"));
            linea(QString(), QStringLiteral("2002"));
            QCOMPARE(tonos, std::vector<unsigned>{1000});  // one tone for the offer
            QCOMPARE(pv::referencia(v)->ColorTexto(), QColor(Qt::red));
            linea(QString(), QStringLiteral("2003"));
            linea(QString(), QStringLiteral("1111107012505"));
            linea(QString(), QStringLiteral("2693307012505"));
            linea(QStringLiteral("3"), QStringLiteral("2500003004500"));
            // The newest line shows first and pushes the others down: moved, not redrawn,
            // and the grid as shown is the grid as it would be drawn afresh.
            QVERIFY(testsupport::DibujoAlDia(*pv::rejilla(v)));
            // A line typed by hand: its description and price are the cashier's.
            linea(QString(), QStringLiteral("*"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::descripcion(v)));
            pv::descripcion(v)->selectAll();
            Teclear(QStringLiteral("regalo"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::precio(v)));
            pv::precio(v)->selectAll();
            Teclear(QStringLiteral("3.50"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));

            // References that do not exist: the notice, ten tones of 900 Hz, nothing posted.
            tonos.clear();
            linea(QString(), QStringLiteral("NOEXISTE"));
            QVERIFY(!pv::avisoReferencia(v)->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            QCOMPARE(pv::referencia(v)->text(), QString());
            QCOMPARE(tonos, std::vector<unsigned>(10, 900));
            QTest::keyClicks(pv::referencia(v), QStringLiteral("1001"));  // swallowed while the notice is up
            QCOMPARE(pv::referencia(v)->text(), QString());
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
            QVERIFY(pv::avisoReferencia(v)->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            // A scale label whose price is not made of digits is no article either.
            tonos.clear();
            Teclear(QStringLiteral("11111070A2505"));
            QVERIFY(!pv::avisoReferencia(v)->isHidden());
            QCOMPARE(tonos.size(), std::size_t(10));
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
            QVERIFY(pv::avisoReferencia(v)->isHidden());

            // The header's totals follow each line.
            total = cab.FieldByName("TOTAL_EU").AsFloat();
            // The offer line is drawn in red, and only it.
            auto* pinta = qobject_cast<sales::forms::TFilaOferta*>(pv::rejilla(v)->itemDelegate());
            QVERIFY(pinta);
            QAbstractItemModel* m = pv::rejilla(v)->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (pinta->ColorTexto(m->index(r, 2)) == QColor(Qt::red))
                    rojas << m->index(r, 1).data().toString().trimmed();
        }));
        QCOMPARE(rojas, QStringList{QStringLiteral("2002")});

        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        struct Esperada {
            const char* referencia;
            const char* descripcion;
            double cantidad, pvp, importe;
            const char* oferta;
            const char* articulo;
        };
        const std::vector<Esperada> esperadas = {
            {"1001", "CAMISA", 2, 12.10, 24.20, "", "CAMISA"}, {"8410000000017", "CAMISA", 1, 12.10, 12.10, "", "CAMISA"},
            {"2002", "OFERTA", 1, 6.05, 6.05, "S", "OFERTA"},  {"2003", "PASADA", 1, 2.42, 2.42, "", "PASADA"},
            {"#07", "QUESO", 1, 12.50, 12.50, "", "QUESO"},    {"#07", "QUESO", 1, 12.505, 12.51, "", "QUESO"},
            {"#3", "QUESO", 3, 4.50, 13.50, "", "QUESO"},      {"*", "REGALO", 1, 3.50, 3.50, "", "VARIOS"},
        };
        QCOMPARE(lineas.size(), esperadas.size());
        double suma = 0;
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            const auto& l = lineas[i];
            const auto& e = esperadas[i];
            QCOMPARE(l.linea, std::int64_t(i + 1));
            QCOMPARE(l.referencia, std::string(e.referencia));
            QCOMPARE(l.descripcion, std::string(e.descripcion));
            QCOMPARE(l.cantidad, e.cantidad);
            QCOMPARE(l.pvp, e.pvp);
            QCOMPARE(l.importe, e.importe);
            QCOMPARE(l.oferta, std::string(e.oferta));
            QCOMPARE(l.codigo, surtido->codigos.at(e.articulo));
            suma += l.importe;
        }
        // The line typed by hand gets its price without tax from the rate.
        QCOMPARE(lineas[7].pvpn, 2.893);
        QVERIFY(std::abs(total - suma) < 0.005);
        QCOMPARE(surtido->Existencia("CAMISA"), 47.0);
        QCOMPARE(surtido->Existencia("OFERTA"), 39.0);
        QCOMPARE(surtido->Existencia("PASADA"), 29.0);
        QCOMPARE(surtido->Existencia("QUESO"), 15.0);
        QCOMPARE(surtido->Existencia("VARIOS"), -1.0);
    }

    // Without the scale the label codes are plain references, here unknown ones.
    void labelsAreReferencesWithoutTheScale()
    {
        prepara('N');
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaVenta(v);
            venta = v.VentaEnCurso();
            linea(QString(), QStringLiteral("1111107012505"));
            QVERIFY(!pv::avisoReferencia(v)->isHidden());
            QTest::keyClick(pv::referencia(v), Qt::Key_Escape);
        }));
        QVERIFY(LineasGuardadas(*tienda, "datos_cl.dbf", venta).empty());
        QCOMPARE(surtido->Existencia("QUESO"), 20.0);
    }

    // A reference whose article is gone: the line is neither filled nor posted, and the
    // focus moves on as the boxes' order has it.
    void aReferenceWhoseArticleIsGone()
    {
        prepara('S');
        {
            engine::TDvDbf art;  // the file itself, without the data module's rules
            art.SetDbfFileName(tienda->menu->DirDatos + "/datos_a.dbf");
            art.Open();
            for (art.First(); !art.Eof(); art.Next())
                if (art.FieldByName("CODIGO").AsInteger() == surtido->codigos.at("PASADA")) break;
            QVERIFY(!art.Eof());
            art.Delete();
            art.Close();
        }
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaVenta(v);
            venta = v.VentaEnCurso();
            linea(QString(), QStringLiteral("2003"));
            QVERIFY(pv::avisoReferencia(v)->isHidden());
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco != pv::cantidad(v) && foco != pv::referencia(v));
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QCOMPARE(det.State(), platform::DataSetState::Insert);
            QCOMPARE(QString::fromStdString(det.FieldByName("REFERENCIA").AsString()).trimmed(), QStringLiteral("2003"));
            QCOMPARE(QString::fromStdString(det.FieldByName("DESCRIPCIO").AsString()).trimmed(), QString());
        }));
        QVERIFY(LineasGuardadas(*tienda, "datos_cl.dbf", venta).empty());
    }

    // In net price mode a label line gets its price without tax from the article's rate,
    // so the stored line is worth what the label says.
    void aLabelLineInNetPriceMode()
    {
        prepara('S');
        tienda->menu->ModoPrecios = "S";
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaVenta(v);
            venta = v.VentaEnCurso();
            linea(QString(), QStringLiteral("1111107011000"));
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].pvp, 11.0);
        QCOMPARE(lineas[0].pvpn, 10.0);
        QCOMPARE(lineas[0].importen, 10.0);
        QCOMPARE(lineas[0].importe, 11.0);
    }

    // The quantity takes digits, "-" and, with decimal quantities, a comma ("." typed
    // becomes one); the reader's prefix jumps to the reference.
    void theQuantityKeyFilter()
    {
        prepara('S');
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, 'S');
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::SeparadorLectora, '1');
        std::int64_t venta = 0;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaVenta(v);
            venta = v.VentaEnCurso();
            QTest::keyClicks(pv::cantidad(v), QStringLiteral("1a.5"));
            QCOMPARE(pv::cantidad(v)->text(), QStringLiteral("1,5"));
            QTest::keyClicks(pv::cantidad(v), QStringLiteral("W"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::referencia(v)));
            Teclear(QStringLiteral("w1001"));
        }));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].cantidad, 1.5);
        QCOMPARE(lineas[0].referencia, std::string("1001"));
    }

    // Ctrl+Del on a line asks first and gives its stock back; Up and Down walk the lines.
    void deletingAndWalkingLines()
    {
        prepara('S');
        std::int64_t venta = 0;
        QString pregunta;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            nuevaVenta(v);
            venta = v.VentaEnCurso();
            linea(QStringLiteral("2"), QStringLiteral("1001"));
            linea(QString(), QStringLiteral("2002"));
            QCOMPARE(surtido->Existencia("CAMISA"), 48.0);
            // Up from the new line (the grid's bottom row while it is typed): it is given up
            // and the row above it is current, the sale's first line; Up again goes to the
            // last line on top, Down back to the line below it.
            QTest::keyClick(pv::cantidad(v), Qt::Key_Up);
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            auto actual = [&det] { return QString::fromStdString(det.FieldByName("REFERENCIA").AsString()).trimmed(); };
            QCOMPARE(actual(), QStringLiteral("1001"));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Up);
            QCOMPARE(actual(), QStringLiteral("2002"));
            QTest::keyClick(pv::cantidad(v), Qt::Key_Down);
            QCOMPARE(actual(), QStringLiteral("1001"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
            const auto visto = Tienda::CuandoAparezca<QMessageBox>([&pregunta](QMessageBox& box) {
                pregunta = box.text();
                QTest::keyClick(&box, Qt::Key_Y);
                if (box.isVisible()) box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes)->click() : box.accept();
            });
            QTest::keyClick(pv::cantidad(v), Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(*visto);
        }));
        QCOMPARE(pregunta, QStringLiteral("Esta seguro de Borrar el Articulo : \nCAMISA\nAviso de Borrado"));
        const auto lineas = LineasGuardadas(*tienda, "datos_cl.dbf", venta);
        QCOMPARE(lineas.size(), std::size_t(1));
        QCOMPARE(lineas[0].referencia, std::string("2002"));
        QCOMPARE(surtido->Existencia("CAMISA"), 50.0);
        QCOMPARE(surtido->Existencia("OFERTA"), 39.0);
    }
};

QTEST_MAIN(LinesCashTest)
#include "lines_cash_test.moc"
