#pragma once
// The shop the benchmarks share: tables of the data module written as they stand, with no
// record rule and their tags built once all records are in (as a restored backup leaves
// them), and an article file of a busy shop with its bar codes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"

namespace benchshop {

// A table of the data module written as it stands, its tags built when it is done.
class Carga {
public:
    Carga(const char* componente, const std::string& path)
    {
        const datamodel::TableDecl& decl = *datamodel::FindTable(componente);
        datamodel::ConfigureTable(t, decl);
        indices_ = t.IndexList;
        t.IndexList.clear();
        std::filesystem::remove(path);
        std::filesystem::remove(std::filesystem::path(path).replace_extension(".mdx"));
        t.SetDbfFileName(path);
        t.CreateIfNotFound = true;
        t.Open();
    }
    ~Carga()
    {
        t.Close();
        t.IndexList = indices_;
        t.Open();  // builds the missing index with every tag
        t.Close();
    }
    engine::TDvDbf t;

private:
    std::vector<std::string> indices_;
};

// Bar code n of an article: "84", the article in ten digits, n.
inline std::string barras(int articulo, int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "84%010d%d", articulo, n);
    return text;
}

// `articulos` articles in `datos` ("datos_a.dbf"), each with `codigos` bar codes in the
// references file ("datos_r.dbf"), the first of them its main reference.
inline void escribirArticulos(const std::string& datos, int articulos, int codigos)
{
    Carga a("TB_ARTICULOS", datos + "/datos_a.dbf");
    Carga r("TB_REFERENCIA", datos + "/datos_r.dbf");
    for (int i = 1; i <= articulos; ++i) {
        a.t.Append();
        a.t.FieldByName("CODIGO").SetAsInteger(i);
        a.t.FieldByName("REFERENCIA").SetAsString(barras(i, 0));
        a.t.FieldByName("DESCRIPCIO").SetAsString("ARTICULO " + std::to_string(i));
        a.t.FieldByName("IVA").SetAsInteger(1 + i % 3);
        a.t.FieldByName("PVP0_EU").SetAsFloat(1.21 + i % 100);
        a.t.FieldByName("PVP_EU").SetAsFloat(1.0 + i % 100);
        a.t.FieldByName("EXISTENCIA").SetAsFloat(50);
        a.t.Post();
        for (int n = 0; n < codigos; ++n) {
            r.t.Append();
            r.t.FieldByName("REFERENCIA").SetAsString(barras(i, n));
            r.t.FieldByName("CODIGO").SetAsString(std::to_string(i));
            r.t.Post();
        }
    }
}

}  // namespace benchshop
