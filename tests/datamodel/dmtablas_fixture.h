#pragma once
// The data module over a scratch data folder: the main window's settings as a test sets
// them, the engine started as the program starts it (errors recorded, raised by the
// tables), the engine's plain message box captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/ucommon.h"
#include "engine/workarea.h"
#include "platform/core/events.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/fakemenu.h"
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

// The text an operation raised, or "" when it raised nothing.
template <class F> std::string raisedText(F&& f)
{
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.what();
    }
    return {};
}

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
