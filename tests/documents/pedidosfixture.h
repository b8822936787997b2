#pragma once
// The client-order editor over the quote editor's scratch shop, with the order counter,
// a tariff-0 and a tariff-3 client, a weighed article sold under the scale code "#23" and
// an article on offer around the work date; the keys of an order as a person types them.
#include "documents/f_ped_cli.h"
#include "tests/documents/presupuestosfixture.h"

namespace pedidostest {

using documents::forms::Tf_pedcli;

class OrdersTest : public presupuestostest::QuotesTest {
protected:
    void SetUp() override
    {
        QuotesTest::SetUp();
        control1({{"N_PEDIDOC", 30}});
        add(dm->TB_CLIENTES, {{{"CODIGO", 7}, {"NOMBRE", "BAR CERO"}, {"TARIFA", 0}, {"EXCENTO", "N"}},
                              {{"CODIGO", 8}, {"NOMBRE", "HOTEL TRES"}, {"TARIFA", 3}, {"EXCENTO", "N"}}});
        articulos({{"#23", "QUESO AL PESO", 2, 16.5, 15, 22, 20, 8, 8.8},
                   {"OF1", "ACEITE OFERTA", 1, 12.1, 10, 11, 9.09, 5, 6.05}});
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        a.Open();
        for (a.First(); !a.Eof(); a.Next()) {
            a.Edit();
            a.FieldByName("PVP3_EU").SetAsFloat(30);
            a.FieldByName("PVPN3_EU").SetAsFloat(25);
            if (a.FieldByName("REFERENCIA").AsString().rfind("OF1", 0) == 0) {
                a.FieldByName("OF_INICIO").SetAsDateTime(platform::encodeDate(2024, 3, 1));
                a.FieldByName("OF_FINAL").SetAsDateTime(platform::encodeDate(2024, 3, 31));
                a.FieldByName("OF_PVPI").SetAsFloat(8.47);
                a.FieldByName("OF_PVP").SetAsFloat(7);
            }
            a.Post();
        }
        a.Close();
    }
    // A new order up to its first line: F2, the client left (the operator is fixed).
    void nuevoPedido(Tf_pedcli& f, const QString& cliente) { nuevo(f, cliente); }
    // A line: quantity, reference (focus to the description), description, price.
    void lineaPedido(Tf_pedcli& f, const QString& cantidad, const QString& referencia)
    {
        linea(f, cantidad, referencia);
        ASSERT_EQ(focusName(f), "CDBEdit3");
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "CDBEdit4");
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "CDBEdit1");
    }
    // Esc in the quantity finishes the order at once.
    void terminarPedido(Tf_pedcli& f)
    {
        key(f, Qt::Key_Escape);
        ASSERT_EQ(f.ModoPedido(), "Consulta");
    }
    std::vector<std::map<std::string, std::string>> pedidos() const { return masterstest::records(year("datos_PDCC.dbf")); }
    std::vector<std::map<std::string, std::string>> lineasPedido() const
    {
        return masterstest::records(year("datos_PDCD.dbf"));
    }
    // The stored lines of an order as "line:reference:price with tax", by line number.
    std::vector<std::string> lineasDe(const std::string& pedido) const
    {
        std::map<int, std::string> orden;
        for (const auto& r : lineasPedido())
            if (r.at("N_PEDIDO") == pedido)
                orden[std::stoi(r.at("N_LINEA"))] = r.at("N_LINEA") + ":" + r.at("REFERENCIA") + ":" + r.at("PVP");
        std::vector<std::string> v;
        for (const auto& [n, s] : orden) v.push_back(s);
        return v;
    }
};

}  // namespace pedidostest
