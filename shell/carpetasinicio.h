#pragma once
// The folders a stand-alone desktop makes sure of at every start (data, year, quarter, daily
// copies, backups, transfers) and the day's automatic copy. A network desktop creates
// nothing here: its folders are the server's.
#include <string>

#include "shell/menustate.h"

namespace shell {

// The day's copy base name: year, month and day without leading zeros (2024-3-12).
std::string NombreCopiaDiaria(int ano, int mes, int dia);
// DirAplicacion joined with one folder name.
std::string EnAplicacion(const TMenuState& state, const std::string& nombre);
// The year folder, and the quarter folder of a month.
std::string CarpetaAno(const TMenuState& state);
std::string CarpetaTrimestre(const TMenuState& state, int mes);
// Where the work date's sales are kept: the year folder, or the work month's quarter folder
// in it when the shop keeps its sales by quarters.
std::string CarpetaVentas(const TMenuState& state);
// Full path of the day's automatic copy (".zip"; found whatever the case of its name).
std::string ArchivoCopiaDiaria(const TMenuState& state, const std::string& nombre);

struct ResultadoCarpetas {
    bool red = false;          // a network desktop: nothing created, no backup picture
    bool datosNuevos = false;  // the data folder was created: the sort follows
    bool anoNuevo = false;     // the year folder was created (its warning shown)
    bool copiaDelDia = false;  // the day's copy exists now
};

// `copiaAutomatica` is the preferences' daily-copy switch. Creates what is missing, shows
// the new year's warning and makes the day's copy when it is due (not on a start that
// created a folder). A folder that cannot be created raises platform::EInOutError.
ResultadoCarpetas PrepararCarpetas(const TMenuState& state, const std::string& nombreCopia, bool copiaAutomatica);

std::string AvisoNuevoAnoText();

// Creates the folder when no folder of that name exists whatever its case; true when made.
// Raises platform::EInOutError when it cannot.
bool CrearCarpetaSiFalta(const std::string& carpeta);

}  // namespace shell
