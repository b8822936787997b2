#pragma once
// The shell's units over a scratch program folder: the data module on its "Datos" folder,
// the main window's state registered as the settings the module reads, the engine started
// as the program starts it, and the plain message boxes kept (text and title) instead of
// shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "shell/menusettings.h"
#include "shell/menustate.h"
#include "tests/support/testsupport.h"

namespace shelltest {

struct Box {
    std::string text, title;  // UTF-8
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        engine::SetFlushOnWriteState(true);
        platform::setSystemMessageHandler([this](const std::string& text, const std::string& caption, int) {
            boxes.push_back({platform::ansiToUtf8(text), platform::ansiToUtf8(caption)});
            return platform::mb::kIdOk;
        });
        state.DirAplicacion = program();
        state.DirDatos = program() + "Datos";
        state.AnoTrabajo = 2026;
        state.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        std::filesystem::create_directories(state.DirDatos);
        SetMenuSettings(&view);
        dm = std::make_unique<datamodel::TDM_TABLAS>();
        datamodel::DM_TABLAS = dm.get();
    }
    void TearDown() override
    {
        datamodel::DM_TABLAS = nullptr;
        dm.reset();
        SetMenuSettings(nullptr);
        engine::ShutdownAreas();
        engine::SetFlushOnWriteState(false);
        platform::setSystemMessageHandler(nullptr);
        platform::resetTerminateRequest();
        engine::EngineStartup();
    }

    // The program's folder, with its trailing "/".
    std::string program() const { return dir.path() + "/"; }
    std::string controlFile() const { return state.DirDatos + "/control.dbf"; }

    // A record of TB_CONTROL with these values (the table is closed again).
    using Values = std::vector<std::pair<std::string, platform::Variant>>;
    void controlRecord(const std::string& year, const Values& values)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        const bool wasOpen = c.Active();
        if (!wasOpen) c.Open();
        c.Append();
        c.FieldByName("REFERENCIA").SetAsString(year);
        for (const auto& [name, value] : values) c.FieldByName(name).SetValue(value);
        c.Post();
        if (!wasOpen) c.Close();
    }

    // The fields of every record of control.dbf, by year, as the file holds them now
    // (text without its blanks).
    std::multimap<std::string, std::map<std::string, std::string>> records(const std::vector<std::string>& fields)
    {
        std::multimap<std::string, std::map<std::string, std::string>> all;
        const std::string b = dir.read("Datos/control.dbf");
        auto u16 = [&](std::size_t at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(b.at(at)) |
                                            (static_cast<unsigned char>(b.at(at + 1)) << 8));
        };
        const std::size_t count = u16(4) | (u16(6) << 16), headerLength = u16(8), recordLength = u16(10);
        std::map<std::string, std::pair<std::size_t, std::size_t>> place;  // offset, length
        std::size_t offset = 1;
        for (std::size_t d = 32; d + 32 <= headerLength && b.at(d) != '\x0D'; d += 32) {
            const std::size_t length = static_cast<unsigned char>(b.at(d + 16));
            place[b.substr(d, 11).c_str()] = {offset, length};
            offset += length;
        }
        auto text = [&](std::size_t record, const std::string& field) {
            const auto [at, length] = place.at(field);
            std::string t = b.substr(headerLength + record * recordLength + at, length);
            const auto first = t.find_first_not_of(' ');
            return first == std::string::npos ? std::string() : t.substr(first, t.find_last_not_of(' ') - first + 1);
        };
        for (std::size_t r = 0; r < count; ++r) {
            if (b.at(headerLength + r * recordLength) == '*') continue;  // deleted
            std::map<std::string, std::string> values;
            for (const auto& f : fields) values[f] = text(r, f);
            all.emplace(text(r, "REFERENCIA"), values);
        }
        return all;
    }

    testsupport::ScratchDir dir;
    shell::TMenuState state;
    shell::MenuSettingsView view{state};
    std::unique_ptr<datamodel::TDM_TABLAS> dm;
    std::vector<Box> boxes;
};

// The terminal's settings and the work year's record.
class settings : public ShellTest {};

}  // namespace shelltest
