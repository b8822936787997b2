#include "statistics/datosz.h"

#include <cstdlib>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/files.h"

namespace statistics {

namespace {

using datamodel::FieldClass;

struct Campo {
    const char* nombre;
    char tipo;
    int ancho, decimales;
    FieldClass clase;
};

// The per-article layout, in file order; the last two only in the twelve-field one.
constexpr Campo kCampos[] = {
    {"CODIGO", 'N', 6, 0, FieldClass::TDvIntegerField},   {"R_CODIGO", 'C', 6, 0, FieldClass::TStringField},
    {"REFERENCIA", 'C', 13, 0, FieldClass::TStringField}, {"DESCRIPCIO", 'C', 50, 0, FieldClass::TStringField},
    {"FAMILIA", 'N', 3, 0, FieldClass::TDvIntegerField},  {"IVA", 'N', 1, 0, FieldClass::TDvIntegerField},
    {"TT_CTDO_EU", 'N', 9, 2, FieldClass::TDvFloatField}, {"TT_CDTO_EU", 'N', 9, 2, FieldClass::TDvFloatField},
    {"UDS_CTDO", 'N', 8, 2, FieldClass::TDvFloatField},   {"UDS_CDTO", 'N', 8, 2, FieldClass::TDvFloatField},
    {"TALLA", 'C', 7, 0, FieldClass::TStringField},       {"COLOR", 'C', 15, 0, FieldClass::TStringField},
};

// A sum of cents as its field holds it; false when its text is wider than the field.
bool cabe(std::int64_t centimos, int ancho)
{
    return static_cast<int>(::Str(static_cast<long double>(centimos) / 100.0L, 0, 2).size()) <= ancho;
}

double valor(std::int64_t centimos) { return static_cast<double>(centimos) / 100.0; }

// The engine's commits, off while the scratch rows go in and as they were afterwards.
class SinCommits {
public:
    SinCommits() : antes_(engine::FlushOnWrite()) { engine::SetFlushOnWriteState(false); }
    ~SinCommits() { engine::SetFlushOnWriteState(antes_); }
    SinCommits(const SinCommits&) = delete;
    SinCommits& operator=(const SinCommits&) = delete;

private:
    bool antes_;
};

}  // namespace

datamodel::TableDecl DeclaracionDatosZ(DisenoZ diseno)
{
    datamodel::TableDecl t;
    t.component = "temp_z";
    t.file = "datos_z.dbf";
    t.folder = datamodel::Folder::Year;
    t.hideDeletedRecs = false;
    t.createIndex = datamodel::CreateIndex::Always;
    t.alwaysCreate = true;
    t.tags = {{"DATOS_1", "codigo"}, {"DATOS_2", "referencia"}};
    const std::size_t campos = diseno == DisenoZ::Doce ? std::size(kCampos) : 10;
    for (std::size_t i = 0; i < campos; ++i) {
        const Campo& c = kCampos[i];
        t.columns.push_back({c.nombre, c.tipo, c.ancho, c.decimales});
        datamodel::FieldObject f;
        f.fieldName = c.nombre;
        f.fieldClass = c.clase;
        f.size = c.clase == FieldClass::TStringField ? c.ancho : 0;
        t.fields.push_back(f);
    }
    datamodel::FieldObject total;
    total.fieldName = "TT_EU";
    total.fieldClass = FieldClass::TDvFloatField;
    total.kind = datamodel::FieldKind::Calculated;
    t.fields.push_back(total);
    return t;
}

std::string RutaDatosZ(const std::string& dirDatos, int ano)
{
    return dirDatos + "/" + std::to_string(ano) + "/datos_z.dbf";
}

void ConfigurarDatosZ(engine::TDvDbf& tabla, DisenoZ diseno, const std::string& ruta)
{
    datamodel::ConfigureTable(tabla, DeclaracionDatosZ(diseno));
    tabla.CreateIfNotFound = true;
    tabla.SetDbfFileName(ruta);
    tabla.OnCalcFields = [](platform::DataSet& t) {
        t.FieldByName("TT_EU").SetAsFloat(t.FieldByName("TT_CTDO_EU").AsFloat() + t.FieldByName("TT_CDTO_EU").AsFloat());
    };
}

bool BorrarDatosZ(const std::string& ruta)
{
    for (const std::string& f : {ruta, engine::ChangeExtension(ruta, "mdx")})
        if (platform::fileExists(f) && platform::deleteFile(f) != 0) return false;
    return true;
}

std::string TextoSumaAncha(const std::string& campo, int codigo)
{
    return "Error de Cálculo :\rLa suma " + campo + " del artículo " + std::to_string(codigo) +
           " no cabe en el fichero de trabajo.\rAcorte el intervalo de fechas.";
}

std::string TextoNoSeBorra(const std::string& ruta)
{
    return "Error de Borrado :\rNo se puede borrar el fichero de trabajo " + ruta +
           "\rCompruebe los permisos de la carpeta del año y repita el cálculo.";
}

void EscribirDatosZ(const std::string& ruta, DisenoZ diseno, const std::vector<ArticuloZ>& articulos)
{
    for (const ArticuloZ& a : articulos) {
        const std::pair<const char*, bool> sumas[] = {{"TT_CTDO_EU", cabe(a.importeContado, 9)},
                                                      {"TT_CDTO_EU", cabe(a.importeCredito, 9)},
                                                      {"UDS_CTDO", cabe(a.unidadesContado, 8)},
                                                      {"UDS_CDTO", cabe(a.unidadesCredito, 8)}};
        for (const auto& s : sumas)
            if (!s.second) throw ErrorResumen(TextoSumaAncha(s.first, a.codigo));
    }
    datamodel::TableDecl decl = DeclaracionDatosZ(diseno);
    decl.tags.clear();  // built in one pass when the work table opens
    engine::TDvDbf carga;
    datamodel::ConfigureTable(carga, decl);
    carga.CreateIfNotFound = true;
    carga.SetExclusive(true);
    carga.SetDbfFileName(ruta);
    SinCommits sinCommits;
    carga.Open();
    try {
        // The rows go straight into the work area's value slots and are appended by the
        // engine, as the dataset's own post would encode them (a blank number as 0, every
        // slot written), without the dataset's window of neighbours read around each post.
        if (!carga.SelectWorkArea("EscribirDatosZ")) throw ErrorResumen(engine::ErrorText(engine::ErrorCode()));
        const int nCampos = engine::FieldCount();
        auto ranura = [](const char* nombre) { return engine::FieldNo(nombre); };
        const int codigo = ranura("CODIGO"), rCodigo = ranura("R_CODIGO"), referencia = ranura("REFERENCIA"),
                  descripcion = ranura("DESCRIPCIO"), familia = ranura("FAMILIA"), iva = ranura("IVA"),
                  ttCtdo = ranura("TT_CTDO_EU"), ttCdto = ranura("TT_CDTO_EU"), udsCtdo = ranura("UDS_CTDO"),
                  udsCdto = ranura("UDS_CDTO"), talla = ranura("TALLA"), color = ranura("COLOR");
        for (const ArticuloZ& a : articulos) {
            engine::FieldAddress(0)[0] = 0;  // a live record
            for (int n = 1; n <= nCampos; ++n) {
                std::uint8_t* slot = engine::FieldAddress(n);
                const int ancho = engine::FieldLen(n);
                if (n == codigo) engine::SetSlotInt(slot, a.codigo);
                else if (n == rCodigo) engine::SetSlotText(slot, std::to_string(a.codigo), ancho);
                else if (n == referencia) engine::SetSlotText(slot, a.referencia, ancho);
                else if (n == descripcion) engine::SetSlotText(slot, a.descripcion, ancho);
                else if (n == familia) engine::SetSlotInt(slot, a.familia);
                else if (n == iva) engine::SetSlotInt(slot, a.iva);
                else if (n == ttCtdo) engine::SetSlotDouble(slot, a.hayContado ? valor(a.importeContado) : 0.0);
                else if (n == udsCtdo) engine::SetSlotDouble(slot, a.hayContado ? valor(a.unidadesContado) : 0.0);
                else if (n == ttCdto) engine::SetSlotDouble(slot, a.hayCredito ? valor(a.importeCredito) : 0.0);
                else if (n == udsCdto) engine::SetSlotDouble(slot, a.hayCredito ? valor(a.unidadesCredito) : 0.0);
                else if (n == talla) engine::SetSlotText(slot, a.talla, ancho);
                else if (n == color) engine::SetSlotText(slot, a.color, ancho);
            }
            engine::SetErrorCode(0);
            engine::Append();
            if (engine::ErrorCode() != 0) {
                engine::HandlePendingError();
                throw ErrorResumen(engine::ErrorText(engine::ErrorCode()));
            }
        }
    } catch (...) {
        carga.Close();
        throw;
    }
    carga.Close();
}

}  // namespace statistics
