/*
 * Drives dataset fields through an in-memory table with one filled and one empty record. A field
 * reads and writes the current record: assignments happen after Edit, Post stores them and Cancel
 * drops them, while Cell looks at the stored rows behind the fields. Formats and handlers stand
 * between a field's value and the text shown or typed. The last two tests need no table; they
 * cover size limits on lone fields and the calendar arithmetic under the dates.
 */
#include <gtest/gtest.h>

#include "platform/core/dataset.h"
#include "platform/core/values.h"
#include "tests/support/memdataset.h"

using namespace platform;
using testsupport::MemDataSet;

namespace {
// Returns the table closed, so a test can add its own fields before opening it. The order of the
// columns matters: field numbers and Cell indexes below depend on it.
std::unique_ptr<MemDataSet> sample()
{
    auto ds = std::make_unique<MemDataSet>("TB_MUESTRA", std::vector<MemDataSet::Column>{{"TEXTO", FieldType::String, 10},
                                                                                         {"ENTERO", FieldType::Integer},
                                                                                         {"PRECIO", FieldType::Float},
                                                                                         {"ACTIVO", FieldType::Boolean},
                                                                                         {"FECHA", FieldType::Date},
                                                                                         {"NOTAS", FieldType::Memo}});
    ds->AddRow({"ABC", 42, 1234.5, true, encodeDate(2024, 3, 5), "primera\r\nsegunda"});
    ds->AddRow({Variant(), Variant(), Variant(), Variant(), Variant(), Variant()});
    return ds;
}
}  // namespace

TEST(fields, DefaultFieldsFollowTheDefinitionsAndGoOnClose)
{
    auto ds = sample();
    // With no fields added by hand, the list is empty until Open builds one per column.
    EXPECT_EQ(ds->FieldCount(), 0);
    ds->Open();
    ASSERT_EQ(ds->FieldCount(), 6);
    EXPECT_TRUE(ds->DefaultFields());
    struct {
        const char* name;
        FieldType type;
        int fieldNo;
    } expected[] = {{"TEXTO", FieldType::String, 1},   {"ENTERO", FieldType::Integer, 2}, {"PRECIO", FieldType::Float, 3},
                    {"ACTIVO", FieldType::Boolean, 4}, {"FECHA", FieldType::Date, 5},     {"NOTAS", FieldType::Memo, 6}};
    // FieldNo counts from 1, whereas GetField and Cell count columns from 0.
    for (auto& e : expected) {
        Field& f = ds->FieldByName(e.name);
        EXPECT_EQ(f.DataType(), e.type) << e.name;
        EXPECT_EQ(f.FieldNo(), e.fieldNo) << e.name;
        EXPECT_EQ(f.GetDataSet(), ds.get());
    }
    // Names are looked up without regard to case.
    EXPECT_EQ(ds->FieldByName("texto").Size(), 10);
    EXPECT_EQ(ds->GetFieldDefs().Count(), 6);
    ds->Close();
    EXPECT_EQ(ds->FieldCount(), 0);

    // Persistent fields stay, bound again at every open; a missing one refuses the open.
    auto& texto = ds->AddField<StringField>("TEXTO");
    ds->Open();
    EXPECT_FALSE(ds->DefaultFields());
    EXPECT_EQ(ds->FieldCount(), 1);
    EXPECT_EQ(texto.AsString(), "ABC");
    // AddField was given a name and nothing else; the size of 10 comes from the column at Open.
    EXPECT_EQ(texto.Size(), 10);
    EXPECT_THROW(texto.SetSize(4), EDatabaseError);  // not while open
    ds->Close();
    // The very same object after closing, so a reference kept by the caller stays good between
    // opens.
    EXPECT_EQ(&ds->FieldByName("TEXTO"), &texto);
    ds->AddField<IntegerField>("NOEXISTE");
    EXPECT_THROW(ds->Open(), EDatabaseError);
    // A refused open has to leave the dataset closed, not half open with some fields bound.
    EXPECT_FALSE(ds->Active());
}

TEST(fields, ValuesReadInEveryForm)
{
    auto ds = sample();
    ds->Open();
    Field& texto = ds->FieldByName("TEXTO");
    Field& entero = ds->FieldByName("ENTERO");
    Field& precio = ds->FieldByName("PRECIO");
    Field& activo = ds->FieldByName("ACTIVO");
    Field& fecha = ds->FieldByName("FECHA");
    EXPECT_EQ(texto.AsString(), "ABC");
    EXPECT_EQ(entero.AsInteger(), 42);
    EXPECT_EQ(entero.AsString(), "42");
    EXPECT_DOUBLE_EQ(entero.AsFloat(), 42.0);
    EXPECT_DOUBLE_EQ(precio.AsFloat(), 1234.5);
    EXPECT_EQ(precio.AsString(), "1234,5");
    EXPECT_EQ(precio.AsInteger(), 1235);  // half away from zero
    EXPECT_TRUE(activo.AsBoolean());
    EXPECT_EQ(activo.AsString(), "True");
    EXPECT_EQ(fecha.AsString(), "05/03/2024");
    // Compared as whole day numbers, which leaves any time of day out of it.
    EXPECT_EQ(julianFromDateTime(fecha.AsDateTime()), julianFromDate(2024, 3, 5));
    EXPECT_EQ(ds->FieldByName("NOTAS").AsString(), "primera\r\nsegunda");
    // The variant keeps its date type; it does not come out as a bare number.
    EXPECT_EQ(fecha.Value().type(), Variant::Type::Date);

    ds->Next();
    // Covers the first five columns and stops before the memo. The second record is null
    // throughout, and a null reads as empty text.
    for (int i = 0; i < 5; ++i) {
        Field& f = ds->GetField(i);
        EXPECT_TRUE(f.IsNull()) << f.FieldName();
        EXPECT_EQ(f.AsString(), "") << f.FieldName();
        EXPECT_EQ(f.DisplayText(), "") << f.FieldName();
        EXPECT_TRUE(f.Value().isNull()) << f.FieldName();
    }
    // The reference taken on the first record now reads the second one: a field follows the
    // current record. Null reads as 0 and false, so IsNull is what tells it from a real zero.
    EXPECT_EQ(entero.AsInteger(), 0);
    EXPECT_FALSE(activo.AsBoolean());
}

TEST(fields, AssignmentsConvertToTheFieldsType)
{
    auto ds = sample();
    ds->Open();
    // The assignments below need the record in edit state; nothing reaches the stored row until
    // Post.
    ds->Edit();
    Field& texto = ds->FieldByName("TEXTO");
    Field& entero = ds->FieldByName("ENTERO");
    Field& precio = ds->FieldByName("PRECIO");
    Field& activo = ds->FieldByName("ACTIVO");
    Field& fecha = ds->FieldByName("FECHA");
    // Spaces around the number are ignored.
    entero.SetAsString(" 17 ");
    EXPECT_EQ(entero.Value(), Variant(17));
    // Half goes away from zero: 2.5 gives 3, where rounding to even would give 2.
    entero.SetAsFloat(2.5);
    EXPECT_EQ(entero.AsInteger(), 3);
    precio.SetAsString("3,25");
    EXPECT_DOUBLE_EQ(precio.AsFloat(), 3.25);
    // An integer put into a float field is kept as a float, so the value equals Variant(4.0).
    precio.SetAsInteger(4);
    EXPECT_EQ(precio.Value(), Variant(4.0));
    EXPECT_THROW(precio.SetAsString("tres"), EConvertError);
    EXPECT_DOUBLE_EQ(precio.AsFloat(), 4.0);  // a refused text changes nothing
    // Empty text clears the field to null; it is not refused as "tres" is.
    precio.SetAsString("");
    EXPECT_TRUE(precio.IsNull());
    texto.SetAsInteger(12);
    EXPECT_EQ(texto.AsString(), "12");
    EXPECT_EQ(texto.AsInteger(), 12);
    // A boolean becomes the single letter "T" in a text field, although a boolean field reads as
    // "True".
    texto.SetAsBoolean(true);
    EXPECT_EQ(texto.AsString(), "T");
    // Both the whole word and its first letter are taken, in either case.
    activo.SetAsString("false");
    EXPECT_FALSE(activo.AsBoolean());
    activo.SetAsString("T");
    EXPECT_TRUE(activo.AsBoolean());
    // The hex escape ends at the "s", which is no hex digit. A text that is neither true nor false
    // raises EDatabaseError, where a bad number or date raises EConvertError.
    EXPECT_THROW(activo.SetAsString("quiz\xE1s"), EDatabaseError);
    fecha.SetAsString("31/12/1999");
    EXPECT_EQ(fecha.AsDateTime(), encodeDate(1999, 12, 31));
    // Well formed, but February has no 31st, so the calendar is checked as well as the pattern.
    EXPECT_THROW(fecha.SetAsString("31/02/1999"), EConvertError);
    // 0.75 of a day is 18:00; the whole part is the date.
    fecha.SetAsDateTime({encodeDate(2000, 1, 2).value + 0.75});
    EXPECT_EQ(fecha.AsDateTime(), encodeDate(2000, 1, 2));  // a date keeps no time
    fecha.Clear();
    EXPECT_TRUE(fecha.IsNull());
    int memoChanges = 0;
    ds->FieldByName("NOTAS").OnChange = [&](Field&) { ++memoChanges; };
    ds->FieldByName("NOTAS").SetAsString("nota nueva");
    EXPECT_EQ(ds->FieldByName("NOTAS").AsString(), "nota nueva");
    EXPECT_EQ(memoChanges, 1);
    ds->Post();
    // Cell counts rows from 1 and columns from 0, so (1, 5) is NOTAS in the first row. The 3 in
    // column 1 is the rounded 2.5, and the cleared date arrives as null.
    EXPECT_EQ(ds->Cell(1, 5), Variant("nota nueva"));
    EXPECT_EQ(ds->Cell(1, 1), Variant(3));
    EXPECT_TRUE(ds->Cell(1, 4).isNull());
}

TEST(fields, TextsUseFormatsAndHandlers)
{
    auto ds = sample();
    auto& precio = ds->AddField<FloatField>("PRECIO");
    auto& entero = ds->AddField<IntegerField>("ENTERO");
    auto& fecha = ds->AddField<DateField>("FECHA");
    auto& activo = ds->AddField<BooleanField>("ACTIVO");
    auto& texto = ds->AddField<StringField>("TEXTO");
    // In a format the comma asks for grouping and the point marks the decimals; the output swaps
    // them, so 1234.5 shows as 1.234,50.
    precio.SetDisplayFormat("#,##0.00");
    precio.SetEditFormat("0.00");
    entero.SetDisplayFormat("00000");
    fecha.SetDisplayFormat("dd-mm-yy");
    // The text for true, a semicolon, the text for false. SetText matches typed text against these
    // too, without regard to case.
    activo.SetDisplayValues("S\xED;No");
    ds->Open();
    EXPECT_EQ(precio.DisplayText(), "1.234,50");
    EXPECT_EQ(precio.Text(), "1234,50");
    EXPECT_EQ(entero.DisplayText(), "00042");
    EXPECT_EQ(entero.Text(), "00042");  // no edit format: the display format
    EXPECT_EQ(fecha.DisplayText(), "05-03-24");
    // Unlike the number fields, a date does not fall back on its display format for editing: it
    // keeps the full year and the slashes.
    EXPECT_EQ(fecha.Text(), "05/03/2024");
    EXPECT_EQ(activo.DisplayText(), "S\xED");
    EXPECT_EQ(texto.GetAlignment(), Alignment::Left);
    EXPECT_EQ(precio.GetAlignment(), Alignment::Right);
    EXPECT_EQ(texto.DisplayWidth(), 10);

    // The handler replaces the text, and the flag tells DisplayText (true) from Text (false).
    texto.OnGetText = [](Field& f, std::string& text, bool display) {
        text = display ? "<" + f.AsString() + ">" : f.AsString();
    };
    EXPECT_EQ(texto.DisplayText(), "<ABC>");
    EXPECT_EQ(texto.Text(), "ABC");
    // The handler takes the place of the usual assignment. SetAsString inside it does not call the
    // handler again, so "xy" is doubled once.
    texto.OnSetText = [](Field& f, const std::string& text) { f.SetAsString(text + text); };
    ds->Edit();
    texto.SetText("xy");
    EXPECT_EQ(texto.AsString(), "xyxy");
    activo.SetText("no");
    EXPECT_FALSE(activo.AsBoolean());
    ds->Cancel();

    // A "#" prints no digit that is not needed, so 0.5 under "#.##" has no leading zero. Quoted
    // text is copied as it is. Up to three sections split by semicolons serve positive, negative
    // and zero values; the negative one brings its own marks, so -4 gives "(4,00)" without a
    // minus. A value that rounds to zero loses its sign.
    struct {
        const char* format;
        double value;
        const char* text;
    } floats[] = {{"#,##0.00", 1234567.891, "1.234.567,89"},
                  {"0.00", 0.125, "0,13"},
                  {"0.00", -2.675, "-2,68"},
                  {"#,##0.00", -0.001, "0,00"},
                  {"0.###", 2.5, "2,5"},
                  {"#.##", 0.5, ",5"},
                  {"0", 2.5, "3"},
                  {"0.00 '\x80'", 3, "3,00 \x80"},
                  {"0.00;(0.00);'cero'", -4, "(4,00)"},
                  {"0.00;(0.00);'cero'", 0, "cero"},
                  {"", 0.1, "0,1"}};
    for (auto& f : floats) EXPECT_EQ(formatFloat(f.format, f.value), f.text) << f.format << " " << f.value;
}

TEST(fields, ValidationSeesTheNewValueAndMayRefuseIt)
{
    auto ds = sample();
    auto& entero = ds->AddField<IntegerField>("ENTERO");
    auto& texto = ds->AddField<StringField>("TEXTO");
    std::vector<std::string> seen;
    // While this runs the field already reads as the new value. Throwing puts the old one back and
    // OnChange is not called: after the refused -1 the field is 5 again and the list ends at
    // "validate -1".
    entero.OnValidate = [&](Field& f) {
        seen.push_back("validate " + f.AsString());
        if (f.AsInteger() < 0) DatabaseError("negativo");
    };
    entero.OnChange = [&](Field& f) { seen.push_back("change " + f.AsString()); };
    ds->Open();
    ds->Edit();
    entero.SetAsInteger(5);
    EXPECT_THROW(entero.SetAsInteger(-1), EDatabaseError);
    EXPECT_EQ(entero.AsInteger(), 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"validate 5", "change 5", "validate -1"}));
    ds->Cancel();

    // A required field may be emptied while editing; the check comes at Post.
    texto.SetRequired(true);
    ds->Edit();
    texto.Clear();
    try {
        ds->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "El campo 'TEXTO' debe tener un valor");
    }
    // The refused Post wrote nothing, so the stored row still holds its text.
    EXPECT_EQ(ds->Cell(1, 0), Variant("ABC"));
    ds->Cancel();
}

TEST(fields, SizesAreCheckedByClass)
{
    // These fields belong to no dataset, so the size checks work on the class alone. An integer
    // field accepts 0 and refuses 6.
    IntegerField i;
    EXPECT_THROW(i.SetSize(6), EDatabaseError);
    i.SetSize(0);
    StringField s;
    s.SetSize(254);
    EXPECT_EQ(s.Size(), 254);
    EXPECT_THROW(s.SetSize(-1), EDatabaseError);
    // The engine's own classes widen what they accept.
    struct WideInteger : IntegerField {
        void CheckTypeSize(int size) const override
        {
            // Sizes from 0 to 20 pass without a word; anything else goes to the base class, which
            // throws. That is how 21 is refused.
            if (size < 0 || size > 20) IntegerField::CheckTypeSize(size);
        }
    } w;
    w.SetSize(20);
    EXPECT_EQ(w.Size(), 20);
    EXPECT_THROW(w.SetSize(21), EDatabaseError);
    EXPECT_TRUE(i.IsNull());  // no dataset: no value
}

TEST(fields, DatesMapToJulianDays)
{
    EXPECT_EQ(julianFromDate(1, 1, 1), 1721426);
    // Day number 2415019, 30 December 1899, is day zero of a DateTime. 1 January 2000 has day
    // number 2451545, and 2451545 - 2415019 gives the 36526 expected below.
    EXPECT_EQ(dateTimeFromJulian(2415019).value, 0.0);
    EXPECT_EQ(julianFromDateTime(encodeDate(1899, 12, 30)), 2415019);
    EXPECT_EQ(encodeDate(2000, 1, 1).value, 36526.0);
    int y, m, d;
    dateFromJulian(julianFromDate(2024, 2, 29), y, m, d);
    // Packs the three parts into one number, so a single comparison checks them together.
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    EXPECT_FALSE(isValidDate(2023, 2, 29));
    EXPECT_TRUE(isValidDate(2000, 2, 29));
    // A century year is a leap year when 400 divides it: 2000 is one, 1900 is not.
    EXPECT_FALSE(isValidDate(1900, 2, 29));
    // The whole part of the value is the date and the fraction is the time, so adding them joins
    // both. "mm" is the month and "nn" the minutes.
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn:ss", {encodeDate(2024, 3, 5).value + encodeTime(9, 7, 3, 0).value}),
              "05/03/2024 09:07:03");
    DateTime dt;
    EXPECT_TRUE(tryStrToDate("5/3/2024", dt));
    EXPECT_EQ(dt, encodeDate(2024, 3, 5));
    // Too few parts, other separators, a day or month out of range, a part too many and letters
    // are each refused by a false result, not by an exception.
    for (const char* bad : {"", "05/03", "05-03-2024", "32/01/2024", "05/03/2024/1", "aa/bb/cccc", "05/13/2024"})
        EXPECT_FALSE(tryStrToDate(bad, dt)) << bad;
}
