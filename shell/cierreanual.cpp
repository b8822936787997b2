#include "shell/cierreanual.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "datamodel/udatos.h"
#include "engine/ucommon.h"
#include "platform/core/files.h"
#include "shell/marcacierre.h"

namespace shell {

namespace {

bool g_familiasNuestras = false;

datamodel::TDM_TABLAS& dm() { return *datamodel::DM_TABLAS; }

bool abrirArticulos()
{
    engine::TDvDbf& articulos = dm().TB_ARTICULOS;
    articulos.Close();
    articulos.SetExclusive(true);
    articulos.SetHideDeletedRecs(true);
    try {
        articulos.Open();
    } catch (...) {
        return false;
    }
    return articulos.Active();
}

// The article rule copies the family's name from the family table only while it is open.
void abrirFamilias()
{
    engine::TDvDbf& familias = dm().TB_FAMILIAS;
    if (familias.Active()) return;
    familias.SetHideDeletedRecs(true);
    try {
        familias.Open();
    } catch (...) {
        // Without families the rule writes what it writes for a closed table.
    }
    g_familiasNuestras = familias.Active();
}

void pasarExistencias(const AvanceCierre& avance)
{
    engine::TDvDbf& articulos = dm().TB_ARTICULOS;
    if (avance.maximo) avance.maximo(articulos.RecCount());
    int hechos = 0;
    articulos.First();
    while (!articulos.Eof()) {
        articulos.Edit();
        articulos.FieldByName("STOCK_I").SetAsFloat(articulos.FieldByName("EXISTENCIA").AsFloat());
        articulos.Post();
        if (avance.paso) avance.paso(++hechos);
        articulos.Next();
    }
}

}  // namespace

namespace {
std::string carpetaArticulos()
{
    return std::filesystem::path(platform::findExisting(dm().TB_ARTICULOS.DbfFileName())).parent_path().string();
}
}  // namespace

bool CerrarEjercicio(const AvanceCierre& avance)
{
    engine::EngineExceptionsOff();
    try {
        if (!abrirArticulos()) throw std::runtime_error("exclusive open refused");
        abrirFamilias();
        // A run cut short is reported at the next start until a run gets to the end.
        if (!MarcarCierreEnCurso(carpetaArticulos(), dm().TB_ARTICULOS.RecCount()))
            throw std::runtime_error("mark not written");
        pasarExistencias(avance);
        QuitarMarcaCierre(carpetaArticulos());
    } catch (...) {
        engine::EngineExceptionsOn();
        return false;
    }
    return true;
}

void CerrarArticulosCierre()
{
    try {
        dm().TB_ARTICULOS.Close();
        if (g_familiasNuestras) dm().TB_FAMILIAS.Close();
    } catch (...) {
        // Closed as far as the closing goes.
    }
    g_familiasNuestras = false;
    dm().TB_ARTICULOS.SetExclusive(false);
}

}  // namespace shell
