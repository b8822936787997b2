/*
 * Works out where the program's data, year, quarter and copy folders are, and creates those not
 * yet there at start-up. PrepararCarpetas drives the sequence from parent to child folder, then
 * starts the day's copy if it is due, and reports what it found or made. The path functions depend
 * only on the state passed in, so its folders, work year and month must be set beforehand.
 */
#include "shell/carpetasinicio.h"

#include <QString>
#include <cstdio>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/qt/messagebox.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"

namespace shell {

namespace {

std::string unir(const std::string& carpeta, const std::string& nombre)
{
    // An empty folder yields the bare name, and a folder already ending in "/" gets no second one.
    if (carpeta.empty() || carpeta.back() == '/') return carpeta + nombre;
    return carpeta + "/" + nombre;
}

}  // namespace

bool CrearCarpetaSiFalta(const std::string& carpeta)
{
    // False means the folder was already there; callers read true as "new". A failed creation
    // throws, which ends the preparation at that folder.
    if (platform::directoryExists(carpeta)) return false;
    const platform::WinError e = platform::createDirectory(carpeta);
    if (e != platform::winerr::kSuccess)
        throw platform::EInOutError("No se puede crear la carpeta " + carpeta + " (error " + std::to_string(e) + ")",
                                    static_cast<int>(e));
    return true;
}

std::string NombreCopiaDiaria(int ano, int mes, int dia)
{
    // Month and day are not padded: 2024, 3, 5 gives "2024-3-5".
    return std::to_string(ano) + "-" + std::to_string(mes) + "-" + std::to_string(dia);
}

std::string EnAplicacion(const TMenuState& state, const std::string& nombre) { return unir(state.DirAplicacion, nombre); }

std::string CarpetaAno(const TMenuState& state)
{
    char ano[16];
    std::snprintf(ano, sizeof ano, "%04d", state.AnoTrabajo);
    return unir(platform::findExisting(state.DirDatos), ano);
}

std::string CarpetaTrimestre(const TMenuState& state, int mes)
{
    // Integer division groups the months in threes: May gives (5 - 1) / 3 + 1 = 2, folder "02".
    // `mes` must be 1 to 12.
    const int trimestre = (mes - 1) / 3 + 1;
    return unir(platform::findExisting(CarpetaAno(state)), "0" + std::to_string(trimestre));
}

std::string CarpetaVentas(const TMenuState& state)
{
    return state.OpcionesGenerales.Si(Opcion::Trimestres) ? CarpetaTrimestre(state, state.MesTrabajo) : CarpetaAno(state);
}

std::string ArchivoCopiaDiaria(const TMenuState& state, const std::string& nombre)
{
    return unir(platform::findExisting(EnAplicacion(state, "diaria")), nombre + ".zip");
}

std::string AvisoNuevoAnoText()
{
    return "Aviso de Creación de Carpetas / Nuevo año de Trabajo:\r"
           "Para el correcto funcionamiento de la aplicación, ejecute el proceso de ordenación\r"
           "a continuación configure los parámetros de la aplicación. ";
}

ResultadoCarpetas PrepararCarpetas(const TMenuState& state, const std::string& nombreCopia, bool copiaAutomatica)
{
    ResultadoCarpetas r;
    // In this case no folder is created and no copy is made.
    if (EnRedLocal(state)) {
        r.red = true;
        return r;
    }
    // A start that had to create the data or year folder makes no copy: nothing to copy yet.
    bool sinCarpetasNuevas = true;
    if (CrearCarpetaSiFalta(state.DirDatos)) {
        sinCarpetasNuevas = false;
        r.datosNuevos = true;
    }
    if (CrearCarpetaSiFalta(CarpetaAno(state))) {
        sinCarpetasNuevas = false;
        r.anoNuevo = true;
        platform::qt::MD()->MessageDlg(QString::fromStdString(AvisoNuevoAnoText()), platform::qt::mtWarning,
                                       platform::qt::mbOK);
    }
    // The result is dropped on purpose of the copy rule: a new quarter folder alone does not hold
    // back the day's copy.
    if (state.OpcionesGenerales.Si(Opcion::Trimestres)) CrearCarpetaSiFalta(CarpetaTrimestre(state, state.MesTrabajo));
    for (const char* nombre : {"diaria", "copia", "traspasos"}) CrearCarpetaSiFalta(EnAplicacion(state, nombre));

    const std::string copia = ArchivoCopiaDiaria(state, nombreCopia);
    // A copy already there under this name is not made again.
    if (!platform::fileExists(copia) && copiaAutomatica && sinCarpetasNuevas) RunCopiaDiaria(copia);
    // Looked up afresh, so it is true for an earlier copy as well as one just written.
    r.copiaDelDia = platform::fileExists(copia);
    return r;
}

}  // namespace shell
