// The article search's fill of a client-order line: the order's own client decides whether
// the line is priced exempt from tax.
#include "documents/lineapedidocliente.h"
#include "tests/documents/pedidosfixture.h"

class clientorders : public pedidostest::OrdersTest {};

TEST_F(clientorders, theSearchFillIsExemptOnlyForTheOrdersOwnExemptClient)
{
    struct Caso {
        int cliente;
        bool exento;
    };
    engine::TDvDbf& clientes = dm->TB_CLIENTES;
    engine::TDvDbf& articulos = dm->TB_ARTICULOS;
    engine::TDvDbf& cabecera = dm->TB_PEDC_CAB;
    engine::TDvDbf& lineas = dm->TB_PEDC_DET;
    for (engine::TDvDbf* t : {&clientes, &articulos, &cabecera, &lineas}) t->Open();
    articulos.First();
    while (!articulos.Eof() && articulos.FieldByName("REFERENCIA").AsString().rfind("A1", 0) != 0) articulos.Next();
    ASSERT_FALSE(articulos.Eof());
    // 6 is the exempt client, 7 a tariff-0 one that is not; 0 is no client, 99 one the file
    // lacks.
    for (const Caso& c : {Caso{6, true}, Caso{7, false}, Caso{0, false}, Caso{99, false}}) {
        SCOPED_TRACE(c.cliente);
        cabecera.Append();
        cabecera.FieldByName("CLIENTE").SetAsInteger(c.cliente);
        cabecera.FieldByName("FECHA").SetAsDateTime(menu->FechaTrabajo);
        // The clients table left on the exempt client, as another look-up may leave it.
        ASSERT_TRUE(clientes.Locate("CODIGO", {platform::Variant(6LL)}, {}));
        lineas.Append();
        lineas.FieldByName("CANTIDAD").SetAsFloat(2);
        documents::LlenarBusquedaPedidoCliente(lineas, cabecera, articulos, clientes, "A1", menu->TiposIva, "C");
        // Tariff 0: 121 with tax, 100 net; the exempt client pays the net price both ways.
        EXPECT_EQ(lineas.FieldByName("PVP").AsFloat(), c.exento ? 100.0 : 121.0);
        EXPECT_EQ(lineas.FieldByName("PVPN").AsFloat(), 100.0);
        EXPECT_EQ(lineas.FieldByName("IMPORTE").AsFloat(), c.exento ? 200.0 : 242.0);
        lineas.Cancel();
        cabecera.Cancel();
    }
    for (engine::TDvDbf* t : {&lineas, &cabecera, &articulos, &clientes}) t->Close();
}
