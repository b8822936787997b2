// The goods receipt driven by keys: purchases typed line by line write stock, costs, sale
// prices and the supplier slots into the articles; the margin, discount and surcharge
// rules; numbers refused (blank, duplicate, unquotable) and renumbered (F4), also with a
// line another desktop holds; deletion; the printed note; quick mode.
#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "engine/filtertext.h"
#include "masters/ffarticulos.h"
#include "platform/core/diskfull.h"
#include "platform/core/events.h"
#include "platform/core/faults.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/fcompras.h"
#include "purchasing/fpcaja.h"
#include "purchasing/preciocompra.h"
#include "purchasing/prn_compra.h"
#include "purchasing/registro.h"
#include "shell/formregistry.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/masters/barridomuertes.h"
#include "tests/purchasing/receiptsfixture.h"

using platform::Money;
using purchasing::forms::TF_Compras;
using purchasingtest::piezasCompra;
using purchasingtest::shown;

class receipts : public purchasingtest::ReceiptsTest {};

TEST_F(receipts, aLinesMarginIsRoundedToAWholeNumberHalvesToEven)
{
    const struct {
        double costo, venta;
        long long margen;
    } cases[] = {{10, 15, 50}, {10, 10, 0}, {0, 5, 0}, {8, 8.2, 2}, {8, 8.28, 4}, {4, 4.1, 2}, {10, 9, -10}, {3, 4, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(purchasing::MargenLinea(Money::fromDouble(c.costo), Money::fromDouble(c.venta)), c.margen)
            << c.costo << " " << c.venta;
    EXPECT_EQ(purchasing::ConDescuento(Money::fromDouble(20), Money::fromDouble(10)), Money::fromDouble(18));
    EXPECT_FALSE(purchasing::LeerPorcentaje("1,2,3"));
    EXPECT_FALSE(purchasing::LeerPorcentaje("-"));
    EXPECT_EQ(*purchasing::LeerPorcentaje("2,5"), Money::fromDouble(2.5));
    EXPECT_FALSE(purchasing::LeerMargen("12,5"));
    EXPECT_EQ(*purchasing::LeerMargen("-3"), -3);
}

TEST_F(receipts, aPurchaseOfTwoLinesWritesStockCostsPricesAndSupplierSlots)
{
    TF_Compras form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Entrada de Mercancias");
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_FALSE(piezasCompra(form).PN_LINEA->isVisible());
    cabecera(form, "A-100", "1");
    EXPECT_EQ(form.AccionCompra, "A");
    EXPECT_EQ(piezasCompra(form).NOMBRE->text().trimmed(), "DISTRIBUCIONES NORTE");
    ASSERT_EQ(focusName(form), "CANTIDAD");
    EXPECT_EQ(cabeceras().size(), 1u);  // leaving the supplier posted the header

    // Line 1: 5 of R1 at a cost of 10,00 (12,10 with tax) and a price of 15,00.
    enter(form, "5");
    enter(form, "r1");
    EXPECT_EQ(piezasCompra(form).DESCRIPCIO->text().trimmed(), "ACEITE OLIVA");
    EXPECT_EQ(piezasCompra(form).margen_o->text(), "50");  // 12,00 over 8,00
    EXPECT_EQ(piezasCompra(form).lb_proveedor[0]->text(), "");
    // The slots' costs with the decimal comma every amount shows.
    EXPECT_EQ(piezasCompra(form).lb_costo[1]->text(), "7,5");
    EXPECT_EQ(piezasCompra(form).lb_costoi[2]->text(), "9,438");
    ASSERT_EQ(focusName(form), "VALOR");
    EXPECT_EQ(piezasCompra(form).VALOR->text(), "S");
    enter(form);
    enter(form, "10.00");  // a point typed is a comma
    EXPECT_EQ(piezasCompra(form).COSTOI_EU->text().trimmed(), "12,100");
    enter(form);
    enter(form);
    enter(form);
    enter(form, "15");
    EXPECT_EQ(piezasCompra(form).margen_f->text(), "50");
    EXPECT_EQ(piezasCompra(form).VENTAFI_EU->text().trimmed(), "18,150");
    purchasingtest::Captura(form, QStringLiteral("tf_compras_linea"));
    enter(form);
    ASSERT_EQ(focusName(form), "CANTIDAD");
    // Line 2: the same article again, "N": posted as the article now stands.
    enter(form, "2");
    enter(form, "R1");
    enter(form, "N");
    ASSERT_EQ(focusName(form), "CANTIDAD");
    pulsar(form, Qt::Key_Escape);  // the empty third line is discarded; the entry ends
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_EQ(piezasCompra(form).DBGrid1->model()->rowCount(), 2);
    purchasingtest::Captura(form, QStringLiteral("tf_compras_consulta"));
    EXPECT_TRUE(errors.empty()) << errors.front();

    EXPECT_EQ(lineasDe("A-100"), (std::vector<std::string>{"1:R1:5.00", "2:R1:2.00"}));
    const Row a = articulo("1");
    EXPECT_EQ(a.at("EXISTENCIA"), "11.00");  // 4 + 5 + 2
    EXPECT_EQ(a.at("ULT_C"), "20240315");
    EXPECT_EQ(a.at("COSTO_EU"), "10.000");
    EXPECT_EQ(a.at("COSTOI_EU"), "12.100");
    EXPECT_EQ(a.at("PVP_EU"), "15.000");
    EXPECT_EQ(a.at("PVP0_EU"), "18.150");
    // The slots shifted down twice: 7, 8, 9 -> 9, 1, 1.
    EXPECT_EQ(a.at("PROVEEDOR") + "," + a.at("PROVEEDOR1") + "," + a.at("PROVEEDOR2"), "9,1,1");
    EXPECT_EQ(a.at("CT_1") + "," + a.at("CT_2") + "," + a.at("CT_3"), "7.800,10.000,10.000");
    EXPECT_EQ(a.at("CT_3I"), "12.100");
    // An independent reader sees the same article.
    const std::string leido = purchasingtest::dbfread(file("datos_a.dbf"),
                                                      {"CODIGO", "EXISTENCIA", "PVP0_EU", "PROVEEDOR2"});
    EXPECT_EQ(leido.substr(0, leido.find('\n') + 1), "CODIGO=1|EXISTENCIA=11.0|PVP0_EU=18.15|PROVEEDOR2=1\n");
    const std::vector<Row> c = cabeceras();
    EXPECT_EQ(c.at(0).at("C_PROVEEDO"), "1");
}

TEST_F(receipts, surchargeDiscountAndMarginBoxes)
{
    menu->AplicaRecargo = "S";
    menu->TiposReq = {52000LL, 14000LL, 5000LL, 0LL};
    TF_Compras form;
    showActive(form);
    cabecera(form, "B-1", "0");  // supplier 0 is accepted
    EXPECT_TRUE(piezasCompra(form).lb_recargo->isVisible());
    // The typed cost takes tax and surcharge: 10 + 26,2 % = 12,62.
    enter(form, "1");
    enter(form, "R1");
    enter(form);
    enter(form, "10");
    EXPECT_EQ(piezasCompra(form).COSTOI_EU->text().trimmed(), "12,620");
    // A cost with tax typed gives the net back through the same rate.
    enter(form, "25,24");
    EXPECT_EQ(piezasCompra(form).COSTO_EU->text().trimmed(), "20,000");
    // A discount of 10 on 20,00: 18,00, and 21,78 with the tax alone.
    enter(form, "10");
    EXPECT_EQ(piezasCompra(form).COSTO_EU->text().trimmed(), "18,000");
    EXPECT_EQ(piezasCompra(form).COSTOI_EU->text().trimmed(), "21,780");
    // A margin that is not a whole number is refused and keeps the focus.
    ASSERT_EQ(focusName(form), "margen_f");
    enter(form, "5-");
    EXPECT_EQ(boxes.texts().last(), shown("Beneficio no válido :\rEl % de beneficio debe ser un número entero."));
    ASSERT_EQ(focusName(form), "margen_f");
    enter(form, "50");  // with a discount the margin gives the price: 27,00 and 32,67
    EXPECT_EQ(piezasCompra(form).VENTAF_EU->text().trimmed(), "27,000");
    EXPECT_EQ(piezasCompra(form).VENTAFI_EU->text().trimmed(), "32,670");
    enter(form);
    enter(form);
    ASSERT_EQ(focusName(form), "CANTIDAD");
    pulsar(form, Qt::Key_Escape);
    const Row a = articulo("1");
    EXPECT_EQ(a.at("COSTO_EU") + "," + a.at("COSTOI_EU") + "," + a.at("PVP_EU") + "," + a.at("PVP0_EU"),
              "18.000,21.780,27.000,32.670");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(receipts, badInputIsRefusedWithItsMessage)
{
    TF_Compras form;
    showActive(form);
    pulsar(form, Qt::Key_F2);
    enter(form, "");
    EXPECT_EQ(boxes.texts().last(), shown("Albarán en Blanco :\rNo puede dejar en blanco el numero de albarán"));
    EXPECT_EQ(focusName(form), "N_ALBARAN");
    enter(form, "A'1\"");
    EXPECT_EQ(boxes.texts().last(), QString::fromUtf8(engine::FilterTextRefusedMessage()).replace('\r', '\n'));
    EXPECT_EQ(focusName(form), "N_ALBARAN");
    enter(form, "X1");
    enter(form);
    enter(form, "55");  // no supplier 55
    EXPECT_EQ(boxes.texts().last(), shown("Proveedor no encontrado :\rNo existe ese Proveedor!"));
    EXPECT_EQ(focusName(form), "PROVEEDOR");
    EXPECT_EQ(piezasCompra(form).PROVEEDOR->text().trimmed(), "0");
    enter(form, "2");
    ASSERT_EQ(focusName(form), "CANTIDAD");
    // An unknown reference: the notice, ten tones, and the line cannot be posted.
    enter(form, "3");
    enter(form, "NOEXISTE");
    EXPECT_TRUE(piezasCompra(form).pn_Ref->isVisible());
    EXPECT_EQ(tonos, (std::vector<std::pair<unsigned, int>>(10, {900, 100})));
    EXPECT_EQ(piezasCompra(form).REFERENCIA->text(), "");
    QTest::keyClicks(piezasCompra(form).REFERENCIA, "R2");  // swallowed while the notice shows
    EXPECT_EQ(piezasCompra(form).REFERENCIA->text(), "");
    purchasingtest::Captura(form, QStringLiteral("tf_compras_aviso"));
    pulsar(form, Qt::Key_Escape);
    EXPECT_FALSE(piezasCompra(form).pn_Ref->isVisible());
    EXPECT_EQ(focusName(form), "REFERENCIA");
    // Closing while entering is refused.
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.texts().last(), shown("No se puede cerrar la ventana : \rSe está insertando/editando una Compra.\r"
                                          "Para fnalizar la Entrada pulse la tecla ESCAPE en cantidad."));
    pulsar(form, Qt::Key_Up);  // back on the quantity
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_TRUE(lineasDe("X1").empty());
    // A duplicate number: the message names the other purchase's date and supplier.
    boxes.seen.clear();
    pulsar(form, Qt::Key_F2);
    enter(form, "X1");
    EXPECT_EQ(boxes.texts().last(),
              shown("Albarán Duplicado :\rEl Nº Albarán introducido ya existe en la base de datos.\rAlbarán de Fecha : "
                    "15/03/2024\rdel Proveedor    : MAYORISTA SUR"));
    EXPECT_EQ(focusName(form), "N_ALBARAN");
    EXPECT_EQ(piezasCompra(form).N_ALBARAN->text().trimmed(), "");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(cabeceras().size(), 1u);
}

TEST_F(receipts, aNumberWithAQuoteShowsExactlyItsOwnLines)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "Q\"1", "1");
    linea(form, "1", "R1");
    pulsar(form, Qt::Key_Escape);
    cabecera(form, "Q1", "1");
    linea(form, "2", "R2");
    linea(form, "3", "R2");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(piezasCompra(form).DBGrid1->model()->rowCount(), 2);
    pulsar(form, Qt::Key_Home);
    dm->TB_COMPRAS_CAB.First();  // "Q\"1" sorts before "Q1"
    QApplication::processEvents();
    ASSERT_EQ(piezasCompra(form).N_ALBARAN->text().trimmed(), "Q\"1");
    EXPECT_EQ(piezasCompra(form).DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(piezasCompra(form).DBGrid1->model()->index(0, 1).data().toString().trimmed(), "R1");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(receipts, modifyingRenumbersTheLinesOrKeepsTheOldNumber)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "N1", "1");
    linea(form, "1", "R1");
    linea(form, "2", "R2");
    pulsar(form, Qt::Key_Escape);
    cabecera(form, "N2", "2");
    linea(form, "4", "R2");
    pulsar(form, Qt::Key_Escape);
    dm->TB_COMPRAS_CAB.First();  // N1
    QApplication::processEvents();
    const std::string stock = articulo("2").at("EXISTENCIA");

    // F4 onto an existing number: refused, the old number back.
    pulsar(form, Qt::Key_F4);
    EXPECT_EQ(piezasCompra(form).StatusDerecha->text(), " Modificando una Venta.");
    enter(form, "N2");
    EXPECT_TRUE(boxes.texts().last().startsWith("Albarán Duplicado :")) << boxes.texts().last().toStdString();
    EXPECT_EQ(piezasCompra(form).N_ALBARAN->text().trimmed(), "N1");
    // "No" to the question: header and lines stay together on N1.
    boxes.answers = {Qt::Key_Escape};
    enter(form, "N9");
    EXPECT_EQ(boxes.texts().last(), shown("¿Ha cambiado el Nº de albarán. Es correcto??."));
    EXPECT_EQ(piezasCompra(form).N_ALBARAN->text().trimmed(), "N1");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(lineasDe("N1"), (std::vector<std::string>{"1:R1:1.00", "2:R2:2.00"}));
    EXPECT_EQ(cabeceras().at(0).at("N_ALBARAN"), "N1");

    // "Yes": the lines move, the stock stays as it was.
    pulsar(form, Qt::Key_F4);
    enter(form, "N3");
    enter(form);
    enter(form);
    pulsar(form, Qt::Key_Escape);
    EXPECT_TRUE(lineasDe("N1").empty());
    EXPECT_EQ(lineasDe("N3"), (std::vector<std::string>{"1:R1:1.00", "2:R2:2.00"}));
    bool cabeceraN3 = false;
    for (const auto& c : cabeceras()) cabeceraN3 |= c.at("N_ALBARAN") == "N3";
    EXPECT_TRUE(cabeceraN3);
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), stock);
    // Renumbered and then abandoned with Esc in the number: header and lines stay together.
    pulsar(form, Qt::Key_F4);
    enter(form, "N4");
    QTest::mouseClick(piezasCompra(form).N_ALBARAN, Qt::LeftButton);
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_EQ(lineasDe("N4"), (std::vector<std::string>{"1:R1:1.00", "2:R2:2.00"}));
    bool cabeceraN4 = false;
    for (const auto& c : cabeceras()) cabeceraN4 |= c.at("N_ALBARAN") == "N4";
    EXPECT_TRUE(cabeceraN4);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(receipts, aLineHeldByAnotherDesktopLeavesThePurchaseOnItsOldNumber)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "L1", "1");
    for (const char* r : {"R1", "R2", "R1"}) linea(form, "1", r);
    pulsar(form, Qt::Key_Escape);
    // The lines sit in records 1-3; the other desktop holds the first (the last moved).
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lockrec TB_COMPRAS_DET 1"), "locked");
    pulsar(form, Qt::Key_F4);
    enter(form, "L2");
    EXPECT_TRUE(boxes.texts().last().startsWith(shown("No se puede cambiar el Nº de albarán :\rLa línea 1 ")))
        << boxes.texts().last().toStdString();
    EXPECT_EQ(piezasCompra(form).N_ALBARAN->text().trimmed(), "L1");
    pulsar(form, Qt::Key_Escape);
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    EXPECT_EQ(lineasDe("L1"), (std::vector<std::string>{"1:R1:1.00", "2:R2:1.00", "3:R1:1.00"}));
    EXPECT_TRUE(lineasDe("L2").empty());
    EXPECT_EQ(cabeceras().at(0).at("N_ALBARAN"), "L1");
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "6.00");
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), "1.00");
}

TEST_F(receipts, deletingAPurchasePutsItsStockBack)
{
    TF_Compras form;
    showActive(form);
    pulsar(form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts().last(), shown("No se puede Borrar: \rNo hay ninguna compra en la tabla."));
    cabecera(form, "D1", "1");
    linea(form, "3", "R1");
    linea(form, "2", "R2");
    // Ctrl+Del on the new third line's quantity deletes the line shown (R2).
    pulsar(form, Qt::Key_Up);
    pulsar(form, Qt::Key_Delete, Qt::ControlModifier);
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(lineasDe("D1"), (std::vector<std::string>{"1:R1:3.00"}));
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), "0.00");
    pulsar(form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts().last(), shown("Esta seguro de Borrar la compra : D1\rAviso de Borrado"));
    EXPECT_TRUE(cabeceras().empty());
    EXPECT_TRUE(lineas().empty());
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "4.00");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(receipts, profileBRefusesDeleteAndModify)
{
    std::string opciones = menu->OpcionesGenerales.Texto();
    opciones[4] = 'B';
    menu->OpcionesGenerales = shell::TOpciones(opciones);
    TF_Compras form;
    showActive(form);
    cabecera(form, "P1", "1");
    pulsar(form, Qt::Key_Escape);
    pulsar(form, Qt::Key_F3);
    EXPECT_EQ(boxes.texts().last(),
              shown("Permiso Denegado : \rEste Usuario no esta autorizado para Borrar Albaranes de Compras."));
    pulsar(form, Qt::Key_F4);
    EXPECT_EQ(boxes.texts().last(),
              shown("Permiso Denegado : \rEste Usuario no esta autorizado para Modificar Albaranes de Compras."));
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_EQ(cabeceras().size(), 1u);
}

TEST_F(receipts, restrictedLoginStaysInQuickMode)
{
    menu->Restringido = true;
    TF_Compras form;
    showActive(form);
    EXPECT_TRUE(form.ModoRapido());
    pulsar(form, Qt::Key_F9);
    EXPECT_TRUE(form.ModoRapido());
    EXPECT_TRUE(piezasCompra(form).btn_d_rapido->isVisible());
    EXPECT_FALSE(piezasCompra(form).COSTO_EU->isEnabled());
    pulsar(form, Qt::Key_F8, Qt::AltModifier);  // refused: no article form opens
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == &form);
    cabecera(form, "R-1", "1");
    // Ins in the reference box still opens the article form to add an article.
    enter(form, "3");
    bool articulos = false;
    purchasingtest::whenShown<masters::forms::TF_Articulos>([&](masters::forms::TF_Articulos& f) {
        articulos = true;
        f.close();
    });
    pulsar(form, Qt::Key_Insert);
    EXPECT_TRUE(articulos);
    ASSERT_EQ(focusName(form), "REFERENCIA");
    pulsar(form, Qt::Key_Up);
    enter(form, "3");
    enter(form, "R2");  // posted at once with the article's values
    ASSERT_EQ(focusName(form), "CANTIDAD");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(lineasDe("R-1"), (std::vector<std::string>{"1:R2:3.00"}));
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), "3.00");
    EXPECT_EQ(articulo("2").at("PVP0_EU"), "2.200");
}

TEST_F(receipts, printPreviewsTheNoteWithItsTotals)
{
    masterstest::Previews previews;
    control({});
    TF_Compras form;
    showActive(form);
    pulsar(form, Qt::Key_F11);  // no purchase: nothing
    EXPECT_TRUE(previews.shown.isEmpty());
    cabecera(form, "F-7", "1");
    linea(form, "2", "R1", "10");
    linea(form, "1", "R2", "3");
    pulsar(form, Qt::Key_Escape);
    pulsar(form, Qt::Key_F11);
    ASSERT_EQ(previews.shown.size(), 1);
    const QString t = previews.shown.first();
    EXPECT_TRUE(t.contains("Fecha :  viernes, 15  de marzo   de  2024 ")) << t.toStdString();
    EXPECT_TRUE(t.contains("Albarán nºF-7"));
    EXPECT_TRUE(t.contains("DISTRIBUCIONES NORTE"));
    EXPECT_TRUE(t.contains("ACEITE OLIVA"));
    EXPECT_TRUE(t.contains("23,00"));  // 2 x 10 + 1 x 3
    EXPECT_TRUE(t.contains("27,50"));  // 2 x 12,10 + 1 x 3,30
    EXPECT_FALSE(dm->TB_CONTROL.Active());
}

TEST_F(receipts, theTitleOfThePrintIsReadFromTheShownHeader)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "F-7", "1");
    linea(form, "2", "R1", "10");
    pulsar(form, Qt::Key_Escape);
    const purchasing::forms::CabeceraCompra c = purchasing::forms::CabeceraDeCompra(dm->TB_COMPRAS_CAB);
    EXPECT_EQ(c.numero, QStringLiteral("F-7"));
    EXPECT_EQ(c.nombre, QStringLiteral("DISTRIBUCIONES NORTE"));
    EXPECT_EQ(c.cif, c.cif.trimmed());
    EXPECT_EQ(c.proveedor, QStringLiteral("1"));
    EXPECT_EQ(c.fecha, QDate(2024, 3, 15));
    form.close();
}

TEST_F(receipts, openedFromTheMovementsSectionAndF7OpensTheTillPayments)
{
    shell::ClearForms();
    purchasing::RegisterForms();
    ASSERT_NE(shell::FormFor(4, 3), nullptr);
    bool pagos = false;
    purchasingtest::whenShown<TF_Compras>([&](TF_Compras& f) {
        EXPECT_TRUE(f.TablasAbiertas());
        purchasingtest::whenShown<purchasing::forms::TF_Pcaja>([&](purchasing::forms::TF_Pcaja& p) {
            pagos = true;
            p.close();
        });
        QTest::keyClick(&f, Qt::Key_F7);
        // The suppliers' table the till payments closed is open again.
        EXPECT_TRUE(dm->TB_PROVEEDORES.Active());
        f.close();
    });
    (*shell::FormFor(4, 3))();
    EXPECT_TRUE(pagos);
    EXPECT_FALSE(dm->TB_COMPRAS_CAB.Active());
    EXPECT_FALSE(dm->TB_COMPRAS_DET.Active());
    shell::ClearForms();
}

TEST_F(receipts, aDeletionStoppedByAHeldLineIsShownAndKeepsTheRest)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "E1", "1");
    linea(form, "3", "R1");
    linea(form, "2", "R2");
    pulsar(form, Qt::Key_Escape);
    // The other desktop holds line 1 (record 1); line 2 goes first (highest first).
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lockrec TB_COMPRAS_DET 1"), "locked");
    pulsar(form, Qt::Key_F3);
    ASSERT_GE(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().last(), shown("No se ha podido borrar la compra : E1\rOtro puesto tiene bloqueada una línea "
                                          "de la compra.\rLas líneas ya borradas han devuelto sus existencias."));
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    EXPECT_EQ(cabeceras().size(), 1u);
    EXPECT_EQ(lineasDe("E1"), (std::vector<std::string>{"1:R1:3.00"}));
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), "0.00");  // the line gone took its stock back
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "7.00");
    // Deleted again once free: all gone.
    pulsar(form, Qt::Key_F3);
    EXPECT_TRUE(cabeceras().empty());
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "4.00");
}

// A purchase another desktop is changing (its header held) loses no line to F3: the header
// is held before the lines go.
TEST_F(receipts, aDeletionOfAPurchaseHeldElsewhereDeletesNothing)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "E2", "1");
    linea(form, "3", "R1");
    linea(form, "2", "R2");
    pulsar(form, Qt::Key_Escape);
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lockrec TB_COMPRAS_CAB 1"), "locked");
    pulsar(form, Qt::Key_F3);
    ASSERT_GE(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().last(), shown("No se ha podido borrar la compra : E2\rOtro puesto tiene bloqueada la compra."
                                          "\rNo se ha borrado ninguna línea."));
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    EXPECT_EQ(cabeceras().size(), 1u);
    EXPECT_EQ(lineasDe("E2"), (std::vector<std::string>{"1:R1:3.00", "2:R2:2.00"}));
    existenciasCuadran("after the refused deletion");
    pulsar(form, Qt::Key_F3);
    EXPECT_TRUE(cabeceras().empty());
    existenciasCuadran("after the deletion");
}

TEST_F(receipts, aStarReferenceKeepsTheDescriptionTyped)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "S1", "1");
    enter(form, "0");
    enter(form, "*VARIOS");
    EXPECT_EQ(piezasCompra(form).CANTIDAD->text().trimmed(), "1");  // a quantity of 0 became 1
    ASSERT_EQ(focusName(form), "VALOR");
    EXPECT_TRUE(piezasCompra(form).DESCRIPCIO->focusPolicy() != Qt::NoFocus);
    typeIn(form, piezasCompra(form).DESCRIPCIO, "PORTES DEL ENVIO");
    QTest::mouseClick(piezasCompra(form).VALOR, Qt::LeftButton);
    enter(form, "N");
    ASSERT_EQ(focusName(form), "CANTIDAD");
    pulsar(form, Qt::Key_Escape);
    const std::vector<Row> l = lineas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].at("DESCRIPCIO"), "PORTES DEL ENVIO");
    EXPECT_EQ(l[0].at("CANTIDAD"), "1.00");
    EXPECT_EQ(articulo("3").at("EXISTENCIA"), "0.00");  // an article that keeps no stock
}

TEST_F(receipts, escapeInTheLineBoxesAndNumberingAfterADeletion)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "K1", "1");
    linea(form, "1", "R1");
    // Esc in the cost with tax goes back to the quantity; Esc in the cost ends the entry
    // and discards the line being typed.
    enter(form, "2");
    enter(form, "R2");
    enter(form);
    enter(form);
    ASSERT_EQ(focusName(form), "COSTOI_EU");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(focusName(form), "CANTIDAD");
    enter(form);
    enter(form, "R2");
    enter(form);
    ASSERT_EQ(focusName(form), "COSTO_EU");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_EQ(lineasDe("K1"), (std::vector<std::string>{"1:R1:1.00"}));
    // The only line deleted: the purchase stays without lines, and the next is line 1.
    pulsar(form, Qt::Key_F4);
    enter(form);
    enter(form);
    enter(form);
    ASSERT_EQ(focusName(form), "CANTIDAD");
    pulsar(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts().last(), shown("Esta seguro de Borrar el Articulo : \rACEITE OLIVA\rAviso de Borrado"));
    EXPECT_TRUE(lineasDe("K1").empty());
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "4.00");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(cabeceras().size(), 1u);
    pulsar(form, Qt::Key_F4);
    enter(form);
    enter(form);
    enter(form);
    linea(form, "5", "R2");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(lineasDe("K1"), (std::vector<std::string>{"1:R2:5.00"}));
}

TEST_F(receipts, theSearchesListTheirColumnsAsTheOptionsAsk)
{
    struct Caso {
        char tallas, busqueda;
        QStringList campos, anchos;
    };
    const Caso casos[] = {
        {'N', 'R', {"REFERENCIA", "DESCRIPCIO", "CODIGO"}, {"100", "517", "75"}},
        {'N', 'A', {"DESCRIPCIO", "REFERENCIA", "CODIGO"}, {"517", "100", "75"}},
        {'S', 'R', {"REFERENCIA", "DESCRIPCIO", "TALLA", "COLOR", "CODIGO"}, {"100", "390", "57", "70", "75"}},
    };
    auto escapar = [] { QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); }); };
    for (const Caso& c : casos) {
        menu->OpcionesGenerales.Poner(shell::Opcion::TallasColores, c.tallas);
        menu->OpcionesGenerales.Poner(shell::Opcion::Busqueda, c.busqueda);
        TF_Compras form;
        showActive(form);
        cabecera(form, "S" + QString(QLatin1Char(c.tallas)) + QString(QLatin1Char(c.busqueda)), "1");
        enter(form, "1");
        ASSERT_EQ(focusName(form), "REFERENCIA");
        escapar();
        pulsar(form, Qt::Key_F10);
        EXPECT_EQ(piezasCompra(form).FB_Articulos->Tabla, "DATOS_R.DBF");
        EXPECT_EQ(piezasCompra(form).FB_Articulos->Retorno, "REFERENCIA");
        EXPECT_EQ(piezasCompra(form).FB_Articulos->Campos, c.campos);
        EXPECT_EQ(piezasCompra(form).FB_Articulos->LongCol, c.anchos);
        pulsar(form, Qt::Key_Escape);
        pulsar(form, Qt::Key_Escape);
        form.close();
    }
    // The supplier search, from the supplier box of a new purchase.
    TF_Compras form;
    showActive(form);
    pulsar(form, Qt::Key_F2);
    enter(form, "S9");
    enter(form);  // the date stays
    ASSERT_EQ(focusName(form), "PROVEEDOR");
    escapar();
    pulsar(form, Qt::Key_F10);
    EXPECT_EQ(piezasCompra(form).FB_Proveedores->Tabla, "DATOS_P.DBF");
    EXPECT_EQ(piezasCompra(form).FB_Proveedores->Campos, QStringList({"NOMBRE", "CODIGO"}));
    EXPECT_EQ(piezasCompra(form).FB_Proveedores->LongCol, QStringList({"617", "75"}));
}

// The disk fills at each write a receipt line makes, full from that write on, purchase
// after purchase on the same shop: a new line, and a received line edited to the other
// article and another quantity (its first article given its quantity back, the second
// taking the new one). Afterwards, with room again (an edited line once the next start
// has completed what its write left owed), each article's stock is its first stock plus
// its stored lines (no line without its move, no move without its line), every tag of
// the lines, the headers and the articles equals a rebuild, and whatever failed was told
// in the one disk-full message. The lines' index is rebuilt before each run (the
// comparison builds it): its leaves full, each new line splits one.
TEST_F(receipts, theDiskFillsAtEachWriteOfAReceiptLine)
{
    namespace pf = platform::faults;
    constexpr int kAnteriores = 200;
    {
        // Lines of another article, written past the form's rules (its stock never had
        // them); the index is built anew (full) when the lines are next opened.
        dm->TB_COMPRAS_DET.Open();
        dm->TB_COMPRAS_DET.Close();
        engine::TDvDbf anteriores;
        anteriores.SetDbfFileName(year("datos_pd.dbf"));
        anteriores.SetExclusive(true);
        anteriores.Open();
        for (int i = 1; i <= kAnteriores; ++i) {
            anteriores.Append();
            anteriores.FieldByName("N_ALBARAN").SetAsString("P-" + std::to_string(i % 40));
            anteriores.FieldByName("LINEA").SetAsInteger(i);
            anteriores.FieldByName("CODIGO").SetAsInteger(2);
            anteriores.FieldByName("FAMILIA").SetAsInteger(i % 7);
            anteriores.FieldByName("REFERENCIA").SetAsString("R2");
            anteriores.FieldByName("CANTIDAD").SetAsFloat(1);
            anteriores.Post();
        }
        anteriores.Close();
        std::filesystem::remove(year("datos_pd.mdx"));
    }
    int compras = 0;
    // One purchase; `antes` and `despues` around the line's write (with `editada`, the
    // edit of its received first line, reached by F4 through the number, date and supplier).
    auto compra = [&](bool editada, const std::function<void()>& antes, const std::function<void()>& despues) {
        TF_Compras form;
        showActive(form);
        cabecera(form, QStringLiteral("D-%1").arg(++compras), "1");
        if (editada) {
            linea(form, "5", "r1", "10", {}, {}, "15");
            pulsar(form, Qt::Key_Escape);
            pulsar(form, Qt::Key_F4);
            enter(form);
            enter(form);
            enter(form);
            antes();
            linea(form, "3", "r2");
        } else {
            antes();
            linea(form, "5", "r1", "10", {}, {}, "15");
        }
        despues();
        for (int i = 0; i < 3 && form.ModoCompra() != "Consulta"; ++i) pulsar(form, Qt::Key_Escape);
        form.close();
        if (!editada) return;
        // The next start completes what an edit's refused write left owed.
        masterstest::Rearrancar(dm);
        dm->TB_ARTICULOS.Open();
        dm->TB_COMPRAS_DET.Open();
        dm->TB_COMPRAS_DET.Close();
        dm->TB_ARTICULOS.Close();
    };
    auto comprobar = [&](const std::string& caso) {
        SCOPED_TRACE(caso);
        std::map<std::string, double> esperada{{"1", 4}, {"2", -kAnteriores}};
        for (const Row& r : lineas())
            if (esperada.count(r.at("CODIGO"))) esperada[r.at("CODIGO")] += std::stod(r.at("CANTIDAD"));
        for (const auto& [codigo, existencia] : esperada)
            EXPECT_DOUBLE_EQ(std::stod(articulo(codigo).at("EXISTENCIA")), existencia) << caso << ", article " << codigo;
        for (engine::TDvDbf* t : {&dm->TB_COMPRAS_DET, &dm->TB_COMPRAS_CAB, &dm->TB_ARTICULOS})
            shopfiles::expectTagsEqualRebuild(*dm, *t);
        for (const std::string& e : errors) EXPECT_EQ(e, platform::kDiskFullText) << caso;
        errors.clear();
    };
    // A new line with the disk full; an edited line with the disk full, and with one write
    // refused (a rewrite over bytes the files hold, an article's, is refused too).
    const struct {
        bool editada, lleno;
    } casos[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& [editada, lleno] : casos) {
        SCOPED_TRACE(std::string(editada ? "an edited line" : "a new line") +
                     (lleno ? ", the disk full" : ", one write refused"));
        long escrituras = 0;
        const std::size_t primeras = lineas().size();
        compra(
            editada, [] { pf::count(); }, [&] { escrituras = pf::calls(pf::Kind::Write); });
        pf::disarm();
        ASSERT_GT(escrituras, 4);
        ASSERT_EQ(lineas().size(), primeras + 1);
        const std::string hecha = editada ? "1:R2:3.00" : "1:R1:5.00";
        ASSERT_EQ(lineasDe("D-" + std::to_string(compras)), std::vector<std::string>{hecha});
        comprobar("no failure");
        for (long n = 1; n <= escrituras + 1; ++n) {
            long refusadas = 0;
            compra(
                editada, [&, lleno = lleno] { lleno ? pf::armFull(n) : pf::arm(pf::Kind::Write, n); },
                [&] {
                    refusadas = pf::failed();
                    pf::disarm();
                });
            const std::string caso = "write " + std::to_string(n) + " of " + std::to_string(escrituras);
            // (A refused clear of the journal slot alone is not told: line and stock stand.)
            if (lleno && refusadas > 0) EXPECT_FALSE(errors.empty()) << caso << ": a refused write nobody was told of";
            comprobar(caso);
            if (HasFailure()) return;
        }
        // Room again: a line goes through whole.
        const std::size_t antes = lineas().size();
        compra(
            editada, [] {}, [] {});
        EXPECT_EQ(lineas().size(), antes + 1);
        comprobar("after the failures");
    }
}

// The disk refuses one write for want of room while a receipt of two lines is deleted,
// each write of the deletion in turn (a deletion writes over bytes the files hold, so
// the disk refuses it whatever a full disk lets through). At every write: each article
// holds its first stock plus its stored lines (a line deleted whose stock could not be
// given back is back in its purchase), no line is left without its purchase, a refused
// write is always said, in the box that says the purchase was not deleted and why in the
// one message of a full disk, the tags stay as a rebuild makes them; and with room again
// F3 deletes what the failure left.
TEST_F(receipts, theDiskRefusesEachWriteOfADeletedReceipt)
{
    namespace pf = platform::faults;
    int compras = 0;
    long escrituras = 0;
    // A receipt typed whole, then F3 on it; `antes` and `despues` around the F3 only,
    // `luego` with the form still open.
    auto borrar = [&](const std::function<void()>& antes, const std::function<void()>& despues,
                      const std::function<void(TF_Compras&, const QString&)>& luego) {
        TF_Compras form;
        showActive(form);
        const QString numero = QStringLiteral("B%1").arg(++compras);
        dosLineas(form, numero);
        boxes.seen.clear();
        antes();
        pulsar(form, Qt::Key_F3);
        despues();
        luego(form, numero);
        form.close();
    };
    auto existe = [&](const QString& numero) {
        const std::vector<Row> todas = cabeceras();
        return std::any_of(todas.begin(), todas.end(),
                           [&](const Row& c) { return c.at("N_ALBARAN") == numero.toStdString(); });
    };
    // The files agree: stock, lines and purchases (read from the files, the form open).
    auto enteros = [&] {
        std::map<std::string, double> esperada{{"1", 4}, {"2", 0}};
        for (const Row& r : lineas()) {
            esperada[r.at("CODIGO")] += std::stod(r.at("CANTIDAD"));
            EXPECT_TRUE(existe(QString::fromStdString(r.at("N_ALBARAN")))) << "a line without its purchase";
        }
        for (const auto& [codigo, existencia] : esperada)
            EXPECT_DOUBLE_EQ(std::stod(articulo(codigo).at("EXISTENCIA")), existencia) << "article " << codigo;
    };
    // With the form closed, every tag as a rebuild makes it.
    auto etiquetas = [&] {
        for (engine::TDvDbf* t : {&dm->TB_COMPRAS_DET, &dm->TB_COMPRAS_CAB, &dm->TB_ARTICULOS})
            shopfiles::expectTagsEqualRebuild(*dm, *t);
    };
    // The question first; then, when a write was refused, what the deletion left said once.
    auto dicho = [&](const QString& numero, long refusadas) {
        const QStringList vistas = boxes.texts();
        ASSERT_FALSE(vistas.isEmpty());
        EXPECT_EQ(vistas.front(),
                  shown(("Esta seguro de Borrar la compra : " + numero.toStdString() + "\rAviso de Borrado").c_str()));
        const QString fallo = shown(
            ("No se ha podido borrar la compra : " + numero.toStdString() + "\r" + platform::kDiskFullText).c_str());
        EXPECT_EQ(vistas.mid(1), refusadas > 0 ? QStringList{fallo} : QStringList{});
        for (const std::string& e : errors) EXPECT_EQ(e, platform::kDiskFullText);
        errors.clear();
        boxes.seen.clear();
    };
    borrar([] { pf::count(); }, [&] { escrituras = pf::calls(pf::Kind::Write); },
           [&](TF_Compras&, const QString& numero) {
               pf::disarm();
               SCOPED_TRACE("no failure");
               EXPECT_FALSE(existe(numero));
               EXPECT_TRUE(lineasDe(numero.toStdString()).empty());
               enteros();
               dicho(numero, 0);
           });
    etiquetas();
    ASSERT_GT(escrituras, 4);
    for (long n = 1; n <= escrituras + 1; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(escrituras) + " refused");
        long refusadas = 0;
        borrar([&] { pf::arm(pf::Kind::Write, n); },
               [&] {
                   refusadas = pf::failed();
                   pf::disarm();
               },
               [&](TF_Compras& form, const QString& numero) {
                   enteros();
                   dicho(numero, refusadas);
                   if (!existe(numero)) return;
                   // Room again: F3 finishes what the failure left.
                   pulsar(form, Qt::Key_F3);
                   EXPECT_FALSE(existe(numero)) << "deleted again";
                   EXPECT_TRUE(lineasDe(numero.toStdString()).empty()) << "deleted again";
                   enteros();
                   dicho(numero, 0);
               });
        etiquetas();
        if (HasFailure()) return;
    }
}

// The disk refuses every write from the deletion's third on (its first line's article,
// then all after it): the deleted line can be neither given its stock back nor put back,
// so its move stays owed in the stock journal, and the next start completes it, saying
// which article it moved: each article then holds its first stock plus its stored lines.
TEST_F(receipts, aDeletedLineTheDiskWillNotPutBackIsCompletedAtTheNextStart)
{
    namespace pf = platform::faults;
    {
        TF_Compras form;
        showActive(form);
        dosLineas(form, "C1");
        boxes.seen.clear();
        pf::arm(pf::Kind::Write, 3, platform::winerr::kWriteError, true);
        pulsar(form, Qt::Key_F3);
        pf::disarm();
        EXPECT_EQ(boxes.texts().size(), 2);
        form.close();
    }
    // The highest line goes first: R2's two units were not given back.
    ASSERT_EQ(lineasDe("C1"), (std::vector<std::string>{"1:R1:3.00"}));
    ASSERT_EQ(articulo("2").at("EXISTENCIA"), "2.00");
    errors.clear();
    boxes.seen.clear();
    masterstest::Rearrancar(dm);
    // The next start: whoever opens the receipt lines completes what was owed.
    dm->TB_ARTICULOS.Open();
    dm->TB_COMPRAS_DET.Open();
    dm->TB_COMPRAS_DET.Close();
    dm->TB_ARTICULOS.Close();
    EXPECT_EQ(boxes.texts(), QStringList{shown("Un puesto se cerró sin terminar de mover existencias.\rSe han "
                                               "completado las de los artículos: 2.")});
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "7.00");
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), "0.00");
    for (engine::TDvDbf* t : {&dm->TB_COMPRAS_DET, &dm->TB_ARTICULOS}) shopfiles::expectTagsEqualRebuild(*dm, *t);
}

// The same refused deletion, then this desktop types its next receipt (of the other
// article) without starting again: before its line takes the journal slot, the move the
// slot still owes is made, so nothing is lost by writing over it. No notice names it (the
// deletion's failure was told), and the next start finds nothing owed.
TEST_F(receipts, aMoveLeftOwedIsCompletedByThisDesktopsNextLine)
{
    namespace pf = platform::faults;
    TF_Compras form;
    showActive(form);
    dosLineas(form, "C1");
    pf::arm(pf::Kind::Write, 3, platform::winerr::kWriteError, true);
    pulsar(form, Qt::Key_F3);
    pf::disarm();
    ASSERT_EQ(lineasDe("C1"), (std::vector<std::string>{"1:R1:3.00"}));
    ASSERT_EQ(articulo("2").at("EXISTENCIA"), "2.00");
    errors.clear();
    boxes.seen.clear();
    cabecera(form, "C2", "1");
    linea(form, "1", "R1");
    pulsar(form, Qt::Key_Escape);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(lineasDe("C2"), (std::vector<std::string>{"1:R1:1.00"}));
    EXPECT_EQ(articulo("1").at("EXISTENCIA"), "8.00");
    EXPECT_EQ(articulo("2").at("EXISTENCIA"), "0.00");
    form.close();
    masterstest::Rearrancar(dm);
    dm->TB_ARTICULOS.Open();
    dm->TB_COMPRAS_DET.Open();
    dm->TB_COMPRAS_DET.Close();
    dm->TB_ARTICULOS.Close();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    existenciasCuadran("after the next start");
    for (engine::TDvDbf* t : {&dm->TB_COMPRAS_DET, &dm->TB_ARTICULOS}) shopfiles::expectTagsEqualRebuild(*dm, *t);
}
