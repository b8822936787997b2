#pragma once
// Shared set-up of the dataset tests: real tables made in a scratch folder, a file
// dataset that writes down the events it fires, the record bytes as they are on disk,
// and the engine's plain message box captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "tests/engine/areafixture.h"

namespace dstest {

// A table dataset whose events write their names into a shared log.
class LoggedTable : public engine::TDvFileDataSet {
public:
    LoggedTable(const std::string& name, const std::string& file, std::vector<std::string>& log)
    {
        SetName(name);
        SetDbfFileName(file);
        auto note = [&log](const char* what) { return [&log, what](platform::DataSet&) { log.push_back(what); }; };
        BeforeOpen = note("BeforeOpen");
        AfterOpen = note("AfterOpen");
        BeforeClose = note("BeforeClose");
        AfterClose = note("AfterClose");
        BeforeInsert = note("BeforeInsert");
        AfterInsert = note("AfterInsert");
        BeforeEdit = note("BeforeEdit");
        AfterEdit = note("AfterEdit");
        BeforePost = note("BeforePost");
        AfterPost = note("AfterPost");
        BeforeCancel = note("BeforeCancel");
        AfterCancel = note("AfterCancel");
        BeforeDelete = note("BeforeDelete");
        AfterDelete = note("AfterDelete");
        BeforeScroll = note("BeforeScroll");
        AfterScroll = note("AfterScroll");
        OnNewRecord = note("NewRecord");
    }
    using TDvDataSet::IsEmptyDbf;
    using TDvDataSet::ResyncFromEngine;
};

class DatasetTest : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            messages.push_back(text);
            return 1;
        });
    }
    void TearDown() override
    {
        platform::setSystemMessageHandler(nullptr);
        platform::resetTerminateRequest();
        AreaTest::TearDown();
    }

    // Record n of a table of the default layout as it is on disk (header 129, record 19).
    std::string diskRecord(const std::string& path, int n)
    {
        const std::string bytes = dir.read(path.substr(dir.path().size() + 1));
        const std::size_t at = 129 + static_cast<std::size_t>(n - 1) * 19;
        return at + 19 <= bytes.size() ? bytes.substr(at, 19) : std::string();
    }
    std::size_t fileSize(const std::string& path) { return dir.read(path.substr(dir.path().size() + 1)).size(); }

    // The code, number and price of the current record.
    static std::string row(platform::DataSet& t)
    {
        return t.FieldByName("CODIGO").AsString() + "|" + t.FieldByName("NUM").AsString() + "|" +
               t.FieldByName("PRECIO").AsString();
    }

    std::vector<std::string> log;
    std::vector<std::string> messages;
};

// The message of the exception `f` raises, or "" when it raises none.
template <class F> std::string raisedText(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace dstest
