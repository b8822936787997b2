#pragma once
// The article form's tests (masters.articles.*): the scratch shop of the master forms with
// the work year's tax rates (21, 10, 4 and 0 %; surcharges 5.2, 1.4, 0.5 and 0 %) and its
// article counter at 100, so the next article is 101.
#include <QTimer>

#include "tests/masters/mastersfixture.h"

namespace masterstest {

class articles : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        menu->TiposIva = {210000, 100000, 40000, 0};
        menu->TiposReq = {52000, 14000, 5000, 0};
        menu->ModoPrecios = "C";
        menu->AplicaRecargo = "N";
        engine::TDvDbf& c = dm->TB_CONTROL;
        c.Open();
        c.First();
        c.Edit();
        c.FieldByName("N_ARTICULO").SetAsInteger(100);
        c.Post();
        c.Close();
    }
    // An article per row, each with its reference in the references file, as the search
    // lists them (the references file takes the code of the article it stands on).
    void articulos(const std::vector<Values>& rows)
    {
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        a.Open();
        r.Open();
        for (const Values& row : rows) {
            a.Append();
            for (const auto& [name, value] : row) a.FieldByName(name).SetValue(value);
            a.Post();
            r.Append();
            r.FieldByName("REFERENCIA").SetAsString(a.FieldByName("REFERENCIA").AsString());
            r.Post();
        }
        r.Close();
        a.Close();
    }
    std::vector<std::map<std::string, std::string>> articles_() const { return table("datos_a.dbf"); }
    std::string temp() const { return dir.path() + "/TEMP.INI"; }
};

}  // namespace masterstest
