// Eight tills selling at once on one data folder, each a process of its own driving the
// data module as the cash-sale screen does (tillprobe.cpp). Afterwards the files must
// hold every sale once under its own number, every line once, headers whose totals are
// their lines', articles whose stock is their start less their lines, and tags that equal
// a rebuild of them. The tills start together on one line through their pipes and say
// each sale they make; a till that says nothing for a long while (a bound for a run gone
// wrong, not for a slow one) is killed and the test fails.
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include "engine/dvparser.h"
#include "engine/navigate.h"
#include "tests/datamodel/dmtablas_fixture.h"
#include "tests/datamodel/shopfiles.h"
#include "tests/support/escalatiempo.h"

namespace {

using namespace shopfiles;

constexpr int kTills = 8;
constexpr double kStartStock = 10000;
// A till that makes no sale in this long is stuck: a sale takes a second or two on a
// loaded machine, a refused write some tries of the lock's wait (tryagain.h).
constexpr auto kQuietBound = std::chrono::seconds(120);

// Sales each till makes, `usual` unless VENDARO_TILL_SALES sets another number for a longer
// or shorter run.
int salesPerTill(int usual = 200)
{
    const char* text = std::getenv("VENDARO_TILL_SALES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : usual;
}

// A filtered walk reads the whole lines table, so each sale's totals cost more as the
// table grows: fewer sales, still enough for the walks to meet the other tills' appends.
constexpr int kFilteredSales = 60;

// The five articles the tills sell (codes 1 to 5, references R1 to R5): prices with tax
// that are whole cents of the base in each tax slot, so every total is exact.
struct ArticleData {
    int slot;
    double pvp0, pvp;
};
const ArticleData kArticles[] = {{1, 2.42, 2.0}, {1, 1.21, 1.0}, {2, 1.10, 1.0}, {2, 3.30, 3.0}, {3, 1.04, 1.0}};
const int kRates[] = {21, 10, 4, 0};

class TillsTest : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        ::signal(SIGPIPE, SIG_IGN);  // a till that died must fail the test, not end it
        control({{"N_CONTADO", 0}, {"N_ARTICULO", 0}});
        for (std::size_t i = 0; i < std::size(kArticles); ++i) {
            const ArticleData& a = kArticles[i];
            const std::int64_t code = article({{"REFERENCIA", "R" + std::to_string(i + 1)},
                                               {"IVA", a.slot},
                                               {"PVP0_EU", a.pvp0},
                                               {"PVP_EU", a.pvp},
                                               {"EXISTENCIA", kStartStock}});
            ASSERT_EQ(code, static_cast<std::int64_t>(i + 1));
        }
        // The year's tables exist before the tills come: they are network terminals.
        dm->TB_CLIENTES.Open();
        dm->TB_CTDO_CAB.Open();
        dm->TB_CTDO_DET.Open();
        for (engine::TDvDbf* t : dm->Tables()) t->Close();
    }

    // Starts the tills, lets them all go at once and waits for each one's report within
    // the bound. False when a till was stuck (it is killed) or reported an error.
    // Lines follow their header through a WHILE range unless `filter`: then through a
    // filter, so each totals walk is a filtered walk of the whole shared lines table.
    void run(bool totals, bool pinned, bool filter = false)
    {
        const int sales = salesPerTill(filter ? kFilteredSales : 200);
        sales_ = sales;
        std::vector<std::unique_ptr<testsupport::ProgramSession>> tills;
        for (int i = 0; i < kTills; ++i)
            tills.push_back(std::make_unique<testsupport::ProgramSession>(std::vector<std::string>{
                VENDARO_TILLPROBE, dataFolder(), std::to_string(menu.ano), std::to_string(i + 1), std::to_string(sales),
                !totals  ? "0"
                : filter ? "2"
                         : "1",
                pinned ? "1" : "0"}));
        const auto quiet = [] { return std::chrono::steady_clock::now() + testsupport::Scaled(kQuietBound); };
        std::string answer;
        for (int i = 0; i < kTills; ++i) {
            ASSERT_TRUE(tills[i]->answer(answer, quiet())) << "till " << i + 1 << " did not start";
            ASSERT_EQ(answer, "ready") << "till " << i + 1;
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto& till : tills) till->release();
        std::vector<int> stuck;
        for (int i = 0; i < kTills; ++i) {
            // Each sale said gives the till another while; the others' lines wait in
            // their pipes meanwhile.
            bool said = true;
            while ((said = tills[i]->answer(answer, quiet())) && answer.rfind("sold ", 0) == 0) {}
            if (!said) {
                stuck.push_back(i + 1);
                tills[i]->kill();
                continue;
            }
            // On a slow folder or a loaded machine a lock may be refused and the write
            // confirmed again (not a notice); the files must come out right all the same.
            EXPECT_EQ(answer, "done " + std::to_string(sales) + " notices 0") << "till " << i + 1;
        }
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d tills x %d sales%s%s%s: %.1f s\n", kTills, sales, totals ? " with totals" : "",
                    filter ? " over filtered lines" : "", pinned ? " on two processors" : "", seconds);
        ASSERT_TRUE(stuck.empty()) << stuck.size() << " tills made no sale in "
                                   << testsupport::Scaled(kQuietBound).count() / 1000 << " s (first: till " << stuck.front()
                                   << ")";
    }

    int sales_ = 0;  // each till's sales in the last run

    // What the files hold once the tills are done.
    void check(bool totals)
    {
        const int total = kTills * sales_;
        const auto headers = readDbf(yearFolder() + "/datos_cc.dbf");
        const auto lines = readDbf(yearFolder() + "/datos_cl.dbf");
        const auto articles = readDbf(dataFolder() + "/datos_a.dbf");

        // Every sale once, numbered 1 to the number of sales without a gap.
        std::vector<int> numbers;
        std::map<std::string, const DbfRecord*> byNumber;
        for (const DbfRecord& h : headers) {
            EXPECT_FALSE(h.deleted);
            EXPECT_EQ(h["C_ALBARAN"], h["N_ALBARAN"]);
            numbers.push_back(std::stoi(h["N_ALBARAN"]));
            byNumber[h["C_ALBARAN"]] = &h;
        }
        std::sort(numbers.begin(), numbers.end());
        std::vector<int> expected(static_cast<std::size_t>(total));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(disk(dataFolder() + "/control.dbf", 1, "N_CONTADO"), std::to_string(total));

        // Every line once: three lines numbered 1 to 3 in each sale.
        std::map<std::string, std::set<std::string>> linesOf;
        std::map<std::string, std::vector<const DbfRecord*>> recordsOf;
        std::map<std::string, long long> sold;  // by article code, in cents of a unit
        for (const DbfRecord& l : lines) {
            EXPECT_FALSE(l.deleted);
            EXPECT_TRUE(linesOf[l["N_ALBARAN"]].insert(l["N_LINEA"]).second)
                << "line " << l["N_LINEA"] << " of sale " << l["N_ALBARAN"] << " twice";
            recordsOf[l["N_ALBARAN"]].push_back(&l);
            sold[l["CODIGO"]] += cents(l["CANTIDAD"]);
        }
        EXPECT_EQ(linesOf.size(), static_cast<std::size_t>(total));
        int wrongLines = 0;
        for (const auto& [number, set] : linesOf)
            if (set != std::set<std::string>{"1", "2", "3"} || !byNumber.count(number)) ++wrongLines;
        EXPECT_EQ(wrongLines, 0) << "sales whose lines are not 1, 2 and 3 of a stored sale";

        // Each article's stock is its start less what its lines took.
        ASSERT_EQ(articles.size(), std::size(kArticles));
        for (const DbfRecord& a : articles)
            EXPECT_EQ(a["EXISTENCIA"], money(std::llround(kStartStock * 100) - sold[a["CODIGO"]]))
                << "article " << a["CODIGO"];

        // Each header's totals are its lines'.
        if (totals) {
            int wrongTotals = 0;
            for (const auto& [number, header] : byNumber) {
                std::string seen, want;
                headerTotals(*header, recordsOf[number], seen, want);
                if (seen == want) continue;
                if (++wrongTotals <= 3) ADD_FAILURE() << "sale " << number << " holds " << seen << ", its lines " << want;
            }
            EXPECT_EQ(wrongTotals, 0) << "headers whose totals are not their lines'";
        }

        // Every tag as a rebuild makes it.
        for (engine::TDvDbf* t : {&dm->TB_CTDO_CAB, &dm->TB_CTDO_DET, &dm->TB_ARTICULOS, &dm->TB_CONTROL})
            expectTagsEqualRebuild(*dm, *t);
    }

    // The header's tax breakdown as stored, and as its lines give it.
    static void headerTotals(const DbfRecord& h, const std::vector<const DbfRecord*>& lines, std::string& seen,
                             std::string& want)
    {
        long long g[4] = {};
        for (const DbfRecord* l : lines) {
            const int slot = std::stoi((*l)["T_IVA"]);
            if (slot >= 1 && slot <= 4) g[slot - 1] += cents((*l)["IMPORTE"]);
        }
        long long bases = 0, all = 0;
        for (int s = 0; s < 4; ++s) {
            const long long base = g[s] * 100 / (100 + kRates[s]);
            const std::string n = std::to_string(s + 1);
            seen += " " + h["NETO" + n + "_EU"] + "+" + h["IVA" + n + "_EU"] + "@" + h["IVA" + n];
            want += " " + money(base) + "+" + money(g[s] - base) + "@" + money(kRates[s] * 100LL);
            bases += base;
            all += g[s];
        }
        seen += " base " + h["TTBASE_EU"] + " total " + h["TOTAL_EU"] + " dto " + h["IMP_DTO"];
        want += " base " + money(bases) + " total " + money(all) + " dto 0.00";
    }
};

class tills : public TillsTest {};

}  // namespace

TEST_F(tills, EightTillsSellingTheSameArticlesWithTotalsAfterEachLine)
{
    ASSERT_NO_FATAL_FAILURE(run(true, false));
    check(true);
}

TEST_F(tills, EightTillsOnTwoProcessors)
{
    ASSERT_NO_FATAL_FAILURE(run(true, true));
    check(true);
}

TEST_F(tills, EightTillsWhoseLinesFollowTheSaleThroughAFilter)
{
    ASSERT_NO_FATAL_FAILURE(run(true, false, true));
    check(true);
}

TEST_F(tills, EightTillsWithoutTotalsLoseNoStock)
{
    ASSERT_NO_FATAL_FAILURE(run(false, false));
    check(false);
}
