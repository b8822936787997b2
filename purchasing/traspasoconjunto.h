#pragma once
// The transfer set one shop writes for another: "datos_tz.dbf" (the lines, with its index
// "datos_tz.mdx") and "datos_tr.dbf" (the references of the articles sent), in a folder
// the user chose, and the dated copies of the three in the program's "traspasos" folder.
// Here: the files' names and layouts, where they are, and the check of a set read whole
// from its bytes. A set comes from another shop and may be damaged or not ours at all,
// so nothing of it reaches the shop's tables before every record of it passed the check;
// and nothing read from it ever becomes a path: the names are these fixed ones.
#include <string>
#include <vector>

#include "platform/core/values.h"

namespace purchasing {

inline constexpr const char* kLineasConjunto = "datos_tz.dbf";
inline constexpr const char* kIndiceConjunto = "datos_tz.mdx";
inline constexpr const char* kReferenciasConjunto = "datos_tr.dbf";
inline constexpr const char* kIndiceReferencias = "datos_tr.mdx";  // removed when found; never written
inline constexpr const char* kCarpetaTraspasos = "traspasos";

// The layouts (DbfFields lines) of the two tables and the tags of the lines' index.
const std::vector<std::string>& CamposLineasConjunto();
const std::vector<std::string>& CamposReferenciasConjunto();
const std::vector<std::string>& IndicesLineasConjunto();

// A file of the set in `carpeta`: the one there whatever the case of its name, else the
// name as given (where a new one goes).
std::string EnCarpeta(const std::string& carpeta, const std::string& nombre);

// The archive copy of a set's file `nombre` ("datos_tz.dbf", ...) in `dirAplicacion`'s
// "traspasos" folder: "S_" + the name + "_" + year + "_" + month + "_" + day + "_" + the
// destination shop's position when sending, "E_" + ... without the shop when receiving.
enum class SentidoCopia { Salida, Entrada };
std::string NombreCopia(const std::string& dirAplicacion, SentidoCopia sentido, const std::string& nombre,
                        platform::DateTime fecha, int tienda = 0);

// What the check of a set found.
struct ComprobacionConjunto {
    bool valido = false;
    std::string error;  // UTF-8, "\r" between lines: the file and line at fault and why
    int lineas = 0;     // live records of each file
    int referencias = 0;
};

// Reads both tables of a set (or private copies of them; the messages name the set's
// files) record by record from their bytes: each file there, its
// layout the set's, every record whole and live or deleted, numbers and dates readable,
// DISCO "0".."7" and DISCO1 "0" or "1", a reference on every line and every reference row,
// a number as every reference row's article code, and at least one line.
ComprobacionConjunto ComprobarConjunto(const std::string& lineas, const std::string& referencias);

}  // namespace purchasing
