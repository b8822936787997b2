// A till of the stock-journal kill tests: sells through the data module as the cash-sale
// screen does, and in each sale also changes its last line to another article and
// quantity and deletes its first line, so that new, changed and deleted lines all move
// stock. It counts the points of its writes where a death leaves something behind and
// stops at one of them to be killed there:
//   - a line's moves recorded in the journal, the line not written yet;
//   - a record written, its keys not yet (any table; a dead writer's index section);
//   - a line written (or deleted), its articles not yet;
//   - an article written, the line's other article or the journal's clearing not yet.
//
//   vendaro_stockprobe DATADIR YEAR TILL SALES STOP
//
// STOP is the number of the point to stop at (from 1; 0 never stops), the name of the
// point whose first passing stops it ("journal", "keys", "line", "article"), or "w<n>":
// stop before the n-th file write of the sales (any file: journal, lines, articles,
// indexes, semaphores), reported by the fault layer as "stop write <n> <file>", so that
// a desktop's death between any two of its writes can be made. The till opens its
// tables and prints "ready"; on one release byte it sells; at point STOP it prints
// "stopped <point>" and waits for its end; otherwise it prints "done <sales>", or "error
// <text>", and ends. A write another desktop's lock refused is confirmed again, as the
// cashier confirms it (tryagain.h).
#include <cstdlib>
#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/hooks.h"
#include "engine/startup.h"
#include "engine/ucommon.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "platform/core/faults.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/sondacaja.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

using sondacaja::Choices;
using sondacaja::Settings;

long gStop = 0;
std::string gStopName;
long gPoint = 0;
void (*gAppendKeys)() = nullptr;
void (*gReplaceKeys)() = nullptr;

void point(const char* what)
{
    if (++gPoint != gStop && gStopName != what) return;
    testsupport::probe::say(std::string("stopped ") + what);
    std::string line;
    while (std::getline(std::cin, line)) {}
    std::_Exit(0);
}

void appendKeys()
{
    point("keys");
    gAppendKeys();
}

void replaceKeys()
{
    point("keys");
    gReplaceKeys();
}

// Runs `then` after the handler the module gave the event.
void after(platform::DataSet::NotifyEvent& event, const char* what)
{
    platform::DataSet::NotifyEvent own = event;
    event = [own, what](platform::DataSet& d) {
        if (own) own(d);
        point(what);
    };
}
void before(platform::DataSet::NotifyEvent& event, const char* what)
{
    platform::DataSet::NotifyEvent own = event;
    event = [own, what](platform::DataSet& d) {
        point(what);
        if (own) own(d);
    };
}

void sell(datamodel::TDM_TABLAS& dm, Choices& choices)
{
    engine::TDvDbf& header = dm.TB_CTDO_CAB;
    engine::TDvDbf& lines = dm.TB_CTDO_DET;
    using testsupport::probe::confirm;
    confirm("new sale", [&header] { header.Append(); });
    header.FieldByName("FECHA").SetValue(platform::encodeDate(2014, 2, 3));
    confirm("sale", [&header] { header.Post(); });
    for (int n = 1; n <= 3; ++n) {
        dm.SiguienteLinea = n;
        lines.Append();
        sondacaja::fillLine(lines, choices);
        confirm("new line", [&lines] { lines.Post(); });
    }
    lines.Last();
    lines.Edit();
    sondacaja::fillLine(lines, choices);
    confirm("changed line", [&lines] { lines.Post(); });
    lines.First();
    confirm("deleted line", [&lines] { lines.Delete(); });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR TILL SALES STOP\n";
        return 2;
    }
    Settings settings;
    settings.dirDatos = argv[1];
    settings.ano = std::atoi(argv[2]);
    const unsigned till = static_cast<unsigned>(std::atoi(argv[3]));
    const int sales = std::atoi(argv[4]);
    const std::string stop = argv[5];
    const long stopWrite = stop.size() > 1 && stop[0] == 'w' ? std::atol(stop.c_str() + 1) : 0;
    gStop = stopWrite > 0 ? 0 : std::atol(argv[5]);
    if (gStop == 0 && stopWrite == 0) gStopName = stop;
    sondacaja::startEngine();
    engine::IndexHooks& h = engine::Indexes();
    gAppendKeys = h.appendKeys;
    gReplaceKeys = h.replaceKeys;
    h.appendKeys = appendKeys;
    h.replaceKeys = replaceKeys;
    SetMenuSettings(&settings);
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::cerr << "notice: " << text << "\n";
        return 1;
    });
    int rc = 0;
    try {
        datamodel::TDM_TABLAS dm;
        // Eight tills on five articles, each line's write syncing its journal, line and
        // articles: a till may wait longer than a shop's usual bound, and past it confirms
        // the write again.
        dm.lockWait.boundMs = 30000;
        dm.TB_CONTROL.Open();
        dm.TB_CLIENTES.Open();
        dm.TB_ARTICULOS.Open();
        dm.TB_ARTICULOS.SetOrderToTag("DATOS_A1");
        dm.TB_CTDO_DET.Open();
        dm.TB_CTDO_CAB.Open();
        engine::TDvDbf& lines = dm.TB_CTDO_DET;
        engine::TDvDbf& header = dm.TB_CTDO_CAB;
        header.SetScrollLink([&lines, &header] {
            lines.DisableControls();
            const std::string key = header.FieldAsKey("C_ALBARAN");
            lines.SetWhileTo("");
            lines.Find(key);
            lines.SetWhileTo("N_albaran==\"" + key + "\"");
            lines.EnableControls();
        });
        after(lines.BeforePost, "journal");
        before(lines.AfterPost, "line");
        after(lines.BeforeDelete, "journal");
        before(lines.AfterDelete, "line");
        after(dm.TB_ARTICULOS.AfterPost, "article");
        Choices choices(till);
        testsupport::probe::say("ready");
        if (testsupport::probe::awaitRelease()) {
            int done = 0;
            if (stopWrite > 0) platform::faults::stopAt(platform::faults::Kind::Write, stopWrite, 1);
            try {
                for (; done < sales; ++done) sell(dm, choices);
                // The writes of closing (the index logouts) are not the sales' own.
                platform::faults::disarm();
                std::string said = "done " + std::to_string(done);
                if (stopWrite > 0)
                    said += " writes " + std::to_string(platform::faults::calls(platform::faults::Kind::Write));
                testsupport::probe::say(said);
            } catch (const std::exception& e) {
                testsupport::probe::say("error sale " + std::to_string(done + 1) + ": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        rc = 1;
    }
    SetMenuSettings(nullptr);
    engine::ShutdownAreas();
    return rc;
}
