/*
 * Pins the declared dBASE tables of the data module to literal values and to rules that the
 * declarations must keep among themselves. The checks move from the declarations (files, columns,
 * index tags, field objects) to what is derived from them: record lengths, paths, quantity formats
 * and the plan for opening a table. Most tests look up one component by name for exact values,
 * then walk the whole table list for the general rules, so a new or changed declaration usually
 * has to be entered in several tests. The open plans take folder, work year, network folder and
 * options from a fake menu. The last two tests change process-wide state, the menu pointer and the
 * format settings, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "datamodel/udatos_schema.h"
#include "datamodel/udatos_settings.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/formats.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/support/testsupport.h"

using namespace datamodel;

namespace {

using testsupport::FakeMenu;

const TableDecl& table(const std::string& component)
{
    // FindTable answers an unknown name with a null pointer. Throwing here turns a misspelt
    // component into a failed test that names it, and lets callers chain straight into the
    // reference without a null check.
    const TableDecl* t = FindTable(component);
    if (!t) throw std::runtime_error("no table " + component);
    return *t;
}

std::string lower(std::string s)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 may give.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes a plain function pointer, which is enough for lambdas that capture nothing. Returning the
// names rather than a count means a failed comparison shows which component has the unexpected
// setting.
std::set<std::string> componentsWhere(bool (*pred)(const TableDecl&))
{
    // A set makes the result independent of the order in which the tables are declared, so callers
    // can compare it with a literal set.
    std::set<std::string> out;
    for (const TableDecl& t : ModuleTables())
        if (pred(t)) out.insert(t.component);
    return out;
}

// Names in an expression that are not followed by "(" (after blanks): the columns it reads.
std::vector<std::string> columnNamesIn(const std::string& expr)
{
    // Example: "DTOS (FECHA)+tienda_o+ TIENDA_D" gives FECHA, tienda_o and TIENDA_D. DTOS is
    // dropped because the first character after its blank is a parenthesis. Names keep their
    // spelling and come out in reading order, repeats included.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < expr.size();) {
        // A name starts with a letter or underscore but may go on with digits, so the 0 in
        // "VAL(n_albaran) >0" is passed over while a name such as DATOS_1 would stay whole.
        if (std::isalpha(static_cast<unsigned char>(expr[i])) || expr[i] == '_') {
            std::size_t j = i;
            while (j < expr.size() && (std::isalnum(static_cast<unsigned char>(expr[j])) || expr[j] == '_')) ++j;
            std::size_t k = j;
            while (k < expr.size() && expr[k] == ' ') ++k;
            // The end of the expression is tested first: a name that closes the string has no next
            // character and counts as a column.
            if (k >= expr.size() || expr[k] != '(') names.push_back(expr.substr(i, j - i));
            // Scanning resumes right after the name, not after the parenthesis, so the arguments
            // of a function are read in the following rounds.
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

}  // namespace

TEST(schema, ComponentsFilesAndFolders)
{
    const auto& tables = ModuleTables();
    // The counts hang together: 13 data and 19 year components make 32, while 10 and 18 files make
    // 28. The difference of four is the four files that have two components, so adding a table
    // means changing the matching figures together.
    ASSERT_EQ(tables.size(), 32u);
    std::set<std::string> names;
    std::map<Folder, std::set<std::string>> files;
    std::map<Folder, int> components;
    std::map<std::string, int> perFile;
    for (const TableDecl& t : tables) {
        names.insert(t.component);
        // Lower case makes two spellings of one file count once. The per-file map below keeps the
        // declared spelling, so two components of a shared file must also spell it alike to be
        // found as a pair.
        files[t.folder].insert(lower(t.file));
        ++components[t.folder];
        // The folder prefix keeps the two files called datos_fp.dbf apart; without it they would
        // be counted as one shared file.
        ++perFile[(t.folder == Folder::Data ? "data/" : "year/") + t.file];
    }
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(components[Folder::Data], 13);
    EXPECT_EQ(files[Folder::Data].size(), 10u);
    EXPECT_EQ(components[Folder::Year], 19);
    EXPECT_EQ(files[Folder::Year].size(), 18u);
    EXPECT_EQ(files[Folder::Data].size() + files[Folder::Year].size(), 28u);
    // Data-folder tables come first.
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(tables[i].folder, i < 13 ? Folder::Data : Folder::Year) << tables[i].component;

    // Four files are reached through a second component.
    std::set<std::string> shared;
    for (const auto& [file, n] : perFile)
        if (n > 1) shared.insert(file);
    EXPECT_EQ(shared,
              (std::set<std::string>{"data/datos_a.dbf", "data/datos_c.dbf", "data/datos_r.dbf", "year/datos_pc.dbf"}));

    // "datos_fp.dbf" names two different files.
    EXPECT_EQ(table("TB_FPAGOS").file, "datos_fp.dbf");
    EXPECT_EQ(table("TB_FPAGOS").folder, Folder::Data);
    EXPECT_EQ(table("TEMP_FP").file, "datos_fp.dbf");
    EXPECT_EQ(table("TEMP_FP").folder, Folder::Year);
    // Same file name, different layout: opening one through the other's declaration would read the
    // wrong columns, so the folder is part of a file's identity.
    EXPECT_NE(table("TB_FPAGOS").DbfFields(), table("TEMP_FP").DbfFields());

    // File names keep their spelling.
    EXPECT_EQ(table("TB_PED_CAB").file, "datos_PDC.dbf");
    EXPECT_EQ(table("TB_PEDC_DET").file, "datos_PDCD.dbf");
    EXPECT_EQ(table("TB_CONTROL").file, "control.dbf");
    EXPECT_EQ(FindTable("TB_NADA"), nullptr);
}

TEST(schema, ComponentSettings)
{
    // Each line compares the full set of exceptions to a default. A component that gains or loses
    // the setting fails the test even if its own name appears nowhere here.
    EXPECT_EQ(componentsWhere([](const TableDecl& t) { return !t.hideDeletedRecs; }), std::set<std::string>{"TEMP_FP"});
    EXPECT_EQ(componentsWhere([](const TableDecl& t) { return t.readOnly; }), std::set<std::string>{"TEMP_ARTICULOS"});
    EXPECT_EQ(componentsWhere([](const TableDecl& t) { return !t.autoCalcFields; }), std::set<std::string>{"TEMP_CLIENTES"});
    EXPECT_EQ(componentsWhere([](const TableDecl& t) { return t.createIndex == CreateIndex::Always; }),
              (std::set<std::string>{"TB_IMPAGADOS", "TB_PAGADOS"}));
    EXPECT_EQ(componentsWhere([](const TableDecl& t) { return t.alwaysCreate; }),
              (std::set<std::string>{"TB_TRASPASO", "TEMP_FP"}));
    EXPECT_EQ(componentsWhere([](const TableDecl& t) { return t.freshAtOpen; }), std::set<std::string>{"TEMP_FP"});
    for (const TableDecl& t : ModuleTables()) {
        EXPECT_FALSE(t.showProgress) << t.component;
        EXPECT_FALSE(t.exclusive) << t.component;
        EXPECT_EQ(t.tableLanguage, TableLanguage::Oem) << t.component;
    }
}

TEST(schema, FieldListLines)
{
    // A line holds name, type, width and decimals in that order, for instance "codigo_f, N, 3, 0"
    // for a three-digit number without decimals.
    EXPECT_EQ(table("TB_FAMILIAS").DbfFields(), (std::vector<std::string>{"codigo_f, N, 3, 0", "familia, C, 50, 0"}));
    EXPECT_EQ(table("TEMP_FP").DbfFields(),
              (std::vector<std::string>{"codigo, N, 3, 0", "fpago, C, 50, 0", "importe, N, 9, 2"}));
    // The subscripts count from zero, so notas has to be the 28th column. Inserting a column
    // earlier in the declaration moves it and fails here, which also guards the physical column
    // order.
    EXPECT_EQ(table("TB_CLIENTES").DbfFields()[27], "notas, M, 10, 0");
    EXPECT_EQ(table("TB_CLIENTES").DbfFields()[13], "ult_compra, D, 10, 0");
    EXPECT_EQ(table("TB_FAC_CTDO").DbfFields()[29], "pagada, L, 1, 0");
    EXPECT_EQ(table("TB_ARTICULOS").DbfFields()[8], "costo_eu, N, 10, 3");

    // Every line is one the table component takes without correcting it.
    for (const TableDecl& t : ModuleTables()) {
        std::set<std::string> seen;
        for (const std::string& line : t.DbfFields()) {
            SCOPED_TRACE(t.component + ": " + line);
            // Three commas mean exactly four parts. A column name containing a comma would shift
            // the parts after it.
            EXPECT_EQ(std::count(line.begin(), line.end(), ','), 3);
        }
        for (const DbfColumn& c : t.columns) {
            SCOPED_TRACE(t.component + "." + c.name);
            // insert reports false in second when the name is already in the set, so the second
            // occurrence of a column is the one reported.
            EXPECT_TRUE(seen.insert(c.name).second) << "column twice";
            EXPECT_LE(c.name.size(), 10u);
            EXPECT_NE(std::string("CNDLM").find(c.type), std::string::npos);
            if (c.type == 'D' || c.type == 'M') {
                // Dates and memos are both declared with width 10. For a date that is not the
                // stored size: the record holds 8 bytes, as the record length test counts.
                EXPECT_EQ(c.width, 10);
            }
            if (c.type == 'L') {
                EXPECT_EQ(c.width, 1);
            }
            if (c.type == 'C') {
                EXPECT_LE(c.width, 254);
            }
            if (c.type != 'N') {
                EXPECT_EQ(c.decimals, 0);
            }
            if (c.type == 'N') {
                EXPECT_LE(c.width, 20);
                if (c.decimals > 0) {
                    // In a dBASE numeric column the width includes the decimal point, so a
                    // difference of 2 leaves one place for the point and one for a digit before
                    // it. "costo_eu, N, 10, 3" leaves 7, that is six places before the point.
                    EXPECT_GE(c.width - c.decimals, 2);
                }
            }
        }
    }
}

TEST(schema, RecordLengths)
{
    // Lengths are written as sums so they can be compared with the columns. The leading 1 is the
    // deletion mark that starts each dBASE record: TB_FAMILIAS is 1 + 3 + 50 = 54 bytes. A length
    // of 0 means that only the number of columns is checked for that row.
    struct {
        const char* component;
        std::size_t columns;
        int length;
    } cases[] = {
        {"TB_FAMILIAS", 2, 1 + 3 + 50},
        {"TB_FPAGOS", 3, 1 + 3 + 50 + 1},
        {"TB_REFERENCIA", 6, 1 + 6 + 13 + 80 + 50 + 7 + 15},
        {"TB_CONTABLE", 14, 1 + 1 + 2 + 11 * 13 + 100},
        {"TB_CONTROL", 79,
         1 + 4 + 8 * 5 + 6 * 8 + 10 + 2 * 3 + 3 * 6 + 3 * 40 + 5 + 30 + 2 * 9 + 13 + 10 + 1 + 1 + 2 * 100 + 20 * 25 +
             20 * 10 + 1 + 2 + 6 + 2 + 2},
        {"TB_COMPRAS_CAB", 4, 1 + 15 + 8 + 6 + 6},
        {"TB_CAJA", 17, 1 + 8 + 15 * 9 + 1},
        {"TEMP_FP", 3, 1 + 3 + 50 + 9},
        {"TB_IMPAGADOS", 7, 1 + 3 + 6 + 4 + 45 + 8 + 9 + 9},
        {"TB_CLIENTES", 30, 0},
        {"TB_ARTICULOS", 51, 0},
        {"TB_CDTO_CAB", 35, 0},
        {"TB_FAC_CDTO", 34, 0},
        {"TB_TRASPASO", 39, 0},
    };
    for (const auto& c : cases) {
        const TableDecl& t = table(c.component);
        EXPECT_EQ(t.columns.size(), c.columns) << c.component;
        if (c.length) {
            EXPECT_EQ(t.RecordLength(), c.length) << c.component;
        }
    }
    // The views share the file's record, except the narrower bank column of TEMP_CLIENTES.
    EXPECT_EQ(table("TEMP_ARTICULOS").RecordLength(), table("TB_ARTICULOS").RecordLength());
    EXPECT_EQ(table("TEMP_REFERENCIA").RecordLength(), table("TB_REFERENCIA").RecordLength());
    EXPECT_EQ(table("TP_COMPRAS_CAB").RecordLength(), table("TB_COMPRAS_CAB").RecordLength());
    // The 5 bytes are banco, 28 wide in TB_CLIENTES and 23 in TEMP_CLIENTES.
    EXPECT_EQ(table("TEMP_CLIENTES").RecordLength(), table("TB_CLIENTES").RecordLength() - 5);
    for (const TableDecl& t : ModuleTables()) {
        // Recomputes the length from the columns for every table, which also covers the rows above
        // that give no length. A date adds 8 bytes whatever its declared width; the other types
        // add their width.
        int sum = 1;
        for (const DbfColumn& c : t.columns) sum += c.type == 'D' ? 8 : c.width;
        EXPECT_EQ(t.RecordLength(), sum) << t.component;
    }
}

TEST(schema, SharedFilesShareTheirColumns)
{
    EXPECT_EQ(table("TEMP_ARTICULOS").DbfFields(), table("TB_ARTICULOS").DbfFields());
    EXPECT_EQ(table("TEMP_REFERENCIA").DbfFields(), table("TB_REFERENCIA").DbfFields());
    EXPECT_EQ(table("TP_COMPRAS_CAB").DbfFields(), table("TB_COMPRAS_CAB").DbfFields());
    EXPECT_EQ(table("TP_COMPRAS_CAB").IndexList(), table("TB_COMPRAS_CAB").IndexList());
    auto a = table("TB_CLIENTES").DbfFields();
    auto b = table("TEMP_CLIENTES").DbfFields();
    // Stops the test on a difference in size, since the loop indexes both lists with the same
    // subscript.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Lines are compared place by place, so the two declarations must agree in order as well
        // as in content. The one line allowed to differ is matched by its full text, so changing
        // the wider banco means changing this condition too.
        if (a[i] == "banco, C, 28, 0") EXPECT_EQ(b[i], "banco, C, 23, 0");
        else EXPECT_EQ(a[i], b[i]);
    }
}

TEST(schema, IndexListLines)
{
    // Every tag takes two lines: "name,descending,unique,key" and then its FOR condition, which
    // stays as an empty line when there is none. "DATOS_1,F,T,codigo_f" is thus an ascending,
    // unique tag on codigo_f.
    EXPECT_EQ(table("TB_FAMILIAS").IndexList(),
              (std::vector<std::string>{"DATOS_1,F,T,codigo_f", "", "DATOS_2,F,F,familia", ""}));
    auto lines = table("TB_CTDO_DET").IndexList();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "DATOS_1,T,F,n_albaran+str(n_linea)");
    EXPECT_EQ(lines[1], "VAL(n_albaran) >0");
    // With two lines for each tag, subscript 5 is 2 * 2 + 1, the condition of the third tag.
    EXPECT_EQ(table("TB_CTDO_CAB").IndexList()[5], "n_albaranb > 0");
    EXPECT_EQ(table("TB_COMPRAS_DET").IndexList()[0], "DATOS_1,T,F,N_ALBARAN+STR(LINEA)");
    EXPECT_EQ(table("TEMP_FP").IndexList(), (std::vector<std::string>{"DATOS,F,T,CODIGO", ""}));

    // Read back as the table component reads them, the lines give the declared tags.
    for (const TableDecl& t : ModuleTables()) {
        auto list = t.IndexList();
        // The size has to be exact before the loop reads subscripts 2 * i and 2 * i + 1. An
        // omitted empty condition line would shift every tag after it.
        ASSERT_EQ(list.size(), 2 * t.tags.size());
        EXPECT_LE(t.tags.size(), 47u);
        std::set<std::string> names;
        for (std::size_t i = 0; i < t.tags.size(); ++i) {
            const std::string& line = list[2 * i];
            SCOPED_TRACE(t.component + ": " + line);
            // The two flags are one letter each, so everything after the name sits at a fixed
            // distance from the first comma. In "DATOS_1,T,F,n_albaran+str(n_linea)" the comma is
            // at 7, descending at 8, unique at 10, and the key runs from 12 to the end, which
            // would let a key contain commas of its own.
            std::size_t comma = line.find(',');
            ASSERT_NE(comma, std::string::npos);
            EXPECT_EQ(line.substr(0, comma), t.tags[i].name);
            EXPECT_LE(t.tags[i].name.size(), 10u);
            EXPECT_TRUE(names.insert(t.tags[i].name).second);
            EXPECT_EQ(line[comma + 1] == 'T', t.tags[i].descending);
            EXPECT_EQ(line[comma + 3] == 'T', t.tags[i].unique);
            EXPECT_EQ(line.substr(comma + 5), t.tags[i].key);
            EXPECT_LE(t.tags[i].key.size(), 220u);
            EXPECT_EQ(list[2 * i + 1], t.tags[i].forCondition);
        }
    }
}

// Works from both sides: the listed tags must match their key and condition exactly, and any tag
// not listed must be a plain column without a condition. A new compound key or FOR condition
// therefore fails until it is entered in the list. Since keys are written in either case, as in
// TIPO+ano+n_albaran, the column lookup has to find a name whatever its case.
TEST(schema, KeysAndConditions)
{
    // Every key and FOR condition reads columns of its own table.
    for (const TableDecl& t : ModuleTables())
        for (const TagDecl& tag : t.tags)
            for (const std::string& expr : {tag.key, tag.forCondition})
                for (const std::string& name : columnNamesIn(expr))
                    EXPECT_NE(t.Column(name), nullptr) << t.component << "." << tag.name << ": " << name;

    // The keys that are more than one column name, every FOR condition, and the flags.
    struct {
        const char* component;
        const char* tag;
        const char* key;
        const char* forCondition;
    } keys[] = {
        {"TB_ARTICULOS", "DATOS_A5", "str(familia) + referencia", ""},
        {"TB_ARTICULOS", "DATOS_A8", "str(familia) + descripcio", ""},
        {"TEMP_ARTICULOS", "DATOS_A5", "str(familia) + descripcio", ""},
        {"TB_REFERENCIA", "DATOS_1", "codigo+referencia", ""},
        {"TEMP_REFERENCIA", "DATOS_1", "codigo+referencia", ""},
        {"TB_IMPAGADOS", "DATOS_1", "TIPO+ano+n_albaran", ""},
        {"TB_IMPAGADOS", "DATOS_4", "VAL(n_albaran)", ""},
        {"TB_PAGADOS", "DATOS_1", "TIPO+ano+n_albaran", ""},
        {"TB_PAGADOS", "DATOS_4", "VAL(n_albaran)", ""},
        {"TB_CTDO_CAB", "DATOS_1", "n_albaran", "VAL(C_ALBARAN) > 0"},
        {"TB_CTDO_CAB", "DATOS_3", "n_albaranb", "n_albaranb > 0"},
        {"TB_CTDO_CAB", "DATOS_5", "STR(fcobro)", ""},
        {"TB_CTDO_DET", "DATOS_1", "n_albaran+str(n_linea)", "VAL(n_albaran) >0"},
        {"TB_CDTO_CAB", "DATOS_1", "n_albaran", "VAL(c_albaran)>0"},
        {"TB_CDTO_CAB", "DATOS_4", "n_albaranb", "n_albaranb>0"},
        {"TB_CDTO_CAB", "DATOS_7", "fecha+fcobro", ""},
        {"TB_CDTO_DET", "DATOS_1", "n_albaran+str(n_linea)", "VAL(n_albaran) >0"},
        {"TB_COMPRAS_DET", "DATOS_1", "N_ALBARAN+STR(LINEA)", ""},
        {"TB_PRE_CAB", "DATOS_1", "n_albaran", "VAL(c_albaran)>0"},
        {"TB_PRE_DET", "DATOS_1", "n_albaran+str(n_linea)", "VAL(n_albaran) >0"},
        {"TB_PED_CAB", "DATOS_1", "n_pedido", "VAL(c_pedido)>0"},
        {"TB_PED_DET", "DATOS_1", "n_pedido+str(n_linea)", "VAL(n_pedido) >0"},
        {"TB_PEDC_CAB", "DATOS_1", "n_pedido", "VAL(c_pedido)>0"},
        {"TB_PEDC_DET", "DATOS_1", "n_pedido+str(n_linea)", "VAL(n_pedido) >0"},
        {"TB_TRASPASO", "DATOS_2", "DTOS (FECHA)+tienda_o+ TIENDA_D", ""},
    };
    // Filled while the rows are checked and used afterwards to tell the listed tags from the plain
    // ones, so this loop must run first.
    std::set<std::string> listed;
    for (const auto& k : keys) {
        listed.insert(std::string(k.component) + "." + k.tag);
        const TableDecl& t = table(k.component);
        auto it = std::find_if(t.tags.begin(), t.tags.end(), [&](const TagDecl& g) { return g.name == k.tag; });
        // Ends the test before the iterator is dereferenced if the table has no tag of that name.
        ASSERT_NE(it, t.tags.end()) << k.component << "." << k.tag;
        EXPECT_EQ(it->key, k.key) << k.component << "." << k.tag;
        EXPECT_EQ(it->forCondition, k.forCondition) << k.component << "." << k.tag;
    }
    std::set<std::string> unique, descending;
    for (const TableDecl& t : ModuleTables())
        for (const TagDecl& tag : t.tags) {
            std::string id = t.component + "." + tag.name;
            // A plain key comes back from columnNamesIn as its own single name: "codigo_f" gives
            // "codigo_f". "STR(fcobro)" would give "fcobro", which differs from the key, so a
            // function call cannot slip through unlisted.
            if (!listed.count(id)) {
                EXPECT_TRUE(tag.forCondition.empty()) << id;
                EXPECT_EQ(columnNamesIn(tag.key), std::vector<std::string>{tag.key}) << id;
            }
            if (tag.unique) unique.insert(id);
            if (tag.descending) descending.insert(id);
        }
    // The descending tags are the six whose key joins n_albaran or n_pedido to the line column
    // turned into text. None of them is unique.
    EXPECT_EQ(descending, (std::set<std::string>{"TB_CTDO_DET.DATOS_1", "TB_CDTO_DET.DATOS_1", "TB_COMPRAS_DET.DATOS_1",
                                                 "TB_PRE_DET.DATOS_1", "TB_PED_DET.DATOS_1", "TB_PEDC_DET.DATOS_1"}));
    // Two components on one file need not agree: TB_REFERENCIA and TEMP_REFERENCIA have the same
    // key in DATOS_1, but only the first declares it unique.
    EXPECT_EQ(unique, (std::set<std::string>{"TB_FAMILIAS.DATOS_1", "TB_CLIENTES.DATOS_C1", "TB_PROVEEDORES.DATOS_P1",
                                             "TB_FPAGOS.DATOS_FP1", "TB_ARTICULOS.DATOS_A1", "TB_REFERENCIA.DATOS_1",
                                             "TB_CONTROL.CONTROL_1", "TB_CONTABLE.CONTABLE_1", "TB_COMPRAS_CAB.DATOS_1",
                                             "TP_COMPRAS_CAB.DATOS_1", "TB_FAC_CTDO.DATOS_1", "TB_FAC_CDTO.DATOS_1",
                                             "TB_PRE_CAB.DATOS_1", "TB_CAJA.DATOS_1", "TEMP_FP.DATOS"}));
    EXPECT_EQ(table("TB_ARTICULOS").tags.size(), 9u);
    EXPECT_EQ(table("TEMP_ARTICULOS").tags.size(), 7u);
    EXPECT_EQ(table("TB_PAGADOS").tags[3].name, "DATOS_0");
    EXPECT_EQ(table("TEMP_CLIENTES").tags.size(), table("TB_CLIENTES").tags.size());
}

// Matches field objects and columns in both directions: each object that is not calculated must
// have a column of a fitting type, and each column must have an object, apart from the exception
// named in the loop.
TEST(schema, FieldObjects)
{
    for (const TableDecl& t : ModuleTables()) {
        std::set<std::string> withObject;
        for (const FieldObject& f : t.fields) {
            SCOPED_TRACE(t.ObjectName(f));
            const DbfColumn* c = t.Column(f.fieldName);
            // A calculated field has no stored data, so its name must not hit a column, and the
            // type checks below, which need one, are skipped.
            if (f.kind == FieldKind::Calculated) {
                EXPECT_EQ(c, nullptr) << "calculated field over a column";
                continue;
            }
            ASSERT_NE(c, nullptr);
            // The lookup may accept another case, so the spelling is compared separately.
            EXPECT_EQ(f.fieldName, c->name);
            withObject.insert(c->name);
            // The class fits the column's type as the dataset defines the field.
            switch (c->type) {
            case 'C': EXPECT_EQ(f.fieldClass, FieldClass::TStringField); break;
            case 'D': EXPECT_EQ(f.fieldClass, FieldClass::TDvDateField); break;
            case 'L': EXPECT_EQ(f.fieldClass, FieldClass::TBooleanField); break;
            case 'M': EXPECT_EQ(f.fieldClass, FieldClass::TMemoField); break;
            case 'N':
                // Decimals decide the class: costo_eu with 3 needs a float field, codigo_f with 0
                // an integer field. The Dv variants are accepted equally, because components on
                // the same file may use different ones.
                if (c->decimals > 0)
                    EXPECT_TRUE(f.fieldClass == FieldClass::TFloatField || f.fieldClass == FieldClass::TDvFloatField);
                else EXPECT_TRUE(f.fieldClass == FieldClass::TIntegerField || f.fieldClass == FieldClass::TDvIntegerField);
                break;
            }
            // BANCO of TB_CLIENTES is left out because its object has size 23 over a column 28
            // wide. The sizes are pinned after the loop.
            if (f.fieldClass == FieldClass::TStringField && !(t.component == "TB_CLIENTES" && c->name == "BANCO")) {
                EXPECT_EQ(f.size, c->width);
            }
            if (f.fieldClass == FieldClass::TDvDateField) {
                EXPECT_EQ(f.displayFormat, "dd/mm/yyyy");
            }
            if (!f.editMask.empty()) {
                EXPECT_EQ(c->type, 'D');
                EXPECT_EQ(f.editMask, "99/99/9999;1; ");
            }
            // Edit formats and a precision belong to numbers only; a precision of 0 means that
            // none was set.
            if (!f.editFormat.empty() || f.precision) {
                EXPECT_EQ(c->type, 'N');
            }
            EXPECT_FALSE(f.readOnly);
            EXPECT_TRUE(f.visible);
            EXPECT_TRUE(f.displayLabel.empty());
        }
        // Every column has its field object, but the second number of the sale headers.
        for (const DbfColumn& c : t.columns) {
            // N_ALBARANB has no object in these two tables, and the expected count of 0 makes that
            // a requirement: adding one fails as well. TB_PRE_CAB does have an object for its
            // N_ALBARANB.
            bool none = (t.component == "TB_CTDO_CAB" || t.component == "TB_CDTO_CAB") && c.name == "N_ALBARANB";
            EXPECT_EQ(withObject.count(c.name), none ? 0u : 1u) << t.component << "." << c.name;
        }
    }
    EXPECT_EQ(table("TB_CLIENTES").Field("BANCO")->size, 23);
    EXPECT_EQ(table("TEMP_CLIENTES").Field("BANCO")->size, 23);
    EXPECT_EQ(table("TB_PRE_CAB").Field("N_ALBARANB")->fieldClass, FieldClass::TDvIntegerField);
}

TEST(schema, FieldObjectNamesAndFormats)
{
    const TableDecl& art = table("TB_ARTICULOS");
    // An object name is the component name and the field name run together with no separator, each
    // in its declared case, hence TB_ARTICULOSvalor_eu.
    EXPECT_EQ(table("TB_FAMILIAS").ObjectName(table("TB_FAMILIAS").fields[0]), "TB_FAMILIASCODIGO_F");
    EXPECT_EQ(art.ObjectName(*art.Field("valor_eu")), "TB_ARTICULOSvalor_eu");
    EXPECT_EQ(art.Field("valor_eu")->kind, FieldKind::Calculated);
    EXPECT_EQ(art.Field("valor_eu")->displayFormat, "##,###,##0.00");
    EXPECT_EQ(art.Field("D_MEDIDA")->size, 30);

    const FieldObject* costo = art.Field("COSTO_EU");
    EXPECT_EQ(costo->fieldClass, FieldClass::TFloatField);
    EXPECT_EQ(costo->displayFormat, "##,###,##0.000");
    EXPECT_EQ(costo->editFormat, "#######0.000");
    EXPECT_EQ(costo->precision, 9);
    EXPECT_EQ(art.Field("PVP_EU")->displayFormat, "###,###,##0.000");
    EXPECT_EQ(art.Field("ULT_C")->editMask, "99/99/9999;1; ");
    // Display and edit formats are separate settings and may differ in decimals: IVA4 shows one
    // and is edited with two.
    EXPECT_EQ(table("TB_CONTROL").Field("IVA4")->displayFormat, "#0.0");
    EXPECT_EQ(table("TB_CONTROL").Field("IVA4")->editFormat, "#0.00");
    EXPECT_EQ(table("TB_CLIENTES").Field("CODPOSTAL")->displayFormat, "00000");
    EXPECT_EQ(table("TB_CDTO_DET").Field("COSTO")->editFormat, "###,###,##0.000");
    EXPECT_EQ(table("TB_FAC_CTDO").Field("TOTAL_EU")->precision, 11);
    EXPECT_TRUE(table("TB_FAC_CTDO").Field("TOTAL_EU")->editFormat.empty());

    // Only the reference of a cash-sale line is required.
    for (const TableDecl& t : ModuleTables())
        for (const FieldObject& f : t.fields)
            EXPECT_EQ(f.required, t.component == "TB_CTDO_DET" && f.fieldName == "REFERENCIA") << t.ObjectName(f);

    // Calculated fields as the tables name them.
    auto calculated = [](const TableDecl& t) {
        // A vector keeps the declared order, so the comparisons below fix the order of the
        // calculated fields as well as their exact spelling.
        std::vector<std::string> out;
        for (const FieldObject& f : t.fields)
            if (f.kind == FieldKind::Calculated) out.push_back(f.fieldName);
        return out;
    };
    EXPECT_EQ(calculated(table("TB_CDTO_CAB")), (std::vector<std::string>{"CIF", "DOMICILIO", "TARIFA", "DTO_CLI", "exento",
                                                                          "D_NOMBRE", "D_FPAGO", "D_PUNTOS"}));
    EXPECT_EQ(calculated(table("TEMP_ARTICULOS")),
              (std::vector<std::string>{"D_PROVEEDOR1", "D_PROVEEDOR2", "D_PROVEEDOR3"}));
    EXPECT_EQ(calculated(table("TP_COMPRAS_CAB")), std::vector<std::string>{"NOMBRE"});
    EXPECT_TRUE(calculated(table("TEMP_CLIENTES")).empty());
    EXPECT_EQ(calculated(table("TB_PED_CAB")), (std::vector<std::string>{"d_proveedor", "D_FAGO"}));

    // The second views carry no formats of their own.
    for (const char* view : {"TEMP_CLIENTES", "TEMP_ARTICULOS", "TP_COMPRAS_CAB"})
        for (const FieldObject& f : table(view).fields) {
            EXPECT_TRUE(f.editFormat.empty() && f.editMask.empty() && f.precision == 0) << view << f.fieldName;
            // Date fields over a column are excused because the field object test demands
            // dd/mm/yyyy of them in every table, these views included.
            if (f.fieldClass != FieldClass::TDvDateField) {
                EXPECT_TRUE(f.displayFormat.empty()) << view << f.fieldName;
            }
        }
    // The same column has a TFloatField in TB_ARTICULOS and a TDvFloatField here, so code that
    // casts a field must know through which component it was reached.
    EXPECT_EQ(table("TEMP_ARTICULOS").Field("COSTO_EU")->fieldClass, FieldClass::TDvFloatField);
    EXPECT_EQ(table("TEMP_ARTICULOS").Field("CODIGO")->fieldClass, FieldClass::TDvIntegerField);
    EXPECT_EQ(table("TEMP_CLIENTES").Field("CODIGO")->fieldClass, FieldClass::TDvIntegerField);
    EXPECT_EQ(table("TP_COMPRAS_CAB").Field("PROVEEDOR")->fieldClass, FieldClass::TIntegerField);
}

// Option seven is the character at subscript 6. Only a capital S there gives two decimals; any
// other character, or a string that ends sooner, gives whole numbers. Short and Long differ in the
// number of places, and None gives two empty formats whatever the option says.
TEST(schema, QuantityFormatsFollowOptionSeven)
{
    struct {
        Quantity kind;
        std::string options;
        Formats expected;
    } cases[] = {
        {Quantity::Short, "NNNNNNS", {"###0.00", "#,##0.00"}},
        {Quantity::Short, "NNNNNNN", {"###0", "#,##0"}},
        {Quantity::Short, "NNNNNNs", {"###0", "#,##0"}},  // compared exactly
        {Quantity::Short, "SSSSSS", {"###0", "#,##0"}},   // too short to hold option 7
        {Quantity::Short, "", {"###0", "#,##0"}},
        {Quantity::Long, "      S" + std::string(23, ' '), {"####0.00", "##,##0.00"}},
        {Quantity::Long, std::string(30, 'N'), {"####0", "##,##0"}},
        {Quantity::None, "NNNNNNS", {"", ""}},
    };
    for (const auto& c : cases) {
        Formats f = QuantityFormats(c.kind, c.options);
        EXPECT_EQ(f.edit, c.expected.edit) << c.options;
        EXPECT_EQ(f.display, c.expected.display) << c.options;
    }

    // Collects every field marked as a quantity, so marking another one must be recorded here.
    // Such a field also adds an entry to the formats of its table's open plan.
    std::set<std::string> quantities;
    for (const TableDecl& t : ModuleTables())
        for (const FieldObject& f : t.fields)
            if (f.quantity != Quantity::None) quantities.insert(t.ObjectName(f));
    EXPECT_EQ(quantities, (std::set<std::string>{"TB_ARTICULOSSTOCK_M", "TB_ARTICULOSEXISTENCIA", "TB_ARTICULOSSTOCK_I",
                                                 "TB_CTDO_DETCANTIDAD", "TB_CDTO_DETCANTIDAD", "TB_COMPRAS_DETCANTIDAD",
                                                 "TB_PRE_DETCANTIDAD", "TB_PED_DETCANTIDAD", "TB_PED_DETRECIBIDO"}));
    EXPECT_EQ(table("TB_ARTICULOS").Field("STOCK_M")->quantity, Quantity::Short);
    EXPECT_EQ(table("TB_ARTICULOS").Field("EXISTENCIA")->quantity, Quantity::Long);
}

TEST(schema, TablePaths)
{
    // A data table lies directly in the folder and the year is ignored; a year table gets the year
    // as a subfolder. That is what separates /d/datos_fp.dbf from /d/2014/datos_fp.dbf.
    EXPECT_EQ(TablePath(table("TB_FAMILIAS"), "/shop/Datos", 2014), "/shop/Datos/datos_f.dbf");
    EXPECT_EQ(TablePath(table("TEMP_CLIENTES"), "/shop/Datos", 2014), "/shop/Datos/datos_c.dbf");
    EXPECT_EQ(TablePath(table("TB_CTDO_CAB"), "/shop/Datos", 2014), "/shop/Datos/2014/datos_cc.dbf");
    EXPECT_EQ(TablePath(table("TB_PEDC_CAB"), "/shop/Datos", 2026), "/shop/Datos/2026/datos_PDCC.dbf");
    EXPECT_EQ(TablePath(table("TB_FPAGOS"), "/d", 2014), "/d/datos_fp.dbf");
    EXPECT_EQ(TablePath(table("TEMP_FP"), "/d", 2014), "/d/2014/datos_fp.dbf");

    // The files a terminal opens for one work year: ten in the data folder, eighteen in
    // the year folder.
    std::set<std::string> paths;
    // The set folds the 32 components into 28 paths, as two components on one file yield the same
    // path.
    for (const TableDecl& t : ModuleTables()) paths.insert(TablePath(t, "/d", 2015));
    std::set<std::string> expected;
    for (const char* f :
         {"datos_f", "datos_c", "datos_p", "datos_fp", "datos_a", "datos_r", "control", "datos_sp", "datos_i", "datos_ip"})
        expected.insert(std::string("/d/") + f + ".dbf");
    for (const char* f :
         {"datos_cc", "datos_cl", "datos_dc", "datos_dl", "datos_pc", "datos_pd", "datos_fc", "datos_fd", "datos_tc",
          "datos_tl", "datos_PDC", "datos_PDD", "datos_PDCC", "datos_PDCD", "datos_cj", "datos_cd", "datos_tz", "datos_fp"})
        expected.insert(std::string("/d/2015/") + f + ".dbf");
    EXPECT_EQ(paths, expected);
}

// An empty network folder means that tables may be created. Spaces and tabs alone count as empty,
// but any other text, even a single dot, turns creation off.
TEST(schema, CreationSwitch)
{
    struct {
        const char* dirRed;
        bool creates;
    } cases[] = {
        {"", true}, {"   ", true}, {"\t \t", true}, {"/srv/tienda", false}, {"  /srv/tienda  ", false}, {".", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AjustarCreacionTablas(c.dirRed), c.creates) << "[" << c.dirRed << "]";
}

TEST(schema, OpenPlans)
{
    FakeMenu menu;
    // With the fake menu's initial settings creation is on. The plan carries no formats because
    // TB_CTDO_CAB has no quantity field.
    OpenPlan p = PlanOpen(table("TB_CTDO_CAB"), menu);
    EXPECT_EQ(p.path, "/shop/Datos/2014/datos_cc.dbf");
    // The optional must hold a value before it is dereferenced on the next line.
    ASSERT_TRUE(p.createSwitchForAll.has_value());
    EXPECT_TRUE(*p.createSwitchForAll);
    EXPECT_TRUE(p.createIfNotFound);
    EXPECT_FALSE(p.deleteFilesFirst);
    EXPECT_TRUE(p.formats.empty());

    // A network terminal creates nothing, second views included; the transfer table and
    // the work table are created on every terminal.
    menu.dirRed = "/srv/red";
    for (const TableDecl& t : ModuleTables()) {
        OpenPlan q = PlanOpen(t, menu);
        if (t.component == "TB_TRASPASO" || t.component == "TEMP_FP") {
            // An empty optional means that opening this table leaves the general creation switch
            // alone, which is not the same as setting it to false. The comparison in the other
            // branch keeps the two cases apart.
            EXPECT_FALSE(q.createSwitchForAll.has_value()) << t.component;
            EXPECT_TRUE(q.createIfNotFound) << t.component;
        } else {
            EXPECT_EQ(q.createSwitchForAll, std::optional<bool>(false)) << t.component;
            EXPECT_FALSE(q.createIfNotFound) << t.component;
        }
    }
    OpenPlan fp = PlanOpen(table("TEMP_FP"), menu);
    // Only TEMP_FP is declared fresh at open, so its old files go before each opening and the
    // table starts empty.
    EXPECT_TRUE(fp.deleteFilesFirst);
    EXPECT_EQ(fp.path, "/shop/Datos/2014/datos_fp.dbf");

    // A year table follows the work year at each open.
    menu.ano = 2015;
    // The same menu object is changed and passed again: the plan reads the year at the call, so
    // nothing from an earlier plan carries over. TB_CONTROL lies in the data folder and keeps its
    // path.
    EXPECT_EQ(PlanOpen(table("TB_CAJA"), menu).path, "/shop/Datos/2015/datos_cd.dbf");
    EXPECT_EQ(PlanOpen(table("TB_CONTROL"), menu).path, "/shop/Datos/control.dbf");

    // Quantity formats are set by the handler from the option string of the moment.
    menu.opciones = "NNNNNNS" + std::string(23, 'N');
    OpenPlan art = PlanOpen(table("TB_ARTICULOS"), menu);
    ASSERT_EQ(art.formats.size(), 3u);
    EXPECT_EQ(art.formats[0].fieldName, "STOCK_M");
    EXPECT_EQ(art.formats[0].formats.edit, "###0.00");
    EXPECT_EQ(art.formats[1].fieldName, "EXISTENCIA");
    EXPECT_EQ(art.formats[1].formats.display, "##,##0.00");
    EXPECT_EQ(art.formats[2].fieldName, "STOCK_I");
    OpenPlan ped = PlanOpen(table("TB_PED_DET"), menu);
    ASSERT_EQ(ped.formats.size(), 2u);
    EXPECT_EQ(ped.formats[1].fieldName, "RECIBIDO");
    EXPECT_EQ(ped.formats[1].formats.display, "#,##0.00");
    // Neither table has a field marked as a quantity, so the option has no effect on them,
    // although TEMP_ARTICULOS has the same columns as TB_ARTICULOS.
    EXPECT_TRUE(PlanOpen(table("TB_PEDC_DET"), menu).formats.empty());
    EXPECT_TRUE(PlanOpen(table("TEMP_ARTICULOS"), menu).formats.empty());
}

TEST(schema, WorkTableFilesDeletedBeforeOpen)
{
    testsupport::ScratchDir dir;
    // The files are written in mixed case and deleted through a lower-case path, so the deletion
    // must not depend on case. It takes the table and its .mdx index together: an old index left
    // beside a new table would not match its records.
    dir.write("DATOS_FP.DBF", "old records");
    dir.write("datos_fp.MDX", "old tags");
    // A neighbour whose name differs in one letter shows that only the named table is removed.
    dir.write("datos_fc.dbf", "an invoice file");
    DeleteTableFiles(dir.file("datos_fp.dbf"));
    EXPECT_FALSE(platform::fileExists(dir.file("datos_fp.dbf")));
    EXPECT_FALSE(platform::fileExists(dir.file("datos_fp.mdx")));
    EXPECT_TRUE(platform::fileExists(dir.file("datos_fc.dbf")));
    DeleteTableFiles(dir.file("datos_fp.dbf"));  // nothing left to delete: nothing happens
    EXPECT_TRUE(platform::fileExists(dir.file("datos_fc.dbf")));
}

TEST(schema, MainWindowSettings)
{
    // MenuSettings hands out whatever object was last registered and throws when there is none, so
    // the pointer has to be set before any code that uses it.
    SetMenuSettings(nullptr);
    EXPECT_THROW(MenuSettings(), platform::Exception);
    FakeMenu menu;
    SetMenuSettings(&menu);
    MenuSettings().MD("Aviso");
    EXPECT_EQ(menu.shown, std::vector<std::string>{"Aviso"});
    EXPECT_EQ(MenuSettings().TiposIva()[0], 210000);
    // The fake menu is a local object; without this reset the registered pointer would outlive it
    // and later tests could reach a destroyed object.
    SetMenuSettings(nullptr);
}

TEST(schema, ProgramFormats)
{
    // A copy of the process-wide settings, whereas f on the next line is a reference to the live
    // ones, so the assignments below take effect everywhere.
    platform::FormatSettings saved = platform::formatSettings();
    platform::FormatSettings& f = platform::formatSettings();
    // Each setting first gets a value other than the expected one, so a check can pass only if
    // DM_TABLASCreate really assigns it.
    f.decimalSeparator = '.';
    f.thousandSeparator = ',';
    f.dateSeparator = '-';
    f.timeSeparator = '.';
    f.shortDateFormat = "yyyy-mm-dd";
    f.longDateFormat = f.shortTimeFormat = f.longTimeFormat = f.currencyString = "";
    DM_TABLASCreate();
    // The currency sign is the single byte 0x80, not a UTF-8 sequence, so its length is one.
    EXPECT_EQ(f.currencyString, "\x80");
    EXPECT_EQ(f.decimalSeparator, ',');
    EXPECT_EQ(f.thousandSeparator, '.');
    EXPECT_EQ(f.dateSeparator, '/');
    EXPECT_EQ(f.timeSeparator, ':');
    EXPECT_EQ(f.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(f.longDateFormat, "dddd dd of mmmm yyyy");
    EXPECT_EQ(f.shortTimeFormat, "HH:mm:ss");
    EXPECT_EQ(f.longTimeFormat, "HH:mm:ss");
    // The checks above are EXPECT, not ASSERT, so a failed one still lets the test reach this line
    // and later tests find the settings as they were.
    platform::formatSettings() = saved;
}
