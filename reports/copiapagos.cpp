/*
 * Builds and opens a work table with one record per payment of each sale, so a listing can order
 * and total sales by payment method. `CopiarPagos` walks the sale headers, splits each sale with
 * `PagosDeVenta` and writes the rows into a fresh file it holds alone; `AbrirCopiaPagos` then
 * opens that file shared, with its index tags and the payment's description. Both take their
 * structure from `DeclaracionCopiaPagos`, whose stored fields must match the headers' exactly
 * because records are copied as raw buffers. The engine calls act on the currently selected work
 * area, so the order of the area switches matters.
 */
#include "reports/copiapagos.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "datamodel/recorridotabla.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/check.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/tablecmds.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/values.h"
#include "reports/pagosventa.h"

namespace reports {

using datamodel::RecorrerTabla;
using datamodel::Registro;

namespace {

// Description of a payment whose code is not found, or when the payment methods table is closed.
const char* const kSinRegistrar = "F.PAGO SIN REGISTRAR/EFECTIVO";

std::string upper(std::string s)
{
    // The cast to unsigned keeps ANSI letters above 127 from reaching `toupper` as negative
    // values, which is undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The current area's fields by name (upper case): number, type, length and decimals.
struct Campos {
    std::map<std::string, int> numero;
    // Holds no names, only the shapes in field order: two areas with equal lists can exchange
    // record buffers.
    std::vector<std::tuple<char, int, int>> formas;
    static Campos delArea()
    {
        Campos c;
        // Field numbers start at 1; number 0 stands for the whole record buffer, as the copy below
        // uses it.
        for (int n = 1; n <= engine::FieldCount(); ++n) {
            c.numero[upper(engine::Field(n))] = n;
            c.formas.emplace_back(engine::FieldType(n), engine::FieldLen(n), engine::FieldDec(n));
        }
        return c;
    }
    // `nombre` must be in capitals, like the keys. A missing field throws here, before any row is
    // written.
    int en(const char* nombre) const
    {
        const auto it = numero.find(nombre);
        if (it == numero.end()) throw platform::Exception(std::string("Falta el campo ") + nombre);
        return it->second;
    }
};

// A number into field `n`'s slot of the current area, as its decimals lay the slot out.
void ponerNumero(int n, double valor)
{
    std::uint8_t* slot = engine::FieldAddress(n);
    // A field with decimals holds a double, one without holds a 32-bit integer: 12.5 goes in whole
    // in the first and as 12 in the second.
    if (engine::FieldDec(n) > 0) engine::SetSlotDouble(slot, valor);
    else engine::SetSlotInt(slot, static_cast<std::int32_t>(valor));
}

double leerNumero(int n)
{
    const std::uint8_t* slot = engine::FieldAddress(n);
    return engine::FieldDec(n) > 0 ? engine::SlotDouble(slot) : static_cast<double>(engine::SlotInt(slot));
}

}  // namespace

datamodel::TableDecl DeclaracionCopiaPagos(TipoVentas tipo)
{
    const datamodel::TableDecl* cabeceras = datamodel::FindTable(tipo == TipoVentas::Contado ? "TB_CTDO_CAB"
                                                                                             : "TB_CDTO_CAB");
    ENGINE_CHECK(cabeceras != nullptr, "the sale headers are declared in the data module");
    // Starting from a copy of the headers' declaration gives the work table the same stored fields
    // in the same order.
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
    // Calculated fields occupy no place in the file, so dropping the headers' own and adding
    // `D_FPAGO` leaves the stored layout equal.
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
    // The text is ANSI, with \r between its lines. A hex escape swallows any hex digit after it,
    // so a letter from a to f right behind one would need the literal split.
    return "Error de Borrado :\rNo se puede borrar el fichero de trabajo " + ruta +
           "\rCompruebe los permisos de la carpeta del a\xF1o y repita la impresi\xF3n.";
}

// Replaces the file at `ruta` with the payments of the sales that `cabeceras` yields in `tramo`.
// It throws when the old file stays, the layouts differ or a write fails.
void CopiarPagos(engine::TDvDbf& cabeceras, TipoVentas tipo, const std::string& ruta, const cash::KindOf& kindOf,
                 const std::optional<Tramo>& tramo)
{
    for (const std::string& f : {ruta, engine::ChangeExtension(ruta, "mdx")}) {
        // Whatever stands under the name (a file held elsewhere, a folder) must go first.
        const std::string existente = platform::findExisting(f);
        std::error_code ec;
        if (!std::filesystem::exists(existente, ec)) continue;
        // The second test catches a deletion that reports success while the name is still there.
        if (platform::deleteFile(existente) != 0 || std::filesystem::exists(existente, ec))
            throw platform::Exception(TextoCopiaNoSeBorra(existente));
    }
    datamodel::TableDecl decl = DeclaracionCopiaPagos(tipo);
    decl.tags.clear();  // built in one pass when the work table opens
    engine::TDvDbf carga;
    datamodel::ConfigureTable(carga, decl);
    carga.CreateIfNotFound = true;
    // `Zap` needs the file held exclusively.
    carga.SetExclusive(true);
    carga.SetDbfFileName(ruta);
    datamodel::SinCommitPorRegistro sinCommits;
    carga.Open();
    if (!carga.Active()) throw platform::Exception(engine::LastErrorText());
    ENGINE_CHECK(carga.Exclusive(), "a print writes its per-payment rows into a file it holds alone");
    auto area = [](engine::TDvDbf& t) {
        if (!t.SelectWorkArea("CopiarPagos")) throw platform::Exception(engine::LastErrorText());
    };
    try {
        // The rows are the headers' value buffers (the same fields in the same order, so the
        // same layout) with the payment's fields put in; the walk runs on the headers' own
        // area, its filter and order as they stand, without the dataset's window around it.
        area(carga);
        const Campos trabajo = Campos::delArea();
        const std::uint16_t tamano = engine::CurrentWorkArea()->valuesSize;
        const int fcobroT = trabajo.en("FCOBRO"), entregaT = trabajo.en("ENTREGA"), situacionT = trabajo.en("SITUACION");
        // Each row carries a single payment, so the second payment's fields are zeroed. With
        // `N_ALBARANB` at 0 too, the rows stay out of the `DATOS_3` tag.
        const int vacios[] = {trabajo.en("FCOBRO1"), trabajo.en("ENTREGA1"), trabajo.en("N_ALBARANB")};
        area(cabeceras);
        const Campos origen = Campos::delArea();
        // Guards the raw copies: a differing type, length, decimal count or buffer size would put
        // values into the wrong fields.
        if (origen.formas != trabajo.formas || engine::CurrentWorkArea()->valuesSize != tamano)
            throw platform::Exception("El fichero de trabajo " + ruta + " no tiene los campos de las ventas");
        const int total = origen.en("TOTAL_EU"), entrega = origen.en("ENTREGA"), entrega1 = origen.en("ENTREGA1"),
                  fcobro = origen.en("FCOBRO"), fcobro1 = origen.en("FCOBRO1");
        std::vector<std::uint8_t> fila(tamano);
        long escritas = 0;
        RecorrerTabla(
            cabeceras, tramo,
            [&] {
                // Run again when another desktop wrote meanwhile: from an empty work table.
                if (escritas == 0) return;
                area(carga);
                if (!engine::Zap()) throw platform::Exception(engine::LastErrorText());
                escritas = 0;
            },
            [&](const Registro&) {
                // These reads go to the current area, so the walk must call this with the headers'
                // area selected.
                cash::Venta v;
                v.total = platform::Money::fromDouble(leerNumero(total));
                v.entrega = platform::Money::fromDouble(leerNumero(entrega));
                v.entrega1 = platform::Money::fromDouble(leerNumero(entrega1));
                v.fcobro = static_cast<int>(leerNumero(fcobro));
                v.fcobro1 = static_cast<int>(leerNumero(fcobro1));
                const std::vector<FilaPago> filas = PagosDeVenta(v, kindOf);
                if (filas.empty()) return;
                area(cabeceras);
                // The header's values are kept aside because selecting the work area makes
                // `FieldAddress` point at another buffer.
                std::memcpy(fila.data(), engine::FieldAddress(0), tamano);
                area(carga);
                for (const FilaPago& f : filas) {
                    // Every row starts again from the header. A sale split into two payments gives
                    // two records alike except for `FCOBRO` and `ENTREGA`, both marked "*" if
                    // `compartida` is set.
                    std::memcpy(engine::FieldAddress(0), fila.data(), tamano);
                    engine::FieldAddress(0)[0] = 0;  // a live record
                    ponerNumero(fcobroT, f.fcobro);
                    ponerNumero(entregaT, f.importe.toDouble());
                    engine::SetSlotText(engine::FieldAddress(situacionT), f.compartida ? "*" : "", 1);
                    for (const int n : vacios) ponerNumero(n, 0);
                    // Cleared first, so the test after `Append` sees only this row's error.
                    engine::SetErrorCode(0);
                    engine::Append();
                    if (engine::ErrorCode() != 0) {
                        engine::HandlePendingError();
                        throw platform::Exception(engine::LastErrorText());
                    }
                    ++escritas;
                }
            });
    } catch (...) {
        // Closing releases the exclusive hold before the error goes on; a half-filled file may
        // remain, and the next copy deletes it.
        carga.Close();
        throw;
    }
    carga.Close();
}

// Call it after `CopiarPagos` has closed the file. `fpagos` is kept by reference in the handler,
// so it must outlive the use of `tabla`, and each lookup moves its current record.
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
    // Rows of one payment code come together in this order, which lets a listing group them.
    tabla.SetOrderToTag("DATOS_5");
    tabla.First();
}

// The returned function remembers each code's answer, so a code is searched once however many
// sales use it. Copies of the function share the memory through the shared pointer. An unknown
// code, or a closed table, gives an empty text, and that is remembered as well.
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
