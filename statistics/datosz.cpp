/*
 * Declares, deletes and writes the per-article work table that the article summaries share. A
 * declaration is the six fields of `kCabeza` followed by a list of sums, and the same declaration
 * serves both the table a form opens and the file written here. Writing takes two passes over the
 * articles: the first checks that each sum fits its field, the second creates the file and adds
 * the rows. The file must have been removed beforehand.
 */
#include "statistics/datosz.h"

#include "datamodel/udatos.h"
#include "engine/udvfds.h"

namespace statistics {

namespace {

using datamodel::FieldClass;

// The fields every layout starts with, in file order.
const std::vector<CampoTrabajo> kCabeza = {
    {"CODIGO", 'N', 6, 0, FieldClass::TDvIntegerField},   {"R_CODIGO", 'C', 6, 0, FieldClass::TStringField},
    {"REFERENCIA", 'C', 13, 0, FieldClass::TStringField}, {"DESCRIPCIO", 'C', 50, 0, FieldClass::TStringField},
    {"FAMILIA", 'N', 3, 0, FieldClass::TDvIntegerField},  {"IVA", 'N', 1, 0, FieldClass::TDvIntegerField},
};

// The sums of the article summaries; the size and colour only in the twelve-field layout.
const std::vector<CampoTrabajo> kSumas = {
    {"TT_CTDO_EU", 'N', 9, 2, FieldClass::TDvFloatField}, {"TT_CDTO_EU", 'N', 9, 2, FieldClass::TDvFloatField},
    {"UDS_CTDO", 'N', 8, 2, FieldClass::TDvFloatField},   {"UDS_CDTO", 'N', 8, 2, FieldClass::TDvFloatField},
    {"TALLA", 'C', 7, 0, FieldClass::TStringField},       {"COLOR", 'C', 15, 0, FieldClass::TStringField},
};

}  // namespace

datamodel::TableDecl DeclaracionDatosZ(DisenoZ diseno)
{
    // Leaving out TALLA and COLOR, the last two of `kSumas`, gives 6 + 4 = 10 fields, so they must
    // stay at the end of that list.
    const std::size_t sumas = diseno == DisenoZ::Doce ? kSumas.size() : 4;
    datamodel::TableDecl t = DeclaracionDatosZCon(std::vector<CampoTrabajo>(kSumas.begin(), kSumas.begin() + sumas));
    // TT_EU is a calculated field of the component, not a column of the file; ConfigurarDatosZ
    // supplies its value.
    CampoCalculado(t, "TT_EU", FieldClass::TDvFloatField);
    return t;
}

datamodel::TableDecl DeclaracionDatosZCon(const std::vector<CampoTrabajo>& sumas)
{
    std::vector<CampoTrabajo> campos = kCabeza;
    campos.insert(campos.end(), sumas.begin(), sumas.end());
    return DeclaracionTrabajo("temp_z", "datos_z.dbf", {{"DATOS_1", "codigo"}, {"DATOS_2", "referencia"}}, campos);
}

// The slots are looked up once, ahead of the rows, and are good only for the table of this
// `carga`.
CabezaDatosZ::CabezaDatosZ(EscrituraTrabajo& carga)
    : codigo_(carga.Ranura("CODIGO")),
      rCodigo_(carga.Ranura("R_CODIGO")),
      referencia_(carga.Ranura("REFERENCIA")),
      descripcion_(carga.Ranura("DESCRIPCIO")),
      familia_(carga.Ranura("FAMILIA")),
      iva_(carga.Ranura("IVA"))
{
}

void CabezaDatosZ::Escribir(EscrituraTrabajo& carga, int codigo, const std::string& referencia,
                            const std::string& descripcion, int familia, int iva) const
{
    carga.Entero(codigo_, codigo);
    carga.Texto(rCodigo_, std::to_string(codigo));
    carga.Texto(referencia_, referencia);
    carga.Texto(descripcion_, descripcion);
    carga.Entero(familia_, familia);
    carga.Entero(iva_, iva);
}

std::string RutaDatosZ(const std::string& dirDatos, int ano) { return RutaTrabajo(dirDatos, ano, "datos_z.dbf"); }

void ConfigurarDatosZ(engine::TDvDbf& tabla, DisenoZ diseno, const std::string& ruta)
{
    datamodel::ConfigureTable(tabla, DeclaracionDatosZ(diseno));
    // Opening the table when the file is missing creates an empty one instead of failing.
    tabla.CreateIfNotFound = true;
    tabla.SetDbfFileName(ruta);
    tabla.OnCalcFields = [](platform::DataSet& t) {
        t.FieldByName("TT_EU").SetAsFloat(t.FieldByName("TT_CTDO_EU").AsFloat() + t.FieldByName("TT_CDTO_EU").AsFloat());
    };
}

bool BorrarDatosZ(const std::string& ruta) { return BorrarTrabajo(ruta); }

void EscribirDatosZ(const std::string& ruta, DisenoZ diseno, const std::vector<ArticuloZ>& articulos)
{
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the reference handed on would outlive it.
    EscribirDatosZ(ruta, diseno, articulos.size(), [&](std::size_t i) -> const ArticuloZ& { return articulos[i]; });
}

void EscribirDatosZ(const std::string& ruta, DisenoZ diseno, std::size_t filas,
                    const std::function<const ArticuloZ&(std::size_t)>& fila)
{
    // `fila` is asked for every article here and again below, so it must give the same answers
    // both times.
    for (std::size_t i = 0; i < filas; ++i) {
        const ArticuloZ& a = fila(i);
        // The widths repeat those of `kSumas` and must change with them. Width 9 holds up to
        // 999999.99, or -99999.99 as the sign takes a place; width 8 holds up to 99999.99.
        const std::pair<const char*, bool> sumas[] = {{"TT_CTDO_EU", CabeEnCampo(a.importeContado, 9)},
                                                      {"TT_CDTO_EU", CabeEnCampo(a.importeCredito, 9)},
                                                      {"UDS_CTDO", CabeEnCampo(a.unidadesContado, 8)},
                                                      {"UDS_CDTO", CabeEnCampo(a.unidadesCredito, 8)}};
        for (const auto& s : sumas)
            if (!s.second) throw ErrorResumen(TextoSumaAncha(s.first, "del artículo " + std::to_string(a.codigo)));
    }
    // From here on a failure that leaves before Cerrar makes the destructor of `carga` delete the
    // half-written file.
    EscrituraTrabajo carga(ruta, DeclaracionDatosZ(diseno));
    const CabezaDatosZ cabeza(carga);
    // In the ten-field layout TALLA and COLOR get no positive slot, and Texto then skips them.
    const int ttCtdo = carga.Ranura("TT_CTDO_EU"), ttCdto = carga.Ranura("TT_CDTO_EU"), udsCtdo = carga.Ranura("UDS_CTDO"),
              udsCdto = carga.Ranura("UDS_CDTO"), talla = carga.Ranura("TALLA"), color = carga.Ranura("COLOR");
    for (std::size_t i = 0; i < filas; ++i) {
        const ArticuloZ& a = fila(i);
        // Fila blanks the whole record, so it has to come before the slots are filled, and Anadir
        // after them.
        carga.Fila();
        cabeza.Escribir(carga, a.codigo, a.referencia, a.descripcion, a.familia, a.iva);
        // A kind without lines of the article holds 0, as a post leaves a number unassigned.
        carga.Centimos(ttCtdo, a.hayContado ? a.importeContado : 0);
        carga.Centimos(udsCtdo, a.hayContado ? a.unidadesContado : 0);
        carga.Centimos(ttCdto, a.hayCredito ? a.importeCredito : 0);
        carga.Centimos(udsCdto, a.hayCredito ? a.unidadesCredito : 0);
        carga.Texto(talla, a.talla);
        carga.Texto(color, a.color);
        carga.Anadir();
    }
    // Writes out the pending rows and raises any error; without this call the destructor would
    // discard the file.
    carga.Cerrar();
}

}  // namespace statistics
