#pragma once
// How the benchmarks with forms run: offscreen unless a platform is set, a notice written
// on standard error (and answered as OK), then the benchmarks given on the command line;
// what they leave open is freed after them, while the application still exists.
#include <QApplication>
#include <cstdio>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/sysmsg.h"

namespace benchprincipal {

inline int Correr(int argc, char** argv, const std::function<void()>& alFinal = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (alFinal) alFinal();
    return 0;
}

}  // namespace benchprincipal
