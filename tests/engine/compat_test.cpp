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
#include "engine/memoblob.h"
#include "engine/startup.h"
#include "engine/tablecmds.h"
#include "engine/timedate.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "tests/engine/mdxfixture.h"
#include "tests/engine/memofixture.h"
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
        std::vector<TDbfField> fields = {{"NOMBRE", 'C', 30, 0}, {"CANTIDAD", 'N', 7, 0}, {"IMPORTE", 'N', 10, 2},
                                         {"PESO", 'F', 8, 3},    {"FECHA", 'D', 8, 0},    {"ACTIVO", 'L', 1, 0},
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

// --- Memo files ---------------------------------------------------------------------------

namespace {

// Prints each live record's name and memo text. dbfread returns a dBase IV memo with the
// 8 bytes after its text too (it counts the group header in the length), so the script
// cuts it to the length the group header gives.
constexpr const char* kDbfreadMemoScript = R"(
import sys, struct, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp850', char_decode_errors='strict')
raw = dbfread.DBF(sys.argv[1], raw=True)
dbt = open(t.memofilename, 'rb').read() if t.memofilename else b''
for r, rr in zip(t, raw):
    m = r['NOTAS']
    if m is None:
        print('REC', r['NOMBRE'], 'None', sep='|')
        continue
    if isinstance(m, bytes):
        m = m.decode('cp850')
    if t.header.dbversion in (0x8b, 0x8c):
        at = int(rr['NOTAS']) * 512
        m = m[:struct.unpack('<I', dbt[at + 4:at + 8])[0] - 8]
    print('REC', r['NOMBRE'], repr(m), sep='|')
)";

struct MemoRow {
    const char* name;
    std::string text;  // UTF-8
};

const MemoRow kMemoRows[] = {
    {"UNO", "Hola"},
    {"DOS", "Línea con acentos: Ñandú, café\r\nsegunda línea"},
    {"TRES", ""},
    {"CUATRO", std::string(1500, 'x') + " fin"},
};

// Writes notas.dbf in the format with one record per row, memos added by the engine and
// one written through the BLOB stream, all in OEM.
std::string writeMemoTable(const testsupport::ScratchDir& dir, const memofixture::Format& f)
{
    using namespace memofixture;
    writeFiles(dir, f, {});
    MemoTable t;
    open(t, dir, f);
    std::vector<std::string> records;
    for (const MemoRow& r : kMemoRows) {
        const std::int32_t block = AddMemo(t.table, *t.memo, platform::ansiToOem(platform::utf8ToAnsi(r.text)));
        records.push_back(record(r.name, block));
    }
    {
        MemoBlobStream s(t.table, t.memo.get(), 0, BlobMode::Write, true);
        const std::string ansi = platform::utf8ToAnsi("Escrito por el flujo: ¿qué tal?");
        s.Write(ansi.data(), ansi.size());
        s.Finish();
        records.push_back(record("FLUJO", s.Block()));
    }
    t.close();
    writeFiles(dir, f, records, 512, "notas", false);  // the table again, now with the blocks
    return dir.file("notas.dbf");
}

}  // namespace

TEST_F(compat, DbfreadReadsTheMemosTheEngineWrote)
{
    for (const memofixture::Format& f : memofixture::kFormats) {
        SCOPED_TRACE(f.name);
        ScratchDir d;
        writeMemoTable(d, f);
        auto result = runProgram({kPython, "-c", kDbfreadMemoScript, d.file("notas.dbf")});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        std::ostringstream expected;
        auto pyRepr = [](const std::string& s) {
            std::string out = "'";
            for (char c : s) {
                if (c == '\r') out += "\\r";
                else if (c == '\n') out += "\\n";
                else out += c;
            }
            return out + "'";
        };
        for (const MemoRow& r : kMemoRows)
            expected << "REC|" << r.name << "|" << (r.text.empty() ? "None" : pyRepr(r.text)) << "\n";
        expected << "REC|FLUJO|" << pyRepr("Escrito por el flujo: ¿qué tal?") << "\n";
        EXPECT_EQ(result.output, expected.str());
    }
}

TEST_F(compat, DbfreadReadsATableAndItsMemosAfterAPack)
{
    for (const memofixture::Format& f : memofixture::kFormats) {
        SCOPED_TRACE(f.name);
        ScratchDir d;
        const std::string path = writeMemoTable(d, f);
        std::string bytes = d.read("notas.dbf");
        const std::size_t headerLength = 32 + 32 * 2 + 1, recordLength = 21;
        bytes[headerLength + recordLength] = '*';  // DOS
        d.write("notas.dbf", bytes);
        Select(1);
        UseRequest request;
        request.path = path;
        Use(request);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_TRUE(Pack()) << LastErrorText();
        CloseAllAreas();
        const std::string packed = d.read("notas.dbf");
        EXPECT_EQ(packed.size(), headerLength + 4 * recordLength + 1);  // the deleted record is gone
        EXPECT_EQ(packed.find("DOS"), std::string::npos);
        auto result = runProgram({kPython, "-c", kDbfreadMemoScript, path});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        std::ostringstream expected;
        expected << "REC|UNO|'Hola'\nREC|TRES|None\nREC|CUATRO|'" << kMemoRows[3].text << "'\n"
                 << "REC|FLUJO|'Escrito por el flujo: ¿qué tal?'\n";
        EXPECT_EQ(result.output, expected.str());
    }
}

TEST_F(compat, OgrinfoShowsTheMemoBlocksTheEngineWrote)
{
    for (const memofixture::Format& f : memofixture::kFormats) {
        if (f.version == 0xF5) continue;
        SCOPED_TRACE(f.name);
        ScratchDir d;
        const std::string path = writeMemoTable(d, f);
        auto result = runProgram({kOgrinfo, "-ro", "-al", "-oo", "ENCODING=CP850", path});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // GDAL does not read memo files: it shows each memo field's block number, and an
        // unset field for a record without memo.
        const std::string dbf = d.read("notas.dbf");
        std::ostringstream expected;
        const char* names[] = {"UNO", "DOS", "TRES", "CUATRO", "FLUJO"};
        for (int r = 0; r < 5; ++r) {
            const std::int32_t block = memofixture::storedBlock(dbf, r + 1);
            expected << "OGRFeature(notas):" << r << "\n  NOMBRE (String) = " << names[r]
                     << "\n  NOTAS (String) = " << (block ? std::to_string(block) : "(null)") << "\n\n";
        }
        EXPECT_GT(memofixture::storedBlock(dbf, 5), 0);
        const std::size_t first = result.output.find("OGRFeature(");
        ASSERT_NE(first, std::string::npos) << result.output;
        EXPECT_EQ(result.output.substr(first), expected.str());
    }
}

namespace {

constexpr const char* kPerl = "/usr/bin/perl";
constexpr const char* kPrlimit = "/usr/bin/prlimit";

// Walks one tag of an .mdx file with Perl's XBase::Index: one line per entry, record
// number then key.
constexpr const char* kXbaseIndexScript = R"(
use XBase::Index;
my $i = XBase::Index->new($ARGV[0], tag => $ARGV[1]) or die XBase::Index->errstr;
$i->prepare_select;
while (my ($k, $v) = $i->fetch) { print "$v|$k\n"; }
)";

}  // namespace

// The reader walks the character tags in the engine's order; numeric and date keys it
// returns as raw bytes, so only character tags are compared.
TEST_F(compat, XbaseIndexWalksTheEnginesCharacterTags)
{
    testmdx::FileAreas areas;
    RegisterIndexHooks();
    std::vector<std::vector<std::string>> rows;
    std::uint32_t seed = 5;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::string code = std::to_string(seed % 1000);
        rows.push_back({code, i % 3 == 0 ? "Pe\xf1"
                                           "a " +
                                               code
                                         : "nombre " + code});
    }
    TDbfTable& t = areas.create(1, dir.file("arts.dbf"), {{"CODIGO", 'C', 6, 0}, {"NOMBRE", 'C', 20, 0}}, rows);
    t.oem = true;
    const std::vector<TagDefinition> tags = {{"CODIGO", "CODIGO"},
                                             {"NOMBRE", "UPPER(NOMBRE)"},
                                             {"BAJANDO", "NOMBRE", "", true, false},
                                             {"UNICO", "CODIGO", "", false, true},
                                             {"PENAS", "NOMBRE+CODIGO", "LEFT(NOMBRE, 2) = \"Pe\""}};
    ASSERT_TRUE(MakeIndexAndOpen(tags, ""));
    const std::string mdx = dir.file("arts.mdx");
    for (int tag = 1; tag <= static_cast<int>(tags.size()); ++tag) {
        const std::string& name = tags[static_cast<std::size_t>(tag - 1)].name;
        SCOPED_TRACE(name);
        Set_Order_To(tag);
        std::ostringstream expected;
        for (std::int32_t r = FindFirstRec(); !Indexes().eof() && r >= 1 && r <= t.recordCount; r = FindNextRec()) {
            GetDbfRecord(t, r);
            expected << r << "|";
            // The key bytes as the tag stores them (OEM for this table).
            std::string key;
            key.assign(reinterpret_cast<const char*>(t.record.data()) + 1, 26);
            const std::string code = key.substr(0, 6), nombre = key.substr(6, 20);
            std::string k;
            if (name == "CODIGO" || name == "UNICO") k = code;
            else if (name == "NOMBRE") k = platform::ansiUpper(nombre);
            else if (name == "BAJANDO") k = nombre;
            else k = nombre + code;
            expected << platform::ansiToOem(k) << "\n";
        }
        auto result = runProgram({kPrlimit, "--as=536870912", kPerl, "-e", kXbaseIndexScript, mdx, name});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, expected.str());
        EXPECT_GT(result.output.size(), 1000u);
    }
}
