/*
 * Defines the article statistics table and gives the code that uses it its handful of operations.
 * The declaration is built from one helper that adds a stored column together with its field
 * object, and the configuring function applies it to a table object and attaches the calculation
 * of the profit field. Locating an article and deleting the files work on the same path and tag
 * names, so a change in the declaration must be followed there too.
 */
#include "reports/estadisticaarticulos.h"

#include <cstdio>

#include "datamodel/udatos.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "platform/core/files.h"
#include "platform/core/money.h"
#include "reports/formatotienda.h"

namespace reports {

namespace {

using datamodel::FieldClass;

// Adds the column and its field object in one step, so both lists keep the same names in the same
// order. The letter picks the class: 'C' is text, 'D' a date, and whatever else arrives is taken
// as a number, an integer one when it has no decimals.
void campo(datamodel::TableDecl& t, const std::string& nombre, char tipo, int ancho, int decimales)
{
    t.columns.push_back({nombre, tipo, ancho, decimales});
    datamodel::FieldObject f;
    f.fieldName = nombre;
    switch (tipo) {
    case 'C':
        f.fieldClass = FieldClass::TStringField;
        f.size = ancho;
        break;
    case 'D':
        f.fieldClass = FieldClass::TDvDateField;
        f.displayFormat = datamodel::kDateDisplayFormat;
        break;
    default:
        f.fieldClass = decimales == 0 ? FieldClass::TDvIntegerField : FieldClass::TDvFloatField;
        if (decimales != 0) f.displayFormat = MascaraCifra(decimales);
        break;
    }
    t.fields.push_back(f);
}

// The twelve monthly fields of one figure: UDS_CP_01 .. UDS_CP_12 and the like.
void meses(datamodel::TableDecl& t, const char* prefijo, int ancho)
{
    // Two digits keep the names in month order: prefix "UDS_CP" and month 3 give "UDS_CP_03". The
    // buffer leaves 15 characters for the name.
    for (int m = 1; m <= 12; ++m) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "%s_%02d", prefijo, m);
        campo(t, nombre, 'N', ancho, 2);
    }
}

std::string ruta(const std::string& dirDatos) { return platform::findExisting(dirDatos + "/" + kFicheroEstadistica); }

}  // namespace

datamodel::TableDecl DeclaracionEstadistica()
{
    datamodel::TableDecl t;
    t.component = "TB_ESTADISTICA";
    t.file = kFicheroEstadistica;
    t.folder = datamodel::Folder::Data;
    t.hideDeletedRecs = true;
    t.createIndex = datamodel::CreateIndex::NotFound;
    t.alwaysCreate = true;
    campo(t, "CODIGO", 'N', 6, 0);
    campo(t, "R_CODIGO", 'C', 6, 0);
    campo(t, "REFERENCIA", 'C', 13, 0);
    campo(t, "DESCRIPCIO", 'C', 50, 0);
    campo(t, "FAMILIA", 'N', 3, 0);
    campo(t, "CP_MI", 'N', 9, 2);
    campo(t, "FECHACP_MI", 'D', 10, 0);
    campo(t, "CP_MA", 'N', 9, 2);
    campo(t, "FECHACP_MA", 'D', 10, 0);
    campo(t, "UDS_CP", 'N', 8, 2);
    campo(t, "VT_MI", 'N', 9, 2);
    campo(t, "FECHAVT_MI", 'D', 10, 0);
    campo(t, "VT_MA", 'N', 9, 2);
    campo(t, "FECHAVT_MA", 'D', 10, 0);
    campo(t, "UDS_VT", 'N', 8, 2);
    campo(t, "EXISTENCIA", 'N', 8, 2);
    campo(t, "ULT_CP", 'D', 10, 0);
    campo(t, "ULT_VT", 'D', 10, 0);
    campo(t, "IMP_ULT_CP", 'N', 9, 2);
    campo(t, "IMP_ULT_VT", 'N', 9, 2);
    meses(t, "UDS_CP", 8);
    meses(t, "UDS_VT", 8);
    meses(t, "IMP_CP", 9);
    meses(t, "IMP_VT", 9);
    campo(t, "CP_MED", 'N', 9, 2);
    campo(t, "VT_MED", 'N', 9, 2);
    campo(t, "IMP_VT", 'N', 9, 2);
    campo(t, "IMP_CP", 'N', 9, 2);
    campo(t, "BENEFICIO", 'C', 9, 0);
    campo(t, "TIPO", 'C', 3, 0);
    t.tags = {{"DATOS_1", "codigo"},     {"DATOS_2", "descripcio"}, {"DATOS_3", "str(familia)+descripcio"},
              {"DATOS_4", "referencia"}, {"DATOS_5", "uds_cp"},     {"DATOS_6", "uds_vt"}};
    // Added to the fields but not to the columns, so it takes no space in the file; its value
    // comes from the handler set in ConfigurarEstadistica.
    datamodel::FieldObject beneficio;
    beneficio.fieldName = "T_BENEFICIO";
    beneficio.fieldClass = FieldClass::TDvFloatField;
    beneficio.kind = datamodel::FieldKind::Calculated;
    // Shown like the amounts of the file: the product itself is not rounded.
    beneficio.displayFormat = "##,###,##0.00";
    t.fields.push_back(beneficio);
    return t;
}

std::string RutaEstadistica(const std::string& dirDatos) { return ruta(dirDatos); }

double Beneficio(double udsVt, double vtMed, double cpMed)
{
    // The averages are subtracted first and only their difference is rounded. 3 units sold at an
    // average of 12.50 and bought at 10.25 give 3 x 2.25 = 6.75.
    return platform::Money::fromDouble(udsVt).toDouble() * platform::Money::fromDouble(vtMed - cpMed).toDouble();
}

void ConfigurarEstadistica(engine::TDvDbf& tabla, const std::string& dirDatos)
{
    datamodel::ConfigureTable(tabla, DeclaracionEstadistica());
    tabla.CreateIfNotFound = true;
    tabla.SetDbfFileName(ruta(dirDatos));
    // Captures nothing and works on the data set it is handed, so it can outlive this call.
    tabla.OnCalcFields = [](platform::DataSet& t) {
        t.FieldByName("T_BENEFICIO")
            .SetAsFloat(Beneficio(t.FieldByName("UDS_VT").AsFloat(), t.FieldByName("VT_MED").AsFloat(),
                                  t.FieldByName("CP_MED").AsFloat()));
    };
}

bool SituarEnCodigo(engine::TDvDbf& tabla, const std::string& codigo)
{
    const std::string orden = tabla.CurrentTag();
    tabla.SetOrderToTag("DATOS_1");
    const bool hallado = tabla.FindExact(codigo);
    // Taken before the order changes back: the record number identifies the record under whichever
    // tag is active, and Go uses it afterwards.
    const int registro = tabla.RecNo();
    if (!orden.empty() && orden != "DATOS_1") tabla.SetOrderToTag(orden);
    if (hallado) tabla.Go(registro);
    return hallado;
}

bool BorrarEstadistica(const std::string& dirDatos)
{
    const std::string dbf = ruta(dirDatos);
    // Stops at the first file that cannot be removed; those deleted before it stay deleted.
    for (const std::string& f : {dbf, engine::ChangeExtension(dbf, "mdx"), engine::ChangeExtension(dbf, "@S@")})
        if (platform::fileExists(f) && platform::deleteFile(platform::findExisting(f)) != 0) return false;
    return true;
}

}  // namespace reports
