// What a sale screen shows as it opens, by the settings of the main window: captions by
// the price mode and the tax regime, the article search's columns, the quantity's length,
// the keys a restricted login keeps, the work-date picture, the scale button, the
// pending-collection controls and the tables each screen opens.
#include "tests/sales/tienda.h"

using namespace salestest;

namespace {

// init passes this one list for both the cash and the credit tables, so either screen opens with
// the same two sales. Sale 2 is the last one, the one a screen shows first.
const std::vector<Venta> kVentas = {{{{"A", 1}}}, {{{"B", 2}, {"C", 1}}}};

// Keeps the order of the array, so comparing the result with a list catches captions that are
// swapped as well as captions that are wrong.
QStringList textos(const std::array<QLabel*, 4>& labels)
{
    QStringList out;
    for (QLabel* l : labels) out << l->text();
    return out;
}

}  // namespace

// Each test puts its settings in tienda->menu before calling Pantalla, because the checks are on
// what the screen makes of them as it opens. The checks run in the callback, while the screen
// exists. A failed QCOMPARE there returns from the callback alone, so the test function itself
// goes on to its next statement.
class FrameTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;

private slots:
    // Qt Test calls this before every data row, not once per test, so a setting changed by one row
    // can't reach the next. Tests that loop over both screens do share one Tienda between them.
    void init()
    {
        tienda = std::make_unique<Tienda>();
        tienda->Abrir(kVentas, kVentas);
    }
    // Destroys the store before the next init builds another; a plain assignment in init would
    // construct the new one while the old was still alive.
    void cleanup() { tienda.reset(); }

    // Title and number caption vary separately: the title follows both screen and price mode, the
    // number caption follows the screen alone.
    void captionsAndPriceColumnsFollowThePriceMode_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("numero");
        QTest::newRow("cash C") << 1 << "C"
                                << "Ventas - Fact. Simplificada (Importes Imp. Incluidos)"
                                << "Fact. Simplif.:";
        QTest::newRow("cash S") << 1 << "S"
                                << "Ventas - Fact. Simplificada (Importes Imp. Netos)"
                                << "Fact. Simplif.:";
        QTest::newRow("credit C") << 2 << "C"
                                  << "Ventas - Albaranes (Importes Imp. Incluidos)"
                                  << "Albarán :";
        QTest::newRow("credit S") << 2 << "S"
                                  << "Ventas - Albaranes (Importes Imp. Netos)"
                                  << "Albarán :";
    }
    void captionsAndPriceColumnsFollowThePriceMode()
    {
        QFETCH(int, boton);
        QFETCH(QString, modo);
        QFETCH(QString, titulo);
        QFETCH(QString, numero);
        tienda->menu->ModoPrecios = modo.toStdString();
        // Every mode but "C" is expected to give net prices; the rows use "C" and "S".
        const bool netos = modo != QLatin1String("C");
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QCOMPARE(v.objectName(), boton == 1 ? QStringLiteral("f_vcdo") : QStringLiteral("f_vtdo"));
            QCOMPARE(v.windowTitle(), titulo);
            QCOMPARE(pv::rotuloNumero(v)->text(), numero);
            // The line panel and the grid must show the same fields. In net mode both move
            // together to PVPN and IMPORTEN, otherwise a line would read one price while being
            // entered and another in the grid.
            QCOMPARE(QString::fromStdString(pv::precio(v)->DataField()),
                     netos ? QStringLiteral("PVPN") : QStringLiteral("PVP"));
            QCOMPARE(QString::fromStdString(pv::importe(v)->DataField()),
                     netos ? QStringLiteral("IMPORTEN") : QStringLiteral("IMPORTE"));
            const auto& columnas = pv::rejilla(v)->Columns();
            // Checked before any column is indexed: on a different count the callback ends here
            // instead of reading past the end of the vector.
            QCOMPARE(columnas.size(), std::size_t(7));
            QCOMPARE(columnas[3].title, netos ? QStringLiteral("PVP(Neto)") : QStringLiteral("PVP"));
            QCOMPARE(QString::fromStdString(columnas[3].fieldName), netos ? QStringLiteral("PVPN") : QStringLiteral("PVP"));
            QCOMPARE(columnas[5].title, netos ? QStringLiteral("Total(Neto)") : QStringLiteral("Total"));
            QCOMPARE(QString::fromStdString(columnas[5].fieldName),
                     netos ? QStringLiteral("IMPORTEN") : QStringLiteral("IMPORTE"));
            // These titles are the same in both price modes.
            QCOMPARE(columnas[0].title, QStringLiteral("Uds."));
            QCOMPARE(columnas[2].title, QStringLiteral("Artículo"));
        }));
    }

    void taxCaptionsFollowTheTaxRegime_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("regimen");
        QTest::addColumn<QStringList>("iva");
        QTest::newRow("cash P") << 1 << "P" << QStringList{"Iva 21%", "Iva 10,5%", "Iva 4%", "Iva 0%"};
        QTest::newRow("credit C") << 2 << "C" << QStringList{"IPSI 21%", "IPSI 10,5%", "IPSI 4%", "IPSI 0%"};
        QTest::newRow("cash I") << 1 << "I" << QStringList{"IGIC 21%", "IGIC 10,5%", "IGIC 4%", "IGIC 0%"};
        // With 'N' the captions carry no rate and repeat in pairs, while the net captions of the
        // same screen still show their rates.
        QTest::newRow("credit N") << 2 << "N" << QStringList{"IVA_1", "IVA_2", "IVA_1", "IVA_2"};
    }
    void taxCaptionsFollowTheTaxRegime()
    {
        QFETCH(int, boton);
        QFETCH(QString, regimen);
        QFETCH(QStringList, iva);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impuesto, regimen.at(0).toLatin1());
        // Rates are whole numbers with four implied decimals: 210000 is 21% and 105000 is 10,5%.
        // Captions drop trailing zeros and use a decimal comma, and a rate of 0 still gets its
        // caption. The position in this list decides which label shows the rate.
        tienda->menu->TiposIva = {210000, 105000, 40000, 0};
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            // The net captions are expected to be alike for every regime; only the tax captions
            // change their wording.
            QCOMPARE(textos(pv::rotulosNeto(v)), (QStringList{"Neto 21%", "Neto 10,5%", "Neto 4%", "Neto 0%"}));
            QCOMPARE(textos(pv::rotulosIva(v)), iva);
        }));
    }

    void articleSearchColumnsFollowOptions14And3_data()
    {
        QTest::addColumn<char>("tallas");
        QTest::addColumn<char>("busqueda");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QList<int>>("anchos");
        // The widths add up to 692 in every row. Without TALLA and COLOR the description takes
        // over their room: 390 + 57 + 70 = 517. A width changed in one layout needs the matching
        // change in the other.
        QTest::newRow("S R") << 'S' << 'R' << QStringList{"REFERENCIA", "DESCRIPCIO", "TALLA", "COLOR", "CODIGO"}
                             << QList<int>{100, 390, 57, 70, 75};
        QTest::newRow("S A") << 'S' << 'A' << QStringList{"DESCRIPCIO", "REFERENCIA", "TALLA", "COLOR", "CODIGO"}
                             << QList<int>{390, 100, 57, 70, 75};
        QTest::newRow("N R") << 'N' << 'R' << QStringList{"REFERENCIA", "DESCRIPCIO", "CODIGO"} << QList<int>{100, 517, 75};
        QTest::newRow("N A") << 'N' << 'A' << QStringList{"DESCRIPCIO", "REFERENCIA", "CODIGO"} << QList<int>{517, 100, 75};
    }
    void articleSearchColumnsFollowOptions14And3()
    {
        QFETCH(char, tallas);
        QFETCH(char, busqueda);
        QFETCH(QStringList, campos);
        QFETCH(QList<int>, anchos);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, tallas);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Busqueda, busqueda);
        for (int boton : {1, 2}) {
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
                QStringList vistos;
                QList<int> medidas;
                // Fields and widths are gathered first and compared as whole lists, so a missing,
                // extra or misplaced column fails too.
                for (const auto& c : v.ColumnasArticulos()) {
                    vistos << c.campo;
                    medidas << c.ancho;
                }
                QCOMPARE(vistos, campos);
                QCOMPARE(medidas, anchos);
                // The index goes with the leading column: Datos_2 when REFERENCIA comes first,
                // Datos_3 when DESCRIPCIO does. The list comparisons above have already ended the
                // callback if there were no columns, so front() has an element to return.
                QCOMPARE(v.ColumnasArticulos().front().indice,
                         busqueda == 'R' ? QStringLiteral("Datos_2") : QStringLiteral("Datos_3"));
                QCOMPARE(v.ColumnasArticulos().back().titulo, QStringLiteral("Código"));
            }));
        }
    }

    void restrictedLevelsHideTheirKeys_data()
    {
        QTest::addColumn<bool>("restringido");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("f3f4");
        QTest::addColumn<bool>("f12");
        // Without the restriction the level doesn't count: even 5 keeps all the keys. For a
        // restricted login a higher level takes more away: 2 keeps everything, 3 and 4 lose F12,
        // and 5 loses F3 and F4 as well.
        QTest::newRow("master key, level 5") << false << 5 << true << true;
        QTest::newRow("operator, level 5") << true << 5 << false << false;
        QTest::newRow("operator, level 4") << true << 4 << true << false;
        QTest::newRow("operator, level 3") << true << 3 << true << false;
        QTest::newRow("operator, level 2") << true << 2 << true << true;
    }
    void restrictedLevelsHideTheirKeys()
    {
        QFETCH(bool, restringido);
        QFETCH(int, nivel);
        QFETCH(bool, f3f4);
        QFETCH(bool, f12);
        tienda->menu->Restringido = restringido;
        tienda->menu->NivelSeguridad = nivel;
        tienda->menu->UltimaVentaContado = 2;
        tienda->menu->UltimaVentaCredito = 2;
        for (int boton : {1, 2}) {
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
                // isHidden tells whether the button itself was hidden, whereas isVisible would
                // also depend on its parents being on show.
                QCOMPARE(!pv::btnBorrar(v)->isHidden(), f3f4);
                QCOMPARE(!pv::btnModificar(v)->isHidden(), f3f4);
                QCOMPARE(!pv::btnCajon(v)->isHidden(), f12);
                // Where the buttons are shown their keys do act, so only the hidden case goes on.
                // The return leaves just the callback, and the loop continues with the other
                // screen.
                if (f3f4) return;
                // A hidden key does nothing.
                QCOMPARE(Tienda::Tecla(v, Qt::Key_F3), QString());
                QCOMPARE(Tienda::Tecla(v, Qt::Key_F4), QString());
                // No message text is not enough proof that a key was ignored, so the mode and the
                // header table's state must also show that no change was begun.
                QCOMPARE(v.ModoVenta(), TfVenta::Modo::Consulta);
                QCOMPARE(v.Tipo().Cabecera(tienda->dm()).State(), platform::DataSetState::Browse);
            }));
        }
    }

    void entrySettingsOfTheLinePanel_data()
    {
        QTest::addColumn<char>("opcion7");
        QTest::addColumn<char>("opcion1");
        QTest::addColumn<int>("longitud");
        // The two options are independent but share rows: opcion7 sets the length of the quantity,
        // 7 characters with decimals and 4 without, and opcion1 fixes the operator.
        QTest::newRow("decimal quantities") << 'S' << 'N' << 7;
        QTest::newRow("whole quantities, fixed operator") << 'N' << 'S' << 4;
    }
    void entrySettingsOfTheLinePanel()
    {
        QFETCH(char, opcion7);
        QFETCH(char, opcion1);
        QFETCH(int, longitud);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, opcion7);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::OperadorFijo, opcion1);
        for (int boton : {1, 2}) {
            QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
                QCOMPARE(pv::cantidad(v)->maxLength(), longitud);
                QCOMPARE(pv::operador(v)->isReadOnly(), opcion1 == 'S');
                // A read-only field would still take the focus, so a fixed operator must also have
                // NoFocus for Tab and clicks to pass it by.
                QCOMPARE(pv::operador(v)->focusPolicy() == Qt::NoFocus, opcion1 == 'S');
            }));
        }
    }

    // Opens the credit screen twice with opposite settings, so each control is seen both shown and
    // hidden.
    void workDateScaleAndPoints()
    {
        tienda->menu->FechaTrabajo = platform::encodeDate(2014, 3, 1);
        tienda->menu->PtoBascula = "COM2";
        tienda->menu->ModoPuntos = "P";
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QVERIFY(!pv::avisoFecha(v)->isHidden());
            QCOMPARE(pv::avisoFecha(v)->toolTip(), QStringLiteral("la Fecha Actual no coincide con la Fecha del Sistema"));
            QVERIFY(!pv::btnBascula(v)->isHidden());
            QCOMPARE(pv::btnBascula(v)->text(), QStringLiteral(" F9"));
            QVERIFY(!pv::puntosCliente(v)->isHidden());
            QVERIFY(!pv::imagenPuntos(v)->isHidden());
            QVERIFY(pv::imagenCobro(v)->isHidden());
        }));
        // The warning picture is hidden only when the work date equals the system's, so the date
        // comes from the clock; a fixed one would match on a single day.
        const QDate hoy = QDate::currentDate();
        tienda->menu->FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
        // Having no scale is written as the word "Nada" in the port setting, and that is what
        // hides the button.
        tienda->menu->PtoBascula = "Nada";
        tienda->menu->ModoPuntos = "N";
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QVERIFY(pv::avisoFecha(v)->isHidden());
            QVERIFY(pv::btnBascula(v)->isHidden());
            QVERIFY(pv::puntosCliente(v)->isHidden());
            QVERIFY(pv::imagenPuntos(v)->isHidden());
            // imagenCobro goes the opposite way to the points controls: hidden with mode "P",
            // shown with "N".
            QVERIFY(!pv::imagenCobro(v)->isHidden());
        }));
    }

    void anExemptClientsSaleShowsItsPicture()
    {
        // init has already filled a store with sales that name no client, so it is dropped and
        // another is built with clients in the credit sales.
        tienda.reset();
        tienda = std::make_unique<Tienda>();
        std::vector<Venta> ventas = kVentas;
        // Sale 1 belongs to the exempt client and sale 2 to the other. The screen opens on sale 2
        // without the picture, Page Up reaches sale 1 and shows it, and Page Down must take it
        // away again.
        ventas[0].cliente = 2;  // exempt
        ventas[1].cliente = 1;
        tienda->Abrir(kVentas, ventas);
        QVERIFY(tienda->Pantalla(2, [&](TfVenta& v) {
            QVERIFY(pv::avisoExento(v)->isHidden());
            QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QStringLiteral("CLIENTE N"));
            QTest::keyClick(&v, Qt::Key_PageUp);
            QVERIFY(!pv::avisoExento(v)->isHidden());
            QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QStringLiteral("CLIENTE S"));
            QTest::keyClick(&v, Qt::Key_PageDown);
            QVERIFY(pv::avisoExento(v)->isHidden());
        }));
        // The cash screen doesn't have this picture at all: the accessor gives a null pointer, not
        // a hidden widget, so code for both screens must test it before use.
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) { QVERIFY(pv::avisoExento(v) == nullptr); }));
    }

    void salesSearchLooksInTheYearOrItsQuarter_data()
    {
        QTest::addColumn<char>("opcion11");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("final");
        // With 'N' the month is ignored. With 'S' the months chosen lie at the edges of quarters:
        // 3 still gives 01 and 4 already gives 02, while 9 gives 03 and 10 gives 04.
        QTest::newRow("year") << 'N' << 5 << "/Datos/2014";
        QTest::newRow("first quarter") << 'S' << 3 << "/Datos/2014/01";
        QTest::newRow("second quarter") << 'S' << 4 << "/Datos/2014/02";
        QTest::newRow("third quarter") << 'S' << 9 << "/Datos/2014/03";
        QTest::newRow("fourth quarter") << 'S' << 10 << "/Datos/2014/04";
    }
    void salesSearchLooksInTheYearOrItsQuarter()
    {
        QFETCH(char, opcion11);
        QFETCH(int, mes);
        QFETCH(QString, final);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Trimestres, opcion11);
        tienda->menu->MesTrabajo = mes;
        // Only the end of the path is compared, as its beginning depends on where the store's data
        // lives; a failure prints the whole path.
        QVERIFY(tienda->Pantalla(
            1, [&](TfVenta& v) { QVERIFY2(v.RutaBusqueda().endsWith(final), qPrintable(v.RutaBusqueda())); }));
    }

    void pendingCollectionsFollowOption6_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<char>("opcion6");
        QTest::addColumn<bool>("controles");
        QTest::addColumn<bool>("cobroPendiente");
        QTest::addColumn<bool>("clientes");
        // The screens differ when the option is off: cash hides the pending-collection button and
        // leaves the clients table closed, while credit keeps both. The controls themselves follow
        // the option on either screen.
        QTest::newRow("cash off") << 1 << 'N' << false << false << false;
        QTest::newRow("cash on") << 1 << 'S' << true << true << true;
        QTest::newRow("credit off") << 2 << 'N' << false << true << true;
        QTest::newRow("credit on") << 2 << 'S' << true << true << true;
    }
    void pendingCollectionsFollowOption6()
    {
        QFETCH(int, boton);
        QFETCH(char, opcion6);
        QFETCH(bool, controles);
        QFETCH(bool, cobroPendiente);
        QFETCH(bool, clientes);
        tienda->menu->OpcionesGenerales.Poner(shell::Opcion::Impagados, opcion6);
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            auto& dm = tienda->dm();
            QCOMPARE(!pv::grupoPendientes(v)->isHidden(), controles);
            QCOMPARE(pv::grupoPendientes(v)->title(), QStringLiteral("Control Ptes. de Cobro"));
            QCOMPARE(!pv::pendienteCliente(v)->isHidden(), controles);
            QCOMPARE(!pv::pendienteImporte(v)->isHidden(), controles);
            QCOMPARE(!pv::btnPendiente(v)->isHidden(), cobroPendiente);
            QCOMPARE(pv::btnPendiente(v)->text(), QStringLiteral(" &Cobro Pendiente"));
            // The accessor can give null for a screen without this button, so it is checked only
            // where it exists.
            if (pv::btnImpagados(v)) QCOMPARE(!pv::btnImpagados(v)->isHidden(), controles);
            QCOMPARE(dm.TB_IMPAGADOS.Active(), controles);
            QCOMPARE(dm.TB_CLIENTES.Active(), clientes);
            // These tables must be open in all four rows, whatever the option says; only
            // TB_IMPAGADOS and TB_CLIENTES depend on the row.
            for (engine::TDvDbf* t : {&dm.TB_CONTROL, &dm.TB_FPAGOS, &dm.TB_FAMILIAS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA})
                QVERIFY2(t->Active(), t->Name().c_str());
            // Each table must also be left on the right index, since an open table on another tag
            // would be read in a different order.
            QCOMPARE(dm.TB_FPAGOS.CurrentTag(), std::string("DATOS_FP1"));
            QCOMPARE(dm.TB_ARTICULOS.CurrentTag(), std::string("DATOS_A1"));
            QCOMPARE(dm.TB_REFERENCIA.CurrentTag(), std::string("DATOS_2"));
        }));
    }
};

// Supplies a main with the QApplication that widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(FrameTest)
#include "screen_frame_test.moc"
