#pragma once
// How the sale probes start as a second desktop: the engine as the program sets it up, with
// every write committed at once so the test's own desktop sees it, the notices counted
// instead of shown (a refused lock, confirmed again, is not one), and the main window's
// settings of a network desktop on today's date.
#include <QDate>
#include <cstdlib>
#include <iostream>
#include <string>

#include "datamodel/_func3.h"
#include "engine/startup.h"
#include "platform/core/sysmsg.h"
#include "platform/core/values.h"
#include "shell/fmenu.h"
#include "tests/support/tryagain.h"

namespace salestest {

// The engine started, a notice written on standard error and counted in `avisos` unless
// it is a refused lock, which the probe confirms again.
inline void ArrancarSonda(int& avisos)
{
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    SetProgramNumberFormat();
    platform::setSystemMessageHandler([&avisos](const std::string& text, const std::string&, int) {
        std::cerr << "notice: " << text << "\n";
        if (!testsupport::probe::isRefusal(text)) ++avisos;
        return platform::mb::kIdOk;
    });
}

// `menu` as the main window of a network desktop on `datos`, work year `ano`, today.
inline void EscritorioDeRed(shell::TfMenu& menu, const char* datos, const char* ano)
{
    shell::fMenu = &menu;
    menu.DirDatos = datos;
    menu.DirRed = "//servidor";  // a desktop of the network: it creates no table
    menu.AnoTrabajo = std::atoi(ano);
    const QDate hoy = QDate::currentDate();
    menu.MesTrabajo = hoy.month();
    menu.FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
}

}  // namespace salestest
