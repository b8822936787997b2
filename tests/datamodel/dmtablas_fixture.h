#pragma once
// The data module over a scratch data folder: the main window's settings as a test sets
// them, the engine started as the program starts it (errors recorded, raised by the
// tables), the engine's plain message box captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "datamodel/udatos_schema.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/startup.h"
#include "engine/ucommon.h"
#include "engine/workarea.h"
#include "platform/core/events.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/engine/dsfixture.h"
#include "tests/support/testsupport.h"

namespace dmtest {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        engine::SetFlushOnWriteState(true);
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            warnings.push_back(text);
            return 1;
        });
        menu.dirDatos = dir.file("Datos");
        menu.ano = 2014;
        std::filesystem::create_directories(yearFolder());
        SetMenuSettings(&menu);
        dm = std::make_unique<datamodel::TDM_TABLAS>();
    }
    void TearDown() override
    {
        dm.reset();
        SetMenuSettings(nullptr);
        engine::ShutdownAreas();
        engine::SetFlushOnWriteState(false);
        platform::setSystemMessageHandler(nullptr);
        platform::resetTerminateRequest();
        engine::EngineStartup();
    }

    std::string dataFolder() const { return menu.dirDatos; }
    std::string yearFolder() const { return menu.dirDatos + "/" + std::to_string(menu.ano); }
    std::string folderOf(const datamodel::TableDecl& t) const
    {
        return t.folder == datamodel::Folder::Data ? dataFolder() : yearFolder();
    }

    testsupport::ScratchDir dir;
    testsupport::FakeMenu menu;
    std::unique_ptr<datamodel::TDM_TABLAS> dm;
    std::vector<std::string> warnings;
};

// A shop in the scratch folder: the year's control record, articles and parties added
// through the module's own tables, and the records' texts read back from the files.
class ShopTest : public ModuleTest {
protected:
    using Values = std::vector<std::pair<std::string, platform::Variant>>;

    static void set(platform::DataSet& t, const Values& values)
    {
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
    }
    static platform::DateTime date(int day, int month, int year) { return platform::encodeDate(year, month, day); }

    // The work year's control record with these counters; TB_CONTROL stays open.
    void control(const Values& counters)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        if (!c.Active()) c.Open();
        c.Append();
        c.FieldByName("REFERENCIA").SetAsString(std::to_string(menu.ano));
        set(c, counters);
        c.Post();
    }
    // Appends a record through an open table (its new-record rule runs first).
    static void add(engine::TDvDbf& t, const Values& values)
    {
        if (!t.Active()) t.Open();
        t.Append();
        set(t, values);
        t.Post();
    }
    // An article through TB_ARTICULOS (which stays open); its code.
    std::int64_t article(const Values& values)
    {
        add(dm->TB_ARTICULOS, values);
        return dm->TB_ARTICULOS.FieldByName("CODIGO").AsInteger();
    }
    // The byte range of a record's lock, as another desktop takes it.
    static std::vector<std::string> recordLockArgs(engine::TDvDbf& t, int recNo)
    {
        const datamodel::TableDecl* decl = nullptr;
        for (const datamodel::TableDecl& d : datamodel::ModuleTables())
            if (d.component == t.Name()) decl = &d;
        const std::uint64_t headerLength = 32 + 32 * decl->columns.size() + 1;
        const std::uint64_t offset = engine::kLockBase + headerLength +
                                     static_cast<std::uint64_t>(recNo - 1) *
                                         static_cast<std::uint64_t>(decl->RecordLength());
        return {t.DbfFileName(), "66", std::to_string(offset), std::to_string(decl->RecordLength())};
    }
    // Whether another desktop could take the lock now.
    static bool freeForOthers(const std::vector<std::string>& range)
    {
        std::vector<std::string> args = {"lock"};
        args.insert(args.end(), range.begin(), range.end());
        return testsupport::runProbe(args) == "0 0";
    }
    // An article's field, sought by code on disk through the table.
    std::string articleField(std::int64_t code, const std::string& field)
    {
        EXPECT_TRUE(dm->TB_ARTICULOS.FindExact(std::to_string(code))) << code;
        return disk(dm->TB_ARTICULOS, field);
    }

    // The text of a field of record n as the file holds it, without its blanks.
    static std::string disk(const std::string& path, int recNo, const std::string& field)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u16 = [&](std::size_t at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(b.at(at)) |
                                            (static_cast<unsigned char>(b.at(at + 1)) << 8));
        };
        const std::size_t headerLength = u16(8), recordLength = u16(10);
        std::size_t offset = 1;
        for (std::size_t d = 32; d + 32 <= headerLength && b.at(d) != '\x0D'; d += 32) {
            const std::string name = b.substr(d, 11).c_str();
            const std::size_t length = static_cast<unsigned char>(b.at(d + 16));
            if (name == field) {
                const std::size_t at = headerLength + static_cast<std::size_t>(recNo - 1) * recordLength + offset;
                if (at + length > b.size()) return "<none>";
                std::string text = b.substr(at, length);
                const auto first = text.find_first_not_of(' ');
                if (first == std::string::npos) return "";
                return text.substr(first, text.find_last_not_of(' ') - first + 1);
            }
            offset += length;
        }
        return "<no field " + field + ">";
    }
    // The field of a table's current record as its file holds it.
    static std::string disk(engine::TDvDbf& t, const std::string& field) { return disk(t.DbfFileName(), t.RecNo(), field); }
};

using dstest::raisedText;

// The names of the files in a folder, sorted.
inline std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace dmtest
