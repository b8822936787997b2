// The key bar's buttons of browsing on the sale screens: shown while a stored sale is
// browsed, hidden while a sale is entered, shown again after a new sale whose number another
// desktop held or a change refused; their keys act only while the button is shown and the
// sales browse, so that the payment-only change, whose bar stays in sight, takes none of them.
#include "engine/dvcommon.h"
#include "tests/sales/regionregistro.h"
#include "tests/sales/tienda.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;

namespace {

const std::vector<Venta> kVentas = {{{{"A", 1}}}, {{{"B", 2}}}, {{{"C", 3}}}};

// The buttons shown only while sales are browsed.
std::vector<QPushButton*> DeConsulta(TfVenta& v)
{
    return {pv::btnNueva(v),  pv::btnBorrar(v),      pv::btnModificar(v), pv::btnCliente(v), pv::btnRegalo(v),
            pv::btnTicket(v), pv::btnBuscarVenta(v), pv::btnDocumento(v), pv::btnVale(v),    pv::btnCopia(v)};
}

// The names of those of them that are hidden, or of those shown.
QStringList Ocultos(TfVenta& v, bool ocultos = true)
{
    QStringList nombres;
    for (QPushButton* b : DeConsulta(v))
        if (b->isHidden() == ocultos) nombres << b->objectName();
    return nombres;
}

}  // namespace

class ButtonsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    int clientes = 0;  // the client form opened by F5

    std::int64_t& ultima(int boton)
    {
        return boton == 1 ? tienda->menu->UltimaVentaContado : tienda->menu->UltimaVentaCredito;
    }
    std::string cabecera(int boton) const { return tienda->anoDir() + (boton == 1 ? "/datos_cc.dbf" : "/datos_dc.dbf"); }

    // Browsing: every button of browsing shown, and F3 and F5 acting.
    void navegando(TfVenta& v)
    {
        QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
        QCOMPARE(v.Tipo().Cabecera(tienda->dm()).State(), platform::DataSetState::Browse);
        QCOMPARE(Ocultos(v), QStringList());
        QVERIFY(Tienda::Tecla(v, Qt::Key_F3).startsWith(QStringLiteral("Aviso : ")));
        const int antes = clientes;
        QCOMPARE(Tienda::Tecla(v, Qt::Key_F5), QString());
        QCOMPARE(clientes, antes + 1);
    }

    // Keys of browsing that leave the screen as it is.
    void sinEfecto(TfVenta& v)
    {
        const TfVenta::Modo modo = v.ModoVenta();
        const std::int64_t venta = v.VentaEnCurso();
        const int antes = clientes;
        for (int key : {int(Qt::Key_F2), int(Qt::Key_F3), int(Qt::Key_F4), int(Qt::Key_F5)})
            QCOMPARE(Tienda::Tecla(v, key), QString());
        QCOMPARE(clientes, antes);
        QCOMPARE(v.ModoVenta(), modo);
        QCOMPARE(v.VentaEnCurso(), venta);
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir(kVentas, kVentas);
        // A refused lock is given up soon: the other desktop holds it until told.
        tienda->dm().lockWait.boundMs = 100;
        engine::SetFlushOnWriteState(true);
        clientes = 0;
        shell::RegisterForm(3, 1, [this] { ++clientes; });
    }
    void cleanup()
    {
        shell::ClearForms();
        sales::RegisterForms();
        engine::SetFlushOnWriteState(false);
        tienda.reset();
    }

    void theButtonsOfBrowsingFollowTheSale_data() { AmbasPantallas(); }
    void theButtonsOfBrowsingFollowTheSale()
    {
        QFETCH(int, boton);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            navegando(v);
            // A new sale: every one of them hidden, their keys doing nothing.
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Edicion);
            QCOMPARE(Ocultos(v, false), QStringList());
            sinEfecto(v);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::operador(v)));
            QTest::keyClick(&v, Qt::Key_Escape);  // in the operator: the sale given up
            navegando(v);
        }));
    }

    void aNewSaleRefusedItsNumberBrowsesAgain_data() { AmbasPantallas(); }
    void aNewSaleRefusedItsNumberBrowsesAgain()
    {
        QFETCH(int, boton);
        const std::string control = tienda->menu->DirDatos + "/control.dbf";
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            // Another desktop holds the control record, where the number is taken.
            const auto [offset, largo] = RegionDeRegistro(control, 1);
            testsupport::ProgramSession otro({VENDARO_LOCKPROBE, "hold", control, "66", offset, largo});
            QCOMPARE(otro.next(), std::string("ready 0 0"));
            Tienda::Tecla(v, Qt::Key_F2);
            QVERIFY(!tienda->avisosMotor.empty());
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(3));
            navegando(v);
            otro.tell("");
            std::string resto;
            QVERIFY(otro.rest(resto, std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))));
        }));
    }

    void aChangeRefusedBrowsesAgain_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("perfil");
        QTest::newRow("cash profile") << 1 << true;
        QTest::newRow("credit profile") << 2 << true;
        QTest::newRow("cash another operator's key") << 1 << false;
        QTest::newRow("credit another operator's key") << 2 << false;
    }
    void aChangeRefusedBrowsesAgain()
    {
        QFETCH(int, boton);
        QFETCH(bool, perfil);
        ultima(boton) = 3;
        if (perfil) {
            tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Perfil, 'B');
        } else {
            // Sold by operator 1: the key of operator 2 changes nothing.
            tienda->menu->Restringido = true;
            tienda->menu->NivelSeguridad = 4;
        }
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            Tienda::Caja caja;
            const auto clave = Tienda::Clave(QStringLiteral("CLAVE2"), caja);
            const QString texto = Tienda::Tecla(v, Qt::Key_F4);
            QCOMPARE(texto.startsWith(QStringLiteral("Permiso Denegado")), perfil);
            QCOMPARE(*clave, !perfil);
            QCOMPARE(Tienda::Mostrada(v, cab), std::int64_t(3));
            navegando(v);
        }));
    }

    void aPaymentOnlyChangeKeepsTheBarButTakesNoneOfItsKeys_data() { AmbasPantallas(); }
    void aPaymentOnlyChangeKeepsTheBarButTakesNoneOfItsKeys()
    {
        QFETCH(int, boton);
        ultima(boton) = 3;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            engine::TDvDbf& cab = v.Tipo().Cabecera(tienda->dm());
            QTest::keyClick(&v, Qt::Key_PageUp);
            QVERIFY(!Tienda::Tecla(v, Qt::Key_F4).isEmpty());  // the payment only: yes
            v.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Modifica);
            QCOMPARE(cab.State(), platform::DataSetState::Edit);
            QCOMPARE(Ocultos(v), QStringList());
            QVERIFY(!pv::btnNueva(v)->isEnabled());
            sinEfecto(v);
            pv::formaPago(v)->setFocus();
            QTest::keyClick(&v, Qt::Key_Escape);
            navegando(v);
        }));
    }

    void aHiddenButtonsKeyDoesNothingWhileBrowsing_data() { AmbasPantallas(); }
    void aHiddenButtonsKeyDoesNothingWhileBrowsing()
    {
        QFETCH(int, boton);
        tienda->menu->Restringido = true;
        tienda->menu->NivelSeguridad = 5;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(Ocultos(v), (QStringList{"Btn_borrar", "Btn_modificar"}));
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F3), QString());
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
            QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
            QCOMPARE(v.Tipo().Cabecera(tienda->dm()).State(), platform::DataSetState::Browse);
        }));
    }
};

QTEST_MAIN(ButtonsTest)
#include "screen_buttons_test.moc"
