// The client-order editor driven by keys: scale labels, offers and tariffs, the exempt
// client's search, line numbers, complete or pending, deleting lines, the client-0 rule,
// the amount box's keys and the grid's column on a new line.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "datamodel/_func3.h"
#include "documents/registro.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "shell/formregistry.h"
#include "tests/documents/pedidosfixture.h"

using pedidostest::Tf_pedcli;
using presupuestostest::shown;

class clientorders : public pedidostest::OrdersTest {};

TEST_F(clientorders, scaleLabelsOffersAndTariffsPriceTheLinesNumberedFromOne)
{
    Tf_pedcli form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Gestión de Pedidos a Clientes (Importes Imp. Incluidos)");
    EXPECT_EQ(hijo<QLabel>(form, "statusp_1")->text(), " Fichero en Modo Consulta");
    // A tariff-0 client: the label keeps its price, the offer of the day applies.
    nuevoPedido(form, QStringLiteral("7"));
    EXPECT_EQ(hijo<QLabel>(form, "statusp_1")->text(), " Añadiendo un Pedido.");
    EXPECT_EQ(counter("N_PEDIDOC"), "31");
    linea(form, QStringLiteral("1"), QStringLiteral("1111123045001"));
    ASSERT_EQ(focusName(form), "CDBEdit3");
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit2")->text().trimmed(), "#23");
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit4")->text(), "45,000");
    EXPECT_EQ(hijo<QLineEdit>(form, "CDBEdit3")->text().trimmed(), "QUESO AL PESO");
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Return);
    lineaPedido(form, QStringLiteral("2"), QStringLiteral("OF1"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
    captura(form, QStringLiteral("tf_pedcli_lineas"));
    terminarPedido(form);
    captura(form, QStringLiteral("tf_pedcli_consulta"));
    EXPECT_EQ(lineasDe("31"), (std::vector<std::string>{"1:#23:45.000", "2:OF1:8.470", "3:A1:121.000"}));
    ASSERT_EQ(pedidos().size(), 1u);
    EXPECT_EQ(pedidos()[0].at("TOTAL_EU"), "182.94");  // 45 + 16,94 + 121

    // A tariff-2 client: the tariff's price replaces the label's; a new order numbers from 1.
    nuevoPedido(form, QStringLiteral("5"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("1111123045001"));
    terminarPedido(form);
    EXPECT_EQ(lineasDe("32"), (std::vector<std::string>{"1:#23:22.000"}));

    // A tariff-3 client within the offer: the reference gives no price; the line keeps its own.
    nuevoPedido(form, QStringLiteral("8"));
    linea(form, QStringLiteral("1"), QStringLiteral("OF1"));
    ASSERT_EQ(focusName(form), "CDBEdit3");
    EXPECT_EQ(dm->TB_PEDC_DET.FieldByName("PVP").AsFloat(), 0.0);
    key(form, Qt::Key_Escape);  // back to the quantity
    terminarPedido(form);
    EXPECT_TRUE(errors.empty()) << errors.front();
    form.close();
}

TEST_F(clientorders, theExemptClientsSearchFillsTheNetPriceButClientZeroIsNeverExempt)
{
    struct Caso {
        QString cliente;
        bool exento;
    };
    for (const Caso& c : {Caso{QStringLiteral("6"), true}, Caso{QStringLiteral("0"), false}}) {
        SCOPED_TRACE(c.cliente.toStdString());
        Tf_pedcli form;
        showActive(form);
        // The clients table left on the exempt client, as another look-up may leave it.
        ASSERT_TRUE(dm->TB_CLIENTES.Locate("CODIGO", {platform::Variant(6LL)}, {}));
        nuevoPedido(form, c.cliente);
        if (c.cliente == QStringLiteral("0")) {
            ASSERT_TRUE(dm->TB_CLIENTES.Locate("CODIGO", {platform::Variant(6LL)}, {}));
        }
        type(form, QStringLiteral("2"));
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "CDBEdit2");
        // The search window takes its first article.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Return);
        });
        key(form, Qt::Key_F10);
        engine::TDvDbf& l = dm->TB_PEDC_DET;
        const std::string ref = l.FieldByName("REFERENCIA").AsString();
        ASSERT_FALSE(::AllTrim(ref).empty());
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        ASSERT_TRUE(a.FindExact(std::to_string(l.FieldByName("CODIGO").AsInteger())));
        const double neto = a.FieldByName("PVP_EU").AsFloat();
        const double bruto = a.FieldByName("PVP0_EU").AsFloat();
        EXPECT_EQ(l.FieldByName("PVP").AsFloat(), c.exento ? neto : bruto);
        EXPECT_EQ(l.FieldByName("PVPN").AsFloat(), neto);
        EXPECT_EQ(l.FieldByName("IMPORTE").AsFloat(), 2 * (c.exento ? neto : bruto));
        key(form, Qt::Key_Escape);
        terminarPedido(form);
        form.close();
    }
}

TEST_F(clientorders, f9SwitchesTheOrderBetweenCompleteAndPending)
{
    Tf_pedcli form;
    showActive(form);
    ASSERT_TRUE(form.TablasAbiertas()) << (errors.empty() ? std::string() : errors.front())
                                       << (engineNotices.empty() ? std::string() : engineNotices.front());
    nuevoPedido(form, QStringLiteral("5"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
    terminarPedido(form);
    EXPECT_TRUE(hijo<QLabel>(form, "lb_pendiente")->isVisible());
    for (const char* esperado : {"S", "N", "S"}) {
        key(form, Qt::Key_F9);
        EXPECT_EQ(pedidos().at(0).at("COMPLETO"), esperado);
        EXPECT_EQ(hijo<QLabel>(form, "lb_completo")->isVisible(), std::string(esperado) == "S");
        EXPECT_EQ(hijo<QLabel>(form, "lb_pendiente")->isVisible(), std::string(esperado) != "S");
    }
    // Not while entering: F9 belongs to browsing.
    key(form, Qt::Key_F4);
    key(form, Qt::Key_F9);
    EXPECT_EQ(pedidos().at(0).at("COMPLETO"), "S");
    key(form, Qt::Key_Escape);
    form.close();
}

TEST_F(clientorders, deletingALineFromTheReferenceOrFromTheQuantityLeavesTheSameTotals)
{
    std::vector<std::map<std::string, std::string>> cabeceras;
    for (const Qt::Key desde : {Qt::Key_Right, Qt::Key_Left}) {
        Tf_pedcli form;
        showActive(form);
        nuevoPedido(form, QStringLiteral("5"));
        lineaPedido(form, QStringLiteral("1"), QStringLiteral("A1"));
        lineaPedido(form, QStringLiteral("3"), QStringLiteral("A2"));
        lineaPedido(form, QStringLiteral("2"), QStringLiteral("A1"));
        // Up to the last stored line, then Ctrl+Del from the reference or from the quantity.
        key(form, Qt::Key_Up);
        ASSERT_EQ(focusName(form), "CDBEdit1");
        if (desde == Qt::Key_Right) key(form, Qt::Key_Return);
        key(form, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(focusName(form), "CDBEdit1");
        terminarPedido(form);
        cabeceras.push_back(pedidos().back());
        EXPECT_EQ(lineasDe(cabeceras.back().at("N_PEDIDO")).size(), 2u);
        form.close();
    }
    ASSERT_EQ(cabeceras.size(), 2u);
    for (const char* campo : {"TOTAL_EU", "TTBASE_EU", "NETO1_EU", "IVA1_EU", "NETO2_EU", "IVA2_EU"})
        EXPECT_EQ(cabeceras[0].at(campo), cabeceras[1].at(campo)) << campo;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(clientorders, theFormOpensFromMovimientosSixAndRefusesToCloseMidOrder)
{
    shell::ClearForms();
    documents::RegisterForms();
    ASSERT_NE(shell::FormFor(4, 6), nullptr);
    masterstest::whenShown<Tf_pedcli>([this](Tf_pedcli& f) {
        EXPECT_TRUE(f.TablasAbiertas());
        key(f, Qt::Key_F2);
        f.close();  // refused while the header is typed
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(boxes.texts(),
                  QStringList{shown("No se puede cerrar la ventana : \rSe está insertando/editando un Pedido.\rPara "
                                    "finalizar el Pedido pulse la tecla ESCAPE en cantidad.")});
        key(f, Qt::Key_Return);  // client 0
        key(f, Qt::Key_Escape);
        key(f, Qt::Key_Escape);
    });
    (*shell::FormFor(4, 6))();
    EXPECT_FALSE(dm->TB_PEDC_CAB.Active());
    EXPECT_FALSE(dm->TB_PEDC_DET.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_EQ(pedidos().size(), 1u);
    shell::ClearForms();
}

// The amount box, clicked into, takes F10 into the line's amount and Up to the line before;
// a line going into insert with no quantity brings the grid back to its first column, one
// going into edit with its quantity keeps the column chosen.
TEST_F(clientorders, theAmountBoxTakesTheQuantitysKeysAndANewLineStartsAtTheFirstColumn)
{
    Tf_pedcli form;
    showActive(form);
    nuevoPedido(form, QStringLiteral("5"));
    lineaPedido(form, QStringLiteral("2"), QStringLiteral("A1"));
    lineaPedido(form, QStringLiteral("1"), QStringLiteral("A2"));
    engine::TDvDbf& lineas = dm->TB_PEDC_DET;
    ASSERT_EQ(lineas.State(), platform::DataSetState::Insert);  // the next line, waiting
    EXPECT_EQ(hijo<platform::qt::TDBGrid>(form, "p_datos")->SelectedColumn(), 0);

    hijo<platform::qt::TDBGrid>(form, "p_datos")->SetSelectedColumn(2);
    QTest::mouseClick(hijo<QLineEdit>(form, "CDBEdit5"), Qt::LeftButton);
    ASSERT_EQ(focusName(form), "CDBEdit5");
    masterstest::whenShown<platform::qt::TCalculadora>([](platform::qt::TCalculadora& calc) {
        QTest::keyClicks(&calc, QStringLiteral("7.5"));
        QTest::keyClick(&calc, Qt::Key_Return);
    });
    key(form, Qt::Key_F10);
    EXPECT_EQ(lineas.FieldByName("IMPORTE").AsFloat(), 7.5);
    key(form, Qt::Key_Up);  // from the amount as from the quantity: the new line dropped
    ASSERT_EQ(focusName(form), "CDBEdit1");
    EXPECT_EQ(::AllTrim(lineas.FieldByName("REFERENCIA").AsString()), "A2");
    EXPECT_EQ(hijo<platform::qt::TDBGrid>(form, "p_datos")->SelectedColumn(), 2);

    // A quantity typed over the stored line's: into edit with a quantity, the column stays.
    QTest::keyClicks(hijo<QLineEdit>(form, "CDBEdit1"), QStringLiteral("4"));
    ASSERT_EQ(lineas.State(), platform::DataSetState::Edit);
    EXPECT_EQ(hijo<platform::qt::TDBGrid>(form, "p_datos")->SelectedColumn(), 2);
    // The line finished: the new one, with no quantity, starts at the first column.
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CDBEdit3");
    key(form, Qt::Key_Return);
    key(form, Qt::Key_Return);
    ASSERT_EQ(focusName(form), "CDBEdit1");
    EXPECT_EQ(lineas.State(), platform::DataSetState::Insert);
    EXPECT_EQ(hijo<platform::qt::TDBGrid>(form, "p_datos")->SelectedColumn(), 0);
    terminarPedido(form);
    form.close();
    EXPECT_TRUE(errors.empty()) << errors.front();
}
