// The sale's totals read from its lines table and written into its header, and the whole
// sale's discount carried to its lines: on a shop's real tables, the bytes the header and
// the lines hold afterwards.
#include <map>

#include "datamodel/_func3.h"
#include "datamodel/descuentocabecera.h"
#include "datamodel/totalesventa.h"
#include "datamodel/udatos_campos.h"
#include "platform/core/faults.h"
#include "tests/datamodel/dmtablas_fixture.h"

using namespace datamodel;
using datamodel::campos::SetD;

namespace {

class salesums : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        menu.opciones[1] = 'S';  // prices come from the article file
        control({{"N_CONTADO", 0}, {"N_CREDITO", 0}});
        dm->TB_ARTICULOS.Open();
        A = article({{"REFERENCIA", "A"}, {"IVA", 1}, {"PVP0_EU", 12.1}, {"PVP_EU", 10.0}, {"EXISTENCIA", 100.0}});
        B = article({{"REFERENCIA", "B"}, {"IVA", 2}, {"PVP0_EU", 5.5}, {"PVP_EU", 5.0}, {"EXISTENCIA", 100.0}});
        // A cash sale of two lines, the second with a discount per unit; the lines table
        // shows that sale's lines only, as the sale screen keeps it.
        add(cab(), {{"FECHA", date(3, 2, 2014)}});
        det().Open();
        det().SetFilterTo("VAL(N_ALBARAN) = " + AllTrim(cab().FieldByName("N_ALBARAN").AsString()));
        add(det(), {{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 2.0}});
        add(det(), {{"CODIGO", static_cast<long long>(B)}, {"REFERENCIA", "B"}, {"CANTIDAD", 3.0}, {"DTO_EU", 0.5}});
    }
    engine::TDvDbf& cab() { return dm->TB_CTDO_CAB; }
    engine::TDvDbf& det() { return dm->TB_CTDO_DET; }
    std::string field(const char* name) { return disk(cab(), name); }

    std::int64_t A = 0, B = 0;
};

}  // namespace

TEST_F(salesums, TheHeaderOfEachPriceModeExemptionAndDiscountSwitch)
{
    // The sale: A 2 x 12,10 = 24,20 (net 20,00) in slot 1; B 3 x (5,50 - 0,50) = 15,00
    // (net 13,64) in slot 2; a discount of 3 x 0,50.
    struct Case {
        const char* modo;
        bool exento, descuento;
        std::vector<std::pair<const char*, const char*>> header;
    } cases[] = {
        {"C",
         false,
         true,
         {{"IVA1", "21.00"},
          {"IVA2", "10.00"},
          {"NETO1_EU", "20.00"},
          {"IVA1_EU", "4.20"},
          {"NETO2_EU", "13.64"},
          {"IVA2_EU", "1.36"},
          {"TTBASE_EU", "33.64"},
          {"TOTAL_EU", "39.20"},
          {"IMP_DTO", "1.50"}}},
        {"S",
         false,
         true,
         {{"NETO1_EU", "20.00"},
          {"IVA1_EU", "4.20"},
          {"NETO2_EU", "13.64"},
          {"IVA2_EU", "1.36"},
          {"TTBASE_EU", "33.64"},
          {"TOTAL_EU", "39.20"}}},
        // Exempt: no rate and no tax; with prices that include tax the base is the amount.
        {"C",
         true,
         true,
         {{"IVA1", "0.00"},
          {"IVA2", "0.00"},
          {"NETO1_EU", "24.20"},
          {"IVA1_EU", "0.00"},
          {"TTBASE_EU", "39.20"},
          {"TOTAL_EU", "39.20"}}},
        // Another price mode writes the rates only; the amounts stay as the header had them.
        {"X", false, true, {{"IVA1", "18.00"}, {"TOTAL_EU", "9.99"}, {"NETO1_EU", "9.99"}, {"IMP_DTO", "1.50"}}},
        // A document with no discount leaves IMP_DTO alone.
        {"C", false, false, {{"TOTAL_EU", "39.20"}, {"IMP_DTO", "9.99"}}},
    };
    for (const Case& c : cases) {
        cab().Edit();
        for (const char* f : {"IVA1", "IVA2", "NETO1_EU", "IVA1_EU", "TOTAL_EU", "IMP_DTO"}) SetD(cab(), f, 9.99);
        cab().Post();
        menu.modo = c.modo;
        menu.tipos = {std::string(c.modo) == "X" ? 180000 : 210000, 100000, 40000, 0};
        const TotalesVenta t = TotalesDeLineas(det(), menu.tipos, c.modo, c.exento);
        EXPECT_FALSE(det().ControlsDisabled());
        cab().Edit();
        PonerTotalesVenta(cab(), t, c.descuento);
        cab().Post();
        for (const auto& [name, value] : c.header)
            EXPECT_EQ(field(name), value) << c.modo << " exento " << c.exento << " descuento " << c.descuento << ": "
                                          << name;
    }
}

TEST_F(salesums, TheScreensSumsAreTheDataModulesAndAStoredSaleIsStoredAgain)
{
    // The data module's routine writes the header; the screen's walk, on the same lines,
    // must give what it wrote.
    cab().Edit();
    dm->RecalcularTotalesContado();
    cab().Post();
    const std::string total = field("TOTAL_EU"), base = field("TTBASE_EU"), dto = field("IMP_DTO");
    EXPECT_EQ(total, "39.20");

    // A stored sale whose header lost its totals is worked out again and stored; the
    // header is left browsing.
    cab().Edit();
    for (const char* f : {"TOTAL_EU", "TTBASE_EU", "IMP_DTO"}) SetD(cab(), f, 0);
    cab().Post();
    RecalcularVentaGuardada(cab(), det(), menu.tipos, menu.modo, false);
    EXPECT_EQ(cab().State(), platform::DataSetState::Browse);
    EXPECT_EQ(field("TOTAL_EU"), total);
    EXPECT_EQ(field("TTBASE_EU"), base);
    EXPECT_EQ(field("IMP_DTO"), dto);

    // A refused write leaves the stored header as it was, browsing.
    cab().Edit();
    for (const char* f : {"TOTAL_EU", "TTBASE_EU", "IMP_DTO"}) SetD(cab(), f, 0);
    cab().Post();
    platform::faults::arm(platform::faults::Kind::Write, 1);
    EXPECT_ANY_THROW(RecalcularVentaGuardada(cab(), det(), menu.tipos, menu.modo, false));
    platform::faults::disarm();
    EXPECT_EQ(cab().State(), platform::DataSetState::Browse);
    EXPECT_EQ(field("TOTAL_EU"), "0.00");

    // A header that is not being edited refuses the write; the lines' display is back on.
    EXPECT_THROW(PonerTotalesVenta(cab(), TotalesDeLineas(det(), menu.tipos, "C", false), true), platform::EDatabaseError);
    EXPECT_FALSE(det().ControlsDisabled());
}

TEST_F(salesums, ACreditHeaderMarksItsExemptClient)
{
    // The header's switch is its client's, looked up as the header is read; a header of
    // no client or of an unknown one is not exempt.
    dm->TB_CLIENTES.Open();
    add(dm->TB_CLIENTES, {{"CODIGO", 5}, {"NOMBRE", "BAR PEPE"}});
    add(dm->TB_CLIENTES, {{"CODIGO", 6}, {"NOMBRE", "ONG"}, {"EXCENTO", "S"}});
    engine::TDvDbf& credito = dm->TB_CDTO_CAB;
    for (const auto& [cliente, exento] : std::vector<std::pair<int, bool>>{{6, true}, {5, false}, {0, false}, {9, false}}) {
        add(credito, {{"FECHA", date(3, 2, 2014)}, {"CLIENTE", cliente}});
        EXPECT_EQ(CabeceraExenta(credito), exento) << cliente;
    }
}

TEST_F(salesums, TheWholeSalesDiscountOnEveryLine)
{
    DocumentoPrecio d;
    d.modoPrecios = "C";
    d.tiposIva = menu.tipos;
    AplicarDescuentoCabecera(det(), 10, d);
    EXPECT_FALSE(det().ControlsDisabled());
    // Each line: 10 % of its unit price off each unit, the amounts worked out again.
    std::map<std::string, std::vector<std::string>> lineas;
    for (det().First(); !det().Eof(); det().Next())
        lineas[AllTrim(det().FieldByName("REFERENCIA").AsString())] = {disk(det(), "DTO"), disk(det(), "DTO_EU"),
                                                                       disk(det(), "IMPORTE")};
    EXPECT_EQ(lineas["A"], (std::vector<std::string>{"10", "1.21", "21.78"}));
    EXPECT_EQ(lineas["B"], (std::vector<std::string>{"10", "0.55", "14.85"}));
}
