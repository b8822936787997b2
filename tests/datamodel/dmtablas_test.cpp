// The data module's tables opened in an empty data folder: a stand-alone terminal creates
// every file with its declared fields and tags, a network terminal creates none (except
// the two tables that are always created) and its opens fail with the engine's error; the
// files read in an independent reader field for field.
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/datamodel/dmtablas_fixture.h"

using namespace datamodel;

namespace {

class dmtablas : public dmtest::ModuleTest {};

struct CreatedFile {
    const TableDecl* decl;  // the first component that opens the file creates it
    std::string path;
};

// The files of the module, each with the component that creates it (module order).
std::vector<CreatedFile> filesByCreator(const std::string& dataFolder, const std::string& yearFolder)
{
    std::vector<CreatedFile> out;
    std::set<std::string> seen;
    for (const TableDecl& t : ModuleTables()) {
        const std::string path = (t.folder == Folder::Data ? dataFolder : yearFolder) + "/" + t.file;
        if (seen.insert(path).second) out.push_back({&t, path});
    }
    return out;
}

bool hasMemo(const TableDecl& t)
{
    for (const DbfColumn& c : t.columns)
        if (c.type == 'M') return true;
    return false;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned u8(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b.at(at)); }
unsigned u16(const std::string& b, std::size_t at) { return u8(b, at) | (u8(b, at + 1) << 8); }

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The header of a created table against its declaration: an empty table with exactly the
// declared columns (a date column kept in 8 characters) and its record length.
void expectHeader(const std::string& path, const TableDecl& t)
{
    SCOPED_TRACE(path);
    const std::string b = readFile(path);
    ASSERT_GE(b.size(), 32u);
    const std::size_t n = t.columns.size();
    EXPECT_EQ(u8(b, 0), hasMemo(t) ? 0x8Bu : 0x03u);
    EXPECT_EQ(u16(b, 4) | (u16(b, 6) << 16), 0u);  // no records
    EXPECT_EQ(u16(b, 8), 32 + 32 * n + 1);
    EXPECT_EQ(static_cast<int>(u16(b, 10)), t.RecordLength());
    ASSERT_GE(b.size(), 32 + 32 * n + 1);
    EXPECT_EQ(u8(b, 32 + 32 * n), 0x0Du);
    for (std::size_t i = 0; i < n; ++i) {
        const DbfColumn& c = t.columns[i];
        const std::string d = b.substr(32 + 32 * i, 32);
        EXPECT_EQ(d.substr(0, 11), c.name + std::string(11 - c.name.size(), '\0'));
        EXPECT_EQ(d[11], c.type) << c.name;
        EXPECT_EQ(static_cast<int>(u8(d, 16)), c.DiskWidth()) << c.name;
        EXPECT_EQ(static_cast<int>(u8(d, 17)), c.decimals) << c.name;
    }
}

// The tags of an .mdx file as IndexList lines, read from the file itself: the tag table
// from offset 512 (entry i at 512 + 32 i, block number then name), each tag header at its
// block (flags at 8: 0x08 descending, 0x40 unique; key at 24; FOR at 762 when byte 245 is
// set).
std::vector<std::string> mdxTags(const std::string& path)
{
    const std::string b = readFile(path);
    std::vector<std::string> lines;
    if (b.size() < 2048) return lines;
    auto text = [&](std::size_t at, std::size_t max) {
        const std::string s = b.substr(at, max);
        return s.substr(0, s.find('\0'));
    };
    const unsigned count = u8(b, 28);
    for (unsigned i = 1; i <= count; ++i) {
        const std::size_t entry = 512 + 32 * i;
        const std::size_t block = u16(b, entry) | (u16(b, entry + 2) << 16);
        const std::size_t th = block * 512;
        const unsigned flags = u8(b, th + 8);
        lines.push_back(text(entry + 4, 11) + ((flags & 0x08) ? ",T," : ",F,") + ((flags & 0x40) ? "T," : "F,") +
                        text(th + 24, 220));
        lines.push_back(u8(b, th + 245) ? text(th + 762, 220) : std::string());
    }
    return lines;
}

// The .dbf and .dbt files of a folder (the index files are checked on their own).
std::vector<std::string> tableAndMemoFiles(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& name : dmtest::filesIn(folder)) {
        const std::string ext = upper(name.substr(name.size() - 4));
        if (ext == ".DBF" || ext == ".DBT") out.push_back(name);
    }
    return out;
}

std::vector<std::string> upperLines(std::vector<std::string> lines)
{
    for (std::string& l : lines) l = upper(l);
    return lines;
}

}  // namespace

TEST_F(dmtablas, TheModuleHoldsItsComponentsClosedAndConfigured)
{
    ASSERT_EQ(dm->Tables().size(), 32u);
    for (engine::TDvDbf* t : dm->Tables()) {
        const TableDecl& d = dm->Decl(*t);
        SCOPED_TRACE(d.component);
        EXPECT_EQ(t->Name(), d.component);
        EXPECT_FALSE(t->Active());
        EXPECT_EQ(t->DbfFields, d.DbfFields());
        EXPECT_EQ(t->IndexList, d.IndexList());
        EXPECT_EQ(t->HideDeletedRecs(), d.component != "TEMP_FP");
        EXPECT_EQ(t->ReadOnly(), d.component == "TEMP_ARTICULOS");
        EXPECT_EQ(t->AutoCalcFields(), d.component != "TEMP_CLIENTES");
        EXPECT_FALSE(t->Exclusive());
        EXPECT_FALSE(t->ShowProgress);
        EXPECT_EQ(t->TableLanguage, engine::TDvTableLanguage::tlOem);
        const bool always = d.component == "TB_IMPAGADOS" || d.component == "TB_PAGADOS";
        EXPECT_EQ(t->CreateIndex, always ? engine::TDvFileDataSet::TCreateIndexType::ciAlways
                                         : engine::TDvFileDataSet::TCreateIndexType::ciNotFound);
        ASSERT_EQ(t->FieldCount(), static_cast<int>(d.fields.size()));
        for (int i = 0; i < t->FieldCount(); ++i) {
            const platform::Field& f = t->GetField(i);
            EXPECT_EQ(f.FieldName(), d.fields[i].fieldName);
            EXPECT_EQ(f.Name(), d.component + d.fields[i].fieldName);
            EXPECT_EQ(f.Calculated(), d.fields[i].kind == FieldKind::Calculated);
        }
    }
    EXPECT_EQ(dm->Table("TB_ARTICULOS"), &dm->TB_ARTICULOS);
    EXPECT_EQ(dm->Table("TEMP_FP"), &dm->TEMP_FP);
    EXPECT_EQ(dm->Table("TB_NADA"), nullptr);

    // Formats, masks, sizes and the required reference of the cash-sale line.
    auto& pvp = dynamic_cast<platform::NumericField&>(dm->TB_ARTICULOS.FieldByName("PVP0_EU"));
    EXPECT_EQ(pvp.DisplayFormat(), "##,###,##0.000");
    EXPECT_EQ(pvp.EditFormat(), "#######0.000");
    EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("ULT_C").EditMask(), "99/99/9999;1; ");
    EXPECT_EQ(dynamic_cast<platform::DateTimeField&>(dm->TB_ARTICULOS.FieldByName("ULT_C")).DisplayFormat(), "dd/mm/yyyy");
    EXPECT_EQ(dm->TB_CLIENTES.FieldByName("BANCO").Size(), 23);
    EXPECT_TRUE(dm->TB_CTDO_DET.FieldByName("REFERENCIA").Required());
    EXPECT_FALSE(dm->TB_CDTO_DET.FieldByName("REFERENCIA").Required());
}

TEST_F(dmtablas, AStandAloneTerminalCreatesEveryFileWithItsDeclaredFields)
{
    menu.dirRed = "  \t ";  // blanks only: stand-alone
    for (engine::TDvDbf* t : dm->Tables()) {
        SCOPED_TRACE(t->Name());
        ASSERT_NO_THROW(t->Open());
        EXPECT_TRUE(t->Active());
        EXPECT_TRUE(t->IsEmpty());
        EXPECT_TRUE(t->CreateIfNotFound);
        t->Close();
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    std::set<std::string> expectedData, expectedYear;
    for (const CreatedFile& f : filesByCreator(dataFolder(), yearFolder())) {
        expectHeader(f.path, *f.decl);
        std::set<std::string>& into = f.decl->folder == Folder::Data ? expectedData : expectedYear;
        const std::string stem = f.decl->file.substr(0, f.decl->file.size() - 4);
        into.insert(f.decl->file);
        if (hasMemo(*f.decl)) into.insert(stem + ".dbt");
    }
    std::vector<std::string> data = tableAndMemoFiles(dataFolder());
    std::vector<std::string> year = tableAndMemoFiles(yearFolder());
    EXPECT_EQ(std::set<std::string>(data.begin(), data.end()), expectedData);
    EXPECT_EQ(std::set<std::string>(year.begin(), year.end()), expectedYear);
    EXPECT_EQ(expectedData.count("datos_fp.dbf") + expectedYear.count("datos_fp.dbf"), 2u);
    EXPECT_EQ(expectedYear.count("datos_PDCC.dbf"), 1u);  // new files take the case they are given
}

TEST_F(dmtablas, EveryCreatedIndexHoldsTheDeclaredTags)
{
    for (engine::TDvDbf* t : dm->Tables()) {
        t->Open();
        t->Close();
    }
    for (const CreatedFile& f : filesByCreator(dataFolder(), yearFolder())) {
        SCOPED_TRACE(f.decl->component);
        const std::string dbf = readFile(f.path);
        EXPECT_EQ(u8(dbf, 28), 1u);  // production index flag
        const std::string mdx = f.path.substr(0, f.path.size() - 4) + ".mdx";
        EXPECT_TRUE(std::filesystem::exists(mdx));
        EXPECT_EQ(upperLines(mdxTags(mdx)), upperLines(f.decl->IndexList()));
    }
}

TEST_F(dmtablas, TheSecondViewsUseTheTagsTheFileAlreadyHas)
{
    dm->TB_ARTICULOS.Open();
    dm->TB_ARTICULOS.Close();
    dm->TEMP_ARTICULOS.Open();
    EXPECT_TRUE(dm->TEMP_ARTICULOS.SetOrderToTag("DATOS_A9"));  // only TB_ARTICULOS declares it
    dm->TEMP_ARTICULOS.Close();

    // Opened first, the view decides: its seven tags, its own fifth key.
    std::filesystem::remove(dataFolder() + "/datos_a.dbf");
    std::filesystem::remove(dataFolder() + "/datos_a.mdx");
    std::filesystem::remove(dataFolder() + "/datos_a.dbt");
    dm->TEMP_ARTICULOS.Open();
    dm->TEMP_ARTICULOS.Close();
    const std::vector<std::string> lines = mdxTags(dataFolder() + "/datos_a.mdx");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(upper(lines[0]), "DATOS_A1,F,F,CODIGO");
    EXPECT_EQ(upper(lines[8]), "DATOS_A5,F,F,STR(FAMILIA) + DESCRIPCIO");
}

TEST_F(dmtablas, ANetworkTerminalCreatesNothingAndItsOpensFail)
{
    menu.dirRed = "//servidor/vendaro";
    for (engine::TDvDbf* t : dm->Tables()) {
        const TableDecl& d = dm->Decl(*t);
        if (d.alwaysCreate) continue;
        SCOPED_TRACE(d.component);
        const std::string path = folderOf(d) + "/" + d.file;
        EXPECT_EQ(dmtest::raisedText([&] { t->Open(); }),
                  "Dataset error: Error # 2 (File not found)\r\nFailure to open " + path + " [USE/OpenDbf]");
        EXPECT_FALSE(t->Active());
        EXPECT_FALSE(t->CreateIfNotFound);
    }
    EXPECT_TRUE(dmtest::filesIn(dataFolder()).empty());
    EXPECT_TRUE(dmtest::filesIn(yearFolder()).empty());

    // The transfers and the cash work table are created on every terminal.
    dm->TB_TRASPASO.Open();
    dm->TEMP_FP.Open();
    EXPECT_TRUE(dm->TB_TRASPASO.Active());
    EXPECT_TRUE(dm->TEMP_FP.Active());
    EXPECT_FALSE(dm->TB_CLIENTES.CreateIfNotFound);  // their handlers leave the others' switch alone
    EXPECT_EQ(tableAndMemoFiles(yearFolder()), (std::vector<std::string>{"datos_fp.dbf", "datos_tz.dbf"}));
    EXPECT_TRUE(dmtest::filesIn(dataFolder()).empty());
}

TEST_F(dmtablas, TheCreationSwitchFollowsTheLastOpenForEveryComponent)
{
    dm->TB_FAMILIAS.Open();
    for (engine::TDvDbf* t : dm->Tables()) EXPECT_TRUE(t->CreateIfNotFound) << t->Name();
    menu.dirRed = "X:";
    EXPECT_ANY_THROW(dm->TB_CLIENTES.Open());
    // Every component, the two always-created ones too until their own handler runs.
    for (engine::TDvDbf* t : dm->Tables()) EXPECT_FALSE(t->CreateIfNotFound) << t->Name();
    dm->TEMP_FP.Open();
    EXPECT_TRUE(dm->TEMP_FP.CreateIfNotFound);
    EXPECT_FALSE(dm->TB_TRASPASO.CreateIfNotFound);
    // An existing file opens on a network terminal as well.
    dm->TB_FAMILIAS.Close();
    EXPECT_NO_THROW(dm->TB_FAMILIAS.Open());
}

TEST_F(dmtablas, YearTablesFollowTheWorkYearAtEachOpen)
{
    dm->TB_CTDO_CAB.Open();
    EXPECT_EQ(dm->TB_CTDO_CAB.DbfFileName(), yearFolder() + "/datos_cc.dbf");
    dm->TB_CTDO_CAB.Close();
    menu.ano = 2015;
    std::filesystem::create_directories(yearFolder());
    dm->TB_CTDO_CAB.Open();
    EXPECT_EQ(dm->TB_CTDO_CAB.DbfFileName(), dataFolder() + "/2015/datos_cc.dbf");
    EXPECT_TRUE(std::filesystem::exists(dataFolder() + "/2015/datos_cc.dbf"));
}

TEST_F(dmtablas, TheCashWorkTableStartsEmptyAtEveryOpen)
{
    dm->TEMP_FP.Open();
    dm->TEMP_FP.Append();
    dm->TEMP_FP.FieldByName("CODIGO").SetAsInteger(1);
    dm->TEMP_FP.FieldByName("IMPORTE").SetAsFloat(12.5);
    dm->TEMP_FP.Post();
    EXPECT_EQ(dm->TEMP_FP.RecordCount(), 1);
    dm->TEMP_FP.Close();
    dm->TEMP_FP.Open();
    EXPECT_TRUE(dm->TEMP_FP.IsEmpty());
    EXPECT_EQ(dm->TEMP_FP.RecordCount(), 0);
}

TEST_F(dmtablas, QuantityFormatsFollowOptionSeven)
{
    struct Case {
        char option;
        const char* stock;
        const char* line;
    } cases[] = {{'S', "1.234,25", "2,50"}, {'N', "1.234", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        menu.opciones[6] = c.option;
        dm->TB_ARTICULOS.Open();
        dm->TB_ARTICULOS.Append();
        dm->TB_ARTICULOS.FieldByName("EXISTENCIA").SetAsFloat(1234.25);
        EXPECT_EQ(dm->TB_ARTICULOS.FieldByName("EXISTENCIA").DisplayText(), c.stock);
        dm->TB_ARTICULOS.Cancel();
        dm->TB_ARTICULOS.Close();
        dm->TB_PED_DET.Open();
        dm->TB_PED_DET.Append();
        dm->TB_PED_DET.FieldByName("RECIBIDO").SetAsFloat(2.5);
        EXPECT_EQ(dm->TB_PED_DET.FieldByName("RECIBIDO").DisplayText(), c.line);
        dm->TB_PED_DET.Cancel();
        dm->TB_PED_DET.Close();
    }
    // The customer-order lines keep no quantity format.
    dm->TB_PEDC_DET.Open();
    EXPECT_EQ(dynamic_cast<platform::NumericField&>(dm->TB_PEDC_DET.FieldByName("CANTIDAD")).DisplayFormat(), "");
}

TEST_F(dmtablas, ABankAccountKeepsTheFieldObjectsSize)
{
    dm->TB_CLIENTES.Open();
    dm->TB_CLIENTES.Append();
    dm->TB_CLIENTES.FieldByName("BANCO").SetAsString("ES12 3456 7890 1234 5678 9012");
    dm->TB_CLIENTES.Post();
    EXPECT_EQ(dm->TB_CLIENTES.FieldByName("BANCO").AsString(), "ES12 3456 7890 1234 567");
    dm->TB_CLIENTES.Close();
    // The second view declares the column 23 wide: it creates the file so when it is first.
    std::filesystem::remove(dataFolder() + "/datos_c.dbf");
    std::filesystem::remove(dataFolder() + "/datos_c.dbt");
    std::filesystem::remove(dataFolder() + "/datos_c.mdx");
    dm->TEMP_CLIENTES.Open();
    dm->TEMP_CLIENTES.Close();
    const std::string b = readFile(dataFolder() + "/datos_c.dbf");
    const std::size_t banco = 32 + 32 * static_cast<std::size_t>(FindTable("TB_CLIENTES")->Column("BANCO") -
                                                                 FindTable("TB_CLIENTES")->columns.data());
    EXPECT_EQ(b.substr(banco, 5), "BANCO");
    EXPECT_EQ(u8(b, banco + 16), 23u);
}

// --- An independent reader ----------------------------------------------------------------

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Prints the fields of every table named, then its record count.
constexpr const char* kDbfreadFields = R"(
import sys, dbfread
for path in sys.argv[1:]:
    t = dbfread.DBF(path, encoding='cp850', char_decode_errors='strict')
    print('TABLE', path.rsplit('/', 1)[1], sep='|')
    for f in t.fields:
        print(f.name, f.type, f.length, f.decimal_count, sep='|')
    print('RECORDS', len(list(t)), sep='|')
)";

}  // namespace

TEST_F(dmtablas, DbfreadReadsEveryCreatedTableFieldForField)
{
    for (engine::TDvDbf* t : dm->Tables()) {
        t->Open();
        t->Close();
    }
    std::vector<std::string> args = {kPython, "-c", kDbfreadFields};
    std::ostringstream expected;
    for (const CreatedFile& f : filesByCreator(dataFolder(), yearFolder())) {
        args.push_back(f.path);
        expected << "TABLE|" << f.decl->file << "\n";
        for (const DbfColumn& c : f.decl->columns)
            expected << c.name << "|" << c.type << "|" << c.DiskWidth() << "|" << c.decimals << "\n";
        expected << "RECORDS|0\n";
    }
    const testsupport::ProgramResult result = testsupport::runProgram(args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, expected.str());
}
