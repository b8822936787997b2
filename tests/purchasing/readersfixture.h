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

class ReadersTest : public AyalaTest {
protected:
    void SetUp() override
    {
        AyalaTest::SetUp();
        purchasing::forms::RegistrarLectores();
    }
    // A file of the wholesaler's in the scratch folder; its path.
    std::string fichero(const std::string& nombre, const std::string& bytes) const
    {
        const std::string ruta = menu->DirDatos + "/../" + nombre;
        std::ofstream(ruta, std::ios::binary) << bytes;
        return ruta;
    }
    // Entry `mayorista` chosen, `ruta` named, the margin typed, "&Aceptar".
    static void leerFichero(purchasing::forms::Tf_ayala& f, int mayorista, const std::string& ruta,
                            const QString& margen = {})
    {
        f.ComboBox1->setCurrentIndex(mayorista);
        f.Edit1->setText(QString::fromStdString(ruta));
        f.beneficio->setText(margen);
        QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
        QApplication::processEvents();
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
