// Document lines and totals through the data module, driven as the document screens drive
// it: a header takes its number, each posted line is priced from its article and moves
// its stock, editing and deleting lines put the stock back, the totals routine fills the
// header; then credit sales, goods receipts, quotes and orders.
#include <chrono>

#include "datamodel/_func3.h"
#include "engine/reclocks.h"
#include "platform/core/events.h"
#include "tests/datamodel/dmtablas_fixture.h"

using namespace datamodel;

namespace {

// Runs whole documents through the data module's tables and compares what the files then hold with
// expected amounts. SaleTest has the shared steps: document() adds a header and narrows the lines
// table to its number, cashLine() posts a line and has the header totalled, line() and stock()
// read the result back. The order matters: header first, then a line, then the totals, because the
// totals routine also moves the line counter on. The suites derived from it share dm, menu and the
// article codes. LineLockTest adds a second holder of file locks and compares stock and lines
// before and after a write that meets one.
class SaleTest : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        menu.opciones[1] = 'S';  // descriptions and prices come from the article file
        // Each counter holds the last number given, so the first cash sale becomes 42 and the
        // first credit sale 1.
        control({{"N_CONTADO", 41}, {"N_CREDITO", 0}, {"N_PRESUP", 0}, {"N_PEDIDO", 0}, {"N_PEDIDOC", 0}});
        dm->TB_ARTICULOS.Open();
        dm->TB_CLIENTES.Open();
    }

    // A new document as its screen starts it: the line counter reset, the header added,
    // the lines table showing that document's lines only. The header's number text.
    std::string document(engine::TDvDbf& header, engine::TDvDbf& lines, const Values& values,
                         std::int32_t* counter = nullptr)
    {
        (counter ? *counter : dm->SiguienteLinea) = 0;
        // The header has its number only once it is added, so reading the number and setting the
        // lines filter must come after this. A goods receipt differs: its N_ALBARAN arrives in
        // values.
        add(header, values);
        // The kind of document is told by the header's address, so the argument must be the
        // module's own table. Cash, credit and quote headers fall through to C_ALBARAN.
        const bool compra = &header == &dm->TB_COMPRAS_CAB;
        const bool pedido = &header == &dm->TB_PED_CAB || &header == &dm->TB_PEDC_CAB;
        const std::string number = AllTrim(header.FieldByName(compra   ? "N_ALBARAN"
                                                              : pedido ? "C_PEDIDO"
                                                                       : "C_ALBARAN")
                                               .AsString());
        if (!lines.Active()) lines.Open();
        // A receipt number may be text such as ALB-001, so it is compared as a quoted string. The
        // others are compared as numbers: for sale 42 the filter is VAL(N_ALBARAN) = 42, whatever
        // padding the field has.
        lines.SetFilterTo(compra ? "N_ALBARAN = '" + number + "'"
                                 : std::string("VAL(") + (pedido ? "N_PEDIDO" : "N_ALBARAN") + ") = " + number);
        return number;
    }
    std::string cashSale(platform::DateTime fecha) { return document(dm->TB_CTDO_CAB, dm->TB_CTDO_DET, {{"FECHA", fecha}}); }

    // A cash-sale line posted, then the header's totals as the screen asks for them.
    void cashLine(const Values& values)
    {
        add(dm->TB_CTDO_DET, values);
        // Besides the header's amounts, the routine leaves SiguienteLinea one above the highest
        // line shown. Running it after each line is what keeps the numbers going 1, 2, 3.
        recalc(dm->TB_CTDO_CAB, [this] { dm->RecalcularTotalesContado(); });
    }
    // The routine writes into the header's current record, so the header has to be in edit around
    // it; called on a header that is only being browsed, it throws EDatabaseError.
    static void recalc(engine::TDvDbf& header, const std::function<void()>& routine)
    {
        header.Edit();
        routine();
        header.Post();
    }

    // A field of line n of the shown document, as the file holds it.
    static std::string line(engine::TDvDbf& lines, int n, const std::string& field, const char* number = "N_LINEA")
    {
        // Leaves the table standing on the line it found, or at the end when there is none. The
        // search sees only the lines the current filter lets through.
        for (lines.First(); !lines.Eof(); lines.Next())
            if (lines.FieldByName(number).AsInteger() == n) return disk(lines, field);
        // A text no field would hold, so a failed comparison says which line was missing.
        return "<no line " + std::to_string(n) + ">";
    }
    // Moves the lines table onto line n and starts editing it.
    static void editLine(engine::TDvDbf& lines, int n, const char* number = "N_LINEA")
    {
        // With no line n the loop runs off the end and Edit is still called, so callers must ask
        // for a line that exists in the shown document.
        for (lines.First(); !lines.Eof(); lines.Next())
            if (lines.FieldByName(number).AsInteger() == n) break;
        lines.Edit();
    }
    std::string stock(std::int64_t code) { return articleField(code, "EXISTENCIA"); }

    // Article codes, 0 until the test creates the article; saleWithOneLine() relies on 0 meaning
    // "not created yet".
    std::int64_t A = 0, B = 0, C = 0;
};

// These classes add nothing: TEST_F takes the suite name from the class, so each one only gives
// its tests a suite of their own.
class cashsale : public SaleTest {};
class totals : public SaleTest {};
class creditsale : public SaleTest {};
class goodsreceipt : public SaleTest {};
class lines : public SaleTest {};

}  // namespace

// One sale from first line to deletion, each stock figure building on the one before: A goes 100,
// 98, 95, 100 and B goes 50, 47, 42, 45, 50. Adding or moving a step changes the figures expected
// after it.
TEST_F(cashsale, TheDataLayerOfACashSale)
{
    // The offer runs from 1 to 9 February and the sale is dated the 3rd, so its lines take 9.68
    // and 8.0 instead of 12.1 and 10.0.
    A = article({{"REFERENCIA", "A"},
                 {"DESCRIPCIO", "AGUA"},
                 {"FAMILIA", 4},
                 {"IVA", 1},
                 {"PVP0_EU", 12.1},
                 {"PVP_EU", 10.0},
                 {"COSTO_EU", 5.0},
                 {"COSTOI_EU", 6.05},
                 {"EXISTENCIA", 100.0},
                 {"OF_INICIO", date(1, 2, 2014)},
                 {"OF_FINAL", date(9, 2, 2014)},
                 {"OF_PVPI", 9.68},
                 {"OF_PVP", 8.0}});
    // Its last sale is set later than the date of the sale below, to show that an older sale does
    // not move ULT_V back.
    B = article({{"REFERENCIA", "B"},
                 {"DESCRIPCIO", "PAN"},
                 {"IVA", 2},
                 {"PVP0_EU", 5.5},
                 {"PVP_EU", 5.0},
                 {"EXISTENCIA", 50.0},
                 {"ULT_V", date(1, 3, 2014)}});
    C = article({{"REFERENCIA", "C"},
                 {"DESCRIPCIO", "SAL"},
                 {"IVA", 3},
                 {"PVP0_EU", 1.04},
                 {"PVP_EU", 1.0},
                 {"EXISTENCIA", 7.0},
                 {"ACT_STOCK", "N"}});
    engine::TDvDbf& cab = dm->TB_CTDO_CAB;
    engine::TDvDbf& det = dm->TB_CTDO_DET;

    // The header takes the next number of the year.
    EXPECT_EQ(cashSale(date(3, 2, 2014)), "42");
    EXPECT_EQ(disk(cab, "N_ALBARAN"), "42");

    // A line priced from its article: the offer of its dates, the tax of its slot.
    cashLine({{"CODIGO", static_cast<long long>(A)},
              {"REFERENCIA", "A"},
              {"CANTIDAD", 2.0},
              {"DESCRIPCIO", "lo que puso la pantalla"},
              {"PVP", 99.0},
              {"COSTO", 1.0}});
    EXPECT_EQ(line(det, 1, "N_ALBARAN"), "42");
    // The description, price and cost sent with the line leave no trace: the article's own values
    // replace them when the line is posted.
    EXPECT_EQ(line(det, 1, "DESCRIPCIO"), "AGUA");
    EXPECT_EQ(line(det, 1, "FAMILIA"), "4");
    EXPECT_EQ(line(det, 1, "FECHA"), "20140203");
    EXPECT_EQ(line(det, 1, "T_IVA"), "1");
    EXPECT_EQ(line(det, 1, "IVA"), "21.00");
    EXPECT_EQ(line(det, 1, "PVP"), "9.680");
    EXPECT_EQ(line(det, 1, "PVPN"), "8.000");
    // 2 x 9.680 = 19.36 with tax, and 2 x 8.000 = 16.00 without.
    EXPECT_EQ(line(det, 1, "IMPORTE"), "19.36");
    EXPECT_EQ(line(det, 1, "IMPORTEN"), "16.00");
    // On a cash line COSTO comes from COSTO_EU and COSTON from COSTOI_EU. A quote line has the two
    // the other way round, so expectations cannot be copied between them.
    EXPECT_EQ(line(det, 1, "COSTO"), "5.000");
    EXPECT_EQ(line(det, 1, "COSTON"), "6.050");
    EXPECT_EQ(stock(A), "98.00");
    EXPECT_EQ(articleField(A, "ULT_V"), "20140203");
    EXPECT_EQ(dm->SiguienteLinea, 2);

    cashLine({{"CODIGO", static_cast<long long>(B)}, {"REFERENCIA", "B"}, {"CANTIDAD", 3.0}, {"DTO_EU", 0.5}});
    // DTO_EU is taken off each unit, not off the line: (5.50 - 0.50) x 3 = 15.00. The net amount
    // is that figure with the 10% taken out, 15.00 / 1.10 = 13.64.
    EXPECT_EQ(line(det, 2, "IMPORTE"), "15.00");
    EXPECT_EQ(line(det, 2, "IMPORTEN"), "13.64");
    EXPECT_EQ(stock(B), "47.00");
    EXPECT_EQ(articleField(B, "ULT_V"), "20140301");  // a later last sale stays
    cashLine({{"CODIGO", static_cast<long long>(C)}, {"REFERENCIA", "C"}, {"CANTIDAD", 1.0}});
    EXPECT_EQ(stock(C), "7.00");  // its stock is not kept
    EXPECT_EQ(dm->SiguienteLinea, 4);

    // Editing a line moves only the difference; changing its article moves stock between
    // the two articles.
    editLine(det, 1);
    det.FieldByName("CANTIDAD").SetAsFloat(5);
    det.Post();
    EXPECT_EQ(stock(A), "95.00");
    editLine(det, 1);
    det.FieldByName("CODIGO").SetAsInteger(B);
    det.FieldByName("REFERENCIA").SetAsString("B");
    det.Post();
    // The whole quantity of 5 changes article: A gets it back, 95 + 5 = 100, and B gives it, 47 -
    // 5 = 42.
    EXPECT_EQ(stock(A), "100.00");
    EXPECT_EQ(stock(B), "42.00");
    EXPECT_EQ(line(det, 1, "DESCRIPCIO"), "PAN");
    // Repriced from the new article: 5 x 5.50 = 27.50.
    EXPECT_EQ(line(det, 1, "IMPORTE"), "27.50");

    // Deleting a line gives its quantity back.
    editLine(det, 2);
    det.Cancel();
    det.Delete();
    EXPECT_EQ(stock(B), "45.00");
    recalc(cab, [this] { dm->RecalcularTotalesContado(); });

    // The totals of what is left: slot 2 27.50, slot 3 1.04.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"IVA1", "21.00"},     {"IVA2", "10.00"},    {"IVA3", "4.00"},       {"IVA4", "0.00"},      {"NETO1_EU", "0.00"},
        {"NETO2_EU", "25.00"}, {"NETO3_EU", "1.00"}, {"NETO4_EU", "0.00"},   {"IVA1_EU", "0.00"},   {"IVA2_EU", "2.50"},
        {"IVA3_EU", "0.04"},   {"IVA4_EU", "0.00"},  {"TTBASE_EU", "26.00"}, {"TOTAL_EU", "28.54"}, {"IMP_DTO", "0.00"},
    };
    // Slot 2: 27.50 / 1.10 = 25.00, tax 2.50. Slot 3: 1.04 / 1.04 = 1.00, tax 0.04. Base 26.00
    // plus tax 2.54 gives 28.54. IMP_DTO is 0.00 because the one discounted line was the line
    // deleted.
    for (const auto& [field, value] : expected) EXPECT_EQ(disk(cab, field), value) << field;
    EXPECT_EQ(dm->SiguienteLinea, 4);  // line 3 is the highest shown

    // Deleting the header deletes its lines, and their stock comes back.
    cab.Delete();
    EXPECT_EQ(stock(B), "50.00");
    EXPECT_EQ(stock(C), "7.00");
    // The filter is lifted so that a line left behind under any document number would show up.
    det.SetFilterTo("");
    EXPECT_TRUE(det.IsEmpty());
    EXPECT_TRUE(cab.IsEmpty());
}

// Line and stock must change together or not at all. A refused post keeps the edit open so it can
// be repeated, and the stock moves once, when the write finally succeeds.
TEST_F(cashsale, ALineWriteAnotherDesktopRefusesMovesNoStock)
{
    A = article({{"REFERENCIA", "A"}, {"IVA", 1}, {"PVP0_EU", 1.21}, {"PVP_EU", 1.0}, {"EXISTENCIA", 100.0}});
    engine::TDvDbf& det = dm->TB_CTDO_DET;
    cashSale(date(3, 2, 2014));
    cashLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 2.0}});
    EXPECT_EQ(stock(A), "98.00");

    editLine(det, 1);
    det.FieldByName("CANTIDAD").SetAsFloat(5);
    {
        // Holds the lock on the line's record until the end of this block; the Post after the
        // block succeeds because the holder has gone by then.
        testsupport::ProbeHolder other(recordLockArgs(det, 1));
        // Waits for the holder's word before going on. Without the lock in place the writes below
        // would simply succeed and the test would prove nothing, hence ASSERT.
        ASSERT_EQ(other.greeting(), "ready 0 0");
        // Tried twice so that a refusal that moved stock, or closed the edit, would show on the
        // second round.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THROW(det.Post(), platform::EAbort);
            EXPECT_EQ(det.State(), platform::DataSetState::Edit);
            EXPECT_EQ(stock(A), "98.00");
        }
    }
    det.Post();
    // 98 - (5 - 2) = 95: the two refused attempts have not added to the difference.
    EXPECT_EQ(stock(A), "95.00");
    EXPECT_EQ(line(det, 1, "CANTIDAD"), "5.00");

    {
        testsupport::ProbeHolder other(recordLockArgs(det, 1));
        ASSERT_EQ(other.greeting(), "ready 0 0");
        editLine(det, 1);
        det.Cancel();
        EXPECT_THROW(det.Delete(), platform::EAbort);
        EXPECT_EQ(stock(A), "95.00");
    }
    editLine(det, 1);
    det.Cancel();
    det.Delete();
    EXPECT_EQ(stock(A), "100.00");
    // Two refused posts and one refused delete. Starting to edit the line while its record is held
    // gives no notice; the lock only matters when the line is written.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Lock failed [Post]", "Lock failed [Post]", "Lock failed [Delete]"}));
}

TEST_F(totals, FourTaxSlotsDiscountsAndBothPriceModes)
{
    // Rates are kept multiplied by 10000, so 210000 is written to the header as 21.00.
    menu.tipos = {210000, 100000, 40000, 50000};
    struct Art {
        // Slots 1 to 4 pick one of the rates above; slot 0 belongs to none of them.
        int slot;
        double pvp0, pvp;
    } arts[] = {{1, 12.1, 10.0}, {2, 5.5, 5.0}, {3, 1.04, 1.0}, {4, 2.1, 2.0}, {0, 3.0, 3.0}};
    std::int64_t codes[5];
    for (int i = 0; i < 5; ++i)
        codes[i] = article({{"REFERENCIA", std::to_string(i)},
                            {"IVA", arts[i].slot},
                            {"PVP0_EU", arts[i].pvp0},
                            {"PVP_EU", arts[i].pvp},
                            {"EXISTENCIA", 100.0}});
    // art is an index into arts, and dto is an amount off each unit. Article 0 comes twice, so
    // slot 1 has to add up two lines.
    struct Line {
        int art;
        double cantidad, dto;
    } lineas[] = {{0, 2, 0}, {1, 3, 0.5}, {2, 1.5, 0}, {3, 1, 0.2}, {0, 1, 0}, {4, 1, 0.3}};
    // "C" adds up amounts with tax and takes the tax out; "S" adds up net amounts and puts the tax
    // on. Slot 2 shows the difference: in "C" (5.50 - 0.50) x 3 = 15.00 gives 13.64 + 1.36, in "S"
    // (5.00 - 0.50) x 3 = 13.50 gives 13.50 + 1.35. So the same lines total 54.76 in one and 54.60
    // in the other.
    struct Case {
        const char* modo;
        std::vector<std::pair<const char*, const char*>> header;
    } cases[] = {
        {"C",
         {{"NETO1_EU", "30.00"},
          {"IVA1_EU", "6.30"},
          {"NETO2_EU", "13.64"},
          {"IVA2_EU", "1.36"},
          {"NETO3_EU", "1.50"},
          {"IVA3_EU", "0.06"},
          {"NETO4_EU", "1.81"},
          {"IVA4_EU", "0.09"},
          {"TTBASE_EU", "46.95"},
          {"TOTAL_EU", "54.76"},
          {"IMP_DTO", "2.00"},
          {"IVA1", "21.00"},
          {"IVA2", "10.00"},
          {"IVA3", "4.00"},
          {"IVA4", "5.00"}}},
        {"S",
         {{"NETO1_EU", "30.00"},
          {"IVA1_EU", "6.30"},
          {"NETO2_EU", "13.50"},
          {"IVA2_EU", "1.35"},
          {"NETO3_EU", "1.50"},
          {"IVA3_EU", "0.06"},
          {"NETO4_EU", "1.80"},
          {"IVA4_EU", "0.09"},
          {"TTBASE_EU", "46.80"},
          {"TOTAL_EU", "54.60"},
          {"IMP_DTO", "2.00"},
          {"IVA1", "21.00"},
          {"IVA2", "10.00"},
          {"IVA3", "4.00"},
          {"IVA4", "5.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modo);
        menu.modo = c.modo;
        cashSale(date(3, 2, 2014));
        for (const Line& l : lineas)
            cashLine({{"CODIGO", static_cast<long long>(codes[l.art])},
                      {"REFERENCIA", std::to_string(l.art)},
                      {"CANTIDAD", l.cantidad},
                      {"DTO_EU", l.dto}});
        for (const auto& [field, value] : c.header) EXPECT_EQ(disk(dm->TB_CTDO_CAB, field), value) << field;
        // Six lines were posted in each round; document() puts the counter back, so the second
        // sale does not go on from the first.
        EXPECT_EQ(dm->SiguienteLinea, 7);
    }
    // The slot-0 line counts in no slot, but its discount does.
    EXPECT_EQ(line(dm->TB_CTDO_DET, 6, "T_IVA"), "0");
    // 3.00 - 0.30 = 2.70, an amount found in neither TTBASE_EU nor TOTAL_EU. Its 0.30 does reach
    // IMP_DTO: 3 x 0.50 + 0.20 + 0.30 = 2.00.
    EXPECT_EQ(line(dm->TB_CTDO_DET, 6, "IMPORTE"), "2.70");
}

TEST_F(totals, EmptyDocumentsLineNumbersOtherModesAndAHeaderNotEditing)
{
    A = article({{"REFERENCIA", "A"}, {"IVA", 1}, {"PVP0_EU", 12.1}, {"PVP_EU", 10.0}});
    engine::TDvDbf& cab = dm->TB_CTDO_CAB;
    engine::TDvDbf& det = dm->TB_CTDO_DET;
    cashSale(date(3, 2, 2014));
    recalc(cab, [this] { dm->RecalcularTotalesContado(); });
    for (const char* f : {"NETO1_EU", "IVA1_EU", "TTBASE_EU", "TOTAL_EU", "IMP_DTO"}) EXPECT_EQ(disk(cab, f), "0.00") << f;
    // The rates are written even when there is no line to apply them to, and the counter is set to
    // 1.
    EXPECT_EQ(disk(cab, "IVA2"), "10.00");
    EXPECT_EQ(dm->SiguienteLinea, 1);

    for (int i = 0; i < 3; ++i) cashLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 1.0}});
    EXPECT_EQ(dm->SiguienteLinea, 4);
    editLine(det, 2);
    det.Cancel();
    det.Delete();
    recalc(cab, [this] { dm->RecalcularTotalesContado(); });
    EXPECT_EQ(dm->SiguienteLinea, 4);
    EXPECT_EQ(disk(cab, "TOTAL_EU"), "24.20");

    // Another price mode writes the rates and the discount only.
    menu.modo = "X";
    menu.tipos = {180000, 80000, 40000, 0};
    cashLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 1.0}, {"DTO_EU", 1.0}});
    EXPECT_EQ(disk(cab, "IVA1"), "18.00");
    EXPECT_EQ(disk(cab, "IMP_DTO"), "1.00");
    // Still the two lines of 12.10 from before the mode changed; the new line's amount is not in
    // it, although its discount is in IMP_DTO.
    EXPECT_EQ(disk(cab, "TOTAL_EU"), "24.20");

    // A header that is not being edited refuses the first field; the lines' display is
    // back on all the same.
    EXPECT_THROW(dm->RecalcularTotalesContado(), platform::EDatabaseError);
    // The routine turns the lines' display off while it works; if the error left it off, the
    // screen would stop following the table.
    EXPECT_FALSE(det.ControlsDisabled());
}

TEST_F(creditsale, AClientsTariffTheOfferForTariffZeroAndAnExemptClient)
{
    add(dm->TB_CLIENTES, {{"CODIGO", 5}, {"NOMBRE", "BAR PEPE"}, {"TARIFA", 3}});
    add(dm->TB_CLIENTES, {{"CODIGO", 6}, {"NOMBRE", "ONG"}, {"TARIFA", 0}, {"EXCENTO", "S"}});
    A = article({{"REFERENCIA", "A"},
                 {"DESCRIPCIO", "AGUA"},
                 {"IVA", 1},
                 {"PVP0_EU", 12.1},
                 {"PVP_EU", 10.0},
                 {"PVP3_EU", 11.0},
                 {"PVPN3_EU", 9.091},
                 {"EXISTENCIA", 100.0},
                 {"OF_INICIO", date(1, 2, 2014)},
                 {"OF_FINAL", date(9, 2, 2014)},
                 {"OF_PVPI", 9.68},
                 {"OF_PVP", 8.0}});
    engine::TDvDbf& cab = dm->TB_CDTO_CAB;
    engine::TDvDbf& det = dm->TB_CDTO_DET;
    auto creditLine = [&](const Values& v) {
        add(det, v);
        recalc(cab, [this] { dm->RecalcularTotalesCredito(); });
    };
    // The screen's description and prices differ on purpose from the article's, so the checks show
    // which source was used.
    const Values formLine = {{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 2.0},
                             {"DESCRIPCIO", "DE LA PANTALLA"},      {"PVP", 20.0},       {"PVPN", 16.529}};

    // Tariff 3 inside the offer period: the tariff's prices, as the screen shows them.
    EXPECT_EQ(document(cab, det, {{"CLIENTE", 5}, {"FECHA", date(3, 2, 2014)}}), "1");
    creditLine(formLine);
    EXPECT_EQ(line(det, 1, "DESCRIPCIO"), "AGUA");
    // The client's tariff wins over the offer, although the date is inside it: PVP3_EU 11.000, not
    // 9.680 and not the 20.0 sent with the line.
    EXPECT_EQ(line(det, 1, "PVP"), "11.000");
    EXPECT_EQ(line(det, 1, "IMPORTE"), "22.00");
    EXPECT_EQ(stock(A), "98.00");
    // Outside it: the tariff's prices and the article's description.
    document(cab, det, {{"CLIENTE", 5}, {"FECHA", date(10, 2, 2014)}});
    creditLine(formLine);
    EXPECT_EQ(line(det, 1, "DESCRIPCIO"), "AGUA");
    EXPECT_EQ(line(det, 1, "PVP"), "11.000");
    EXPECT_EQ(line(det, 1, "PVPN"), "9.091");
    EXPECT_EQ(line(det, 1, "IMPORTE"), "22.00");
    // The tax is taken out of the 22.00 total: 22.00 / 1.21 = 18.18, and the remaining 3.82 is
    // tax.
    EXPECT_EQ(disk(cab, "NETO1_EU"), "18.18");
    EXPECT_EQ(disk(cab, "IVA1_EU"), "3.82");
    EXPECT_EQ(disk(cab, "TOTAL_EU"), "22.00");
    EXPECT_EQ(stock(A), "96.00");

    // An exempt client, tariff 0 inside the offer: the price without tax, no tax at all,
    // and both amounts what the client pays.
    document(cab, det, {{"CLIENTE", 6}, {"FECHA", date(3, 2, 2014)}});
    creditLine(formLine);
    // 10.000 is the article's PVP_EU. Both price fields get it, so IMPORTE and IMPORTEN are equal
    // as well.
    EXPECT_EQ(line(det, 1, "PVP"), "10.000");
    EXPECT_EQ(line(det, 1, "PVPN"), "10.000");
    EXPECT_EQ(line(det, 1, "IMPORTE"), "20.00");
    EXPECT_EQ(line(det, 1, "IMPORTEN"), "20.00");
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{{"IVA1", "0.00"},
                                                                                       {"IVA2", "0.00"},
                                                                                       {"IVA1_EU", "0.00"},
                                                                                       {"NETO1_EU", "20.00"},
                                                                                       {"TTBASE_EU", "20.00"},
                                                                                       {"TOTAL_EU", "20.00"}})
        EXPECT_EQ(disk(cab, field), value) << field;
    menu.modo = "S";
    creditLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "*"}, {"CANTIDAD", 1.0}, {"PVPN", 5.0}});
    // For a "*" line the missing PVP is first worked out as 5.00 x 1.21 = 6.05; the exemption then
    // brings it back to the net 5.00.
    EXPECT_EQ(line(det, 2, "PVP"), "5.000");    // worked out with tax, then made exempt
    EXPECT_EQ(disk(cab, "TOTAL_EU"), "25.00");  // 20.00 + 5.00: no tax taken off either line
    // 96 - 2 - 1 = 93: a "*" line still takes its units from the article named by CODIGO.
    EXPECT_EQ(stock(A), "93.00");
}

TEST_F(goodsreceipt, StockComesInCostsAndPricesAreUpdatedSuppliersTakeTheirSlots)
{
    add(dm->TB_PROVEEDORES, {{"CODIGO", 7}, {"NOMBRE", "ACME"}});
    A = article({{"REFERENCIA", "A"}, {"DESCRIPCIO", "AGUA"}, {"PVP_EU", 2.5}, {"EXISTENCIA", 10.0}});
    // All three supplier slots are filled, each with its own pair of costs, so that the shift can
    // be followed slot by slot. Supplier 7 of the receipt already sits in the last one.
    B = article({{"REFERENCIA", "B"},
                 {"DESCRIPCIO", "PAN"},
                 {"PVP_EU", 1.0},
                 {"EXISTENCIA", 5.0},
                 {"PROVEEDOR", 1},
                 {"PROVEEDOR1", 2},
                 {"PROVEEDOR2", 7},
                 {"CT_1", 1.1},
                 {"CT_1I", 1.11},
                 {"CT_2", 2.2},
                 {"CT_2I", 2.22},
                 {"CT_3", 3.3},
                 {"CT_3I", 3.33}});
    C = article({{"REFERENCIA", "C"}, {"EXISTENCIA", 7.0}, {"ACT_STOCK", "N"}, {"PROVEEDOR", 3}});
    engine::TDvDbf& cab = dm->TB_COMPRAS_CAB;
    engine::TDvDbf& det = dm->TB_COMPRAS_DET;
    document(cab, det, {{"N_ALBARAN", "ALB-001"}, {"PROVEEDOR", 7}, {"FECHA", date(5, 2, 2014)}});
    // The other three prices follow from the cost: a cost of 2.0 gives 2.42 with tax, a sale price
    // of 4.00 and 4.84 with tax. Receipts move their line counter through SiguienteLineaCompra,
    // and their lines are numbered in LINEA, not N_LINEA.
    auto receiptLine = [&](std::int64_t code, const char* ref, double cantidad, double costo) {
        add(det, {{"CODIGO", static_cast<long long>(code)},
                  {"REFERENCIA", ref},
                  {"CANTIDAD", cantidad},
                  {"COSTO_EU", costo},
                  {"COSTOI_EU", costo * 1.21},
                  {"VENTAF_EU", costo * 2},
                  {"VENTAFI_EU", costo * 2.42}});
        dm->SiguienteLineaCompra();
    };
    receiptLine(A, "A", 6, 2.0);
    EXPECT_EQ(line(det, 1, "N_ALBARAN", "LINEA"), "ALB-001");
    EXPECT_EQ(line(det, 1, "DESCRIPCIO", "LINEA"), "AGUA");
    EXPECT_EQ(line(det, 1, "VENTAO_EU", "LINEA"), "2.500");  // the sale price before the receipt
    EXPECT_EQ(dm->SiguienteLinea, 2);
    // 10 + 6 = 16 in stock. A had no supplier, so 7 takes the first slot with this receipt's costs
    // and the second stays 0.
    const std::vector<std::pair<const char*, const char*>> expectedA = {
        {"EXISTENCIA", "16.00"}, {"ULT_C", "20140205"}, {"COSTO_EU", "2.000"}, {"COSTOI_EU", "2.420"}, {"PVP_EU", "4.000"},
        {"PVP0_EU", "4.840"},    {"PROVEEDOR", "7"},    {"CT_1", "2.000"},     {"CT_1I", "2.420"},     {"PROVEEDOR1", "0"}};
    for (const auto& [field, value] : expectedA) EXPECT_EQ(articleField(A, field), value) << field;

    // Three slots taken: they shift down, the receipt's supplier goes last, even when it
    // is already in a slot.
    receiptLine(B, "*B", 1, 3.0);
    EXPECT_EQ(line(det, 2, "DESCRIPCIO", "LINEA"), "");  // a "*" line keeps its own description
    // Suppliers 1, 2, 7 become 2, 7, 7. The costs move along with them, 2.2 and 3.3 up one place,
    // and the receipt's 3.0 and 3.63 fill the last. The oldest slot is lost.
    const std::vector<std::pair<const char*, const char*>> expectedB = {
        {"PROVEEDOR", "2"}, {"PROVEEDOR1", "7"}, {"PROVEEDOR2", "7"}, {"CT_1", "2.200"},  {"CT_1I", "2.220"},
        {"CT_2", "3.300"},  {"CT_2I", "3.330"},  {"CT_3", "3.000"},   {"CT_3I", "3.630"}, {"EXISTENCIA", "6.00"}};
    for (const auto& [field, value] : expectedB) EXPECT_EQ(articleField(B, field), value) << field;

    // No stock kept: costs and prices still follow, the second slot takes the supplier.
    receiptLine(C, "C", 4, 1.0);
    EXPECT_EQ(articleField(C, "EXISTENCIA"), "7.00");
    // With ACT_STOCK "N" the date of the last purchase is left alone together with the stock.
    EXPECT_EQ(articleField(C, "ULT_C"), "");
    EXPECT_EQ(articleField(C, "COSTO_EU"), "1.000");
    EXPECT_EQ(articleField(C, "PROVEEDOR1"), "7");
    EXPECT_EQ(dm->SiguienteLinea, 4);

    // An edited line moves the difference; deleting the receipt takes its quantities out.
    editLine(det, 1, "LINEA");
    det.FieldByName("CANTIDAD").SetAsFloat(4);
    det.Post();
    // From 6 received to 4: 16 - 2 = 14.
    EXPECT_EQ(stock(A), "14.00");
    cab.Delete();
    // What leaves is the quantity as edited, 14 - 4 = 10, not the 6 first received.
    EXPECT_EQ(stock(A), "10.00");
    EXPECT_EQ(stock(B), "5.00");
    EXPECT_EQ(articleField(A, "COSTO_EU"), "2.000");  // costs and prices are not restored
    det.SetFilterTo("");
    EXPECT_TRUE(det.IsEmpty());
}

TEST_F(lines, QuotesAndOrdersValueTheirLinesAndMoveNoStock)
{
    add(dm->TB_CLIENTES, {{"CODIGO", 5}, {"NOMBRE", "BAR PEPE"}, {"TARIFA", 2}});
    add(dm->TB_CLIENTES, {{"CODIGO", 6}, {"NOMBRE", "ONG"}, {"EXCENTO", "S"}});
    A = article({{"REFERENCIA", "A"},
                 {"DESCRIPCIO", "AGUA"},
                 {"IVA", 2},
                 {"PVP0_EU", 12.1},
                 {"PVP_EU", 10.0},
                 {"PVP2_EU", 11.0},
                 {"PVPN2_EU", 10.0},
                 {"COSTO_EU", 4.0},
                 {"COSTOI_EU", 4.4},
                 {"EXISTENCIA", 100.0}});
    const Values orderLine = {{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 2.0}};
    Values formLine = orderLine;
    // Only the quote line carries the discount; the order lines below use orderLine without it.
    formLine.push_back({"DTO_EU", 0.5});

    // A quote for a tariff-2 client.
    document(dm->TB_PRE_CAB, dm->TB_PRE_DET, {{"CLIENTE", 5}});
    add(dm->TB_PRE_DET, formLine);
    const std::vector<std::pair<const char*, const char*>> quote = {
        {"DESCRIPCIO", "AGUA"}, {"PVP", "11.000"},      {"PVPN", "10.000"},   {"IVA", "10.00"},
        {"COSTO", "4.400"},     {"COSTON", "4.000"},    {"IMPORTE", "21.00"}, {"IMPORTEN", "19.00"},
        {"BENEFICIO", "12.20"}, {"BENEFICION", "11.00"}};
    // With tax (11.00 - 0.50) x 2 = 21.00, net (10.00 - 0.50) x 2 = 19.00. The profit is each
    // amount less its cost: 21.00 - 2 x 4.40 = 12.20 and 19.00 - 2 x 4.00 = 11.00.
    for (const auto& [field, value] : quote) EXPECT_EQ(line(dm->TB_PRE_DET, 1, field), value) << field;

    // An order to a supplier is valued at cost.
    document(dm->TB_PED_CAB, dm->TB_PED_DET, {{"PROVEEDOR", 7}}, &dm->SiguienteLineaPedido);
    add(dm->TB_PED_DET, orderLine);
    // Each kind of order has its own totals routine and its own line counter, which is why
    // document() is handed the counter to reset.
    recalc(dm->TB_PED_CAB, [this] { dm->RecalcularTotalesPedido(); });
    EXPECT_EQ(line(dm->TB_PED_DET, 1, "COSTO"), "4.400");
    EXPECT_EQ(line(dm->TB_PED_DET, 1, "COSTON"), "4.000");
    // 2 x 4.400 = 8.80; the sale prices of the article play no part. The net 8.00 in the header is
    // 8.80 / 1.10.
    EXPECT_EQ(line(dm->TB_PED_DET, 1, "IMPORTE"), "8.80");
    EXPECT_EQ(line(dm->TB_PED_DET, 1, "IMPORTEN"), "8.00");
    // Unlike a sale or quote line, a supplier order line is not given the article's description.
    EXPECT_EQ(line(dm->TB_PED_DET, 1, "DESCRIPCIO"), "");
    EXPECT_EQ(disk(dm->TB_PED_CAB, "TOTAL_EU"), "8.80");
    EXPECT_EQ(disk(dm->TB_PED_CAB, "NETO2_EU"), "8.00");
    EXPECT_EQ(dm->SiguienteLineaPedido, 2);

    // A client order of an exempt client: the net price on every line.
    document(dm->TB_PEDC_CAB, dm->TB_PEDC_DET, {{"CLIENTE", 6}}, &dm->SiguienteLineaPedidoCliente);
    // The second line is a "#" one with a price of 99.0, to see whether the exemption reaches
    // lines whose prices are otherwise left alone.
    for (const Values& v :
         {orderLine, Values{{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "#"}, {"CANTIDAD", 1.0}, {"PVP", 99.0}}}) {
        add(dm->TB_PEDC_DET, v);
        recalc(dm->TB_PEDC_CAB, [this] { dm->RecalcularTotalesPedidoCliente(); });
    }
    EXPECT_EQ(line(dm->TB_PEDC_DET, 1, "PVP"), "10.000");
    EXPECT_EQ(line(dm->TB_PEDC_DET, 1, "PVPN"), "10.000");
    EXPECT_EQ(line(dm->TB_PEDC_DET, 1, "IMPORTE"), "20.00");
    // COSTO is the net cost here and COSTON the one with tax, the reverse of the supplier order
    // above.
    EXPECT_EQ(line(dm->TB_PEDC_DET, 1, "COSTO"), "4.000");
    EXPECT_EQ(line(dm->TB_PEDC_DET, 1, "COSTON"), "4.400");
    EXPECT_EQ(line(dm->TB_PEDC_DET, 2, "PVP"), "10.000");  // a free line too
    EXPECT_EQ(line(dm->TB_PEDC_DET, 2, "IMPORTE"), "10.00");
    EXPECT_EQ(dm->SiguienteLineaPedidoCliente, 3);
    EXPECT_EQ(stock(A), "100.00");

    // Deleting the quote deletes its lines.
    dm->TB_PRE_CAB.Delete();
    dm->TB_PRE_DET.SetFilterTo("");
    EXPECT_TRUE(dm->TB_PRE_DET.IsEmpty());
}

TEST_F(lines, FreeLinesKeepTheirPricesAndRefusedLinesStayAsTheyAre)
{
    A = article({{"REFERENCIA", "A"},
                 {"DESCRIPCIO", "AGUA"},
                 {"IVA", 1},
                 {"PVP0_EU", 1.21},
                 {"PVP_EU", 1.0},
                 {"EXISTENCIA", 100.0}});
    // An article in slot 0, so no rate is looked up for its line.
    const std::int64_t Z = article({{"REFERENCIA", "Z"}, {"IVA", 0}, {"PVP0_EU", 3.0}, {"PVP_EU", 3.0}});
    engine::TDvDbf& det = dm->TB_CTDO_DET;
    cashSale(date(3, 2, 2014));

    // "*": the missing price from the other; "#": nothing changed.
    cashLine({{"CODIGO", static_cast<long long>(A)},
              {"REFERENCIA", "*"},
              {"DESCRIPCIO", "LIBRE"},
              {"PVP", 12.1},
              {"CANTIDAD", 2.0}});
    EXPECT_EQ(line(det, 1, "DESCRIPCIO"), "LIBRE");
    // 12.10 / 1.21 = 10.000; the article's own 1.21 and 1.0 are not used.
    EXPECT_EQ(line(det, 1, "PVPN"), "10.000");
    EXPECT_EQ(line(det, 1, "IMPORTE"), "24.20");
    EXPECT_EQ(line(det, 1, "IMPORTEN"), "20.00");
    cashLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "#"}, {"PVP", 5.0}, {"PVPN", 3.0}, {"CANTIDAD", 1.0}});
    EXPECT_EQ(line(det, 2, "PVP"), "5.000");
    // 5.0 and 3.0 do not fit together at 21%, so either being worked out again would show.
    EXPECT_EQ(line(det, 2, "PVPN"), "3.000");
    // Slot 0 leaves the rate the screen gave.
    cashLine({{"CODIGO", static_cast<long long>(Z)}, {"REFERENCIA", "Z"}, {"IVA", 7.0}, {"CANTIDAD", 1.0}});
    EXPECT_EQ(line(det, 3, "T_IVA"), "0");
    EXPECT_EQ(line(det, 3, "IVA"), "7.00");
    // Without option 2 the screen's description and prices stay.
    menu.opciones[1] = 'N';
    cashLine({{"CODIGO", static_cast<long long>(A)},
              {"REFERENCIA", "A"},
              {"DESCRIPCIO", "OTRA"},
              {"PVP", 2.42},
              {"CANTIDAD", 1.0}});
    EXPECT_EQ(line(det, 4, "DESCRIPCIO"), "OTRA");
    EXPECT_EQ(line(det, 4, "PVP"), "2.420");
    // 100 - 2 - 1 - 1 = 96: the "*" and "#" lines take stock like the ordinary one, and the line
    // of Z does not touch A.
    EXPECT_EQ(stock(A), "96.00");

    // An article that does not exist: the message, the reference emptied, the line kept.
    det.Append();
    set(det, {{"CODIGO", 999}, {"REFERENCIA", "NADA"}, {"CANTIDAD", 1.0}});
    // The refusal comes before anything is written. The line stays in insert with its quantity, so
    // the user can correct the reference and post again.
    EXPECT_THROW(det.Post(), platform::EAbort);
    EXPECT_EQ(menu.shown, (std::vector<std::string>{"No existe esa referencia en \rla tabla de Articulos.     "}));
    EXPECT_EQ(det.State(), platform::DataSetState::Insert);
    EXPECT_EQ(det.FieldByName("REFERENCIA").AsString(), "");
    EXPECT_EQ(det.FieldByName("CANTIDAD").AsFloat(), 1.0);
    // An empty reference and a document number that is no number: silently refused.
    EXPECT_THROW(det.Post(), platform::EAbort);
    set(det, {{"REFERENCIA", "A"}, {"CODIGO", static_cast<long long>(A)}, {"N_ALBARAN", "4A"}});
    EXPECT_THROW(det.Post(), platform::EAbort);
    // Still the one message from the unknown article; the two later refusals added none.
    EXPECT_EQ(menu.shown.size(), 1u);
    det.Cancel();
    EXPECT_EQ(stock(A), "96.00");
}

TEST_F(lines, TheOfferHoldsFromItsFirstToItsLastDay)
{
    A = article({{"REFERENCIA", "A"},
                 {"IVA", 1},
                 {"PVP0_EU", 12.1},
                 {"PVP_EU", 10.0},
                 {"OF_INICIO", date(1, 2, 2014)},
                 {"OF_FINAL", date(9, 2, 2014)},
                 {"OF_PVPI", 9.68},
                 {"OF_PVP", 8.0}});
    struct Case {
        int day, month;
        const char* pvp;
        const char* pvpn;
    } cases[] = {
        {31, 1, "12.100", "10.000"}, {1, 2, "9.680", "8.000"}, {9, 2, "9.680", "8.000"}, {10, 2, "12.100", "10.000"}};
    // The day before, both edges and the day after. Each case is a sale of its own, so its line is
    // number 1 under the new filter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        cashSale(date(c.day, c.month, 2014));
        cashLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 1.0}});
        EXPECT_EQ(line(dm->TB_CTDO_DET, 1, "PVP"), c.pvp);
        EXPECT_EQ(line(dm->TB_CTDO_DET, 1, "PVPN"), c.pvpn);
    }
}

// --- Locks another desktop holds while a line is written -------------------------------------

namespace {

// What a line write does while another desktop holds one of the locks it needs.
struct LockCase {
    const char* name;
    enum Op { NewLine, EditQuantity, DeleteLine, NewHeader } op;
    // Which lock the other desktop has: the article's record, the line's record, or the lock for
    // adding records to the lines or headers table.
    enum Held { Article, LineRecord, LineAppend, HeaderAppend } held;
    const char* notice;  // shown when the lock stays refused
};

// The notice names the operation that met the lock, not what the user asked for. With the article
// held even a deletion reports [Post], because giving the stock back is a post on the article.
// Adding a record reports [Insert].
const LockCase kLockCases[] = {
    {"new line, article held", LockCase::NewLine, LockCase::Article, "Lock failed [Post]"},
    {"new line, lines' append lock held", LockCase::NewLine, LockCase::LineAppend, "Lock failed [Insert]"},
    {"quantity edited, article held", LockCase::EditQuantity, LockCase::Article, "Lock failed [Post]"},
    {"quantity edited, line held", LockCase::EditQuantity, LockCase::LineRecord, "Lock failed [Post]"},
    {"line deleted, article held", LockCase::DeleteLine, LockCase::Article, "Lock failed [Post]"},
    {"line deleted, line held", LockCase::DeleteLine, LockCase::LineRecord, "Lock failed [Delete]"},
    {"new header, headers' append lock held", LockCase::NewHeader, LockCase::HeaderAppend, "Lock failed [Insert]"},
};

class LineLockTest : public SaleTest {
protected:
    void TearDown() override
    {
        // The hook refers to local variables of the test. If a write throws, the test leaves
        // without reaching its own reset, so the hook is dropped here before the base class tidies
        // up.
        platform::setWaitMessagesHook(nullptr);
        SaleTest::TearDown();
    }

    // A sale with one line of 2 units of A (stock 100 before it); the lines table on it.
    void saleWithOneLine()
    {
        // Called once per case, so the article is created only the first time. Its stock is set
        // back to 100 each time because the previous case has changed it.
        if (A == 0)
            A = article({{"REFERENCIA", "A"}, {"IVA", 1}, {"PVP0_EU", 1.21}, {"PVP_EU", 1.0}, {"EXISTENCIA", 100.0}});
        setStock(A, 100);
        cashSale(date(3, 2, 2014));
        cashLine({{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 2.0}});
    }
    void setStock(std::int64_t code, double value)
    {
        // ASSERT only leaves this helper, not the test that called it; it keeps the edit from
        // landing on some other article.
        ASSERT_TRUE(dm->TB_ARTICULOS.FindExact(std::to_string(code)));
        dm->TB_ARTICULOS.Edit();
        dm->TB_ARTICULOS.FieldByName("EXISTENCIA").SetAsFloat(value);
        dm->TB_ARTICULOS.Post();
    }
    int lineRecord()
    {
        editLine(dm->TB_CTDO_DET, 1);
        dm->TB_CTDO_DET.Cancel();
        return dm->TB_CTDO_DET.RecNo();
    }
    int articleRecord()
    {
        EXPECT_TRUE(dm->TB_ARTICULOS.FindExact(std::to_string(A)));
        return dm->TB_ARTICULOS.RecNo();
    }
    // The lock for adding records sits at a fixed place, one past kLockBase, and not at a place
    // worked out from a record number.
    static std::vector<std::string> appendLockArgs(engine::TDvDbf& t)
    {
        return {t.DbfFileName(), "66", std::to_string(engine::kLockBase + 1), "1"};
    }
    // Where the other desktop takes its lock.
    std::vector<std::string> heldRange(LockCase::Held held)
    {
        switch (held) {
        case LockCase::Article: return recordLockArgs(dm->TB_ARTICULOS, articleRecord());
        case LockCase::LineRecord: return recordLockArgs(dm->TB_CTDO_DET, lineRecord());
        case LockCase::LineAppend: return appendLockArgs(dm->TB_CTDO_DET);
        case LockCase::HeaderAppend: return appendLockArgs(dm->TB_CTDO_CAB);
        }
        // The switch covers all the Held values; this return is there for the compiler.
        return {};
    }
    // The write of the case; the dataset is left as the write leaves it.
    void write(LockCase::Op op)
    {
        engine::TDvDbf& det = dm->TB_CTDO_DET;
        switch (op) {
        case LockCase::NewLine:
            det.Append();
            set(det, {{"CODIGO", static_cast<long long>(A)}, {"REFERENCIA", "A"}, {"CANTIDAD", 3.0}});
            // When the lock is refused the exception leaves from here, with the dataset still in
            // insert and its values in place for the caller to inspect.
            det.Post();
            break;
        case LockCase::EditQuantity:
            editLine(det, 1);
            det.FieldByName("CANTIDAD").SetAsFloat(5);
            det.Post();
            break;
        case LockCase::DeleteLine:
            editLine(det, 1);
            det.Cancel();
            det.Delete();
            break;
        case LockCase::NewHeader:
            // No line is involved: the header only needs the lock for adding to its own table.
            dm->TB_CTDO_CAB.Append();
            dm->TB_CTDO_CAB.Post();
            break;
        }
    }
    // The stock of A and the sale's lines ("line:quantity") as the files hold them.
    std::string outcome()
    {
        // Puts the whole state in one text, so a single comparison shows anything that moved.
        // Walking the lines leaves the table at its end, so a later step has to find its line
        // again.
        std::string text = "stock " + stock(A) + ", lines";
        engine::TDvDbf& det = dm->TB_CTDO_DET;
        for (det.First(); !det.Eof(); det.Next()) text += " " + disk(det, "N_LINEA") + ":" + disk(det, "CANTIDAD");
        return text + ", headers " + std::to_string(dm->TB_CTDO_CAB.RecordCount());
    }
    std::string written(LockCase::Op op)
    {
        const std::string headers = std::to_string(dm->TB_CTDO_CAB.RecordCount());
        switch (op) {
        case LockCase::NewLine: return "stock 95.00, lines 2:3.00 1:2.00, headers " + headers;
        case LockCase::EditQuantity: return "stock 95.00, lines 1:5.00, headers " + headers;
        case LockCase::DeleteLine: return "stock 100.00, lines, headers " + headers;
        case LockCase::NewHeader: break;
        }
        return "stock 98.00, lines 1:2.00, headers " + headers;
    }
};

class linelocks : public LineLockTest {};

}  // namespace

TEST_F(linelocks, ALockReleasedWhileTheWriteWaitsLetsItGoThrough)
{
    for (const LockCase& c : kLockCases) {
        SCOPED_TRACE(c.name);
        saleWithOneLine();
        const int headersBefore = dm->TB_CTDO_CAB.RecordCount();
        // Held by pointer so that the hook can end it in the middle of the write.
        auto other = std::make_unique<testsupport::ProbeHolder>(heldRange(c.held));
        ASSERT_EQ(other->greeting(), "ready 0 0");
        // The first pause of the wait is the other desktop's cue to let go; it has gone
        // when the hook returns.
        int pauses = 0;
        platform::setWaitMessagesHook([&] {
            ++pauses;
            // The wait may pause more than once; resetting a pointer that is already empty does
            // nothing.
            other.reset();
        });
        write(c.op);
        platform::setWaitMessagesHook(nullptr);
        // Without this check a write that never needed the lock would pass as well.
        EXPECT_GT(pauses, 0);  // the write did wait
        EXPECT_EQ(dm->TB_CTDO_DET.State(), platform::DataSetState::Browse);
        EXPECT_EQ(dm->TB_CTDO_CAB.State(), platform::DataSetState::Browse);
        if (c.op == LockCase::NewHeader) {
            EXPECT_EQ(dm->TB_CTDO_CAB.RecordCount(), headersBefore + 1);
        } else EXPECT_EQ(outcome(), written(c.op));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        warnings.clear();
    }
}

TEST_F(linelocks, ALockHeldPastTheWaitWritesNothingAndGivesTheNotice)
{
    // Shortens the wait from its default so that going through all the cases stays quick; the
    // elapsed time checked below must match it.
    dm->lockWait.boundMs = 300;
    for (const LockCase& c : kLockCases) {
        SCOPED_TRACE(c.name);
        saleWithOneLine();
        const std::string before = outcome();
        // Worked out before the lock is taken, because finding the record moves the tables and,
        // for a line, opens and cancels an edit.
        const std::vector<std::string> range = heldRange(c.held);
        {
            testsupport::ProbeHolder other(range);
            ASSERT_EQ(other.greeting(), "ready 0 0");
            const auto start = std::chrono::steady_clock::now();
            EXPECT_THROW(write(c.op), platform::EAbort);
            // Giving up early would be wrong too: the write must keep trying for the whole of
            // boundMs.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
            EXPECT_EQ(warnings, (std::vector<std::string>{c.notice}));
            warnings.clear();
            // Nothing written, no stock moved, the user's values still in the record.
            const platform::DataSetState expected = c.op == LockCase::NewLine        ? platform::DataSetState::Insert
                                                    : c.op == LockCase::EditQuantity ? platform::DataSetState::Edit
                                                                                     : platform::DataSetState::Browse;
            // The header case is looked at apart: there it is the header table that stays in
            // insert, while the lines table is not involved.
            if (c.op == LockCase::NewHeader) {
                EXPECT_EQ(dm->TB_CTDO_CAB.State(), platform::DataSetState::Insert);
                dm->TB_CTDO_CAB.Cancel();
            } else {
                EXPECT_EQ(dm->TB_CTDO_DET.State(), expected);
                if (expected != platform::DataSetState::Browse) {
                    EXPECT_EQ(dm->TB_CTDO_DET.FieldByName("CANTIDAD").AsFloat(), c.op == LockCase::NewLine ? 3 : 5);
                }
                // Drops the pending values, so that what outcome() reads next is the state of the
                // files and the retry starts afresh.
                dm->TB_CTDO_DET.Cancel();
            }
            EXPECT_EQ(outcome(), before);
        }
        // Nothing of the refused write is left locked: another desktop takes every lock.
        for (const LockCase::Held h : {LockCase::Article, LockCase::LineRecord, LockCase::LineAppend})
            EXPECT_TRUE(freeForOthers(heldRange(h))) << h;
        // Tried again once the other desktop has let go, the write goes through.
        write(c.op);
        if (c.op != LockCase::NewHeader) {
            EXPECT_EQ(outcome(), written(c.op));
        }
        EXPECT_TRUE(warnings.empty());
    }
}

// lockWait is left as it comes, so this is the one lock test here that measures the default. The
// upper limit is loose, to allow for a slow machine while still catching a wait without end.
TEST_F(linelocks, TheWaitLastsThreeSecondsByDefault)
{
    saleWithOneLine();
    testsupport::ProbeHolder other(heldRange(LockCase::Article));
    ASSERT_EQ(other.greeting(), "ready 0 0");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(write(LockCase::NewLine), platform::EAbort);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(3));
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(warnings, (std::vector<std::string>{"Lock failed [Post]"}));
    // 100 less the 2 units of the first line; the refused line of 3 has taken nothing. The stock
    // is read while the other desktop still holds the article.
    EXPECT_EQ(stock(A), "98.00");
}
