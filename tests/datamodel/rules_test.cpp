// The data module's rules on codes and document numbers, the calculated fields, the
// copies before master records and headers are posted, the transfers' price choice and
// the deletion of an article's references, driven through the module's tables.
#include <chrono>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>

#include "datamodel/_func3.h"
#include "engine/reclocks.h"
#include "platform/core/formasabiertas.h"
#include "tests/datamodel/dmtablas_fixture.h"
#include "tests/support/escalatiempo.h"

using namespace datamodel;
using platform::Variant;

namespace {

// The three fixtures add nothing to ShopTest; they only sort the tests into suites. Each test gets
// a newly built fixture object.
class numbering : public dmtest::ShopTest {};
class lookups : public dmtest::ShopTest {};
class masters : public dmtest::ShopTest {};

}  // namespace

// --- Numbering ---------------------------------------------------------------------------

TEST_F(numbering, MasterCodesComeFromTheWorkYearsControlRecord)
{
    // A counter holds the last number given, so the code expected is one more: N_FAMILIAS at 4
    // gives family 5.
    control({{"N_FAMILIAS", 4}, {"N_CLIENTES", 10}, {"N_PROVEEDO", 20}, {"N_FPAGO", 2}, {"N_ARTICULO", 99}});
    // Closed on purpose: the rule has to open the table by itself, and the loop checks that it
    // leaves it closed.
    dm->TB_CONTROL.Close();
    // One master table, the field that receives the code, the counter it comes from, and the value
    // expected in both of them after the insert.
    struct Case {
        engine::TDvDbf* table;
        const char* field;
        const char* counter;
        const char* expected;
    } cases[] = {
        {&dm->TB_FAMILIAS, "CODIGO_F", "N_FAMILIAS", "5"},   {&dm->TB_CLIENTES, "CODIGO", "N_CLIENTES", "11"},
        {&dm->TB_PROVEEDORES, "CODIGO", "N_PROVEEDO", "21"}, {&dm->TB_FPAGOS, "CODIGO", "N_FPAGO", "3"},
        {&dm->TB_ARTICULOS, "CODIGO", "N_ARTICULO", "100"},
    };
    // With the control table closed, its counters are read from the file by path and record
    // number; record 1 is the only one here.
    const std::string controlFile = dataFolder() + "/control.dbf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->Name());
        c.table->Open();
        c.table->Append();
        EXPECT_EQ(c.table->FieldByName(c.field).AsString(), c.expected);
        // The rule opened the control table for the code and closed it again.
        EXPECT_FALSE(dm->TB_CONTROL.Active());
        // The counter is already on disk before the record is posted, so the code is taken at the
        // insert and not at the post.
        EXPECT_EQ(disk(controlFile, 1, c.counter), c.expected);
        c.table->Post();
        EXPECT_EQ(disk(*c.table, c.field), c.expected);
    }
    EXPECT_EQ(disk(dm->TB_ARTICULOS, "R_CODIGO"), "100");

    // A year without a control record gives no code, and the article's text code is 0.
    menu.ano = 2015;
    // The control record belongs to another year, so the rule finds none to count with. Both
    // inserts are cancelled, which keeps records with code 0 out of the tables.
    dm->TB_FAMILIAS.Append();
    EXPECT_EQ(dm->TB_FAMILIAS.FieldByName("CODIGO_F").AsInteger(), 0);
    dm->TB_FAMILIAS.Cancel();
    dm->TB_ARTICULOS.Append();
    EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("R_CODIGO").AsString(), "0");
    dm->TB_ARTICULOS.Cancel();
    // Record 1 still holds the 5 of the first loop: an insert in a year without a record does not
    // draw on another year's counter.
    EXPECT_EQ(disk(controlFile, 1, "N_FAMILIAS"), "5");
}

// A document's number is taken and stored as soon as the header is inserted, so it is spent even
// if the insert is cancelled. Each table is taken through 41 to 42, cancelled, and then 43,
// posted.
TEST_F(numbering, DocumentHeadersTakeTheNextNumberAndTheTimeOfTheInsert)
{
    // A day number plus a fraction of a day. The 400 milliseconds show that HORA drops them and
    // does not round: 09:05:03.
    SetClock([] { return platform::DateTime{date(3, 2, 2014).value + platform::encodeTime(9, 5, 3, 400).value}; });
    control({{"N_CONTADO", 41}, {"N_CREDITO", 41}, {"N_PRESUP", 41}, {"N_PEDIDO", 41}, {"N_PEDIDOC", 41}});
    // The number is kept twice, as an integer and as text, under field names that differ between
    // delivery notes and orders. The stamped flag marks the two tables whose HORA is checked.
    struct Case {
        engine::TDvDbf* table;
        const char* counter;
        const char* number;
        const char* text;
        bool stamped;
    } cases[] = {
        {&dm->TB_CTDO_CAB, "N_CONTADO", "N_ALBARAN", "C_ALBARAN", true},
        {&dm->TB_CDTO_CAB, "N_CREDITO", "N_ALBARAN", "C_ALBARAN", true},
        {&dm->TB_PRE_CAB, "N_PRESUP", "N_ALBARAN", "C_ALBARAN", false},
        {&dm->TB_PED_CAB, "N_PEDIDO", "N_PEDIDO", "C_PEDIDO", false},
        {&dm->TB_PEDC_CAB, "N_PEDIDOC", "N_PEDIDO", "C_PEDIDO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->Name());
        c.table->Open();
        c.table->Append();
        EXPECT_EQ(c.table->FieldByName(c.number).AsInteger(), 42);
        EXPECT_EQ(c.table->FieldByName(c.text).AsString(), "42");
        // Read while the insert is still pending: 42 is already stored, so no other desktop can be
        // given it.
        EXPECT_EQ(disk(dm->TB_CONTROL, c.counter), "42");
        if (c.stamped) {
            EXPECT_EQ(c.table->FieldByName("HORA").AsString(), "09:05:03");
        }
        // A cancelled insert leaves a gap: the next document takes the following number.
        c.table->Cancel();
        c.table->Append();
        EXPECT_EQ(c.table->FieldByName(c.text).AsString(), "43");
        c.table->Post();
        EXPECT_EQ(disk(*c.table, c.number), "43");
        EXPECT_EQ(disk(*c.table, c.text), "43");
        EXPECT_EQ(disk(dm->TB_CONTROL, c.counter), "43");
    }
    // Without a year record no number is given, and the time is still stamped.
    menu.ano = 2015;
    // Unlike an article's text code, which becomes 0, the header's text number stays empty when
    // there is no counter.
    dm->TB_CTDO_CAB.Append();
    EXPECT_EQ(dm->TB_CTDO_CAB.FieldByName("C_ALBARAN").AsString(), "");
    EXPECT_EQ(dm->TB_CTDO_CAB.FieldByName("HORA").AsString(), "09:05:03");
    dm->TB_CTDO_CAB.Cancel();
    // Removes the fixed clock, so that tests run later do not get this time.
    SetClock(nullptr);
}

// Invoices work the other way round from document headers: the insert only shows the next number,
// and the post reads the counter again and takes it. The trace is 7 stored, 8 shown, 8 taken
// elsewhere, 9 posted.
TEST_F(numbering, AnInvoiceShowsItsNumberAndTakesItWhenPosted)
{
    control({{"N_FACT_CO", 7}, {"N_FACT_CR", 7}});
    dm->TB_CONTROL.Close();
    for (engine::TDvDbf* t : {&dm->TB_FAC_CTDO, &dm->TB_FAC_CDTO}) {
        SCOPED_TRACE(t->Name());
        // Cash and credit invoices count separately, so the second pass starts again from 7.
        const char* counter = t == &dm->TB_FAC_CTDO ? "N_FACT_CO" : "N_FACT_CR";
        t->Open();
        t->Append();
        EXPECT_EQ(t->FieldByName("FACTURA").AsInteger(), 8);
        EXPECT_EQ(t->FieldByName("C_FACTURA").AsString(), "8");
        EXPECT_FALSE(t->FieldByName("PAGADA").AsBoolean());
        EXPECT_EQ(disk(dataFolder() + "/control.dbf", 1, counter), "7");  // a preview only
        EXPECT_FALSE(dm->TB_CONTROL.Active());

        // Another desktop posts an invoice meanwhile: this one is stored as 9.
        dm->TB_CONTROL.Open();
        dm->TB_CONTROL.Edit();
        // Stands for the other desktop's post: 8, the number on show here, is now spent, and
        // keeping it would give two invoices the same one.
        dm->TB_CONTROL.FieldByName(counter).SetAsInteger(8);
        dm->TB_CONTROL.Post();
        dm->TB_CONTROL.Close();
        t->FieldByName("CLIENTE").SetAsInteger(3);
        t->Post();
        EXPECT_EQ(disk(*t, "FACTURA"), "9");
        EXPECT_EQ(disk(*t, "C_FACTURA"), "9");
        EXPECT_EQ(disk(dataFolder() + "/control.dbf", 1, counter), "9");
        // Only the credit invoice is checked for the text copy of the client's code.
        if (t == &dm->TB_FAC_CDTO) {
            EXPECT_EQ(disk(*t, "C_CLIENTE"), "3");
        }

        // Editing keeps the number; a cancelled invoice takes none.
        t->Edit();
        // This second post comes from an edit, so it must not number again: record and counter
        // both stay at 9.
        t->FieldByName("DTO").SetAsInteger(5);
        t->Post();
        EXPECT_EQ(disk(*t, "FACTURA"), "9");
        // Since the preview does not touch the counter, a cancelled invoice leaves no gap, where a
        // cancelled document header does.
        t->Append();
        t->Cancel();
        EXPECT_EQ(disk(dataFolder() + "/control.dbf", 1, counter), "9");
    }
}

// Taking a number means writing the control record. If another process holds that record, the
// insert as a whole must fail, as a header without a number or with a repeated one would be worse
// than none.
TEST_F(numbering, AControlRecordHeldByAnotherDesktopTakesNoNumberAndRefusesTheInsert)
{
    control({{"N_CONTADO", 41}});
    dm->TB_CTDO_CAB.Open();
    const TableDecl& decl = *FindTable("TB_CONTROL");
    // Offset of the first record in a .dbf file: 32 bytes of header, 32 for each column and one
    // closing byte. A table of 10 columns would give 353.
    const std::uint64_t headerLength = 32 + 32 * decl.columns.size() + 1;
    {
        // A second process holds the range of record 1, as long as one record and moved up by the
        // engine's lock base. It is held until the end of this block.
        testsupport::ProbeHolder other({dataFolder() + "/control.dbf", "66",
                                        std::to_string(engine::kLockBase + headerLength),
                                        std::to_string(decl.RecordLength())});
        // The greeting is read before the insert is tried, so the holder is known to be ready by
        // then.
        ASSERT_EQ(other.greeting(), "ready 0 0");
        // The refusal leaves nothing half done: the header table is back to browsing, there is one
        // warning, and the counter is still 41.
        EXPECT_THROW(dm->TB_CTDO_CAB.Append(), platform::EAbort);
        EXPECT_EQ(dm->TB_CTDO_CAB.State(), platform::DataSetState::Browse);
        EXPECT_EQ(warnings, (std::vector<std::string>{"Lock failed [Post]"}));
        EXPECT_EQ(disk(dm->TB_CONTROL, "N_CONTADO"), "41");
    }
    // With the holder gone the same insert works and gets 42, so the refused attempt spent no
    // number.
    dm->TB_CTDO_CAB.Append();
    EXPECT_EQ(dm->TB_CTDO_CAB.FieldByName("N_ALBARAN").AsInteger(), 42);
    dm->TB_CTDO_CAB.Post();
    EXPECT_EQ(disk(dm->TB_CONTROL, "N_CONTADO"), "42");
}

// Two real processes insert headers into the same files. If reading and raising the counter were
// not one locked step, both could read the same value and the merged list would hold a duplicate.
TEST_F(numbering, TwoDesktopsInsertingHeadersAtOnceNeverTakeTheSameNumber)
{
    control({{"N_CONTADO", 0}});
    dm->TB_CONTROL.Close();
    dm->TB_CTDO_CAB.Open();  // the year's table exists: the desktops are network terminals
    dm->TB_CTDO_CAB.Close();
    // Headers inserted by each desktop; the two together must use exactly the numbers 1 to 80.
    constexpr int kEach = 40;
    std::vector<std::unique_ptr<testsupport::ProgramSession>> desktops;
    for (int i = 0; i < 2; ++i)
        desktops.push_back(std::make_unique<testsupport::ProgramSession>(
            std::vector<std::string>{VENDARO_NUMBERPROBE, dataFolder(), std::to_string(menu.ano), std::to_string(kEach)}));
    // One deadline shared by all the waits below, not one for each desktop.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(120));
    // Both must be ready before either is released; otherwise the first could finish before the
    // second starts, and they would never compete.
    for (auto& desktop : desktops) ASSERT_EQ(desktop->next(deadline), "ready");
    for (auto& desktop : desktops) desktop->release();  // both start together
    testsupport::ProgramResult results[2];
    for (int i = 0; i < 2; ++i) {
        auto& desktop = *desktops[static_cast<std::size_t>(i)];
        // An EXPECT and not an ASSERT, so that the loop goes on and ends both processes.
        EXPECT_TRUE(desktop.rest(results[i].output, deadline)) << "desktop " << i + 1 << " is stuck";
        // A stuck process is killed so that finish() does not wait for it. The test looks at any
        // failure so far, so once the first desktop fails the second is killed as well.
        if (::testing::Test::HasFailure()) desktop.kill();
        results[i].exitCode = desktop.finish();
    }
    std::vector<int> all;
    for (const auto& r : results) {
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::istringstream in(r.output);
        int n = 0, count = 0;
        // Reading stops at the first word that is not a number, so an error message in the output
        // shows up as a count below 40.
        while (in >> n) {
            all.push_back(n);
            ++count;
        }
        EXPECT_EQ(count, kEach) << r.output;
    }
    // The order in which the two interleave is not fixed; only the set of numbers is.
    std::sort(all.begin(), all.end());
    std::vector<int> expected(2 * kEach);
    std::iota(expected.begin(), expected.end(), 1);
    // Equality with 1 to 80 rules out gaps as well as duplicates.
    EXPECT_EQ(all, expected);
    EXPECT_EQ(disk(dataFolder() + "/control.dbf", 1, "N_CONTADO"), std::to_string(2 * kEach));
    // Every header on disk carries its own number.
    dm->TB_CTDO_CAB.Open();
    EXPECT_EQ(dm->TB_CTDO_CAB.RecordCount(), 2 * kEach);
    std::set<std::string> numbers;
    // The numbers printed could be right and the stored ones wrong, so the headers are read from
    // disk too. Two equal ones would leave the set with fewer than 80.
    for (int r = 1; r <= 2 * kEach; ++r) numbers.insert(disk(yearFolder() + "/datos_cc.dbf", r, "C_ALBARAN"));
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(2 * kEach));
}

// --- Calculated fields ------------------------------------------------------------------------

TEST_F(lookups, ArticleValuesMarginNamesAndPricePerUnit)
{
    // The family and the supplier go in first, so that the article's calculated names have
    // something to find.
    add(dm->TB_FAMILIAS, {{"CODIGO_F", 1}, {"FAMILIA", "BEBIDAS"}});
    add(dm->TB_PROVEEDORES, {{"CODIGO", 7}, {"NOMBRE", "ACME"}});
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    // Supplier 9 is not registered and PROVEEDOR1 is not set: both slots must give an empty name.
    article({{"CODIGO", 1},
             {"FAMILIA", 1},
             {"PROVEEDOR", 7},
             {"PROVEEDOR2", 9},
             {"EXISTENCIA", 3.0},
             {"COSTO_EU", 2.0},
             {"PVP_EU", 2.5},
             {"COSTOI_EU", 2.0},
             {"PVP0_EU", 2.25}});
    // Stock times cost, 3 x 2.0, and on the next line stock times sale price, 3 x 2.5.
    EXPECT_DOUBLE_EQ(a.FieldByName("valor_eu").AsFloat(), 6.0);
    EXPECT_DOUBLE_EQ(a.FieldByName("VALOR_V_EU").AsFloat(), 7.5);
    // The margin comes from COSTOI_EU and PVP0_EU: (2.25 - 2.0) / 2.0 is 12.5 %. COSTO_EU and
    // PVP_EU would have given 25.
    EXPECT_EQ(a.FieldByName("margen").AsFloat(), 12);  // 12.5 to the even neighbour
    EXPECT_EQ(a.FieldByName("D_FAMILIA").AsString(), "BEBIDAS");
    EXPECT_EQ(a.FieldByName("DPROVEEDOR").AsString(), "ACME");
    EXPECT_EQ(a.FieldByName("DPROVEEDOR1").AsString(), "");
    EXPECT_EQ(a.FieldByName("DPROVEEDOR2").AsString(), "");

    // Each case rewrites the same article and checks its margin and its price per unit of measure.
    struct Case {
        // The price per unit is pvp0 / tara, so 2.75 / 0.5 gives 5,50. A tara of 1.0 gives no
        // text, as does a price of 0.
        double costoi, pvp0, tara;
        // Codes 0 to 4 choose the wording, and 4 also multiplies by 100: 2.5 / 0.5 x 100 is
        // 500,00. Code 5 and an empty one give no text.
        const char* medida;
        // Halves go to the even neighbour, so 37.5 becomes 38 where 12.5 became 12. A cost of 0
        // gives 0 instead of a division by zero, and a price of 0 gives -100.
        double margen;
        // The amount is padded on the left to 8 characters; a longer one such as 10.000,00 takes
        // the room it needs and is not cut.
        const char* text;
    } cases[] = {
        {2.0, 2.75, 0.5, "2", 38, "    5,50  el Kg."},
        {2.0, 2.5, 1.0, "2", 25, ""},
        {0.0, 2.5, 0.25, "0", 0, "   10,00 la Unidad."},
        {1.0, 2.5, 2.0, "1", 150, "    1,25  el Litro."},
        {1.0, 2.5, 0.5, "3", 150, "    5,00  el Metro."},
        {1.0, 2.5, 0.5, "4", 150, "  500,00 los 100 Ml."},
        {1.0, 2.5, 0.5, "5", 150, ""},
        {1.0, 2.5, 0.5, "", 150, ""},
        {1.0, 0.0, 0.5, "2", -100, ""},
        {1.0, 2500.0, 0.25, "0", 249900, "10.000,00 la Unidad."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        a.Edit();
        set(a, {{"COSTOI_EU", c.costoi}, {"PVP0_EU", c.pvp0}, {"TARA", c.tara}, {"MEDIDA", c.medida}});
        a.Post();
        EXPECT_EQ(a.FieldByName("margen").AsFloat(), c.margen);
        EXPECT_EQ(a.FieldByName("D_MEDIDA").AsString(), c.text);
    }
    // The family of a closed families table is not defined; TEMP_ARTICULOS names the
    // suppliers of its three slots.
    dm->TB_FAMILIAS.Close();
    // Makes the calculated fields be worked out again, now that the lookup finds its table closed.
    a.Refresh();
    EXPECT_EQ(a.FieldByName("D_FAMILIA").AsString(), "SIN DEFINIR");
    dm->TEMP_ARTICULOS.Open();
    // Slot 1 here names supplier 7, which TB_ARTICULOS shows as DPROVEEDOR while its own
    // DPROVEEDOR1 is empty.
    EXPECT_EQ(dm->TEMP_ARTICULOS.FieldByName("D_PROVEEDOR1").AsString(), "ACME");
    EXPECT_EQ(dm->TEMP_ARTICULOS.FieldByName("D_PROVEEDOR3").AsString(), "");
}

// Each lookup is tried in three states: the party exists, the code is not registered, and the
// table looked in is closed. The texts differ between tables and in upper and lower case, and are
// compared exactly.
TEST_F(lookups, HeadersAndPaymentsNameTheirPartiesOrSayWhy)
{
    control({});  // numbered headers: a header without a number is in no main tag
    add(dm->TB_FPAGOS, {{"CODIGO", 2}, {"FPAGO", "TARJETA"}});
    add(dm->TB_PROVEEDORES, {{"CODIGO", 7}, {"NOMBRE", "ACME"}, {"F_PAGO", 2}});
    add(dm->TB_CLIENTES, {{"CODIGO", 5},
                          {"NOMBRE", "ANA"},
                          {"NIF", "123"},
                          {"TARIFA", 3},
                          {"DTO", 4},
                          {"EXCENTO", "S"},
                          {"PUNTOS", 70},
                          {"BANCO", "ES00"},
                          {"DOMICILIO", "MAYOR 1"}});
    EXPECT_EQ(dm->TB_PROVEEDORES.FieldByName("D_FPAGO").AsString(), "TARJETA");

    // The payment carries only the supplier. Its payment method is found in two steps: supplier 7
    // has F_PAGO 2, and 2 is TARJETA.
    add(dm->TB_PAGOS, {{"PROVEEDOR", 7}});
    EXPECT_EQ(dm->TB_PAGOS.FieldByName("N_proveedor").AsString(), "ACME");
    EXPECT_EQ(dm->TB_PAGOS.FieldByName("d_fpago").AsString(), "TARJETA");
    // No supplier has code 0, so the second step has nothing to start from and the method falls
    // back to CONTADO.
    add(dm->TB_PAGOS, {{"PROVEEDOR", 0}});
    EXPECT_EQ(dm->TB_PAGOS.FieldByName("N_proveedor").AsString(), "PROVEEDOR INEXISTENTE");
    EXPECT_EQ(dm->TB_PAGOS.FieldByName("d_fpago").AsString(), "CONTADO");

    // Everything about the client follows from CLIENTE, but the payment method follows from the
    // header's own FCOBRO.
    add(dm->TB_CDTO_CAB, {{"CLIENTE", 5}, {"FCOBRO", 2}});
    engine::TDvDbf& cr = dm->TB_CDTO_CAB;
    EXPECT_EQ(cr.FieldByName("D_NOMBRE").AsString(), "ANA");
    EXPECT_EQ(cr.FieldByName("CIF").AsString(), "123");
    EXPECT_EQ(cr.FieldByName("DOMICILIO").AsString(), "MAYOR 1");
    EXPECT_EQ(cr.FieldByName("TARIFA").AsInteger(), 3);
    EXPECT_EQ(cr.FieldByName("DTO_CLI").AsInteger(), 4);
    EXPECT_EQ(cr.FieldByName("exento").AsString(), "S");
    EXPECT_EQ(cr.FieldByName("D_PUNTOS").AsInteger(), 70);
    EXPECT_EQ(cr.FieldByName("D_FPAGO").AsString(), "TARJETA");
    EXPECT_EQ(disk(cr, "NOMBRE"), "ANA");  // copied before the post
    // Neither client 6 nor method 9 exists. Each field has its own fallback: an empty name, N for
    // the exemption, 0 points and a fixed text for the method.
    cr.Edit();
    set(cr, {{"CLIENTE", 6}, {"FCOBRO", 9}});
    cr.Post();
    EXPECT_EQ(cr.FieldByName("D_NOMBRE").AsString(), "");
    EXPECT_EQ(cr.FieldByName("exento").AsString(), "N");
    EXPECT_EQ(cr.FieldByName("D_PUNTOS").AsInteger(), 0);
    EXPECT_EQ(cr.FieldByName("D_FPAGO").AsString(), "F.PAGO SIN REGISTRAR/EFECTIVO");

    // The invoice calls its method FPAGO, not FCOBRO. The client's name is both calculated, as
    // NOMBRE, and stored, as D_CLIENTE.
    add(dm->TB_FAC_CDTO, {{"CLIENTE", 5}, {"FPAGO", 2}});
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("NOMBRE").AsString(), "ANA");
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("d_CUENTA").AsString(), "ES00");
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("DFPAGO").AsString(), "TARJETA");
    EXPECT_EQ(disk(dm->TB_FAC_CDTO, "D_CLIENTE"), "ANA");

    dm->TB_PROVEEDORES.Close();
    dm->TB_CLIENTES.Close();
    dm->TB_FPAGOS.Close();
    // The records have not changed; only the refresh lets the payment see that its lookup tables
    // are closed.
    dm->TB_PAGOS.Refresh();
    EXPECT_EQ(dm->TB_PAGOS.FieldByName("N_proveedor").AsString(), "Tabla Cerrada");
    EXPECT_EQ(dm->TB_PAGOS.FieldByName("d_fpago").AsString(), "TABLA CERRADA");
    cr.Refresh();
    EXPECT_EQ(cr.FieldByName("exento").AsString(), "N");
    // Method 2 is still in the file, but with the table closed a cash header gives the same text
    // as for an unregistered method, where a payment says that the table is closed.
    add(dm->TB_CTDO_CAB, {{"FCOBRO", 2}});
    EXPECT_EQ(dm->TB_CTDO_CAB.FieldByName("D_FPAGO").AsString(), "F.PAGO SIN REGISTRAR/EFECTIVO");
}

// --- Master records and copies --------------------------------------------------------------

TEST_F(masters, AReferenceTakesTheCurrentArticleUnlessTheTransferFormIsActive)
{
    // Adding the article leaves it as the current record, and that is where the reference's post
    // copies from.
    article({{"CODIGO", 12}, {"DESCRIPCIO", "CAMISA"}, {"D_FAM", "ROPA"}, {"TALLA", "XL"}, {"COLOR", "AZUL"}});
    add(dm->TB_REFERENCIA, {{"REFERENCIA", "8400000000012"}, {"CODIGO", "999"}});
    engine::TDvDbf& r = dm->TB_REFERENCIA;
    // The 999 given by the caller is overwritten: the current article decides, not the value in
    // the record.
    EXPECT_EQ(disk(r, "CODIGO"), "12");
    EXPECT_EQ(disk(r, "DESCRIPCIO"), "CAMISA");
    EXPECT_EQ(disk(r, "FAMILIA"), "ROPA");
    EXPECT_EQ(disk(r, "TALLA"), "XL");
    EXPECT_EQ(disk(r, "COLOR"), "AZUL");

    // With the flag set the copy is skipped and the record is stored as given, even though article
    // 12 is still current.
    dm->ReferenciasDeTraspaso = true;
    add(r, {{"REFERENCIA", "8400000000029"}, {"CODIGO", "77"}, {"DESCRIPCIO", "OTRA"}});
    EXPECT_EQ(disk(r, "CODIGO"), "77");
    EXPECT_EQ(disk(r, "DESCRIPCIO"), "OTRA");
    dm->ReferenciasDeTraspaso = false;
}

// Posting an article stores its label and family name only while a form is open. The same record
// is posted once without a form and once with one.
TEST_F(masters, AnArticlesLabelAndFamilyNameAreCopiedWhileAFormIsOpen)
{
    add(dm->TB_FAMILIAS, {{"CODIGO_F", 1}, {"FAMILIA", "FRUTA"}});
    article({{"FAMILIA", 1}, {"PVP0_EU", 3.0}, {"TARA", 0.5}, {"MEDIDA", "2"}});
    EXPECT_EQ(disk(dm->TB_ARTICULOS, "ETIQUETA"), "");  // the main window alone
    EXPECT_EQ(disk(dm->TB_ARTICULOS, "D_FAM"), "");
    {
        // Counts as an open form for as long as it lives, so the edit and the post must stay
        // inside this block.
        const platform::FormaAbierta forma;  // the article form
        // No field is changed: the post alone is enough to fill in the copies.
        dm->TB_ARTICULOS.Edit();
        dm->TB_ARTICULOS.Post();
    }
    // 3.0 / 0.5 gives 6,00, here without the blanks that pad the calculated text on the left.
    EXPECT_EQ(disk(dm->TB_ARTICULOS, "ETIQUETA"), "6,00  el Kg.");
    EXPECT_EQ(disk(dm->TB_ARTICULOS, "D_FAM"), "FRUTA");
}

// The deletion must reach references that the table's current filter hides, and must work with the
// references table closed. Otherwise references to an article that no longer exists would be left
// behind.
TEST_F(masters, DeletingAnArticleDeletesAllItsReferencesWhateverTheTableShows)
{
    const std::int64_t code = article({{"CODIGO", 12}});
    article({{"CODIGO", 13}});
    engine::TDvDbf& r = dm->TB_REFERENCIA;
    r.Open();
    for (const char* ref : {"A1", "A2", "B1", "A3"}) {
        // The reference takes its code from the current article, so the right one is sought first:
        // A1, A2 and A3 go to article 12, B1 to 13.
        dm->TB_ARTICULOS.FindExact(ref[0] == 'A' ? "12" : "13");
        add(r, {{"REFERENCIA", ref}});
    }
    // The form shows one reference only: the others are outside its filter.
    r.SetFilterTo("REFERENCIA = 'A2'");
    EXPECT_EQ(r.GetFilteredCount(), 1);
    // Delete acts on the current record, so the test stops if article 12 is not found.
    ASSERT_TRUE(dm->TB_ARTICULOS.FindExact(std::to_string(code)));
    dm->TB_ARTICULOS.Delete();
    EXPECT_TRUE(r.IsEmpty());
    // An empty view under the filter proves only that A2 is gone; with the filter lifted, A1 and
    // A3 must be missing too and B1 still there.
    r.SetFilterTo("");
    r.First();
    std::vector<std::string> left;
    for (; !r.Eof(); r.Next()) left.push_back(AllTrim(r.FieldByName("REFERENCIA").AsString()));
    EXPECT_EQ(left, (std::vector<std::string>{"B1"}));

    // With the references table closed they go all the same.
    dm->TB_ARTICULOS.FindExact("13");
    // Closed before the deletion and opened again only to look at the result.
    r.Close();
    dm->TB_ARTICULOS.Delete();
    r.Open();
    EXPECT_TRUE(r.IsEmpty());
}

// Posting a header writes in two places: the party's code and name into the header, and the
// header's date into the party's ULT_COMPRA.
TEST_F(masters, HeaderCopiesDateThePartiesLastPurchase)
{
    add(dm->TB_CLIENTES, {{"CODIGO", 5}, {"NOMBRE", "ANA"}});
    add(dm->TB_PROVEEDORES, {{"CODIGO", 7}, {"NOMBRE", "ACME"}});
    add(dm->TB_CDTO_CAB, {{"CLIENTE", 5}, {"FECHA", date(3, 2, 2014)}});
    EXPECT_EQ(disk(dm->TB_CDTO_CAB, "C_CLIENTE"), "5");
    // The stored value is read at the table's current record, so the client is sought again first.
    // Dates are stored as year, month, day.
    ASSERT_TRUE(dm->TB_CLIENTES.FindExact("5"));
    EXPECT_EQ(disk(dm->TB_CLIENTES, "ULT_COMPRA"), "20140203");
    // Dated a day later than the sale, so that the supplier's date cannot be mistaken for the
    // client's. The note's number is free text here.
    add(dm->TB_COMPRAS_CAB, {{"N_ALBARAN", "AB-123"}, {"PROVEEDOR", 7}, {"FECHA", date(4, 2, 2014)}});
    EXPECT_EQ(disk(dm->TB_COMPRAS_CAB, "C_PROVEEDO"), "7");
    EXPECT_EQ(dm->TB_COMPRAS_CAB.FieldByName("NOMBRE").AsString(), "ACME");
    ASSERT_TRUE(dm->TB_PROVEEDORES.FindExact("7"));
    EXPECT_EQ(disk(dm->TB_PROVEEDORES, "ULT_COMPRA"), "20140204");

    add(dm->TB_PRE_CAB, {{"CLIENTE", 5}});
    EXPECT_EQ(disk(dm->TB_PRE_CAB, "NOMBRE"), "ANA");
    EXPECT_EQ(disk(dm->TB_PRE_CAB, "C_CLIENTE"), "5");
    // The orders keep the copied name in D_PROVEEDO or D_CLIENTE, where the quotation above uses
    // NOMBRE.
    add(dm->TB_PED_CAB, {{"PROVEEDOR", 7}});
    EXPECT_EQ(disk(dm->TB_PED_CAB, "D_PROVEEDO"), "ACME");
    add(dm->TB_PEDC_CAB, {{"CLIENTE", 5}});
    EXPECT_EQ(disk(dm->TB_PEDC_CAB, "D_CLIENTE"), "ANA");
    EXPECT_EQ(dm->TB_PEDC_CAB.FieldByName("TARIFA").AsInteger(), 0);

    // The post turns the closed mark into upper case and stores the sum of the two takings, 100.25
    // + 20.5.
    add(dm->TB_CAJA, {{"FECHA", date(4, 2, 2014)}, {"CERRADA", "s"}, {"CONTADO_EU", 100.25}, {"CREDITO_EU", 20.5}});
    EXPECT_EQ(disk(dm->TB_CAJA, "CERRADA"), "S");
    EXPECT_EQ(disk(dm->TB_CAJA, "CAJA_EU"), "120.75");
}

// DISCO decides which of the article's prices a transfer line carries. The post fills the line
// from the article and then clears or swaps prices by that choice.
TEST_F(masters, ATransferLineTakesThePricesItsChoiceSends)
{
    // No two prices of the article are equal, so each value found in the line tells which field it
    // came from.
    const std::int64_t code = article({{"PROVEEDOR", 123},
                                       {"COSTO_EU", 1.0},
                                       {"COSTOI_EU", 1.21},
                                       {"PVP_EU", 2.0},
                                       {"PVP0_EU", 2.42},
                                       {"PVP1_EU", 3.1},
                                       {"PVP2_EU", 3.2},
                                       {"PVP3_EU", 3.3},
                                       {"PVP4_EU", 3.4},
                                       {"PVP5_EU", 3.5},
                                       {"PVPN1_EU", 4.1},
                                       {"PVPN2_EU", 4.2},
                                       {"PVPN3_EU", 4.3},
                                       {"PVPN4_EU", 4.4},
                                       {"PVPN5_EU", 4.5},
                                       {"OF_INICIO", date(1, 2, 2014)},
                                       {"OF_FINAL", date(9, 2, 2014)},
                                       {"OF_PVP", 1.5},
                                       {"OF_PVPI", 1.8}});
    add(dm->TB_REFERENCIA, {{"REFERENCIA", "X"}});
    // disco: costo, costoi, pvp, pvp0, pvp1, pvpn1, pvp5
    struct Case {
        // 0 sends all prices; 1 clears the cost; 2 also clears the numbered prices. 3, 5 and 7
        // send one numbered pair as the main prices, numbered DISCO - 2: with 5, PVPN3 goes to PVP
        // and PVP3 to PVP0. 9 leaves the line's own prices alone.
        const char* disco;
        const char* costo;
        const char* pvp;
        const char* pvp0;
        const char* pvp1;
        const char* pvpn5;
    } cases[] = {
        {"0", "1.000", "2.000", "2.420", "3.100", "4.500"}, {"1", "0.000", "2.000", "2.420", "3.100", "4.500"},
        {"2", "0.000", "2.000", "2.420", "0.000", "0.000"}, {"3", "0.000", "4.100", "3.100", "0.000", "0.000"},
        {"5", "0.000", "4.300", "3.300", "0.000", "0.000"}, {"7", "0.000", "4.500", "3.500", "0.000", "0.000"},
        {"9", "9.000", "9.000", "9.000", "9.000", "9.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disco);
        // The line comes in with 9.0 in its prices, so after the post 9.000 means untouched, 0.000
        // cleared, and anything else copied from the article.
        add(dm->TB_TRASPASO, {{"CODIGO", static_cast<long long>(code)},
                              {"DISCO", c.disco},
                              {"DISCO1", "1"},
                              {"COSTO_EU", 9.0},
                              {"PVP_EU", 9.0},
                              {"PVP0_EU", 9.0},
                              {"PVP1_EU", 9.0},
                              {"PVPN5_EU", 9.0}});
        engine::TDvDbf& t = dm->TB_TRASPASO;
        EXPECT_EQ(disk(t, "COSTO_EU"), c.costo);
        EXPECT_EQ(disk(t, "PVP_EU"), c.pvp);
        EXPECT_EQ(disk(t, "PVP0_EU"), c.pvp0);
        EXPECT_EQ(disk(t, "PVP1_EU"), c.pvp1);
        EXPECT_EQ(disk(t, "PVPN5_EU"), c.pvpn5);
        // The offer and the supplier come from the article whatever the choice, also with 9, where
        // the prices stay as they were.
        EXPECT_EQ(disk(t, "OF_PVPI"), "1.800");
        EXPECT_EQ(disk(t, "OF_INICIO"), "20140201");
        EXPECT_EQ(disk(t, "PROVEEDOR"), "123");
    }
}
