/*
 * Keeps a work table of picked articles: it is opened shared, emptied, and given one row for each
 * code found in the article table. The same field list makes the table's structure and drives the
 * copy, so each name in it must exist in both tables. Opening comes before copying, because the
 * emptying would discard rows already written.
 */
#include "reports/datostmp.h"

#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/ucommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace reports {

namespace {

// Every field but the last is copied by name from the article.
const std::vector<std::string> kCampos = {
    "codigo,N,6,0",    "r_codigo,C,6,0",  "referencia,C,13,0", "descripcio,C,50,0", "familia,N,3,0",    "iva,N,1,0",
    "costo_eu,N,9,2",  "costoi_eu,N,9,2", "pvp_eu,N,9,2",      "pvp0_eu,N,9,2",     "pvp1_eu,N,9,2",    "pvp2_eu,N,9,2",
    "pvp3_eu,N,9,2",   "pvp4_eu,N,9,2",   "pvp5_eu,N,9,2",     "stock_m,N,7,2",     "existencia,N,8,2", "stock_i,N,8,2",
    "proveedor,N,3,0", "ult_c,D,8,0",     "ult_v,D,8,0",       "foto,C,50,0",
};

// Takes the text before the first comma, so "codigo,N,6,0" gives "codigo".
std::string nombre(const std::string& linea) { return linea.substr(0, linea.find(',')); }

}  // namespace

const std::vector<std::string>& CamposDatosTmp() { return kCampos; }

void AbrirDatosTmp(engine::TDvDbf& tabla, const std::string& dirDatos)
{
    // The caller's table may still be open from an earlier print, and its structure and file name
    // are set while it is closed.
    if (tabla.Active()) tabla.Close();
    tabla.DbfFields = kCampos;
    tabla.IndexList.clear();
    tabla.TableLanguage = engine::TDvTableLanguage::tlOem;
    tabla.CreateIfNotFound = true;
    tabla.SetExclusive(false);
    tabla.SetHideDeletedRecs(false);
    const std::string ruta = dirDatos + "/" + kFicheroDatosTmp;
    tabla.SetDbfFileName(platform::fileExists(ruta) ? platform::findExisting(ruta) : ruta);
    tabla.Open();
    if (!tabla.Active()) throw platform::Exception(engine::LastErrorText());
    ENGINE_CHECK(!tabla.Exclusive(), "the picked-article work table is shared by every desktop");
    if (!tabla.Zap()) {
        // The text is read before Close, so that closing cannot change what is reported.
        const std::string error = engine::LastErrorText();
        tabla.Close();
        throw platform::Exception(error);
    }
}

void CopiarArticulo(engine::TDvDbf& articulos, engine::TDvDbf& tabla)
{
    tabla.Append();
    for (const std::string& linea : kCampos) {
        const std::string campo = nombre(linea);
        tabla.FieldByName(campo).SetValue(articulos.FieldByName(campo).Value());
    }
    tabla.Post();
}

void CopiarArticulos(engine::TDvDbf& articulos, const std::vector<std::string>& codigos, engine::TDvDbf& tabla,
                     const std::string& dirDatos)
{
    articulos.SetOrderToTag("Datos_A1");
    AbrirDatosTmp(tabla, dirDatos);
    // Repeated codes are not merged: with 5, 9, 5 and no article 9, the table ends with two rows
    // for 5.
    for (const std::string& codigo : codigos)
        if (articulos.FindExact(codigo)) CopiarArticulo(articulos, tabla);
    tabla.First();
}

}  // namespace reports
