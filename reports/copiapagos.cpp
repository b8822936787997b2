#include "reports/copiapagos.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/check.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/values.h"
#include "reports/pagosventa.h"

namespace reports {

namespace {

const char* const kSinRegistrar = "F.PAGO SIN REGISTRAR/EFECTIVO";

// The header fields a row does not take from its header.
enum class Toma { Cabecera, Metodo, Importe, Situacion, Vacio };

Toma tomaDe(const std::string& campo)
{
    if (campo == "FCOBRO") return Toma::Metodo;
    if (campo == "ENTREGA") return Toma::Importe;
    if (campo == "SITUACION") return Toma::Situacion;
    if (campo == "FCOBRO1" || campo == "ENTREGA1" || campo == "N_ALBARANB") return Toma::Vacio;
    return Toma::Cabecera;
}

// One column of the work file as the copy writes it.
struct Columna {
    int numero;  // field number in the work area
    char tipo;
    int ancho, decimales;
    Toma toma;
    platform::Field* origen;  // the header's field, for Toma::Cabecera
};

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A header field's value as the work slot takes it, read before the work area is selected
// (reading a field of the headers selects theirs).
struct Valor {
    std::string texto;
    double numero = 0;
};

Valor leer(const Columna& c)
{
    const platform::Field& f = *c.origen;
    if (c.tipo == 'D') return {f.IsNull() ? std::string() : platform::dateToStr(f.AsDateTime())};
    if (c.tipo == 'C') return {f.AsString()};
    return {{}, c.decimales > 0 ? f.AsFloat() : static_cast<double>(f.AsInteger())};
}

void escribir(std::uint8_t* slot, const Columna& c, const Valor& v)
{
    if (c.tipo == 'C' || c.tipo == 'D') engine::SetSlotText(slot, v.texto, static_cast<std::size_t>(c.ancho));
    else if (c.decimales > 0) engine::SetSlotDouble(slot, v.numero);
    else engine::SetSlotInt(slot, static_cast<std::int32_t>(v.numero));
}

}  // namespace

datamodel::TableDecl DeclaracionCopiaPagos(TipoVentas tipo)
{
    const datamodel::TableDecl* cabeceras = datamodel::FindTable(tipo == TipoVentas::Contado ? "TB_CTDO_CAB"
                                                                                             : "TB_CDTO_CAB");
    ENGINE_CHECK(cabeceras != nullptr, "the sale headers are declared in the data module");
    datamodel::TableDecl t = *cabeceras;
    t.component = "temp_z";
    t.file = tipo == TipoVentas::Contado ? "datos_cc1.dbf" : "datos_cD1.dbf";
    t.folder = datamodel::Folder::Year;
    t.hideDeletedRecs = false;
    t.createIndex = datamodel::CreateIndex::Always;
    t.alwaysCreate = true;
    t.exclusive = false;
    t.tags = {{"DATOS_1", "N_ALBARAN", "VAL(C_ALBARAN)>0"},
              {"DATOS_2", "FECHA"},
              {"DATOS_3", "N_ALBARANB", "N_ALBARANB>0"},
              {"DATOS_4", "FACTURA"},
              {"DATOS_5", "STR(FCOBRO)"}};
    std::erase_if(t.fields, [](const datamodel::FieldObject& f) { return f.kind == datamodel::FieldKind::Calculated; });
    datamodel::FieldObject fpago;
    fpago.fieldName = "D_FPAGO";
    fpago.fieldClass = datamodel::FieldClass::TStringField;
    fpago.kind = datamodel::FieldKind::Calculated;
    fpago.size = 50;
    t.fields.push_back(fpago);
    return t;
}

std::string RutaCopiaPagos(TipoVentas tipo, const std::string& dirDatos, int ano)
{
    return dirDatos + "/" + std::to_string(ano) + "/" + DeclaracionCopiaPagos(tipo).file;
}

std::string TextoCopiaNoSeBorra(const std::string& ruta)
{
    return "Error de Borrado :\rNo se puede borrar el fichero de trabajo " + ruta +
           "\rCompruebe los permisos de la carpeta del a\xF1o y repita la impresi\xF3n.";
}

void CopiarPagos(engine::TDvDbf& cabeceras, TipoVentas tipo, const std::string& ruta, const cash::KindOf& kindOf,
                 const std::optional<Tramo>& tramo)
{
    for (const std::string& f : {ruta, engine::ChangeExtension(ruta, "mdx")}) {
        // Whatever stands under the name (a file held elsewhere, a folder) must go first.
        const std::string existente = platform::findExisting(f);
        std::error_code ec;
        if (!std::filesystem::exists(existente, ec)) continue;
        if (platform::deleteFile(existente) != 0 || std::filesystem::exists(existente, ec))
            throw platform::Exception(TextoCopiaNoSeBorra(existente));
    }
    datamodel::TableDecl decl = DeclaracionCopiaPagos(tipo);
    decl.tags.clear();  // built in one pass when the work table opens
    engine::TDvDbf carga;
    datamodel::ConfigureTable(carga, decl);
    carga.CreateIfNotFound = true;
    carga.SetExclusive(true);
    carga.SetDbfFileName(ruta);
    datamodel::SinCommitPorRegistro sinCommits;
    carga.Open();
    if (!carga.Active()) throw platform::Exception(engine::LastErrorText());
    ENGINE_CHECK(carga.Exclusive(), "a print writes its per-payment rows into a file it holds alone");
    try {
        if (!carga.SelectWorkArea("CopiarPagos")) throw platform::Exception(engine::LastErrorText());
        std::vector<Columna> columnas;
        for (int n = 1; n <= engine::FieldCount(); ++n) {
            const std::string nombre = upper(engine::Field(n));
            const Toma toma = tomaDe(nombre);
            platform::Field* origen = toma == Toma::Cabecera ? cabeceras.FindField(nombre) : nullptr;
            if (toma == Toma::Cabecera && !origen) throw platform::Exception("Falta el campo " + nombre);
            columnas.push_back({n, engine::FieldType(n), engine::FieldLen(n), engine::FieldDec(n), toma, origen});
        }
        std::vector<Valor> valores(columnas.size());
        platform::Field& total = cabeceras.FieldByName("TOTAL_EU");
        platform::Field& entrega = cabeceras.FieldByName("ENTREGA");
        platform::Field& entrega1 = cabeceras.FieldByName("ENTREGA1");
        platform::Field& fcobro = cabeceras.FieldByName("FCOBRO");
        platform::Field& fcobro1 = cabeceras.FieldByName("FCOBRO1");
        long escritas = 0;
        // One header: its rows written (the headers' area is current again afterwards).
        auto copiar = [&] {
            cash::Venta v;
            v.total = platform::Money::fromDouble(total.AsFloat());
            v.entrega = platform::Money::fromDouble(entrega.AsFloat());
            v.entrega1 = platform::Money::fromDouble(entrega1.AsFloat());
            v.fcobro = static_cast<int>(fcobro.AsInteger());
            v.fcobro1 = static_cast<int>(fcobro1.AsInteger());
            const std::vector<FilaPago> filas = PagosDeVenta(v, kindOf);
            if (!filas.empty()) {
                for (std::size_t i = 0; i < columnas.size(); ++i)
                    if (columnas[i].toma == Toma::Cabecera) valores[i] = leer(columnas[i]);
                if (!carga.SelectWorkArea("CopiarPagos")) throw platform::Exception(engine::LastErrorText());
            }
            for (const FilaPago& fila : filas) {
                engine::FieldAddress(0)[0] = 0;  // a live record
                for (std::size_t i = 0; i < columnas.size(); ++i) {
                    const Columna& c = columnas[i];
                    Valor propio;
                    if (c.toma == Toma::Metodo) propio.numero = fila.fcobro;
                    else if (c.toma == Toma::Importe) propio.numero = fila.importe.toDouble();
                    else if (c.toma == Toma::Situacion && fila.compartida) propio.texto = "*";
                    escribir(engine::FieldAddress(c.numero), c, c.toma == Toma::Cabecera ? valores[i] : propio);
                }
                engine::SetErrorCode(0);
                engine::Append();
                if (engine::ErrorCode() != 0) {
                    engine::HandlePendingError();
                    throw platform::Exception(engine::LastErrorText());
                }
                ++escritas;
            }
        };
        if (tramo) {
            cabeceras.SetWhileTo("");
            cabeceras.FindNear(tramo->desde);
            cabeceras.SetWhileTo(tramo->mientras);
        } else cabeceras.First();
        try {
            // The headers are read in runs; a run read again (another desktop wrote meanwhile)
            // writes its rows again from an empty work table.
            cabeceras.RunReads([&] {
                if (escritas > 0) {
                    if (!carga.Zap()) throw platform::Exception(engine::LastErrorText());
                    escritas = 0;
                }
                for (; !cabeceras.Eof(); cabeceras.Next()) copiar();
            });
        } catch (...) {
            if (tramo) cabeceras.SetWhileTo("");
            throw;
        }
        if (tramo) cabeceras.SetWhileTo("");
    } catch (...) {
        carga.Close();
        throw;
    }
    carga.Close();
}

void AbrirCopiaPagos(engine::TDvDbf& tabla, TipoVentas tipo, const std::string& ruta, engine::TDvDbf& fpagos)
{
    if (tabla.Active()) tabla.Close();
    datamodel::ConfigureTable(tabla, DeclaracionCopiaPagos(tipo));
    tabla.CreateIfNotFound = true;
    tabla.SetExclusive(false);
    tabla.SetDbfFileName(platform::fileExists(ruta) ? platform::findExisting(ruta) : ruta);
    tabla.OnCalcFields = [&fpagos](platform::DataSet& t) {
        const std::int64_t codigo = t.FieldByName("FCOBRO").AsInteger();
        const bool hay = fpagos.Active() && fpagos.FindExact(std::to_string(codigo));
        t.FieldByName("D_FPAGO").SetAsString(hay ? fpagos.FieldByName("FPAGO").AsString() : kSinRegistrar);
    };
    tabla.Open();
    if (!tabla.Active()) throw platform::Exception(engine::LastErrorText());
    tabla.SetOrderToTag("DATOS_5");
    tabla.First();
}

cash::KindOf TipoDePago(engine::TDvDbf& fpagos)
{
    auto vistos = std::make_shared<std::map<int, std::string>>();
    return [&fpagos, vistos](int codigo) {
        auto it = vistos->find(codigo);
        if (it == vistos->end()) {
            const bool hay = fpagos.Active() && fpagos.FindExact(std::to_string(codigo));
            it = vistos->emplace(codigo, hay ? fpagos.FieldByName("INCREMENTA").AsString() : std::string()).first;
        }
        return it->second;
    };
}

}  // namespace reports
