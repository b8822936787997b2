// Index key upkeep through the work areas: appends and rewrites keep every open tag in
// step with the table, node splits and removals keep the trees walkable, FOR tags gain
// and lose records, unique tags keep one entry per key.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "engine/dvndx.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/mdxfixture.h"

using namespace engine;

namespace {

struct Row {
    std::string code;
    int num = 0;
    std::string date;  // dd/mm/yyyy
    bool deleted = false;
};

std::string sortableDate(const std::string& d) { return d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2); }

class upkeep : public areatest::AreaTest {
protected:
    std::vector<Row> rows;  // record n is rows[n - 1]

    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real compiler and index layer
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // CODIGO C(6), NUM N(4,0), PRECIO N(8,2), FECHA D
    std::string table()
    {
        std::vector<TDbfField> f = areatest::defaultFields();
        TDbfField date;
        date.name = "FECHA", date.type = 'D', date.length = 8;
        f.push_back(date);
        return createTable("ventas.dbf", f);
    }

    static std::vector<TagDefinition> tags()
    {
        return {{"CODIGO", "CODIGO", "", false, false},
                {"NUMD", "NUM", "", true, false},
                {"FECHA", "FECHA", "", false, false},
                {"CODUNI", "CODIGO", "", false, true},
                {"ALTOS", "CODIGO", "NUM>50", false, false},
                {"MIXTO", "CODIGO+STR(NUM,4)", "", true, false}};
    }

    void put(const Row& r)
    {
        setText(1, r.code);
        setInt(2, r.num);
        setText(4, r.date);
    }

    // The records of tag i in key order.
    static std::vector<std::int32_t> walk(int i)
    {
        Set_Order_To(i);
        std::vector<std::int32_t> out;
        GoTop();
        while (!dEOF() && out.size() < 1000000) {
            out.push_back(RecNo());
            Skip(1);
        }
        return out;
    }

    // What tag i holds for the model rows, as ordered keys and the set of records.
    std::tuple<bool, bool, std::string> expectation(int i, const std::vector<std::int32_t>& walked) const
    {
        auto key = [&](std::int32_t r) -> std::string {
            const Row& w = rows[static_cast<std::size_t>(r - 1)];
            char buf[32];
            switch (i) {
            case 2: std::snprintf(buf, sizeof buf, "%05d", 9999 - w.num); return buf;
            case 3: return sortableDate(w.date);
            case 6: {
                std::string s = w.code;
                s.resize(6, ' ');
                std::snprintf(buf, sizeof buf, "%4d", w.num);
                s += buf;
                for (char& c : s) c = static_cast<char>(255 - static_cast<unsigned char>(c));
                return s;
            }
            default: return w.code;
            }
        };
        std::vector<std::string> expected;
        std::set<std::int32_t> expectedRecords;
        std::map<std::string, std::int32_t> firstOfKey;
        for (std::int32_t r = 1; r <= static_cast<std::int32_t>(rows.size()); ++r) {
            if (i == 5 && rows[static_cast<std::size_t>(r - 1)].num <= 50) continue;
            if (i == 4) {
                firstOfKey.emplace(key(r), r);
                continue;
            }
            expected.push_back(key(r));
            expectedRecords.insert(r);
        }
        for (const auto& [k, r] : firstOfKey) {
            expected.push_back(k);
            expectedRecords.insert(r);
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> got;
        for (std::int32_t r : walked) got.push_back(key(r));
        const std::set<std::int32_t> gotRecords(walked.begin(), walked.end());
        std::string detail;
        for (std::size_t j = 0; j < std::min(got.size(), expected.size()); ++j)
            if (got[j] != expected[j]) {
                detail = "first difference at " + std::to_string(j) + ": " + got[j] + " / " + expected[j];
                break;
            }
        detail += " sizes " + std::to_string(got.size()) + " / " + std::to_string(expected.size());
        return {got == expected, gotRecords == expectedRecords, detail};
    }

    void checkAgainstModelAndRebuild(const std::string& when)
    {
        const std::int32_t current = RecNo();
        std::vector<std::vector<std::int32_t>> kept;
        for (int i = 1; i <= 6; ++i) {
            kept.push_back(walk(i));
            const auto [keys, records, detail] = expectation(i, kept.back());
            EXPECT_TRUE(keys) << when << ", tag " << i << ": " << detail;
            EXPECT_TRUE(records) << when << ", tag " << i;
        }
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        Reindex();
        for (int i = 1; i <= 6; ++i) {
            const std::vector<std::int32_t> fresh = walk(i);
            const auto [keys, records, detail] = expectation(i, fresh);
            EXPECT_TRUE(keys && records) << when << ", rebuilt tag " << i << ": " << detail;
            EXPECT_EQ(fresh.size(), kept[static_cast<std::size_t>(i - 1)].size()) << when << ", tag " << i;
        }
        Set_Order_To(1);
        if (current >= 1 && current <= RecCount()) Go(current);
    }
};

}  // namespace

// Thousands of random appends, key rewrites and deletions: every tag (character,
// numeric descending, date, unique, FOR, descending character) holds exactly the keys a
// rebuild gives, in key order.
TEST_F(upkeep, randomAppendsRewritesAndDeletesMatchARebuild)
{
    open(1, table(), true);
    ASSERT_TRUE(MakeIndexAndOpen(tags(), ""));
    std::mt19937 rng(20241214);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto randomRow = [&] {
        Row r;
        char buf[16];
        std::snprintf(buf, sizeof buf, "C%03d", pick(120));
        r.code = buf;
        r.num = pick(100);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", 1 + pick(28), 1 + pick(12), 2020 + pick(6));
        r.date = buf;
        return r;
    };
    for (int op = 1; op <= 4000; ++op) {
        const int kind = pick(100);
        if (kind < 50 || rows.empty()) {
            Row r = randomRow();
            ClearRecord();
            put(r);
            Append();
            rows.push_back(r);
        } else if (kind < 90) {
            const std::int32_t n = 1 + pick(static_cast<int>(rows.size()));
            Go(n);
            Row r = rows[static_cast<std::size_t>(n - 1)];
            Row fresh = randomRow();
            switch (pick(4)) {
            case 0: r.code = fresh.code; break;
            case 1: r.num = fresh.num; break;
            case 2: r.date = fresh.date; break;
            default: break;  // rewritten without a key change
            }
            put(r);
            Replace();
            rows[static_cast<std::size_t>(n - 1)] = r;
        } else {
            const std::int32_t n = 1 + pick(static_cast<int>(rows.size()));
            Go(n);
            if (rows[static_cast<std::size_t>(n - 1)].deleted) RecallRec();
            else DeleteRec();
            rows[static_cast<std::size_t>(n - 1)].deleted = !rows[static_cast<std::size_t>(n - 1)].deleted;
        }
        ASSERT_EQ(ErrorCode(), 0) << "operation " << op << ": " << LastErrorText();
        if (op % 1000 == 0) checkAgainstModelAndRebuild("after " + std::to_string(op) + " operations");
    }
}
