// F4 on the sale screens: the run's last sale is opened for a full change, any other sale
// only for its payment after the tax-law question; the refusals, the invoice notices, the
// operator key of a restricted login, and Ctrl+Alt+Space, which makes the shown sale the
// run's last one.
#include "tests/sales/tienda.h"

using namespace salestest;

namespace {

// Sale numbers used in the tests are positions here counted from 1, so sale 3 is the last entry.
// It has three lines, which gives the paging test a first, a middle and a last one. The middle
// field is the invoice number, empty for a sale not invoiced, and the last one is the operator who
// sold it.
const std::vector<Venta> kVentas = {
    {{{"A", 1}, {"B", 2}}, "", 1},
    {{{"C", 1}}, "", 1},
    {{{"A", 1}, {"B", 1}, {"C", 3}}, "", 2},
};

// Only the part both screens share. The closing question differs by one line break between cash
// and credit, so a test appends its own ending or checks the start alone.
const QString kLey = QStringLiteral(
    "Aviso : \n\nDesde el pasado 11/10/2021, \"La Ley General Tributaria\",\nen sus medidas de prevención y lucha contra el "
    "fraude fiscal,\nno permite el borrado o modificación de transacciones ya registradas.\n\nEsta operación ya ha sido "
    "contabilizada.\n\nLo unico que permitimos es modificar la forma de cobro de dicha operación.");

// Reads the file raw, with no line-end translation, so two calls can be compared for an exact
// match. A file that cannot be opened reads as an empty string.
std::string bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Drives F4 and Ctrl+Alt+Space on both sale screens. A test fills the shop's tables with Abrir,
// sets the run's last sale and the login on the main window, and then runs its checks in the
// callback given to Pantalla while the screen is open. What has to outlast the screen, such as the
// file's bytes or the last sale's number, is checked after Pantalla returns.
class ModifyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

    // Returns a reference so that tests can both plant the last sale and read it back. Button 1 is
    // the cash screen; any other value means credit.
    std::int64_t& ultima(int boton)
    {
        return boton == 1 ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito;
    }
    std::string cabecera(int boton) const { return tienda->anoDir() + (boton == 1 ? "/datos_cc.dbf" : "/datos_dc.dbf"); }

    // The screen after F4 opened the shown sale for a full change.
    static void enCambio(TfVenta& v, engine::TDvDbf& cab, std::int64_t venta)
    {
        // A change edits the existing header record, hence Edit and the sale's own number in
        // VentaEnCurso. A failed check here returns from this helper only, so the caller's next
        // lines still run, though the test is already marked as failed.
        QCOMPARE(cab.State(), platform::DataSetState::Edit);
        QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
        QCOMPARE(v.VentaEnCurso(), venta);
        QCOMPARE(pv::estadoTexto(v)->text(), QStringLiteral(" Modificando una Venta."));
        QVERIFY(!pv::btnCalendario(v)->isHidden());
        QVERIFY(!pv::panelLinea(v)->isHidden());
        QVERIFY(pv::panelCabecera(v)->isEnabled());
        // The search, new, delete, change, invoice and ticket buttons must be gone while a change
        // is open. The casts give the list a single element type, and the object name in the
        // failure message tells which button was left showing.
        for (QWidget* b : {static_cast<QWidget*>(pv::btnBuscarVenta(v)), static_cast<QWidget*>(pv::btnNueva(v)),
                           static_cast<QWidget*>(pv::btnBorrar(v)), static_cast<QWidget*>(pv::btnModificar(v)),
                           static_cast<QWidget*>(pv::btnFactura(v)), static_cast<QWidget*>(pv::btnTicket(v))})
            QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
    }

private slots:
    // Qt Test calls this before every data row, so options, login level and last-sale numbers set
    // by one row do not reach the next.
    void init() { tienda = std::make_unique<Tienda>(); }
    // Destroys the shop before the next init builds another; assigning over it there would have
    // two of them alive for a moment.
    void cleanup() { tienda.reset(); }

    void theRunsLastSaleIsChangedInFull_data() { AmbasPantallas(); }
    // Follows a full change from F4 to its cancellation: the lines are paged, the date is altered,
    // and Escape must leave both the record and the file as they were.
    void theRunsLastSaleIsChangedInFull()
    {
        QFETCH(int, boton);
        tienda->Abrir(kVentas, kVentas);
        // The screen opens on sale 3, so planting 3 makes the shown sale the run's last one and F4
        // takes the full change without a question.
        ultima(boton) = 3;
        const std::string antes = bytes(cabecera(boton));
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // Kept before F4 so that the cancelled date can be compared with the real one,
            // whatever day the shop's data carries.
            const std::string fecha = cab.FieldByName("FECHA").AsString();
            // Tecla returns the text of the message the key brought up; an empty string means that
            // none appeared.
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            enCambio(v, cab, 3);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
            // The paging keys now walk the sale's lines (the last line first), not the sales.
            engine::TDvDbf& det = v.Tipo().Detalle(tienda->dm());
            QTest::keyClick(&v, Qt::Key_Home);
            QCOMPARE(det.FieldByName("N_LINEA").AsInteger(), std::int64_t(3));
            QTest::keyClick(&v, Qt::Key_PageDown);
            QCOMPARE(det.FieldByName("N_LINEA").AsInteger(), std::int64_t(2));
            QTest::keyClick(&v, Qt::Key_End);
            QCOMPARE(det.FieldByName("N_LINEA").AsInteger(), std::int64_t(1));
            QTest::keyClick(&v, Qt::Key_PageUp);
            QCOMPARE(det.FieldByName("N_LINEA").AsInteger(), std::int64_t(2));
            // The header must still be on sale 3 after the four keys; had they paged the sales,
            // the change would be open on the wrong record.
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(3));

            // The calendar writes the chosen day into the sale's date.
            QTest::mouseClick(pv::btnCalendario(v), Qt::LeftButton);
            QVERIFY(!pv::calendario(v)->isHidden());
            // The signal is emitted directly, which avoids having to find the day's cell on
            // screen. 9 March is stored as 09/03/2014: day and month differ, so a swapped order
            // would be caught.
            emit pv::calendario(v)->clicked(QDate(2014, 3, 9));
            QVERIFY(pv::calendario(v)->isHidden());
            QCOMPARE(cab.FieldByName("FECHA").AsString(), std::string("09/03/2014"));
            // Opened a second time so that a single Escape has both the calendar and the change to
            // deal with. The focus goes back to the operator box first, as it was when the change
            // began.
            QTest::mouseClick(pv::btnCalendario(v), Qt::LeftButton);
            pv::operador(v)->setFocus();
            QTest::keyClick(&v, Qt::Key_Escape);  // hides the calendar, gives the change up
            QVERIFY(pv::calendario(v)->isHidden());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(v.VentaCancelada());
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            // The calendar had already put 09/03/2014 in the record, so finding the old date shows
            // that the pending edit was dropped and not posted.
            QCOMPARE(cab.FieldByName("FECHA").AsString(), fecha);
            QVERIFY(!pv::btnModificar(v)->isHidden());
            QVERIFY(!pv::btnNueva(v)->isHidden());
        }));
        // Read once Pantalla has returned, so a write made while leaving the screen would show up
        // too.
        QCOMPARE(bytes(cabecera(boton)), antes);
    }

    void anyOtherSaleIsAskedAboutItsPaymentOnly_data()
    {
        // The answer travels as an int and is cast back to a key for Tecla: Escape declines the
        // question, Return accepts it.
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("final");
        QTest::addColumn<int>("respuesta");
        const QString cash = QStringLiteral("\nModificamos la forma de cobro?");
        const QString credit = QStringLiteral("\n\nModificamos la forma de cobro?");
        QTest::newRow("cash no") << 1 << cash << int(Qt::Key_Escape);
        QTest::newRow("cash yes") << 1 << cash << int(Qt::Key_Return);
        QTest::newRow("credit no") << 2 << credit << int(Qt::Key_Escape);
        QTest::newRow("credit yes") << 2 << credit << int(Qt::Key_Return);
    }
    // With sale 3 as the last one, F4 is pressed on sale 2. Both answers must end with the screen
    // back in consultation on sale 2; they differ in whether the payment panel opens in between.
    void anyOtherSaleIsAskedAboutItsPaymentOnly()
    {
        QFETCH(int, boton);
        QFETCH(QString, final);
        QFETCH(int, respuesta);
        tienda->Abrir(kVentas, kVentas);
        ultima(boton) = 3;
        const std::string antes = bytes(cabecera(boton));
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // Moves from sale 3 to sale 2, which is what makes the shown sale differ from the
            // run's last one.
            QTest::keyClick(&v, Qt::Key_PageUp);
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, static_cast<Qt::Key>(respuesta)), kLey + final);
            if (respuesta == Qt::Key_Return) {
                // Yes: the payment panel opens on the shown sale, which is put into edit.
                v.activateWindow();
                // The question box took the activation, and it comes back to the screen
                // asynchronously. Until it does, QApplication::focusWidget does not report the
                // screen's own box and the focus check below would fail at random.
                QVERIFY(QTest::qWaitForWindowActive(&v));
                QCOMPARE(cab.State(), platform::DataSetState::Edit);
                // Modifica is the payment-only mode, as against Edicion for a full change,
                // although the header is in Edit in both.
                QCOMPARE(v.ModoVenta(), TfVenta::Modo::Modifica);
                QVERIFY(!pv::panelCobro(v)->isHidden());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::formaPago(v)));
                // Leaves the payment panel so that the accepted row reaches the same closing
                // checks as the declined one.
                QTest::keyClick(&v, Qt::Key_Escape);
            }
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(v.VentaEnCurso(), std::int64_t(0));
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(2));
        }));
        // Only a refusal leaves the file as it was; a payment changed is stored.
        if (respuesta != Qt::Key_Return) QCOMPARE(bytes(cabecera(boton)), antes);
        // Looking at sale 2, or changing its payment, does not make it the run's last sale.
        QCOMPARE(ultima(boton), std::int64_t(3));
    }

    void eachScreenKeepsItsOwnLastSale_data() { AmbasPantallas(); }
    void eachScreenKeepsItsOwnLastSale()
    {
        QFETCH(int, boton);
        tienda->Abrir(kVentas, kVentas);
        // The shown sale is number 3 here as well, but this screen's own last sale is still unset.
        // If the two screens shared one number, F4 would open the full change and the question
        // would not appear.
        ultima(boton == 1 ? 2 : 1) = 3;  // the other screen's last sale
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QVERIFY(Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Escape).startsWith(kLey));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
    }

    void refusalsOfAFullChange_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("vacia");
        QTest::addColumn<QString>("texto");
        // The same refusal on both screens, whereas the empty-table texts below differ by a space
        // after the colon and so are written out for each one.
        const QString denegado = QStringLiteral(
            "Permiso Denegado : \nEste Usuario no esta autorizado para Modificar Ventas.");
        QTest::newRow("cash option 5 B") << 1 << false << denegado;
        QTest::newRow("credit option 5 B") << 2 << false << denegado;
        QTest::newRow("cash empty table") << 1 << true
                                          << QStringLiteral("No se puede Modificar :\nNo hay ninguna venta en la tabla.");
        QTest::newRow("credit empty table")
            << 2 << true << QStringLiteral("No se puede Modificar : \nNo hay ninguna venta en la tabla.");
    }
    // A refusal must leave the header in Browse and the screen in consultation. The profile rows
    // use the run's last sale, so that nothing but the permission stands in the way of a full
    // change.
    void refusalsOfAFullChange()
    {
        QFETCH(int, boton);
        QFETCH(bool, vacia);
        QFETCH(QString, texto);
        if (vacia) {
            // No sale in the table and none yet in this run: both read as nothing.
            tienda->Abrir({}, {});
        } else {
            tienda->Abrir(kVentas, kVentas);
            ultima(boton) = 3;
            // This option value is what refuses the change; the other rows of this class leave it
            // alone.
            tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Perfil, 'B');
            // A fixed operator and a restricted login at level 4: refused before any key.
            tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, 'S');
            // With this login and level F4 would normally ask for the seller's key. They are set
            // so that the test can show the permission is checked first.
            tienda->menu->Restringido = true;
            tienda->menu->NivelSeguridad = 4;
        }
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            Tienda::Caja caja;
            // Has to be armed before F4, because the key box would open and be answered while the
            // key press is still being handled. The returned flag tells whether the box appeared;
            // here it must stay false.
            const auto clave = Tienda::Clave(QStringLiteral("CLAVE2"), caja);
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), texto);
            QVERIFY(!*clave);
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QVERIFY(!v.VentaFacturada());
        }));
    }

    void invoicedSalesAreNamedBeforeTheChange_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("factura");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("facturada");
        const QString nota = QStringLiteral(
            "Información : \nEsta venta ha sido facturada.\nEsta contabilizada en la factura nº 00000012");
        const QString noFacturable = QStringLiteral("Información : \nEsta venta esta marcada como no facturable.");
        // A real number such as 00000012 means invoiced, while all zeros marks a sale that is not
        // to be invoiced. Only the first sets VentaFacturada, and only credit adds the reminder to
        // correct the invoice afterwards.
        QTest::newRow("cash invoiced") << 1 << QStringLiteral("00000012") << nota << true;
        QTest::newRow("credit invoiced") << 2 << QStringLiteral("00000012")
                                         << nota + QStringLiteral("\nRecuerde modificar la factura posteriormente") << true;
        QTest::newRow("cash not invoiceable") << 1 << QStringLiteral("00000000") << noFacturable << false;
        QTest::newRow("credit not invoiceable") << 2 << QStringLiteral("00000000") << noFacturable << false;
    }
    // The notice informs but does not block: once it is closed, the full change must be open just
    // as for a sale without an invoice.
    void invoicedSalesAreNamedBeforeTheChange()
    {
        QFETCH(int, boton);
        QFETCH(QString, factura);
        QFETCH(QString, texto);
        QFETCH(bool, facturada);
        std::vector<Venta> ventas = kVentas;
        // A named string keeps the characters alive for as long as ventas is used, whether the
        // field copies them or only points at them.
        const std::string numero = factura.toStdString();
        ventas[2].factura = numero.c_str();
        tienda->Abrir(ventas, ventas);
        ultima(boton) = 3;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // An invoiced sale, or one never to be invoiced, offers no invoicing.
            QVERIFY(pv::btnFactura(v)->isHidden());
            // Sale 2 has no invoice number, so the button returns there and hides again on sale 3.
            // This shows that it follows the shown sale and is not set just once when the screen
            // opens.
            QTest::keyClick(&v, Qt::Key_PageUp);
            QVERIFY(!pv::btnFactura(v)->isHidden());
            QTest::keyClick(&v, Qt::Key_PageDown);
            QVERIFY(pv::btnFactura(v)->isHidden());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), texto);
            QCOMPARE(v.VentaFacturada(), facturada);
            enCambio(v, cab, 3);
        }));
    }

    void theOperatorKeyOfARestrictedLogin_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("cambia");
        QTest::addColumn<QString>("titulo");
        const QString cash = QStringLiteral("Modificación de Venta [Factura Simplificada]");
        const QString credit = QStringLiteral("Modificación de Venta [Albarán]");
        // The keys clave2 and Clave2 both stand for CLAVE2, so letter case must not matter.
        // Another operator's key fails just as an unknown or empty one does.
        QTest::newRow("cash seller's key") << 1 << QStringLiteral("clave2") << true << cash;
        QTest::newRow("cash another's key") << 1 << QStringLiteral("CLAVE1") << false << cash;
        QTest::newRow("cash no key") << 1 << QString() << false << cash;
        QTest::newRow("credit seller's key") << 2 << QStringLiteral("Clave2") << true << credit;
        QTest::newRow("credit unknown key") << 2 << QStringLiteral("NADIE") << false << credit;
    }
    // The seller's key opens the full change, and any of the other keys in the rows leaves the
    // screen as it was. The box itself must appear in all rows, with a title that names the
    // screen's kind of document.
    void theOperatorKeyOfARestrictedLogin()
    {
        QFETCH(int, boton);
        QFETCH(QString, clave);
        QFETCH(bool, cambia);
        QFETCH(QString, titulo);
        tienda->Abrir(kVentas, kVentas);
        ultima(boton) = 3;  // sold by operator 2, whose key is CLAVE2
        // Without a restricted login F4 goes straight into the change, as in the first test, and
        // no key is asked for.
        tienda->menu->Restringido = true;
        tienda->menu->NivelSeguridad = 4;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            Tienda::Caja caja;
            const auto pedida = Tienda::Clave(clave, caja);
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());  // no message either way
            QVERIFY(*pedida);
            QCOMPARE(caja.titulo, titulo);
            QCOMPARE(caja.prompt, QStringLiteral("Clave Usuario que realizó la Venta"));
            if (cambia) {
                enCambio(v, cab, 3);
            } else {
                QCOMPARE(cab.State(), platform::DataSetState::Browse);
                QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            }
        }));
    }

    void ctrlAltSpaceMakesTheShownSaleTheLastOne_data() { AmbasPantallas(); }
    // No last sale is planted: the shortcut itself has to set it to 2, and the second screen
    // proves that F4 then obeys it.
    void ctrlAltSpaceMakesTheShownSaleTheLastOne()
    {
        QFETCH(int, boton);
        tienda->Abrir(kVentas, kVentas);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_PageUp);
            QTest::keyClick(&v, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(ultima(boton), std::int64_t(2));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        }));
        // The main window keeps it: a screen opened later changes that sale in full.
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // The new screen opens on sale 3 again, so it is paged back to 2, the number that the
            // first screen left in the main window.
            QTest::keyClick(&v, Qt::Key_PageUp);
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            enCambio(v, cab, 2);
        }));
    }

    void ctrlAltSpaceIsRefusedToARestrictedLogin_data() { AmbasPantallas(); }
    void ctrlAltSpaceIsRefusedToARestrictedLogin()
    {
        QFETCH(int, boton);
        tienda->Abrir(kVentas, kVentas);
        tienda->menu->Restringido = true;
        // Even level 1 is refused here, so the restriction alone is enough to block the shortcut.
        tienda->menu->NivelSeguridad = 1;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QTest::keyClick(&v, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(ultima(boton), std::int64_t(0));
            // With the last sale still 0 no shown sale can match it, so F4 falls back to the
            // tax-law question, which Escape declines.
            QVERIFY(Tienda::Tecla(v, Qt::Key_F4, Qt::NoModifier, Qt::Key_Escape).startsWith(kLey));
            QCOMPARE(cab.State(), platform::DataSetState::Browse);
        }));
    }
};

QTEST_MAIN(ModifyTest)
#include "screen_modify_test.moc"
