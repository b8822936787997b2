// Compatibility: tables this engine writes are read by independent readers from Debian
// (python3-dbfread and GDAL's ogrinfo), which must see the same field definitions and
// values, accented text, dates, logicals, blanks and negative numbers included.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvutils.h"
#include "engine/timedate.h"
#include "platform/core/codepage.h"
#include "tests/support/testsupport.h"

using namespace engine;
using testsupport::runProgram;
using testsupport::ScratchDir;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kOgrinfo = "/usr/bin/ogrinfo";

// Prints the table's field definitions, then one line per live record, values joined by
// "|": None for a blank, ISO dates, Python's own text of numbers and logicals.
constexpr const char* kDbfreadScript = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding=sys.argv[2], char_decode_errors='strict')
for f in t.fields:
    print('FIELD', f.name, f.type, f.length, f.decimal_count, sep='|')
for r in t:
    print('REC', *[('None' if v is None else v.isoformat() if hasattr(v, 'isoformat') else str(v)) for v in r.values()], sep='|')
)";

struct Row {
    const char* name;  // UTF-8
    std::int32_t quantity;
    double amount;
    double weight;
    const char* date;  // dd/mm/yyyy or blank
    bool active;
    bool deleted;
};

// Names include characters of code page 858 beyond 850 (the euro sign) only where the
// reader is told the table is 858.
const Row kRows[] = {
    {"Peña Ñandú", -42, -1234.56, 0.125, "31/12/2024", true, false},
    {"Café crème à la française", 0, 0.0, -0.5, "  /  /    ", false, false},
    {"", 7, 99999.99, 0.0, "29/02/2024", true, false},
    {"Borrado", 1, 1.0, 1.0, "01/01/2000", true, true},
    {"Müller Straße øÆ", 123456, -0.01, 12.0, "05/06/1987", false, false},
};

class compat : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineStartup();
        SetImmediateErrors(false);
        SetFlushOnWriteState(true);
    }
    void TearDown() override
    {
        SetFlushOnWriteState(false);
        EngineStartup();
        SetImmediateErrors(false);
    }

    // Writes an OEM table through the engine: create, open, one append per row.
    std::string writeTable(const std::string& euroName)
    {
        std::vector<TDbfField> fields = {{"NOMBRE", 'C', 30, 0},  {"CANTIDAD", 'N', 7, 0}, {"IMPORTE", 'N', 10, 2},
                                         {"PESO", 'F', 8, 3},     {"FECHA", 'D', 8, 0},    {"ACTIVO", 'L', 1, 0},
                                         {"NOTAS", 'M', 10, 0}};
        const std::string path = dir.file("ventas.dbf");
        TDbfTable t;
        CreateDbf(t, path, fields);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        t.fileName = path;
        OpenDbf(t);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        t.oem = true;
        std::vector<std::uint8_t> v(ValuesSize(t));
        auto slot = [&](int n) { return v.data() + ValueSlotOffset(t, n); };
        std::vector<Row> rows(std::begin(kRows), std::end(kRows));
        if (!euroName.empty()) rows[0].name = euroName.c_str();
        for (const Row& r : rows) {
            std::fill(v.begin(), v.end(), 0);
            v[0] = r.deleted ? 1 : 0;
            SetSlotText(slot(1), platform::utf8ToAnsi(r.name), 30);
            SetSlotInt(slot(2), r.quantity);
            SetSlotDouble(slot(3), r.amount);
            SetSlotDouble(slot(4), r.weight);
            SetSlotText(slot(5), r.date, 10);
            slot(6)[0] = r.active ? 1 : 0;
            SetSlotInt(slot(7), 0);
            EXPECT_TRUE(ValuesToRecord(t, v.data()));
            AppendDbfRecord(t);
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        }
        CloseDbf(t);
        return path;
    }

    ScratchDir dir;
};

std::string isoDate(const char* ddmmyyyy)
{
    std::string d = ddmmyyyy;
    if (d[0] == ' ') return "None";
    return d.substr(6, 4) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2);
}

std::string pythonNumber(double v, int decimals)
{
    // What Python prints for the float read back from the field's text.
    std::string s = FixedText(v, decimals);
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s;
}

}  // namespace

TEST_F(compat, DbfreadReadsWhatTheEngineWrote)
{
    for (const std::string encoding : {"cp850", "cp858"}) {
        SCOPED_TRACE(encoding);
        const std::string euro = encoding == "cp858" ? "Precio 5 € (oferta)" : "";
        const std::string path = writeTable(euro);
        auto result = runProgram({kPython, "-c", kDbfreadScript, path, encoding});
        ASSERT_EQ(result.exitCode, 0) << result.output;

        std::ostringstream expected;
        expected << "FIELD|NOMBRE|C|30|0\nFIELD|CANTIDAD|N|7|0\nFIELD|IMPORTE|N|10|2\nFIELD|PESO|F|8|3\n"
                    "FIELD|FECHA|D|8|0\nFIELD|ACTIVO|L|1|0\nFIELD|NOTAS|M|10|0\n";
        for (const Row& r : kRows) {
            if (r.deleted) continue;
            const std::string name = (&r == &kRows[0] && !euro.empty()) ? euro : r.name;
            expected << "REC|" << name << "|" << r.quantity << "|" << pythonNumber(r.amount, 2) << "|"
                     << pythonNumber(r.weight, 3) << "|" << isoDate(r.date) << "|" << (r.active ? "True" : "False")
                     << "|None\n";
        }
        EXPECT_EQ(result.output, expected.str());
    }
}

TEST_F(compat, OgrinfoReadsWhatTheEngineWrote)
{
    const std::string path = writeTable("");
    auto result = runProgram({kOgrinfo, "-ro", "-al", "-oo", "ENCODING=CP850", path});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string& out = result.output;
    // GDAL counts the deleted record in the header's count but does not list it.
    EXPECT_NE(out.find("Feature Count: 5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("NOMBRE: String (30.0)\nCANTIDAD: Integer (7.0)\nIMPORTE: Real (10.2)\nPESO: Real (8.3)\n"
                       "FECHA: Date (10.0)\nACTIVO: String (1.0)\nNOTAS: String (10.0)\n"),
              std::string::npos)
        << out;

    // A blank date is an unset field (no line); a memo shows its block number.
    std::ostringstream expected;
    int fid = 0;
    for (const Row& r : kRows) {
        if (r.deleted) {
            ++fid;
            continue;
        }
        std::string date = isoDate(r.date);
        std::replace(date.begin(), date.end(), '-', '/');
        expected << "OGRFeature(ventas):" << fid++ << "\n";
        expected << "  NOMBRE (String) = " << (*r.name ? r.name : "(null)") << "\n";
        expected << "  CANTIDAD (Integer) = " << r.quantity << "\n";
        expected << "  IMPORTE (Real) = " << FixedText(r.amount, 2) << "\n";
        expected << "  PESO (Real) = " << FixedText(r.weight, 3) << "\n";
        if (date != "None") expected << "  FECHA (Date) = " << date << "\n";
        expected << "  ACTIVO (String) = " << (r.active ? "T" : "F") << "\n";
        expected << "  NOTAS (String) = 0\n\n";
    }
    const std::size_t first = out.find("OGRFeature(");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.substr(first), expected.str());
}
