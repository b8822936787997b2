// The dataset's fields over a real table: definitions and record size from the table's
// fields, values exchanged with the engine (texts, dates, numbers, logicals), the engine's
// date, integer and float field classes, the DbfFields lines with their corrections,
// table creation from them, and the start-up settings.
#include "engine/dvutils.h"
#include "engine/fieldaccess.h"
#include "engine/startup.h"
#include "engine/timedate.h"
#include "platform/core/formats.h"
#include "tests/engine/dsfixture.h"

using namespace engine;
using dstest::LoggedTable;
using dstest::raisedText;

namespace {

// Adds one table layout to DatasetTest, whose set-up captures engine message boxes in messages. On
// disk a record is 34 bytes: the deletion flag at 0, CODIGO at 1, FECHA at 11, PRECIO at 19, NUM
// at 27 and PAGADA at 33. Tests that cut bytes out of m.dbf depend on this order and these
// lengths, so a change to the layout means changing their offsets too.
class dsfields : public dstest::DatasetTest {
protected:
    // CODIGO C(10), FECHA D, PRECIO N(8,2), NUM N(6,0), PAGADA L.
    std::string mixed()
    {
        std::vector<TDbfField> f(5);
        f[0].name = "CODIGO", f[0].type = 'C', f[0].length = 10;
        f[1].name = "FECHA", f[1].type = 'D';
        f[2].name = "PRECIO", f[2].type = 'N', f[2].length = 8, f[2].decimals = 2;
        f[3].name = "NUM", f[3].type = 'N', f[3].length = 6;
        f[4].name = "PAGADA", f[4].type = 'L';
        return createTable("m.dbf", f);
    }
};

TEST_F(dsfields, definitionsAndRecordSizeComeFromTheTable)
{
    LoggedTable t("TB_M", mixed(), log);
    t.Open();
    EXPECT_EQ(t.RecordSize(), 34);
    EXPECT_EQ(t.BookmarkSize(), 4);
    // These are positions in the dataset's record buffer, not in the file: FECHA starts at 12 here
    // but at byte 11 on disk. The matching total of 34 does not make the two layouts
    // interchangeable.
    EXPECT_EQ(t.FieldOffsets(), (std::vector<int>{1, 12, 20, 28, 32}));
    using platform::FieldType;
    // An N field becomes Float or Integer according to whether it has decimals. Date and logical
    // fields report size 0, and field numbers count from 1.
    const std::vector<std::tuple<std::string, FieldType, int, int>> want = {{"CODIGO", FieldType::String, 10, 1},
                                                                            {"FECHA", FieldType::Date, 0, 2},
                                                                            {"PRECIO", FieldType::Float, 8, 3},
                                                                            {"NUM", FieldType::Integer, 6, 4},
                                                                            {"PAGADA", FieldType::Boolean, 0, 5}};
    ASSERT_EQ(t.GetFieldDefs().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const platform::FieldDef& d = t.GetFieldDefs()[i];
        EXPECT_EQ(std::tie(d.name, d.dataType, d.size, d.fieldNo), want[static_cast<std::size_t>(i)]);
    }
    EXPECT_NE(dynamic_cast<TDvDateField*>(&t.FieldByName("FECHA")), nullptr);
    EXPECT_NE(dynamic_cast<TDvFloatField*>(&t.FieldByName("PRECIO")), nullptr);
    // The lower-case name checks that field lookup ignores case.
    EXPECT_NE(dynamic_cast<TDvIntegerField*>(&t.FieldByName("num")), nullptr);
    t.Close();
    EXPECT_EQ(t.FieldCount(), 0);  // default fields go with the close
}

TEST_F(dsfields, valuesAsTheEngineStoresThem)
{
    const std::string path = mixed();
    LoggedTable t("TB_M", path, log);
    t.Open();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("ABC");
    t.FieldByName("PRECIO").SetAsFloat(2.3456);
    t.FieldByName("NUM").SetAsInteger(-12);
    t.FieldByName("PAGADA").SetAsBoolean(true);
    t.Post();
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "ABC");
    EXPECT_EQ(t.FieldByName("PRECIO").AsFloat(), 2.35);
    EXPECT_EQ(t.FieldByName("NUM").AsInteger(), -12);
    EXPECT_TRUE(t.FieldByName("PAGADA").AsBoolean());
    EXPECT_TRUE(t.FieldByName("FECHA").IsNull());
    // An unset date is null, yet its text still shows the separators of the date style, so a blank
    // date cannot be recognised by comparing with an empty string.
    EXPECT_EQ(t.FieldByName("FECHA").Text(), "  /  /    ");

    // A logical written as "Y" by another program reads as true; "N" as false.
    auto poke = [&](const std::string& text) {
        // Poke acts on the current work area, so the table's own area is selected first, and the
        // record is locked because the table is shared with the dataset's own access.
        Select(t.WorkArea());
        ASSERT_TRUE(RLock());
        Poke(text, 5, 1);
        Unlock();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        // The bytes were changed beneath the dataset, so it has to read the record again before
        // the field can show the new value.
        t.Refresh();
    };
    poke("N");
    EXPECT_FALSE(t.FieldByName("PAGADA").AsBoolean());
    poke("Y");
    EXPECT_TRUE(t.FieldByName("PAGADA").AsBoolean());
    const std::string bytes = dir.read("m.dbf");
    // The header takes 32 bytes, plus 32 for each of the five fields, plus one closing byte: 193
    // in all. Text is padded on the right, numbers on the left, and the last poke leaves Y as the
    // logical.
    EXPECT_EQ(bytes.substr(32 * 6 + 1, 34), " ABC       " + std::string(8, ' ') + "    2.35" + "   -12" + "Y");
}

// A numeric field with decimals takes a value half away from zero on its decimal digits:
// the bytes of the file for half-cent ties that doubles hold a hair below or above.
TEST_F(dsfields, halfCentTiesInTheBytesOfANumericField)
{
    // 1.005 and 2.675 are held slightly below the tie and must still go up, while 1.0049 must stay
    // 1.00, which rules out rounding in two stages. A negative value that rounds to zero loses its
    // sign, and 9999.995 grows to fill all eight characters.
    const std::pair<double, const char*> casos[] = {{896.585, "  896.59"}, {29.245, "   29.25"}, {-0.005, "   -0.01"},
                                                    {0.285, "    0.29"},   {1.005, "    1.01"},  {2.675, "    2.68"},
                                                    {-2.675, "   -2.68"},  {0.125, "    0.13"},  {4.355, "    4.36"},
                                                    {-0.004, "    0.00"},  {1.0049, "    1.00"}, {9999.995, "10000.00"}};
    const std::string path = mixed();
    LoggedTable t("TB_M", path, log);
    t.Open();
    for (const auto& [valor, texto] : casos) {
        t.Append();
        t.FieldByName("PRECIO").SetAsFloat(valor);
        t.Post();
    }
    t.Close();
    const std::string bytes = dir.read("m.dbf");
    // PRECIO follows the deletion flag, ten bytes of code and eight of date, so it starts at 19.
    // For the third value, i is 2 and the slice begins at 193 + 68 + 19 = 280.
    constexpr std::size_t kCabecera = 32 * 6 + 1, kRegistro = 34, kPrecio = 1 + 10 + 8;
    for (std::size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(bytes.substr(kCabecera + i * kRegistro + kPrecio, 8), casos[i].second) << casos[i].first;
}

TEST_F(dsfields, datesThroughTheEngineDateStyle)
{
    const std::string path = mixed();
    LoggedTable t("TB_M", path, log);
    t.Open();
    t.Append();
    platform::Field& date = t.FieldByName("FECHA");
    date.SetAsString("14/12/2026");
    t.Post();
    // The file keeps year, month and day without separators, whatever order the date style shows.
    // FECHA of the first record starts at 193 + 11.
    EXPECT_EQ(dir.read("m.dbf").substr(32 * 6 + 1 + 11, 8), "20261214");
    EXPECT_EQ(date.Text(), "14/12/2026");
    EXPECT_EQ(date.AsDateTime(), platform::encodeDate(2026, 12, 14));

    t.Edit();
    date.SetAsString("  /  /    ");  // the style's blank text clears the date
    EXPECT_TRUE(date.IsNull());
    date.SetAsString("");
    EXPECT_TRUE(date.IsNull());
    // The refused text must leave the field blank as it was, since the Post that follows is
    // expected to write eight spaces.
    EXPECT_THROW(date.SetAsString("31/02/2026"), platform::EConvertError);
    t.Post();
    EXPECT_EQ(dir.read("m.dbf").substr(32 * 6 + 1 + 11, 8), "        ");

    // A date the engine's style cannot take is stored blank, with the warning.
    platform::FormatSettings saved = platform::formatSettings();
    // Only the platform's format changes; DatasetStartup is not called, so the engine is not told
    // of the new order and the two disagree about the date's text.
    platform::formatSettings().shortDateFormat = "yyyy/mm/dd";
    t.Edit();
    date.SetAsDateTime(platform::encodeDate(2026, 1, 2));
    t.Post();
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // changed format to later tests.
    platform::formatSettings() = saved;
    ASSERT_FALSE(messages.empty());
    for (const std::string& m : messages) EXPECT_EQ(m, "        Invalid date       ");
    EXPECT_TRUE(date.IsNull());
    EXPECT_EQ(dir.read("m.dbf").substr(32 * 6 + 1 + 11, 8), "        ");
}

TEST_F(dsfields, dateTextsWithTwoDigitYearsTakeTheirCentury)
{
    // The second argument decides what an impossible date does: false gives 0, true raises
    // EConvertError. Blank text is no error in either mode and gives 0.
    EXPECT_EQ(DateTextToDate("14/12/2026", false), platform::encodeDate(2026, 12, 14).value);
    EXPECT_EQ(DateTextToDate("  /  /    ", false), 0);
    EXPECT_EQ(DateTextToDate("99/99/2026", false), 0);
    EXPECT_EQ(DateTextToDate("", true), 0);
    EXPECT_THROW(DateTextToDate("99/99/2026", true), platform::EConvertError);
    SetCentury(false);
    // With base 1950 a two-digit year falls between 1950 and 2049, so 26 becomes 2026 and 51
    // becomes 1951.
    SetWindowBase(1950);
    EXPECT_EQ(DateTextToDate("14/12/26", false), platform::encodeDate(2026, 12, 14).value);
    EXPECT_EQ(DateTextToDate("14/12/51", false), platform::encodeDate(1951, 12, 14).value);
    DateStartup();
}

TEST_F(dsfields, integerAndFloatFieldsTakeTheDbaseLength)
{
    TDvIntegerField i;
    TDvFloatField f;
    // Both ends of the accepted range, 0 and 20, are tried; 21 and -1 lie just outside it. The
    // platform's plain integer field refuses even 6, so the engine's classes need their own rule.
    for (int size : {0, 6, 20}) {
        EXPECT_NO_THROW(i.SetSize(size));
        EXPECT_NO_THROW(f.SetSize(size));
    }
    EXPECT_THROW(i.SetSize(21), platform::EDatabaseError);
    EXPECT_THROW(f.SetSize(-1), platform::EDatabaseError);
    platform::IntegerField plain;
    EXPECT_THROW(plain.SetSize(6), platform::EDatabaseError);
}

TEST_F(dsfields, fieldListLinesAreCheckedAndCorrected)
{
    struct Case {
        std::string line;
        std::string want;  // name,type,length,decimals
        bool warns;
    };
    // Length is limited before decimals, which may be at most length less two and never below
    // zero: N 25,20 becomes length 20, then decimals 18, and N 1,1 ends with none. Cutting a name
    // to ten characters and turning G into M happen silently; an unknown type such as Q becomes C
    // with a warning.
    const std::vector<Case> cases = {
        {"codigo, N, 6, 0", "codigo,N,6,0", false},
        {" notas ,M,10,0 ", "notas,M,10,0", false},
        {"campolargo_x, C, 5, 0", "campolargo,C,5,0", false},
        {"a, N, 10, 9", "a,N,10,8", true},
        {"b, N, 30, 2", "b,N,20,2", true},
        {"c, N, 25, 20", "c,N,20,18", true},
        {"d, C, 255, 0", "d,C,254,0", true},
        {"e, G, 10, 0", "e,M,10,0", false},
        {"f, Q, 10, 0", "f,C,10,0", true},
        {"g, N, 1, 1", "g,N,1,0", true},
    };
    for (const Case& c : cases) {
        // Cleared for each line so that the count below belongs to this case alone.
        messages.clear();
        TDbfField f;
        ASSERT_TRUE(ParseFieldLine(c.line, false, "TB_X", f)) << c.line;
        EXPECT_EQ(f.name + "," + f.type + "," + std::to_string(f.length) + "," + std::to_string(f.decimals), c.want);
        EXPECT_EQ(messages.size(), c.warns ? 1u : 0u) << c.line;
    }
    messages.clear();
    TDbfField f;
    ParseFieldLine("a, N, 10, 9", false, "TB_X", f);
    EXPECT_EQ(
        messages,
        (std::vector<std::string>{"Invalid field definition for TB_X: a,N,10,9. Will use corrected definition: a,N,10,8"}));
    // Type X yields no field and returns false, so a caller can pass over the line. With the flag
    // set to true, a memo line comes back as N of length 10.
    EXPECT_FALSE(ParseFieldLine("hueco, X, 1, 0", false, "TB_X", f));
    ASSERT_TRUE(ParseFieldLine("notas, M, 10, 0", true, "TB_X", f));
    EXPECT_EQ(std::string(1, f.type) + std::to_string(f.length), "N10");
}

TEST_F(dsfields, aMissingTableIsCreatedFromItsFieldList)
{
    LoggedTable t("TB_N", dir.file("nueva"), log);
    EXPECT_EQ(t.DbfFileName(), dir.file("nueva.DBF"));
    // Five lines give four fields, because the X line is skipped without stopping the creation.
    // Names come out in upper case in the field definitions.
    t.DbfFields = {"codigo, N, 6, 0", "nombre, C, 20, 0", "alta, D, 8, 0", "hueco, X, 1, 0", "activo, L, 1, 0"};
    t.Open();
    EXPECT_TRUE(platform::fileExists(dir.file("nueva.DBF")));
    std::vector<std::string> names;
    for (const platform::FieldDef& d : t.GetFieldDefs()) names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CODIGO", "NOMBRE", "ALTA", "ACTIVO"}));
    EXPECT_TRUE(t.IsEmpty());
    t.FillDbfFieldsFromTable();
    // The lines are rebuilt from the table, not kept from the list above: names return in lower
    // case, the skipped line is gone, and the date has length 10 where 8 was given.
    EXPECT_EQ(t.DbfFields,
              (std::vector<std::string>{"codigo, N, 6, 0", "nombre, C, 20, 0", "alta, D, 10, 0", "activo, L, 1, 0"}));
    t.Close();

    // A line without exactly three commas creates nothing, and the open fails.
    LoggedTable bad("TB_B", dir.file("mala.dbf"), log);
    // The second line has only two commas. The valid first line does not save the table: no file
    // may be left behind.
    bad.DbfFields = {"codigo, N, 6, 0", "nombre, C, 20"};
    const std::string text = raisedText([&] { bad.Open(); });
    EXPECT_EQ(text.rfind("Dataset error: Error # 2 (File not found)", 0), 0u) << text;
    EXPECT_FALSE(platform::fileExists(dir.file("mala.dbf")));
    EXPECT_EQ(messages, (std::vector<std::string>{"Could not create \"" + dir.file("mala.dbf") + "\""}));

    messages.clear();
    LoggedTable none("TB_0", dir.file("vacia.dbf"), log);
    EXPECT_FALSE(none.CreateTableFromFields());
    EXPECT_EQ(messages.at(0), "FieldList.Count is <= 0 trying to create a database");

    LoggedTable dotted("TB_D", dir.file("sinext."), log);
    // A trailing dot counts as an extension, so no .DBF is added, unlike the bare name nueva
    // above.
    EXPECT_EQ(dotted.DbfFileName(), dir.file("sinext."));
}

TEST_F(dsfields, renamingAnOpenTableReopensIt)
{
    const std::string first = tableWith("uno.dbf", {{"U", 1, false}});
    tableWith("dos.dbf", {{"D", 2, false}});
    LoggedTable t("T", first, log);
    t.Open();
    // The spaces around the name must be trimmed and the missing extension supplied for the second
    // table to be found.
    t.SetDbfFileName(" " + dir.file("dos") + " ");
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "D");
    t.SetDbfFileName("");
    EXPECT_FALSE(t.Active());
}

TEST_F(dsfields, engineExceptionsSwitchAndStartupSettings)
{
    // Each switch returns the state before the call: off at first, then on, then already off. The
    // sequence therefore ends with exceptions off, as it began.
    EXPECT_FALSE(EngineExceptionsOn());
    EXPECT_TRUE(EngineExceptionsOff());
    EXPECT_FALSE(EngineExceptionsOff());

    const platform::FormatSettings saved = platform::formatSettings();
    struct Case {
        std::string format;
        char separator;
        int style;
        bool century;
    };
    // The order of the parts and the separator together choose the style: day first gives 2, 3 or
    // 5 for slash, dash or dot. Century is true only where the format has a four-digit year.
    for (const Case& c : std::vector<Case>{{"dd/mm/yyyy", '/', 2, true},
                                           {"dd-mm-yy", '-', 3, false},
                                           {"dd.mm.yyyy", '.', 5, true},
                                           {"yyyy.mm.dd", '.', 1, true},
                                           {"mm/dd/yy", '/', 0, false}}) {
        platform::formatSettings().shortDateFormat = c.format;
        platform::formatSettings().dateSeparator = c.separator;
        DatasetStartup();
        EXPECT_EQ(DateStyle(), c.style) << c.format;
        EXPECT_EQ(Century(), c.century) << c.format;
    }
    platform::formatSettings().decimalSeparator = '.';
    platform::formatSettings().thousandSeparator = ',';
    DatasetStartup();
    EXPECT_EQ(DecimalSeparator(), '.');
    EXPECT_EQ(ThousandSeparator(), ',');
    // The platform's settings go back first, then EngineStartup must undo what DatasetStartup gave
    // the engine; the decimal comma below shows that the point set above is gone.
    platform::formatSettings() = saved;
    EngineStartup();
    EXPECT_EQ(DateStyle(), 2);
    EXPECT_TRUE(Century());
    EXPECT_EQ(DecimalSeparator(), ',');
}

}  // namespace
