// The invoice listings, the operations with third parties and the per-day summary opened
// from their sub-buttons of FACTURAS, each left with Esc.
#include "tests/reports/facturasfixture.h"

namespace reportstest {

TEST_F(invoices, theMainWindowOpensTheFourFormsOfFacturas)
{
    const QStringList formas = {"TF_IMP_FCTDO", "TF_IMP_FCDTO", "TF347", "TRGestor"};
    EXPECT_EQ(abiertasDesdeElMenu(5, {{3, formas[0]}, {4, formas[1]}, {7, formas[2]}, {8, formas[3]}}), formas);
    EXPECT_FALSE(dm->TB_FAC_CTDO.Active());
    EXPECT_FALSE(dm->TB_FAC_CDTO.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_TRUE(errors.empty());
}

}  // namespace reportstest
