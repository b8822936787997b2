#pragma once
// How a probe desktop over the data module starts: the settings of the data folder and work
// year given on its command line, the engine as the program sets it up, and the notices
// written on standard error (and answered as OK) instead of shown.
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "platform/core/sysmsg.h"
#include "tests/datamodel/fakemenu.h"

namespace testsupport {

inline void ArrancarSondaDatos(FakeMenu& settings, const char* datos, const char* ano)
{
    settings.dirDatos = datos;
    settings.ano = std::atoi(ano);
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    SetMenuSettings(&settings);
    platform::setSystemMessageHandler([](const std::string& text, const std::string&, int) {
        std::cerr << "notice: " << text << "\n";
        return 1;
    });
}

}  // namespace testsupport
