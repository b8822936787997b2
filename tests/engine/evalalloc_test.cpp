// Evaluation allocates nothing once an expression has run: this program counts every
// heap allocation, so it is kept apart from the other engine tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/dvcommon.h"
#include "engine/dvparser.h"
#include "engine/startup.h"
#include "tests/engine/memareas.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n)
{
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

TEST(eval, EvaluatingAllocatesNothing)
{
    EngineStartup();
    SetImmediateErrors(false);
    testexpr::MemAreas areas;
    areas.open(8, "VENTAS", {{"FECHA", 'D', 8, 0}, {"NOMBRE", 'C', 20, 0}, {"TOTAL", 'N', 10, 2}});
    for (int i = 0; i < 50; ++i) areas.append(8, {"202406" + std::to_string(10 + i % 20), "CLIENTE", "12.50"});
    for (const char* text : {"Fecha>=ctod('01/01/2024') .AND. Fecha<=ctod('31/12/2024')", "UPPER(NOMBRE) + DTOS(FECHA)",
                             "TOTAL * 2 > 10 .AND. 'CLI' $ NOMBRE"}) {
        SCOPED_TRACE(text);
        CompiledExpr* e = AssignExpr(text);
        ASSERT_NE(e, nullptr);
        Evaluate(e);  // the first run creates the work stack
        long during = 0;
        for (int r = 1; r <= 50; ++r) {
            areas.go(8, r);
            const long before = gAllocations.load();
            Evaluate(e);
            during += gAllocations.load() - before;
        }
        EXPECT_EQ(during, 0);
        FreeExpr(e);
    }
    EngineStartup();
}
