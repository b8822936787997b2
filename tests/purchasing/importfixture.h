#pragma once
// The imports that book purchases (the wholesaler booking, the .MYR file) over the review's
// scratch shop: the articles 1 and 2 are the year's last codes, the purchase files exist,
// and what a booking writes is read back as the files' bytes hold it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/purchasing/ayalafixture.h"

namespace purchasingtest {

class ImportTest : public AyalaTest {
protected:
    void SetUp() override
    {
        AyalaTest::SetUp();
        dm->TB_CONTROL.Open();
        dm->TB_CONTROL.Edit();
        dm->TB_CONTROL.FieldByName("N_ARTICULO").SetAsInteger(2);
        dm->TB_CONTROL.Post();
        dm->TB_CONTROL.Close();
        for (engine::TDvDbf* t : {&dm->TB_COMPRAS_CAB, &dm->TB_COMPRAS_DET}) {
            t->Open();
            t->Close();
        }
    }
    // A fresh shop for the next case of a table.
    void OtraTienda()
    {
        TearDown();
        std::filesystem::remove_all(dir.path() + "/Datos");
        boxes.seen.clear();
        SetUp();
    }
    static std::string bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The rows of a table with the named fields, "|" between them.
    static std::vector<std::string> filas(const std::string& path, const std::vector<const char*>& campos)
    {
        std::vector<std::string> v;
        for (const auto& r : masterstest::records(path)) {
            std::string t;
            for (const char* c : campos) t += (t.empty() ? "" : "|") + r.at(c);
            v.push_back(t);
        }
        return v;
    }
    // The four files an import writes (articles, references, purchase headers and lines),
    // byte for byte.
    std::vector<std::string> ficheros() const
    {
        return {bytes(file("datos_a.dbf")), bytes(file("datos_r.dbf")), bytes(year("datos_pc.dbf")),
                bytes(year("datos_pd.dbf"))};
    }
};

}  // namespace purchasingtest
