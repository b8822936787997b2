// Writes the seed corpus of each fuzz target into <folder>/{table,index,memo,expr}: sound
// files made by the engine itself (tables of every accepted version, indexes of several
// tag sets on the sample table, memo files of every format with memos of several sizes
// and a dBase IV free list) and expression texts using every operator and function.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/memo.h"
#include "engine/memotext.h"
#include "engine/workarea.h"
#include "tests/engine/dbfimage.h"
#include "tests/harden/fuzz/fuzzsupport.h"

namespace fs = std::filesystem;
using namespace fuzzsupport;

namespace {

// Set by main before the first call of seed.
fs::path gOut;

// The caller counts n per target; a number used twice overwrites the earlier seed.
void seed(const std::string& target, int n, const std::string& bytes)
{
    fs::create_directories(gOut / target);
    WriteBytes((gOut / target / ("seed-" + std::to_string(n))).string(), bytes);
}

// The first two seeds are files main has already made and closed, so this runs after
// MakeSampleTable and MakeOtherTable. The others are built byte by byte through DbfImage, without
// the engine.
void tableSeeds()
{
    int n = 0;
    seed("table", ++n, ReadBytes(PathOf("muestra.dbf")));
    seed("table", ++n, ReadBytes(PathOf("otra.dbf")));
    const std::vector<testdbf::FieldSpec> every = {
        {"TEXTO", 'C', 12, 0}, {"CANT", 'N', 5, 0}, {"IMPORTE", 'F', 10, 3}, {"DIA", 'D', 8, 0}, {"SI", 'L', 1, 0}};
    // Lays out one raw record of 37 bytes: flag, 12 of text, 5 and 10 of right-aligned numbers, 8
    // of date, 1 of logical. A number wider than its field would wrap the unsigned padding count
    // and make the string constructor throw; dia must be exactly 8 characters.
    auto row = [](char flag, std::string text, const std::string& cant, const std::string& importe, const std::string& dia,
                  char si) {
        text.resize(12, ' ');
        return std::string(1, flag) + text + std::string(5 - cant.size(), ' ') + cant +
               std::string(10 - importe.size(), ' ') + importe + dia + std::string(1, si);
    };
    // The rows cover a plain record, a deleted one with a blank date, and one with high bytes,
    // asterisks for a number and '?' for a logical. The text literal is split because the 'a' of
    // "and" would otherwise be read as part of the hex escape.
    const std::vector<std::string> rows = {row(' ', "Uno", "12", "12.345", "20240229", 'T'),
                                           row('*', "Dos", "-7", "0.000", "        ", 'F'),
                                           row(' ',
                                               "\xA4"
                                               "and"
                                               "\xA3",
                                               "*****", "-1.500", "19991231", '?')};
    // The same fields and rows under each version byte, so these seeds differ by version alone.
    for (std::uint8_t version : {0x03, 0x04, 0x02}) {
        testdbf::DbfImage img;
        img.version = version;
        img.fields = every;
        img.records = rows;
        seed("table", ++n, img.bytes());
    }
    testdbf::DbfImage memo;
    memo.version = 0xF5;
    memo.fields = {{"NOMBRE", 'C', 10, 0}, {"NOTAS", 'M', 10, 0}};
    // Names fill 10 characters and block numbers are right-aligned in 10, here blocks 1 and 17. No
    // memo file goes with the seed: the table target creates one when the version byte has its
    // high bit set.
    memo.records = {" NOMBRE1            1", " NOMBRE2           17"};
    seed("table", ++n, memo.bytes());
    testdbf::DbfImage empty;
    empty.fields = {{"NOMBRE", 'C', 10, 0}};
    seed("table", ++n, empty.bytes());
}

void indexSeeds()
{
    int n = 0;
    for (const auto& tags : SampleTagSets()) {
        // Each tag set starts from a newly made sample table.
        MakeSampleTable(Folder());
        engine::Select(1);
        engine::UseRequest r;
        r.path = PathOf("muestra.dbf");
        r.exclusive = true;
        engine::Use(r);
        if (!engine::MakeIndex(tags, "")) throw std::runtime_error("index seed: " + engine::LastErrorText());
        // Closed before the index file is read back, so the seed holds the bytes of a finished
        // file.
        engine::CloseArea();
        seed("index", ++n, ReadBytes(PathOf("muestra.mdx")));
    }
    MakeSampleTable(Folder());  // the sample as the index target makes it
}

// Formats a memo field: 17 becomes eight spaces and "17", and block 0 becomes ten blanks, meaning
// no memo. The largest positive block number has ten digits and still fits.
std::string blockText(std::int32_t block)
{
    std::string s = block ? std::to_string(block) : "";
    return std::string(10 - s.size(), ' ') + s;
}

// Each seed is a selector byte, four memo fields of 10 bytes and the memo file, the layout
// kMemoPrefix measures. The block numbers must come from the same memo file that is stored behind
// them.
void memoSeeds()
{
    int n = 0;
    for (std::uint8_t selector = 0; selector < 4; ++selector) {
        for (std::uint16_t blockSize : {512, 64}) {
            const std::uint8_t version = MemoVersion(selector);
            // dBase III memo files have fixed blocks of 512 bytes, so the 64-byte variant is left
            // out.
            if (version == engine::kMemoDbase3 && blockSize != 512) continue;
            const std::string memoName = version == engine::kMemoFoxPro ? "notas.fpt" : "notas.dbt";
            // The memo fields stay blank in this table, which serves to open the memo file; the
            // real block numbers go into the seed.
            WriteBytes(PathOf("notas.dbf"), MemoTableBytes(version, std::string(40, ' ')));
            // Both names are cleared, so a memo file of the previous version cannot be left beside
            // the new one.
            std::remove(PathOf("notas.dbt").c_str());
            std::remove(PathOf("notas.fpt").c_str());
            engine::CreateMemoFile(PathOf(memoName), version, blockSize, "seed");
            engine::TDbfTable t;
            engine::SetFileSharingMode(platform::fmode::kExclusiveReadWrite);
            t.fileName = PathOf("notas.dbf");
            engine::OpenDbf(t);
            std::unique_ptr<engine::TMemoFile> memo;
            engine::OpenMemofile(t, memo, PathOf("notas"), true);
            if (engine::ErrorCode() || !memo) throw std::runtime_error("memo seed: " + engine::LastErrorText());
            std::string fields;
            // Lengths of 4, 605, 1100 and 7 bytes: the middle two need several blocks at either
            // block size. The last belongs to record 4, which MemoTableBytes marks deleted.
            const std::string texts[] = {"Hola", std::string(600, 'a') + "\r\nfin", std::string(1100, 'b'), "borrado"};
            std::int32_t blocks[4] = {};
            for (int i = 0; i < 4; ++i) blocks[i] = engine::AddMemo(t, *memo, texts[i]);
            // dBase IV: a shorter rewrite of the long memo leaves a free group behind it.
            if (version == engine::kMemoDbase4 && engine::GetMemo(t, *memo, blocks[2])) {
                // EditMemo takes no text argument; the new text is handed over through
                // CurrentMemoLines.
                engine::CurrentMemoLines().clear();
                engine::CurrentMemoLines().pending = "corto";
                // The rewrite may return another block, so the number is kept before the fields
                // are formatted.
                blocks[2] = engine::EditMemo(t, *memo, blocks[2]);
            }
            for (int i = 0; i < 4; ++i) fields += blockText(blocks[i]);
            engine::CloseMemofile(memo);
            engine::CloseDbf(t);
            seed("memo", ++n, std::string(1, static_cast<char>(selector)) + fields + ReadBytes(PathOf(memoName)));
            // The same files on a shared table.
            seed("memo", ++n, std::string(1, static_cast<char>(selector | 4)) + fields + ReadBytes(PathOf(memoName)));
        }
    }
}

// The names refer to the fields of muestra.dbf and, through the alias OTRA, of otra.dbf; renaming
// a field there must be followed here.
void exprSeeds()
{
    const char* const texts[] = {
        "CODIGO",
        "CODIGO+STR(NUM,6)",
        "UPPER(CODIGO)+DTOS(FECHA)",
        "NUM*2+PRECIO/3-1",
        "NUM>10 .AND. ACTIVO .OR. .NOT. DELETED()",
        "IIF(PRECIO>0,'SI','NO')",
        "SUBSTR(CODIGO,2,3)+LEFT(CODIGO,2)+RIGHT(CODIGO,1)",
        "'PE'$CODIGO",
        "CODIGO='PERA' .AND. NUM<>3",
        "CODIGO=='PERA1   '",
        "FECHA-30<DATE()",
        "YEAR(FECHA)+MONTH(FECHA)+DAY(FECHA)+DOW(FECHA)",
        "CDOW(FECHA)+CMONTH(FECHA)+DTOC(FECHA)",
        "CTOD('29/02/2024')",
        "STR(PRECIO,10,3)+STR(NUM)",
        "VAL(CODIGO)+VAL('12.5e3')",
        "ABS(NUM)+INT(PRECIO)+ROUND(PRECIO,1)+MOD(NUM,7)+MAX(NUM,3)+MIN(PRECIO,2)",
        "2^10+NUM**2",
        "-NUM",
        "AT('A',CODIGO)+LEN(TRIM(CODIGO))+ASC(CODIGO)",
        "CHR(65)+SPACE(3)+REPLICATE('ab',5)+LTRIM(' x')+RTRIM('y ')",
        "LOWER(CODIGO)+SOUNDEX(CODIGO)+STUFF(CODIGO,2,1,'zz')",
        "RECNO()",
        "NOTAS",
        "'x'$NOTAS",
        "OTRA->CLAVE+STR(OTRA->CANT,3)",
        "MUESTRA->CODIGO",
        "CODIGO-'AB'",
        "FECHA-FECHA",
        "\"comillas\"+'simples'",
        ".T. .AND. .F.",
        "NUM/0",
        "(((NUM)))",
    };
    int n = 0;
    for (const char* t : texts) seed("expr", ++n, t);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vendaro_makeseeds FOLDER\n";
        return 2;
    }
    gOut = argv[1];
    try {
        StartEngine();
        MakeSampleTable(Folder());
        MakeOtherTable(Folder());
        tableSeeds();
        indexSeeds();
        memoSeeds();
        exprSeeds();
        // Closes what is still open before the folder is removed at exit. Errors are caught below,
        // so main returns normally and the folder goes then too.
        EndInput();
    } catch (const std::exception& e) {
        std::cerr << "makeseeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
