#pragma once
// Wholesalers' files written by the tests from their layouts' columns, read through the
// import form as a person does (the wholesaler chosen, the file named, "&Aceptar"), and the
// work table's rows as its bytes hold them.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "purchasing/lectores_registro.h"
#include "tests/purchasing/ayalafixture.h"

namespace purchasingtest {

// A fixed-width line: each text at its 1-based column, blanks between.
using Columnas = std::vector<std::pair<std::size_t, std::string>>;
inline std::string Linea(const Columnas& columnas, std::size_t ancho = 0)
{
    std::string l(ancho, ' ');
    for (const auto& [c, texto] : columnas) {
        if (l.size() < c - 1 + texto.size()) l.resize(c - 1 + texto.size(), ' ');
        l.replace(c - 1, texto.size(), texto);
    }
    return l;
}

// Lines joined with CR LF, the last one ended too.
inline std::string Texto(const std::vector<std::string>& lineas)
{
    std::string t;
    for (const std::string& l : lineas) t += l + "\r\n";
    return t;
}

// A text set against the right end of a field `ancho` wide.
inline std::string derecha(const std::string& t, std::size_t ancho) { return std::string(ancho - t.size(), ' ') + t; }

// An Ayala (and Caro Ruiz) line of 15/03/2024.
inline std::string ayala(const std::string& albaran, const std::string& referencia, const std::string& descripcion,
                         const std::string& cantidad, const std::string& costo, char codigo)
{
    return Linea({{1, albaran},
                  {16, "24"},
                  {19, "03"},
                  {22, "15"},
                  {32, descripcion},
                  {69, referencia},
                  {82, derecha(cantidad, 8)},
                  {91, derecha(costo, 8)},
                  {110, std::string(1, codigo)}});
}

class ReadersTest : public AyalaTest {
protected:
    void SetUp() override
    {
        AyalaTest::SetUp();
        purchasing::forms::RegistrarLectores();
    }
    // The work table's rows, the fields named joined by "|".
    std::vector<std::string> filas(const std::vector<std::string>& campos) const
    {
        std::vector<std::string> v;
        for (const auto& r : table("ayala.dbf")) {
            std::string s;
            for (const std::string& c : campos) s += (s.empty() ? "" : "|") + r.at(c);
            v.push_back(s);
        }
        return v;
    }
    // The fields most cases look at.
    std::vector<std::string> filas() const
    {
        return filas({"N_ALBARAN", "LINEA", "CODIGO", "REFERENCIA", "DESCRIPCIO", "CANTIDAD", "COSTOI_EU", "COSTO_EU", "IVA",
                      "PVP_N_EU", "VALOR1", "VALOR2", "VALOR3", "VALOR4"});
    }
};

}  // namespace purchasingtest
