/*
 * Gives the fuzz targets a temporary folder for their files, an engine that leaves its errors in a
 * slot, and tables built through the engine itself. StartEngine comes before any table is made.
 * The table makers work in area 1: create the file, open it exclusively, then for each record
 * clear the buffer, fill it with SetField and append it. EndInput closes every area between
 * inputs, so that the next one starts with none open. Failures of this support code are thrown as
 * std::runtime_error, which Step does not swallow.
 */
#include "tests/harden/fuzz/fuzzsupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/check.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "tests/engine/dbfimage.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

namespace {

// Removes the folder when the process ends normally (a crash leaves it for a look).
struct FolderHolder {
    std::string path;
    FolderHolder()
    {
        // Memory-backed when the machine has it: the targets write their files on every input.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them.
        std::string templ = (base / "vendaro-fuzz-XXXXXX").string();
        if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        path = templ;
    }
    ~FolderHolder()
    {
        // The error_code form reports a failed removal without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& Folder()
{
    static FolderHolder holder;
    return holder.path;
}

std::string PathOf(const std::string& name) { return Folder() + "/" + name; }

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open shows here too, since writing to a stream that is not open sets its fail
    // state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    WriteBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A file that cannot be opened comes back as an empty string, with no error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void StartEngine()
{
    // A target whose engine skips its checks would let a broken rule pass unseen.
    if (!engine::EngineChecksOn()) {
        std::fprintf(stderr, "the fuzz targets need an engine built with its checks\n");
        std::abort();
    }
    engine::EngineStartup();
    engine::SetImmediateErrors(false);
    engine::SetRaiseMode(false);
    // Every write would wait for the disk: the targets look for damage handling, not durability.
    engine::SetFlushOnWriteState(false);
}

void EndInput()
{
    // Area by area, so an error while closing one leaves none of the others open.
    for (int area = 1; area <= engine::kWorkAreaCount; ++area) {
        // CloseArea works on the current area, so each one is made current first.
        engine::SetCurrentAreaDirect(area);
        Step([] { engine::CloseArea(); });
    }
    engine::SetCurrentAreaDirect(1);
    Step([] { engine::CloseAllAreaIndexes(); });
    // Cleared last, since the closings above may have set the slot again.
    engine::SetErrorCode(0);
    engine::TakeErrorDetail();
}

bool IsEngineError(const std::exception& e) { return dynamic_cast<const platform::Exception*>(&e) != nullptr; }

// Changes the buffer alone; the record reaches the file at Append. A field without a slot is
// skipped silently. Text that is no number makes stod or stoi throw a standard exception, which
// passes through Step.
void SetField(int n, const std::string& value)
{
    std::uint8_t* slot = engine::FieldAddress(n);
    if (!slot) return;
    switch (engine::FieldType(n)) {
    case 'N':
    case 'F':
        // The decimals decide the slot's type: PRECIO N(9,2) is stored as a double, NUM N(6,0) as
        // an int. ReadFields makes the same choice, so the two must stay in step.
        if (engine::FieldDec(n) > 0) engine::SetSlotDouble(slot, std::stod(value));
        else engine::SetSlotInt(slot, std::stoi(value));
        break;
    case 'L': slot[0] = value == "T" ? 1 : 0; break;
    case 'M': engine::SetSlotInt(slot, std::stoi(value)); break;
    default: engine::SetSlotText(slot, value, static_cast<std::size_t>(engine::FieldLen(n)));
    }
}

namespace {

engine::TDbfField field(const char* name, char type, int length, int decimals = 0)
{
    engine::TDbfField f;
    f.name = name;
    f.type = type;
    f.length = static_cast<std::uint8_t>(length);
    f.decimals = static_cast<std::uint8_t>(decimals);
    return f;
}

void openExclusive(const std::string& path)
{
    engine::Select(1);
    engine::UseRequest r;
    r.path = path;
    r.exclusive = true;
    engine::Use(r);
    if (engine::ErrorCode()) throw std::runtime_error("cannot open " + path + ": " + engine::LastErrorText());
}

}  // namespace

void MakeSampleTable(const std::string& folder)
{
    static const char* const kFruits[] = {"PERA", "MANZANA", "UVA", "KIWI", "LIMON", "MANGO", "ñAME", "ZZ", "A"};
    std::vector<engine::TDbfField> fields = {field("CODIGO", 'C', 8), field("NUM", 'N', 6),    field("PRECIO", 'N', 9, 2),
                                             field("FECHA", 'D', 8),  field("ACTIVO", 'L', 1), field("NOTAS", 'M', 10)};
    const std::string path = folder + "/muestra.dbf";
    engine::TDbfTable t;
    engine::CreateDbf(t, path, fields);
    openExclusive(path);
    for (int i = 1; i <= kSampleRecords; ++i) {
        engine::ClearRecord();
        // Record 1 gives MANZANA1, which just fills C(8). Multiples of 4 get no digit, so records
        // 4 and 40 both give LIMON, the one duplicate key.
        SetField(1, std::string(kFruits[i % 9]) + (i % 4 ? std::to_string(i % 5) : ""));
        // Out of order and between -19 and 80: record 1 gives 17, record 3 gives 111 % 101 - 20 =
        // -10.
        SetField(2, std::to_string((i * 37) % 101 - 20));
        // Negative up to record 7 and zero at record 8, so the tag condition PRECIO>0 first holds
        // at record 9, with 1.25.
        SetField(3, std::to_string(i * 1.25 - 10));
        char date[16] = "";
        // Days stop at 28, so the date exists in any month; records 11, 22 and 33 keep an empty
        // one.
        if (i % 11) std::snprintf(date, sizeof date, "%02d/%02d/%04d", 1 + i % 28, 1 + i % 12, 2020 + i % 5);
        SetField(4, date);
        SetField(5, i % 2 ? "T" : "F");
        if (i % 3 == 0) {
            std::string text = "Nota " + std::to_string(i) + ": ";
            while (text.size() < static_cast<std::size_t>(i * 60)) text += "linea de prueba\r\n";
            // The memo is stored before the record, because the field holds the block number
            // addMemo returns.
            SetField(6, std::to_string(engine::Memos().addMemo(text)));
        }
        // Slot 0 lies outside the table's fields, which count from 1. It is set on each record
        // before Append: 1 on records 10, 20, 30 and 40, otherwise 0.
        engine::FieldAddress(0)[0] = i % 10 == 0 ? 1 : 0;
        engine::Append();
    }
    // Read before CloseArea, which may change the slot; the area is closed on failure too.
    const bool failed = engine::ErrorCode() != 0;
    engine::CloseArea();
    if (failed) throw std::runtime_error("cannot fill the sample table: " + engine::LastErrorText());
}

std::vector<std::vector<engine::TagDefinition>> SampleTagSets()
{
    return {
        {{"CODIGO", "CODIGO", "", false, false},
         {"NUMD", "NUM", "", true, false},
         {"FECHA", "FECHA", "", false, false},
         {"CODUNI", "CODIGO", "", false, true},
         {"ALTOS", "CODIGO", "NUM>10 .AND. ACTIVO", false, false},
         {"MIXTO", "CODIGO+STR(NUM,6)", "", true, false}},
        // Nine entries a node: a tree of three levels.
        {{"LARGA", "STR(NUM,90)+CODIGO", "", false, false}, {"PRECIO", "PRECIO", "", false, false}},
        {{"DTOS", "DTOS(FECHA)+UPPER(CODIGO)", "PRECIO>0", true, true}},
    };
}

void MakeOtherTable(const std::string& folder)
{
    std::vector<engine::TDbfField> fields = {field("CLAVE", 'C', 4), field("CANT", 'N', 3)};
    const std::string path = folder + "/otra.dbf";
    engine::TDbfTable t;
    engine::CreateDbf(t, path, fields);
    openExclusive(path);
    for (int i = 1; i <= 3; ++i) {
        engine::ClearRecord();
        SetField(1, "K" + std::to_string(i));
        SetField(2, std::to_string(i * 7));
        engine::Append();
    }
    engine::CloseArea();
}

// Any byte is accepted: 1 and 5 both give 0x8B, which leaves the higher bits free for other
// choices.
std::uint8_t MemoVersion(std::uint8_t selector)
{
    static const std::uint8_t kVersions[] = {0x83, 0x8B, 0xF5, 0x8C};
    return kVersions[selector % 4];
}

std::string MemoTableBytes(std::uint8_t version, const std::string& fieldTexts)
{
    testdbf::DbfImage img;
    img.version = version;
    img.fields = {{"NOMBRE", 'C', 10, 0}, {"NOTAS", 'M', 10, 0}};
    for (int r = 0; r < 4; ++r) {
        std::string name = "NOMBRE" + std::to_string(r + 1);
        name.resize(10, ' ');
        // A record is 21 bytes: flag, name, memo text. Fewer than 30 characters in fieldTexts
        // would make substr throw at the last record.
        img.records.push_back(std::string(1, r == 3 ? '*' : ' ') + name +
                              fieldTexts.substr(static_cast<std::size_t>(r) * 10, 10));
    }
    return img.bytes();
}

}  // namespace fuzzsupport
