// A till selling through the data module as the cash-sale screen does: the header takes
// its number, the lines table is bound to the sale by the header's scroll link, each line
// is posted (priced, its stock moved) and the totals are worked out into the header after
// every line.
//
//   vendaro_tillprobe DATADIR YEAR TILL SALES TOTALS PIN
//
// TILL chooses the articles and quantities (1..5 and 1..3, the same for the same TILL);
// TOTALS 0 leaves the totals out (the line numbers are then given by the till itself);
// PIN 1 keeps the till on the first two processors it may use. The till opens its tables
// and prints "ready"; on one release byte it makes its sales, printing "sold <n>" after
// each, then "done <sales> notices <count>" (a notice is an engine warning other than a
// refused lock), or "error <text>" when a sale failed, and ends. It ends too when its input ends first. A write
// refused by another desktop's lock is tried again, as the cashier confirms the line
// again (tryagain.h).
#include <sched.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/ucommon.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/sondacaja.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

using sondacaja::Choices;
using sondacaja::Settings;

// The first two processors this process may run on.
void pinToTwoProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &two);
        ++taken;
    }
    sched_setaffinity(0, sizeof two, &two);
}

class Till {
public:
    // How the lines follow their header: not at all (no totals), through a WHILE range
    // from the key's first line, or through a filter on the whole lines table.
    enum class Link { None, While, Filter };

    Till(datamodel::TDM_TABLAS& dm, Link link) : dm_(dm), totals_(link != Link::None)
    {
        dm_.TB_CONTROL.Open();
        dm_.TB_CLIENTES.Open();
        dm_.TB_ARTICULOS.Open();
        dm_.TB_ARTICULOS.SetOrderToTag("DATOS_A1");
        dm_.TB_CTDO_DET.Open();
        dm_.TB_CTDO_CAB.Open();
        // The sale screen's link from the header to its lines.
        engine::TDvDbf& lines = dm_.TB_CTDO_DET;
        engine::TDvDbf& header = dm_.TB_CTDO_CAB;
        header.SetScrollLink([&lines, &header, link] {
            lines.DisableControls();
            try {
                const std::string key = header.FieldAsKey("C_ALBARAN");
                if (link == Link::Filter) {
                    lines.SetFilterTo("N_albaran==\"" + key + "\"");
                    lines.First();
                } else {
                    lines.SetWhileTo("");
                    lines.Find(key);
                    lines.SetWhileTo("N_albaran==\"" + key + "\"");
                }
            } catch (...) {
                lines.EnableControls();
                throw;
            }
            lines.EnableControls();
        });
    }

    void sell(Choices& choices)
    {
        engine::TDvDbf& header = dm_.TB_CTDO_CAB;
        engine::TDvDbf& lines = dm_.TB_CTDO_DET;
        dm_.SiguienteLinea = 0;
        // A new sale takes its number from the control record, whose lock may be refused.
        testsupport::probe::confirm("new sale", [&header] { header.Append(); });
        header.FieldByName("FECHA").SetValue(platform::encodeDate(2014, 2, 3));
        post(header);
        for (int n = 1; n <= 3; ++n) {
            if (!totals_) dm_.SiguienteLinea = n;
            lines.Append();
            sondacaja::fillLine(lines, choices);
            post(lines);
            if (!totals_) continue;
            header.Edit();
            dm_.RecalcularTotalesContado();
            post(header);
        }
    }

private:
    // A write another desktop's lock refused (its "Lock failed" notice shown) leaves the
    // record in its state with its values, as the screen leaves the line or the header
    // for the cashier to confirm again.
    static void post(engine::TDvDbf& table)
    {
        testsupport::probe::confirm(table.Name(), [&table] { table.Post(); });
    }

    datamodel::TDM_TABLAS& dm_;
    bool totals_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR TILL SALES LINK(0 none, 1 while, 2 filter) PIN\n";
        return 2;
    }
    Settings settings;
    settings.dirDatos = argv[1];
    settings.ano = std::atoi(argv[2]);
    const unsigned till = static_cast<unsigned>(std::atoi(argv[3]));
    const int sales = std::atoi(argv[4]);
    const int linkMode = std::atoi(argv[5]);
    const Till::Link link = linkMode == 2 ? Till::Link::Filter : linkMode == 1 ? Till::Link::While : Till::Link::None;
    if (std::atoi(argv[6]) != 0) pinToTwoProcessors();
    sondacaja::startEngine();
    SetMenuSettings(&settings);
    int notices = 0;
    platform::setSystemMessageHandler([&notices](const std::string& text, const std::string&, int) {
        std::cerr << "notice: " << text << "\n";
        if (!testsupport::probe::isRefusal(text)) ++notices;
        return 1;
    });
    int rc = 0;
    try {
        datamodel::TDM_TABLAS dm;
        Till counter(dm, link);
        Choices choices(till);
        testsupport::probe::say("ready");
        if (testsupport::probe::awaitRelease()) {
            int done = 0;
            try {
                while (done < sales) {
                    counter.sell(choices);
                    testsupport::probe::say("sold " + std::to_string(++done));
                }
                testsupport::probe::say("done " + std::to_string(done) + " notices " + std::to_string(notices));
            } catch (const platform::EAbort&) {
                testsupport::probe::say("error sale " + std::to_string(done + 1) + " refused, notices " +
                                        std::to_string(notices));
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
