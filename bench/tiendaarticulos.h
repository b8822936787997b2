#pragma once
// The article benchmarks' shop and program: the articles file of a busy shop with its bar
// codes, written once into the bench's folder and reused, and the engine, the data module
// and the main window's settings as the program has them when a section's button is pressed.
#include <QDate>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/tiendagrande.h"
#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"

namespace tiendaarticulos {

// `articulos` articles of `codigos` bar codes each in `carpeta`/Datos and the work year's
// control record, written when the folder's ".completo" mark is not there yet.
inline void Preparar(const std::string& carpeta, int articulos, int codigos)
{
    const std::string listo = carpeta + "/.completo";
    if (std::filesystem::exists(listo)) return;
    const std::string datos = carpeta + "/Datos";
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    const int ano = QDate::currentDate().year();
    std::filesystem::create_directories(datos + "/" + std::to_string(ano));
    {
        tiendagrande::Carga c("TB_CONTROL", datos + "/control.dbf");
        c.t.Append();
        c.t.FieldByName("REFERENCIA").SetAsString(std::to_string(ano));
        c.t.FieldByName("N_ARTICULO").SetAsInteger(articulos);
        c.t.Post();
    }
    tiendagrande::escribirArticulos(datos, articulos, codigos);
    engine::ShutdownAreas();
    std::ofstream(listo) << "ok\n";
}

// The program over `carpeta`'s shop in the current year; `ajustar` sets what a benchmark
// needs besides, before the settings are read.
struct Programa {
    explicit Programa(const std::string& carpeta, const std::function<void(shell::TfMenu&)>& ajustar = {})
    {
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        engine::SetFlushOnWrite();
        engine::SetIndexFlush();
        SetProgramNumberFormat();
        datamodel::CreateDataModule();
        menu = std::make_unique<shell::TfMenu>();
        shell::fMenu = menu.get();
        menu->DirAplicacion = carpeta + "/";
        menu->DirDatos = carpeta + "/Datos";
        menu->AnoTrabajo = QDate::currentDate().year();
        menu->OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
        menu->TiposIva = {210000, 100000, 40000, 0};
        if (ajustar) ajustar(*menu);
        vista = std::make_unique<shell::MenuSettingsView>(*menu);
        SetMenuSettings(vista.get());
    }
    std::unique_ptr<shell::TfMenu> menu;
    std::unique_ptr<shell::MenuSettingsView> vista;
};

// The program over the bench shop's articles in `carpeta`, the shop written and the program
// started on first use.
inline Programa& ProgramaDe(std::unique_ptr<Programa>& programa, const std::string& carpeta)
{
    if (!programa) {
        Preparar(carpeta, tiendagrande::kArticulos, tiendagrande::kCodigosPorArticulo);
        programa = std::make_unique<Programa>(carpeta);
    }
    return *programa;
}

// The program freed after the runs: the settings and the main window let go first.
inline void Cerrar(std::unique_ptr<Programa>& programa)
{
    if (!programa) return;
    SetMenuSettings(nullptr);
    shell::fMenu = nullptr;
    programa.reset();
    datamodel::FreeDataModule();
    engine::ShutdownAreas();
}

}  // namespace tiendaarticulos
