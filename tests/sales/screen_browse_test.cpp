// Browsing finished sales on both screens: the screen opens on the last sale with its
// lines, the navigation keys and the sales search move between sales, the status texts
// follow, F3 changes nothing, Esc closes, and closing is refused while a sale is edited.
#include "datamodel/frmview1.h"
#include "tests/sales/tienda.h"

using namespace salestest;

namespace {

// Three sales: lines A B, then C, then A B C (a sale's last line shows first).
const std::vector<Venta> kVentas = {
    {{{"A", 1}, {"B", 2}}},
    {{{"C", 1}}},
    {{{"A", 1}, {"B", 1}, {"C", 3}}},
};

// The bytes of every file of a folder, by name.
std::map<std::string, std::string> ficheros(const std::string& carpeta)
{
    // Keyed by file name, so two snapshots of one folder can be matched file by file. Subfolders
    // are neither entered nor recorded.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

}  // namespace

// Every test function, and every data row of it, runs on a newly made shop. Most checks sit in a
// lambda run with the screen open: a failed QCOMPARE or QVERIFY there returns from the lambda
// only, so the rest of that step is skipped while the failure stays recorded and the code after it
// still runs.
class BrowseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    // The screen of `boton` on its shown sale, this run's last, opened by F4 for a full change
    // (its header in edit), then `paso` with the sale's header table.
    bool EnCambio(int boton, const std::function<void(TfVenta&, engine::TDvDbf&)>& paso)
    {
        // Sale 3 is the last one in both files. Naming it as this run's last is what lets F4 open
        // it for a full change; both counters are set so that the same helper serves either
        // screen.
        tienda->menu->UltimaVentaContado = 3;
        tienda->menu->UltimaVentaCredito = 3;
        return tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            // The steps passed in rely on the header being in edit, so this is checked before they
            // run.
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            paso(v, cab);
        });
    }

private slots:
    // QtTest calls this before each data row. Cash and credit get the same three sales, which is
    // why one set of expected numbers and lines serves both screens.
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir(kVentas, kVentas);
    }
    // Runs after a failed row too, so nothing of one shop reaches the next.
    void cleanup() { tienda.reset(); }

    void navigationKeysWalkTheSalesWithTheirLines_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("prefijo");
        // The two prefixes place the blank differently, and the number follows directly: "Registro
        // : 3 : 3" on the cash screen, "Registros :3 : 3" on the credit one.
        QTest::newRow("cash") << 1 << QStringLiteral("Registro : ");
        QTest::newRow("credit") << 2 << QStringLiteral("Registros :");
    }
    void navigationKeysWalkTheSalesWithTheirLines()
    {
        QFETCH(int, boton);
        QFETCH(QString, prefijo);
        const bool shown = tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("3"));
            // Lines show newest first, so sale 3, typed A, B, C, reads C, B, A.
            QCOMPARE(Tienda::Lineas(v), (QStringList{"C", "B", "A"}));
            QCOMPARE(pv::estadoPosicion(v)->text(), prefijo + QStringLiteral("3 : 3"));
            QCOMPARE(pv::estadoTexto(v)->text(), QStringLiteral(" Fichero en Modo Consulta"));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);

            struct Paso {
                int key;
                std::int64_t venta;
                QStringList lineas;
            };
            // Each step starts where the one before it ended, beginning on sale 3, so the order
            // matters. The second PageUp on sale 1 and the PageDown on sale 3 check that moving
            // past either end stays on the same sale.
            const Paso pasos[] = {
                {Qt::Key_PageUp, 2, {"C"}},        {Qt::Key_PageUp, 1, {"B", "A"}},        {Qt::Key_PageUp, 1, {"B", "A"}},
                {Qt::Key_End, 3, {"C", "B", "A"}}, {Qt::Key_PageDown, 3, {"C", "B", "A"}}, {Qt::Key_Home, 1, {"B", "A"}},
                {Qt::Key_PageDown, 2, {"C"}},
            };
            for (const Paso& p : pasos) {
                QTest::keyClick(&v, static_cast<Qt::Key>(p.key));
                // The table's position and the number on the screen are checked apart, as one
                // could move without the other.
                QCOMPARE(Tienda::Mostrada(v, cab), p.venta);
                QCOMPARE(pv::numero(v)->text().trimmed(), QString::number(p.venta));
                QCOMPARE(Tienda::Lineas(v), p.lineas);
                // The sales are numbered 1 to 3 without gaps, so the sale's number also serves as
                // its expected position.
                QCOMPARE(pv::estadoPosicion(v)->text(), prefijo + QStringLiteral("%1 : 3").arg(p.venta));
            }
        });
        QVERIFY(shown);
    }

    void theButtonsDoWhatTheirKeysDo()
    {
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // Starting from sale 3: previous gives 2, first gives 1, next gives 2 and last gives
            // 3. Each button therefore has to move, and a dead one fails its own step.
            const std::pair<QPushButton*, std::int64_t> pasos[] = {
                {pv::btnAnterior(v), 2}, {pv::btnPrimera(v), 1}, {pv::btnSiguiente(v), 2}, {pv::btnUltima(v), 3}};
            for (const auto& [boton, venta] : pasos) {
                QTest::mouseClick(boton, Qt::LeftButton);
                QCOMPARE(Tienda::Mostrada(v, cab), venta);
            }
            QTest::mouseClick(pv::btnSalir(v), Qt::LeftButton);
            QVERIFY(!v.isVisible());
        }));
    }

    void searchKeyMovesToTheChosenSale_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("cash") << 1 << QStringLiteral("Busqueda en el Fichero de Ventas -Facturas Simplificadas");
        QTest::newRow("credit") << 2 << QStringLiteral("Búsqueda en el Fichero de Ventas - Albaranes");
    }
    void searchKeyMovesToTheChosenSale()
    {
        QFETCH(int, boton);
        QFETCH(QString, titulo);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QString visto;
            // Set up before F10 is sent, because the search has to be answered by the time that
            // key press returns; the flag is read straight after it.
            const auto hecho = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>([&](datamodel::forms::TfrmVisor1& b) {
                // The title is only copied here and compared once the search has closed: a failed
                // comparison at this point would return before the keys that close it are sent.
                visto = b.windowTitle();
                QVERIFY(!pv::btnBuscarVenta(v)->isEnabled());
                // Home goes to the first sale of the list and Enter chooses it, which is why the
                // screen must then show sale 1 and not the 3 it opened on.
                QTest::keyClick(b.ed_buscar, Qt::Key_Home);
                QTest::keyClick(b.ed_buscar, Qt::Key_Return);
            });
            QTest::keyClick(&v, Qt::Key_F10);
            QVERIFY(*hecho);
            QCOMPARE(visto, titulo);
            // The button, disabled while the search was open, has to come back with it closed.
            QVERIFY(pv::btnBuscarVenta(v)->isEnabled());
            QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("1"));
            QCOMPARE(Tienda::Lineas(v), (QStringList{"B", "A"}));
        }));
    }

    // The article search is answered with a choice on purpose: the screen must still show sale 3
    // with its own lines afterwards.
    void ctrlF7LooksUpArticlePricesAndChangesNothing()
    {
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QString titulo;
            int columnas = 0;
            const auto visto = Tienda::CuandoAparezca<datamodel::forms::TfrmVisor1>([&](datamodel::forms::TfrmVisor1& b) {
                titulo = b.windowTitle();
                columnas = static_cast<int>(b.grid->Columns().size());
                QTest::keyClick(b.ed_buscar, Qt::Key_Return);  // a choice, which the screen does not use
            });
            QTest::keyClick(&v, Qt::Key_F7, Qt::ControlModifier);
            QVERIFY(*visto);
            QCOMPARE(titulo, QStringLiteral("Búsqueda en el Fichero de Artículos"));
            QCOMPARE(columnas, 8);
            QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("3"));
            QCOMPARE(Tienda::Lineas(v), (QStringList{"C", "B", "A"}));
        }));
    }

    void ctrlAltPageKeysRecomputeTheShownSaleThenMove_data() { AmbasPantallas(); }
    void ctrlAltPageKeysRecomputeTheShownSaleThenMove()
    {
        QFETCH(int, boton);
        // The last sale's total spoilt on disk: 1 x 1,21 + 1 x 2,42 + 3 x 3,63 is 14,52.
        auto& d = tienda->dm();
        engine::TDvDbf& cab = boton == 1 ? d.TB_CTDO_CAB : d.TB_CDTO_CAB;
        // The total is spoilt through the data module's own table, which is then closed so that
        // the screen opens it itself. Last lands on sale 3, the one the screen will show.
        cab.Open();
        cab.Last();
        cab.Edit();
        cab.FieldByName("TOTAL_EU").SetAsFloat(99);
        cab.Post();
        cab.Close();
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // Opening the screen must not correct the total by itself; otherwise the final check
            // would pass without the key doing anything.
            QCOMPARE(cab.FieldByName("TOTAL_EU").AsFloat(), 99.0);
            QTest::keyClick(&v, Qt::Key_PageUp, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(2));
            // The recomputed header has to be stored before the move, leaving no record in edit.
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            // The key has already moved on to sale 2, so the test comes back to sale 3 to read the
            // total.
            QTest::keyClick(&v, Qt::Key_PageDown);
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(3));
            QCOMPARE(cab.FieldByName("TOTAL_EU").AsFloat(), 14.52);
        }));
    }

    void enterMovesToTheNextField()
    {
        // Without this F4 would not find sale 3 to be this run's last, and the full change that
        // starts in the operator field would not open.
        tienda->menu->UltimaVentaContado = 3;
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Only leaving the operator field is required, not which field comes next; the line
            // below makes sure the focus is still within this screen.
            QVERIFY(QApplication::focusWidget() != static_cast<QWidget*>(pv::operador(v)));
            QVERIFY(v.isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);  // Enter neither stores nor leaves
        }));
    }

    void deleteKeyOnlyShowsTheNoticeAndChangesNoByte()
    {
        // Taken with the shop's files already written and before the screen opens, so the
        // comparison covers opening and closing the screen as well as F3.
        const auto antes = ficheros(tienda->anoDir());
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            testsupport::BoxAnswer box;
            // Armed before the key, since a modal notice holds the key press until something
            // answers it.
            box.arm();
            QTest::keyClick(&v, Qt::Key_F3);
            QVERIFY(box.seen);
            QCOMPARE(box.title, QStringLiteral("VENDARO_LOCAL"));
            QCOMPARE(box.text,
                     QStringLiteral("Aviso : \n\nDesde el pasado 11/10/2021, \"La Ley General Tributaria\",\nen sus "
                                    "medidas de prevención y lucha contra el fraude fiscal,\nno permite el borrado o "
                                    "modificación de transacciones ya registradas.\n\nEsta operación ya ha sido "
                                    "contabilizada."));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(pv::numero(v)->text().trimmed(), QStringLiteral("3"));
            QCOMPARE(Tienda::Lineas(v), (QStringList{"C", "B", "A"}));
        }));
        const auto despues = ficheros(tienda->anoDir());
        // Only the tables are compared, with the extension in either case; other files of the
        // folder may change. A table that has disappeared makes at() throw, so it cannot go
        // unnoticed.
        for (const auto& [nombre, bytes] : antes)
            if (nombre.ends_with(".dbf") || nombre.ends_with(".DBF")) QVERIFY2(despues.at(nombre) == bytes, nombre.c_str());
    }

    void escapeInBrowseClosesTheScreenAndItsTables_data() { AmbasPantallas(); }
    void escapeInBrowseClosesTheScreenAndItsTables()
    {
        QFETCH(int, boton);
        // Starts at a value that is no dialog result, so the comparison after the screen cannot
        // pass unless the lambda reached its last line.
        int resultado = -1;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_Escape);
            QVERIFY(!v.isVisible());
            resultado = v.result();
        }));
        // A plain QDialog answers Esc with Rejected; this screen has to end with Accepted.
        QCOMPARE(resultado, int(QDialog::Accepted));
        // Covers every table of the data module, not just those of the screen under test.
        for (engine::TDvDbf* t : tienda->dm().Tables()) QVERIFY2(!t->Active(), t->Name().c_str());
        // The data module goes on being used after the screen has ended, so neither header may
        // keep a link that reports its moves.
        QVERIFY(!tienda->dm().TB_CTDO_CAB.HasScrollLink());
        QVERIFY(!tienda->dm().TB_CDTO_CAB.HasScrollLink());
    }

    // The text is a column because the two screens do not word the notice letter for letter the
    // same, and the comparison is exact.
    void closingWhileASaleIsEditedIsRefused_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cash") << 1
                              << QStringLiteral(
                                     "No se puede cerrar la ventana : \nSe está insertando/editando una Venta.\nPara "
                                     "fnalizar la venta pulse la tecla ESCAPE de su teclado en cantidad.");
        QTest::newRow("credit") << 2
                                << QStringLiteral(
                                       "No se puede cerrar la ventana : \nSe está insertando/editando una Venta.\nPara "
                                       "finalizar la venta pulse la tecla ESCAPE de su teclado en cantidad.");
    }
    void closingWhileASaleIsEditedIsRefused()
    {
        QFETCH(int, boton);
        QFETCH(QString, texto);
        // The shown sale is this run's last: F4 opens it for a full change.
        QVERIFY(EnCambio(boton, [&](TfVenta& v, engine::TDvDbf& cab) {
            testsupport::BoxAnswer box;
            box.arm();
            // The refusal has to leave everything in place: the window visible and the header
            // table open.
            v.close();
            QVERIFY(box.seen);
            QCOMPARE(box.text, texto);
            QVERIFY(v.isVisible());
            QVERIFY(cab.Active());
            // Esc in the operator field gives the change up; then Esc closes.
            v.activateWindow();
            // The notice took the activation away, and the focus check and the Esc that follow
            // need the window active again.
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
            // Esc means two things in turn: the first gives up the change and returns to browsing,
            // the second, now with nothing in edit, closes the screen.
            QTest::keyClick(&v, Qt::Key_Escape);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            QTest::keyClick(&v, Qt::Key_Escape);
            QVERIFY(!v.isVisible());
        }));
    }

    // Ending the dialog with a result (as Esc and the total do while browsing) is refused the
    // same way while a sale is edited: the notice said with its notice icon, each time, and the
    // sale and its tables left as they were; given up, the screen ends and closes its tables.
    void endingWhileASaleIsEditedIsRefusedAsANotice_data() { closingWhileASaleIsEditedIsRefused_data(); }
    void endingWhileASaleIsEditedIsRefusedAsANotice()
    {
        QFETCH(int, boton);
        QFETCH(QString, texto);
        QVERIFY(EnCambio(boton, [&](TfVenta& v, engine::TDvDbf& cab) {
            QStringList dichos;
            QList<QMessageBox::Icon> iconos;
            // Looks for a visible message box and, finding none, queues itself again for the next
            // turn of the event loop. It answers a single box and then stops, so it has to be
            // queued once for each refusal expected. It captures itself by reference, so it must
            // outlive its pending timers.
            std::function<void()> responder = [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        // Text and icon are noted before Enter closes the box.
                        dichos << box->text();
                        iconos << box->icon();
                        QTest::keyClick(box, Qt::Key_Return);
                        return;
                    }
                QTimer::singleShot(0, responder);
            };
            QTimer::singleShot(0, responder);
            // done is virtual in QDialog, so calling it through the base still reaches the
            // screen's own handling. This is the way out that does not pass through close(), tried
            // second below.
            static_cast<QDialog&>(v).done(QDialog::Accepted);
            QTimer::singleShot(0, responder);
            v.close();
            // Exactly two entries: one notice for each attempt, neither left out nor said twice.
            QCOMPARE(dichos, (QStringList{texto, texto}));
            QCOMPARE(iconos, (QList<QMessageBox::Icon>{QMessageBox::Information, QMessageBox::Information}));
            QVERIFY(v.isVisible());
            QVERIFY(cab.Active());
            // Still in edit after both attempts, so a refusal neither stores nor cancels the
            // change.
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QTest::keyClick(&v, Qt::Key_Escape);
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            // The same call that was refused above now ends the screen, since the Esc before it
            // took the header out of edit.
            static_cast<QDialog&>(v).done(QDialog::Accepted);
            QVERIFY(!v.isVisible());
            QCOMPARE(v.result(), int(QDialog::Accepted));
            // Ending through done has to close the header and the lines tables too, as leaving
            // with Esc does.
            QVERIFY(!cab.Active());
            QVERIFY(!v.Tipo().Detalle(tienda->dm()).Active());
        }));
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(BrowseTest)
#include "screen_browse_test.moc"
