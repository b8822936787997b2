#pragma once
// The collection benchmarks' program for one step: the engine, the data module and the main
// window's settings over `carpeta`/Datos on the last day of work year `ano`, freed after it.
#include <functional>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/values.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace tiendaanual {

// `ajustar` sets what a benchmark needs besides, before the settings are read.
template <class Paso>
void ConTienda(const std::string& carpeta, int ano, Paso paso, const std::function<void(shell::TfMenu&)>& ajustar = {})
{
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    SetProgramNumberFormat();
    datamodel::CreateDataModule();
    {
        shell::TfMenu menu;
        shell::fMenu = &menu;
        menu.DirDatos = carpeta + "/Datos";
        menu.DirAplicacion = carpeta + "/";
        menu.AnoTrabajo = ano;
        menu.FechaTrabajo = platform::encodeDate(ano, 12, 31);
        menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        if (ajustar) ajustar(menu);
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        paso();
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    datamodel::FreeDataModule();
    engine::ShutdownAreas();
}

}  // namespace tiendaanual
