#pragma once
// Workbooks for the spreadsheet tests, written by tests/support/hojaxls.py (python3-xlwt
// for .xls, python3-openpyxl for .xlsx, zipfile for the hand-made and damaged ones). The
// test's target defines VENDARO_HOJAXLS as the script's path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace testsupport {

// `orden` of the script written into `dir`/`nombre` (further arguments after the file); its path.
inline std::string HacerLibro(const ScratchDir& dir, const std::vector<std::string>& orden, const std::string& nombre)
{
    const std::string ruta = dir.path() + "/" + nombre;
    std::vector<std::string> cmd = {"/usr/bin/python3", VENDARO_HOJAXLS, orden.at(0), ruta};
    cmd.insert(cmd.end(), orden.begin() + 1, orden.end());
    const ProgramResult r = runProgram(cmd);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ruta;
}

// A workbook of these rows (a JSON list of rows, each a list of numbers, texts and nulls),
// .xls or .xlsx by the name's ending.
inline std::string LibroDeFilas(const ScratchDir& dir, const std::string& nombre, const std::string& filasJson)
{
    const std::string json = dir.path() + "/filas.json";
    std::ofstream(json) << filasJson;
    return HacerLibro(dir, {"libro", json}, nombre);
}

}  // namespace testsupport
