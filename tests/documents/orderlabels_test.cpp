// Which scale labels a client order's line takes: the "11111" labels with a price.
#include <gtest/gtest.h>

#include "documents/lineapedidocliente.h"

namespace {

struct Caso {
    std::string tecleado;
    bool etiqueta;
    std::string referencia;
    double precio;
};

TEST(orderlabels, onlyTheOrdersOwnLabelsWithAPriceAreLabels)
{
    const Caso casos[] = {
        {"111112301234", true, "#23", 12.34},
        {"111110700050", true, "#07", 0.5},
        // Cut short, the label keeps the digits it has.
        {"1111123012", true, "#23", 12},
        // The other scales' labels are references to this order.
        {"269332301234", false, "", 0},
        {"2500003012345", false, "", 0},
        // A price that is no number, or none at all.
        {"1111123A1234", false, "", 0},
        {"1111123", false, "", 0},
        {"11111", false, "", 0},
        // As typed: a blank first is no label.
        {" 111112301234", false, "", 0},
        {"1111", false, "", 0},
        {"A1", false, "", 0},
        {"", false, "", 0},
    };
    for (const Caso& c : casos) {
        const datamodel::EtiquetaBascula e = documents::EtiquetaPedidoCliente(c.tecleado);
        EXPECT_EQ(e.esEtiqueta, c.etiqueta) << c.tecleado;
        EXPECT_EQ(e.esEtiqueta, e.precioValido) << c.tecleado;
        EXPECT_EQ(e.referencia, c.referencia) << c.tecleado;
        EXPECT_DOUBLE_EQ(e.precio, c.precio) << c.tecleado;
    }
}

}  // namespace
