/*
 * Turns invoices and clients into three dBASE files for an accounting program: a journal, a list
 * of sub-accounts and a comments file without rows. Ejecutar checks the settings, makes sure there
 * is something to export, writes each file under a provisional name and only then renames them
 * over the previous ones. Rows go through Fichero, which fills the engine's current work area, so
 * source fields must be read before a row is started. The plan and the counters are shared by the
 * steps: the plan gives the account length and the folder, and the entry counter also numbers the
 * journal entries.
 */
#include "reports/exportacontable.h"

#include <map>
#include <memory>
#include <vector>

#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/check.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/pesetas.h"
#include "platform/core/values.h"

namespace reports {

namespace {

using platform::Money;

// Texts are written here in UTF-8 and handed on in ANSI, as the engine's are.
std::string ansi(const std::string& utf8) { return platform::utf8ToAnsi(utf8); }

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string recortarDerecha(const std::string& s)
{
    const auto fin = s.find_last_not_of(' ');
    return fin == std::string::npos ? std::string() : s.substr(0, fin + 1);
}

std::string recortar(const std::string& s)
{
    // The start is looked for first because an all-blank text has none, and substr with npos would
    // throw.
    const auto inicio = s.find_first_not_of(' ');
    return inicio == std::string::npos ? std::string() : recortarDerecha(s.substr(inicio));
}

// Name, type, width and decimals of each journal column, in file order. The export fills only the
// columns listed in RanurasDiario; the others stay as ClearRecord leaves them.
const std::vector<datamodel::DbfColumn>& columnasDiario()
{
    static const std::vector<datamodel::DbfColumn> c = {
        {"ASIEN", 'N', 6, 0},      {"FECHA", 'D', 8, 0},     {"SUBCTA", 'C', 12, 0},   {"CONTRA", 'C', 12, 0},
        {"PTADEBE", 'N', 16, 2},   {"CONCEPTO", 'C', 25, 0}, {"PTAHABER", 'N', 16, 2}, {"FACTURA", 'N', 8, 0},
        {"BASEIMPO", 'N', 16, 2},  {"IVA", 'N', 5, 2},       {"RECEQUIV", 'N', 5, 2},  {"DOCUMENTO", 'C', 10, 0},
        {"DEPARTA", 'C', 3, 0},    {"CLAVE", 'C', 6, 0},     {"ESTADO", 'C', 1, 0},    {"NCASADO", 'N', 6, 0},
        {"TCASADO", 'N', 1, 0},    {"TRANS", 'N', 6, 0},     {"CAMBIO", 'N', 16, 6},   {"DEBEME", 'N', 16, 2},
        {"HABERME", 'N', 16, 2},   {"AUXILIAR", 'C', 1, 0},  {"SERIE", 'C', 1, 0},     {"SUCURSAL", 'C', 4, 0},
        {"CODDIVISA", 'C', 5, 0},  {"IMPAUXME", 'N', 16, 2}, {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 16, 2},
        {"EUROHABER", 'N', 16, 2}, {"BASEEURO", 'N', 16, 2}, {"NOCONV", 'L', 1, 0},    {"NUMEROINV", 'C', 10, 0},
    };
    return c;
}

// COD has the same 12 characters as the journal's SUBCTA and CONTRA, so an account that fits here
// fits there. Changing one width means changing the others and the limit checked against the
// settings.
const std::vector<datamodel::DbfColumn>& columnasSubcuentas()
{
    static const std::vector<datamodel::DbfColumn> c = {
        {"COD", 'C', 12, 0},       {"TITULO", 'C', 40, 0},    {"NIF", 'C', 15, 0},      {"DOMICILIO", 'C', 35, 0},
        {"POBLACION", 'C', 25, 0}, {"PROVINCIA", 'C', 20, 0}, {"CODPOSTAL", 'C', 5, 0}, {"DIVISA", 'L', 1, 0},
        {"CODDIVISA", 'C', 5, 0},  {"DOCUMENTO", 'L', 1, 0},  {"AJUSTAME", 'L', 1, 0},  {"TIPOIVA", 'C', 1, 0},
    };
    return c;
}

// Ejecutar creates this file and confirms it at once, without adding a row.
const std::vector<datamodel::DbfColumn>& columnasComentarios()
{
    static const std::vector<datamodel::DbfColumn> c = {{"ASIEN", 'N', 6, 0}, {"CCOMENT", 'C', 40, 0}};
    return c;
}

// The name a new file is written under until it is complete.
std::string provisional(const std::string& carpeta, const char* fichero) { return carpeta + "/~" + fichero; }

// Removes a file of the folder whatever the case of its name; false when it stays.
bool quitar(const std::string& ruta)
{
    // A file that is not there counts as removed, so callers can clean up without knowing how far
    // an export got.
    if (!platform::fileExists(ruta)) return true;
    return platform::deleteFile(platform::findExisting(ruta)) == 0 && !platform::fileExists(ruta);
}

// Only the literals go through the conversion: `carpeta` and `motivo` are appended as they come,
// since converting text that is already ANSI would spoil its accents.
std::string textoNoSeEscribe(const std::string& carpeta, const std::string& motivo)
{
    return ansi("Error de Escritura :\rNo se pueden escribir los ficheros de exportación en la carpeta ") + carpeta + "\r" +
           motivo + ansi("\rLos ficheros de la exportación anterior no se han tocado.");
}

}  // namespace

// One new export file: created empty for this process alone from its field list (no index,
// OEM), each row filled in the work area's slots and appended, the engine's per-record
// commits off meanwhile; committed once when whole.
class ExportacionContable::Fichero {
public:
    // Creates and opens the file, then maps its field names to slots. It throws ErrorExportacion
    // when the table does not open, so a constructed object has an open table.
    Fichero(const std::string& ruta, const std::vector<datamodel::DbfColumn>& columnas) : ruta_(ruta)
    {
        datamodel::TableDecl decl;
        decl.component = "XEXPORTA";
        decl.file = ruta;
        decl.hideDeletedRecs = false;
        decl.createIndex = datamodel::CreateIndex::NotFound;
        decl.columns = columnas;
        datamodel::ConfigureTable(t_, decl);
        // Emptied after ConfigureTable, which works from the declaration, so that no index is kept
        // for the export file.
        t_.IndexList.clear();
        t_.CreateIfNotFound = true;
        t_.SetExclusive(true);
        t_.SetDbfFileName(ruta);
        // Clears what an earlier operation may have left, so the error text thrown below belongs
        // to this opening.
        engine::SetErrorCode(0);
        t_.Open();
        if (!t_.Active()) throw ErrorExportacion(engine::LastErrorText());
        Seleccionar();
        // Engine fields count from 1, hence the bounds. The area must already be selected, as
        // these calls take no table.
        for (int n = 1; n <= engine::FieldCount(); ++n) ranuras_[engine::Field(n)] = n;
    }
    // Closes the table when an exception leaves the block before Confirmar; after a normal
    // Confirmar it is already closed. Ejecutar relies on this, because its handlers delete the
    // provisional file once the object is gone.
    ~Fichero()
    {
        if (t_.Active()) t_.Close();
    }
    Fichero(const Fichero&) = delete;
    Fichero& operator=(const Fichero&) = delete;

    // The slot of a field, known from the file's field list.
    int Ranura(const std::string& campo) const
    {
        // A name missing from the list is a programming error, not a user's, so it stops at a
        // check instead of raising an export message.
        const auto it = ranuras_.find(campo);
        ENGINE_CHECK(it != ranuras_.end(), "an export file has every field the export writes");
        return it->second;
    }
    // A blank live row of this file's area; no other table may be read until Anadir, as a
    // read moves the engine's current area.
    void Fila()
    {
        Seleccionar();
        engine::ClearRecord();
    }
    void Texto(int ranura, const std::string& valor)
    {
        // The field's width goes along as the limit for the text, so callers need not measure it.
        engine::SetSlotText(engine::FieldAddress(ranura), valor, static_cast<std::size_t>(engine::FieldLen(ranura)));
    }
    void Numero(int ranura, double valor) { engine::SetSlotDouble(engine::FieldAddress(ranura), valor); }
    void Entero(int ranura, std::int64_t valor)
    {
        // The value is narrowed to 32 bits before it is stored.
        engine::SetSlotInt(engine::FieldAddress(ranura), static_cast<std::int32_t>(valor));
    }
    // "dd/mm/yyyy": a date slot holds its text in the program's date style.
    void Fecha(int ranura, const std::string& texto)
    {
        // The column is 8 wide in the file, but the slot holds the separators too: 8 + 2 gives the
        // 10 characters of "dd/mm/yyyy".
        engine::SetSlotText(engine::FieldAddress(ranura), texto, static_cast<std::size_t>(engine::FieldLen(ranura)) + 2);
    }
    void Anadir()
    {
        // Reset before appending, so that the check after it sees only this row's result.
        engine::SetErrorCode(0);
        engine::Append();
        fallo("Append");
    }
    // The header brought up to the rows and the file committed: once per file.
    void Confirmar()
    {
        // Selected again because other tables may have been read since the last row, and the
        // commit reports errors through the engine's shared code.
        Seleccionar();
        engine::TDbfTable& tabla = engine::WorkAreaAt(t_.WorkArea())->table;
        engine::SetErrorCode(0);
        // A table with appended or rewritten rows has a header to bring up to date; otherwise
        // flushing the file is enough. The error is tested before closing, so a failed commit is
        // reported as such.
        if (tabla.state == engine::DbfState::Appended || tabla.state == engine::DbfState::Rewritten)
            engine::UpdateDbfHeader(tabla);
        else engine::FlushFile(tabla.file);
        fallo("Commit");
        t_.Close();
        if (engine::ErrorCode() != 0) fallo("Close");
    }

private:
    void Seleccionar()
    {
        // The engine's record functions act on whichever area is current, so this has to precede
        // any of them.
        if (!t_.SelectWorkArea("ExportacionContable")) throw ErrorExportacion(engine::LastErrorText());
    }
    void fallo(const char*)
    {
        if (engine::ErrorCode() == 0) return;
        // Copied before the pending error is handled, so the message is built from the original
        // code whatever the handling does to it. The path is added to tell which of the three
        // files failed.
        const int codigo = engine::ErrorCode();
        engine::HandlePendingError();
        throw ErrorExportacion(engine::ErrorText(static_cast<std::uint16_t>(codigo)) + " (" + ruta_ + ")");
    }

    std::string ruta_;
    engine::TDvDbf t_;
    std::map<std::string, int> ranuras_;
};

// Copies the settings record into plain values, so the export no longer depends on the table.
// Field names count from 1 and the arrays from 0: CTA_IVA1 goes to ctaIva[0]. The digits stay as
// text until ComprobarExportacion converts them.
AjustesContables LeerAjustes(engine::TDvDbf& contable)
{
    auto s = [&contable](const std::string& campo) { return contable.FieldByName(campo).AsString(); };
    AjustesContables a;
    a.digitos = s("DIGITOS");
    a.ctaCtdo = s("CTA_CTDO");
    a.ctaCdto = s("CTA_CDTO");
    for (int n = 0; n < 4; ++n) {
        a.ctaIva[n] = s("CTA_IVA" + std::to_string(n + 1));
        a.ctaReq[n] = s("CTA_REQ" + std::to_string(n + 1));
    }
    a.ubicacion = s("UBICACION");
    return a;
}

// Fills with zeros between "43" and the client code up to the wanted length: 9 digits and client
// 123 leave 9 - 2 - 3 = 4 zeros, "430000123". The count is signed because it can go below zero: 7
// digits and client 123456 give -1, no zeros, and the 8 characters "43123456". The result can
// therefore be longer than `digitos`, which is why Cuenta measures it.
std::string CuentaCliente(int digitos, std::int64_t cliente)
{
    const std::string codigo = std::to_string(cliente);
    const long ceros = static_cast<long>(digitos) - 2 - static_cast<long>(codigo.size());
    return "43" + std::string(ceros > 0 ? static_cast<std::size_t>(ceros) : 0, '0') + codigo;
}

// Turns the typed folder into a path the other functions can extend with "/": "C:\DATOS\CONTA\"
// becomes "C:/DATOS/CONTA". A lone "/" is kept, and a blank setting stays empty for
// ComprobarExportacion to refuse.
std::string CarpetaExportacion(const std::string& ubicacion)
{
    std::string c = recortar(ubicacion);
    for (char& ch : c)
        if (ch == '\\') ch = '/';
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    return c.empty() ? c : platform::findExisting(c);
}

// Checks the settings without writing anything and returns the number of digits and the folder the
// export will use. The first failing check throws its message, in this order: digits, account
// widths, folder given, folder present.
PlanExportacion ComprobarExportacion(const AjustesContables& ajustes)
{
    PlanExportacion plan;
    const std::string digitos = recortar(ajustes.digitos);
    // The conversion error is replaced by a message that shows the offending text and where to
    // correct it.
    try {
        plan.digitos = static_cast<int>(platform::strToInt(digitos));
    } catch (const platform::EConvertError&) {
        throw ErrorExportacion(ansi("Error de Configuración :\rEl Nº de Dígitos para la Contabilidad ('") + digitos +
                               ansi("') no es un número.\rCorríjalo en la pestaña \"Configuración\"."));
    }
    // A longer account would be cut to the file's width, and two clients could share one.
    if (plan.digitos > static_cast<int>(kAnchoCuenta))
        throw ErrorExportacion(ansi("Error de Configuración :\rCon ") + std::to_string(plan.digitos) +
                               ansi(" dígitos las cuentas no caben en los 12 caracteres de los ficheros de SP "
                                    "Contaplus:\rdos clientes podrían quedar en la misma cuenta.\rIndique 12 dígitos "
                                    "como máximo en la pestaña \"Configuración\"."));
    struct Cuenta {
        const char* caption;
        const std::string* valor;
    };
    // Each account is paired with the caption the message will show. The pointers refer to strings
    // inside `ajustes`, which lives through the whole call.
    std::vector<Cuenta> cuentas = {{"Ventas Tickets", &ajustes.ctaCtdo}, {"Ventas Albaranes", &ajustes.ctaCdto}};
    static const char* const kIva[] = {"IVA Tipo 1", "IVA Tipo 2", "IVA Tipo 3", "IVA Tipo 4"};
    static const char* const kReq[] = {"REQ Tipo 1", "REQ Tipo 2", "REQ Tipo 3", "REQ Tipo 4"};
    for (int n = 0; n < 4; ++n) cuentas.push_back({kIva[n], &ajustes.ctaIva[n]});
    for (int n = 0; n < 4; ++n) cuentas.push_back({kReq[n], &ajustes.ctaReq[n]});
    // Trailing spaces are not counted, since they may be just the padding of the field; leading
    // ones are.
    for (const Cuenta& c : cuentas)
        if (recortarDerecha(*c.valor).size() > kAnchoCuenta)
            throw ErrorExportacion(ansi("Error de Configuración :\rLa Cuenta Contable ") + c.caption + " (" +
                                   recortarDerecha(*c.valor) +
                                   ansi(") pasa de los 12 caracteres de los ficheros de SP Contaplus.\rCorríjala en "
                                        "la pestaña \"Configuración\"."));
    // Normalised before the tests, so that the folder checked is the very one the files are
    // written to.
    plan.carpeta = CarpetaExportacion(ajustes.ubicacion);
    if (plan.carpeta.empty())
        throw ErrorExportacion(
            ansi("Error de Ubicación :\rNo se ha indicado la carpeta de los ficheros de exportación."
                 "\rIndíquela en la pestaña \"Configuración\"."));
    if (!platform::directoryExists(plan.carpeta))
        throw ErrorExportacion(ansi("Error de Ubicación :\rNo existe la carpeta ") + plan.carpeta +
                               ansi("\rIndique otra en la pestaña \"Configuración\"."));
    return plan;
}

// Only stores its arguments; nothing is checked until Ejecutar. Position n of `tiposIva` must be
// the rate of tax slot n + 1, because the tax lines take it by that index.
ExportacionContable::ExportacionContable(AjustesContables ajustes, FacturasExportadas cuales, std::array<Money, 4> tiposIva)
    : ajustes_(std::move(ajustes)), cuales_(cuales), tiposIva_(tiposIva)
{
}

std::string TextoSinFacturas()
{
    return ansi(
        "No hay Facturas :\rNinguna factura cumple la selección indicada: no hay nada que exportar."
        "\rRevise las fechas o los números de factura. No se ha escrito ningún fichero.");
}

// The limit on the digits does not cover long client codes: with 12 digits, an 11-digit code gives
// 2 + 11 = 13 characters. The message begins with "Error de Configuración", which Ejecutar looks
// for to let it through unchanged.
std::string ExportacionContable::Cuenta(std::int64_t cliente) const
{
    std::string c = CuentaCliente(plan_.digitos, cliente);
    if (c.size() > kAnchoCuenta)
        throw ErrorExportacion(ansi("Error de Configuración :\rLa cuenta del cliente ") + std::to_string(cliente) + " (" +
                               c + ansi(") pasa de los 12 caracteres de los ficheros de SP Contaplus."));
    return c;
}

void ExportacionContable::Ejecutar(engine::TDvDbf& facCdto, engine::TDvDbf& facCtdo, engine::TDvDbf& clientes,
                                   const Progreso& progreso)
{
    // Must come first: Cuenta takes the digits from plan_ and the steps below take the folder. The
    // counters restart too, so a second run numbers its entries from 1.
    plan_ = ComprobarExportacion(ajustes_);
    contadores_ = {};
    // An export without a single entry would replace the accountant's files with an empty
    // journal: it is refused before any file is touched.
    auto alguna = [](engine::TDvDbf& t) {
        t.First();
        return !t.Eof();
    };
    // Only the tables chosen for export are tested, so invoices of the other kind do not make an
    // empty selection pass.
    const bool hayFacturas = (cuales_ != FacturasExportadas::Tickets && alguna(facCdto)) ||
                             (cuales_ != FacturasExportadas::Albaranes && alguna(facCtdo));
    if (!hayFacturas) throw ErrorExportacion(TextoSinFacturas());
    const std::string& carpeta = plan_.carpeta;
    // The renaming loop at the end follows this order, so the journal has to stay last here.
    const char* const ficheros[] = {kFicheroComentarios, kFicheroSubcuentas, kFicheroDiario};
    // Its failures are ignored: it runs while another error is being reported, and that one
    // matters more.
    auto quitarProvisionales = [&] {
        for (const char* f : ficheros) quitar(provisional(carpeta, f));
    };
    // Leftovers of an interrupted run have to go first. CreateIfNotFound creates only a missing
    // file, so an old provisional one would be opened with its rows and the new ones added after
    // them.
    for (const char* f : ficheros)
        if (!quitar(provisional(carpeta, f)))
            throw ErrorExportacion(textoNoSeEscribe(carpeta, ansi("No se puede borrar ") + provisional(carpeta, f)));
    try {
        // Lives until the end of the try block, so it covers the three files and ends on an
        // exception as well.
        datamodel::SinCommitPorRegistro sinCommits;
        {
            // Each file has its own block, so it is closed before the next one starts and well
            // before the renaming.
            Fichero comentarios(provisional(carpeta, kFicheroComentarios), columnasComentarios());
            comentarios.Confirmar();
        }
        {
            Fichero xdiario(provisional(carpeta, kFicheroDiario), columnasDiario());
            ExportarAsientos(xdiario, facCdto, facCtdo, progreso);
            xdiario.Confirmar();
        }
        {
            Fichero xsubcta(provisional(carpeta, kFicheroSubcuentas), columnasSubcuentas());
            ExportarCuentas(xsubcta, clientes, progreso);
            xsubcta.Confirmar();
        }
    } catch (const ErrorExportacion& e) {
        // By now the Fichero that failed has been destroyed and its table closed, so its file can
        // be deleted.
        quitarProvisionales();
        // A test for "starts with". Configuration messages already say what to correct and go on
        // as they are; the rest get the folder and the writing error put around them.
        if (std::string(e.what()).rfind(ansi("Error de Configuración"), 0) == 0) throw;
        throw ErrorExportacion(textoNoSeEscribe(carpeta, e.what()));
    } catch (const std::exception& e) {
        // Errors from the engine or the standard library end in the same clean-up and the same
        // kind of message.
        quitarProvisionales();
        throw ErrorExportacion(textoNoSeEscribe(carpeta, e.what()));
    }
    // Every new file is whole: each takes the place of its old one (kept under the name it
    // has, whatever its case), the journal last.
    for (const char* f : ficheros) {
        // Looked up for each file, so the rename targets the existing spelling of the name instead
        // of leaving two files that differ in case.
        const std::string destino = platform::findExisting(carpeta + "/" + f);
        if (platform::renameFile(provisional(carpeta, f), destino) != 0) {
            quitarProvisionales();
            throw ErrorExportacion(textoNoSeEscribe(carpeta, ansi("No se puede reemplazar ") + destino));
        }
    }
}

// The invoice fields an entry reads, found once per table.
struct ExportacionContable::CamposFactura {
    // Holds references to the table's own fields, so after each Next they give the new record's
    // values and one object serves the whole loop. The table must stay open while it is in use.
    explicit CamposFactura(engine::TDvDbf& t)
        : factura(t.FieldByName("FACTURA")),
          cliente(t.FieldByName("CLIENTE")),
          fecha(t.FieldByName("FECHA")),
          total(t.FieldByName("TOTAL_EU"))
    {
        // Slot n + 1 of the invoice goes to index n: NETO1_EU, IVA1_EU and REQ1_EU to index 0,
        // matching the order of the account arrays and the rates.
        for (int n = 0; n < 4; ++n) {
            const std::string slot = std::to_string(n + 1);
            neto[n] = &t.FieldByName("NETO" + slot + "_EU");
            iva[n] = &t.FieldByName("IVA" + slot + "_EU");
            req[n] = &t.FieldByName("REQ" + slot + "_EU");
        }
    }
    platform::Field &factura, &cliente, &fecha, &total;
    std::array<platform::Field*, 4> neto{}, iva{}, req{};
};

namespace {

// Amounts become Money as soon as they are read, so adding the bases carries no binary fractions
// and the test for zero is exact.
Money euros(const platform::Field& f) { return Money::fromDouble(f.AsFloat()); }

}  // namespace

// The journal's slots, found once.
struct ExportacionContable::RanurasDiario {
    // Takes the lookup as a function and resolves each name once, not once per row. A name absent
    // from columnasDiario fails here, before the first entry is written.
    explicit RanurasDiario(const std::function<int(const char*)>& r)
        : asien(r("ASIEN")),
          fecha(r("FECHA")),
          subcta(r("SUBCTA")),
          contra(r("CONTRA")),
          concepto(r("CONCEPTO")),
          documento(r("DOCUMENTO")),
          monedauso(r("MONEDAUSO")),
          ptadebe(r("PTADEBE")),
          ptahaber(r("PTAHABER")),
          factura(r("FACTURA")),
          baseimpo(r("BASEIMPO")),
          iva(r("IVA")),
          recequiv(r("RECEQUIV")),
          ncasado(r("NCASADO")),
          tcasado(r("TCASADO")),
          eurodebe(r("EURODEBE")),
          eurohaber(r("EUROHABER")),
          baseeuro(r("BASEEURO"))
    {
    }
    int asien, fecha, subcta, contra, concepto, documento, monedauso, ptadebe, ptahaber, factura, baseimpo, iva, recequiv,
        ncasado, tcasado, eurodebe, eurohaber, baseeuro;
};

void ExportacionContable::ExportarAsientos(Fichero& xdiario, engine::TDvDbf& facCdto, engine::TDvDbf& facCtdo,
                                           const Progreso& progreso)
{
    // Delivery-note invoices go first and ticket invoices after them, in one run of numbers: with
    // 40 of the first and 25 of the second, the tickets get entries 41 to 65.
    const struct {
        engine::TDvDbf* tabla;
        char tipo;
        bool exporta;
    } pasos[] = {{&facCdto, '1', cuales_ != FacturasExportadas::Tickets},
                 {&facCtdo, '2', cuales_ != FacturasExportadas::Albaranes}};
    for (const auto& p : pasos) {
        p.tabla->First();
        if (!p.exporta) continue;
        const CamposFactura campos(*p.tabla);
        const RanurasDiario ranuras([&xdiario](const char* c) { return xdiario.Ranura(c); });
        while (!p.tabla->Eof()) {
            // Raised before the entry is written because its lines take their number from it; the
            // first entry is therefore 1.
            ++contadores_.asientos;
            if (progreso) progreso(contadores_);
            Asiento(xdiario, ranuras, campos, p.tipo, progreso);
            p.tabla->Next();
        }
    }
}

// One invoice's entry: the client line (ApunteCliente), the sales line (ApunteVentas),
// then per tax slot its tax and surcharge lines when their amounts are not zero
// (ApuntesImpuestos). Kind '1' is a delivery-note invoice, '2' a ticket invoice.
void ExportacionContable::Asiento(Fichero& xdiario, const RanurasDiario& r, const CamposFactura& f, char tipo,
                                  const Progreso& progreso)
{
    const std::int64_t numero = f.factura.AsInteger();
    // An invoice without a date leaves the text empty instead of converting a null value.
    const std::string fecha = f.fecha.IsNull() ? std::string() : platform::dateToStr(f.fecha.AsDateTime());
    const std::string serie = tipo == '2' ? "/ FS" : "/ FA";
    const std::string concepto = ansi("N/Fact. Nº ") + std::to_string(numero) + serie;
    // Cut to the 10 characters of DOCUMENTO: invoice 123 fits exactly as "F. 123/ FS", while 12345
    // becomes "F. 12345/ ". The full number is still in CONCEPTO.
    const std::string documento = ("F. " + std::to_string(numero) + serie).substr(0, 10);
    // Worked out before any line is written, so a client whose account is too long stops the
    // export without leaving part of its entry.
    const std::string cuentaCliente = Cuenta(f.cliente.AsInteger());
    const std::string& cuentaVentas = tipo == '2' ? ajustes_.ctaCtdo : ajustes_.ctaCdto;

    // What differs from line to line; a caller names only the parts it needs and the others keep
    // their defaults. `subcta` is a reference and must outlive the call, while `contra` is a copy
    // because the client line passes a trimmed temporary.
    struct Linea {
        const std::string& subcta;
        std::string contra;
        Money eurodebe, eurohaber, baseeuro;
        std::int64_t factura = 0;
        Money iva;
    };
    // Writes one journal row from a Linea. The invoice values are already in the Linea when it is
    // called, so no table is read between Fila and Anadir. The row counter goes up only after the
    // row is stored.
    auto apunte = [&](const Linea& l) {
        xdiario.Fila();
        xdiario.Entero(r.asien, contadores_.asientos);
        xdiario.Fecha(r.fecha, fecha);
        xdiario.Texto(r.subcta, l.subcta);
        xdiario.Texto(r.contra, l.contra);
        xdiario.Texto(r.concepto, concepto);
        xdiario.Texto(r.documento, documento);
        xdiario.Texto(r.monedauso, "2");
        for (const int n : {r.recequiv, r.ncasado, r.tcasado}) xdiario.Numero(n, 0);
        // The pesetas of a line are those of its own euro amounts.
        xdiario.Numero(r.eurodebe, l.eurodebe.toDouble());
        // Each peseta column is converted from the euro value of this same row, not shared out
        // from an invoice total.
        xdiario.Numero(r.ptadebe, static_cast<double>(platform::EurosAPesetas(l.eurodebe)));
        xdiario.Numero(r.eurohaber, l.eurohaber.toDouble());
        xdiario.Numero(r.ptahaber, static_cast<double>(platform::EurosAPesetas(l.eurohaber)));
        xdiario.Numero(r.baseeuro, l.baseeuro.toDouble());
        xdiario.Numero(r.baseimpo, static_cast<double>(platform::EurosAPesetas(l.baseeuro)));
        xdiario.Entero(r.factura, l.factura);
        xdiario.Numero(r.iva, l.iva.toDouble());
        xdiario.Anadir();
        ++contadores_.apuntes;
        if (progreso) progreso(contadores_);
    };

    // ApunteCliente: the debit of the invoice's total against the sales account.
    apunte({.subcta = cuentaCliente, .contra = recortar(cuentaVentas), .eurodebe = euros(f.total)});

    // ApunteVentas: the credit of the bases of the four slots.
    Money bases;
    // All four bases are added, also those of slots without tax. With bases of 100 and 50, taxes
    // of 21 and 5 and a total of 176, the entry has four rows: the client's debit of 176, a sales
    // credit of 150 and tax credits of 21 and 5.
    for (const platform::Field* n : f.neto) bases = bases + euros(*n);
    apunte({.subcta = cuentaVentas, .contra = cuentaCliente, .eurohaber = bases});

    // ApuntesImpuestos: per slot, the tax with its base and the year's rate, then the
    // surcharge, each when not zero (a negative amount too).
    for (std::size_t n = 0; n < 4; ++n) {
        // Both amounts are read before either row is started.
        const Money iva = euros(*f.iva[n]), req = euros(*f.req[n]);
        // The tax row carries the base, the rate and the invoice number; the client and sales rows
        // leave those three at their defaults.
        if (iva.raw() != 0)
            apunte({.subcta = ajustes_.ctaIva[n],
                    .contra = cuentaCliente,
                    .eurohaber = iva,
                    .baseeuro = euros(*f.neto[n]),
                    .factura = numero,
                    .iva = tiposIva_[n]});
        // Independent of the tax test, so a slot can give both rows, one or none. The surcharge
        // row has the invoice number but neither base nor rate.
        if (req.raw() != 0)
            apunte({.subcta = ajustes_.ctaReq[n], .contra = cuentaCliente, .eurohaber = req, .factura = numero});
    }
}

// Writes one sub-account per record of the clients table, invoiced or not. The account comes from
// the same Cuenta as in the journal, so both files name a client alike.
void ExportacionContable::ExportarCuentas(Fichero& xsubcta, engine::TDvDbf& clientes, const Progreso& progreso)
{
    const int cod = xsubcta.Ranura("COD"), titulo = xsubcta.Ranura("TITULO"), nif = xsubcta.Ranura("NIF"),
              domicilio = xsubcta.Ranura("DOMICILIO"), poblacion = xsubcta.Ranura("POBLACION"),
              provincia = xsubcta.Ranura("PROVINCIA"), codpostal = xsubcta.Ranura("CODPOSTAL");
    // References to the fields, which follow the table as it advances.
    const platform::Field &codigo = clientes.FieldByName("CODIGO"), &nombre = clientes.FieldByName("NOMBRE"),
                          &fnif = clientes.FieldByName("NIF"), &fdomicilio = clientes.FieldByName("DOMICILIO"),
                          &localidad = clientes.FieldByName("LOCALIDAD"), &fprovincia = clientes.FieldByName("PROVINCIA"),
                          &cp = clientes.FieldByName("CODPOSTAL");
    clientes.First();
    while (!clientes.Eof()) {
        // Read before the row starts: reading a table moves the engine's current area.
        const std::string valores[] = {Cuenta(codigo.AsInteger()),    nombre.AsString(),    fnif.AsString(),
                                       fdomicilio.AsString(),         localidad.AsString(), fprovincia.AsString(),
                                       std::to_string(cp.AsInteger())};
        // Runs parallel to `valores`: position i of one is stored in slot i of the other, so a new
        // column must be added to both at the same place.
        const int ranuras[] = {cod, titulo, nif, domicilio, poblacion, provincia, codpostal};
        xsubcta.Fila();
        for (std::size_t i = 0; i < std::size(ranuras); ++i) xsubcta.Texto(ranuras[i], valores[i]);
        xsubcta.Anadir();
        // Counted once the row is stored, so the progress shown never runs ahead of the file.
        ++contadores_.cuentas;
        if (progreso) progreso(contadores_);
        clientes.Next();
    }
}

}  // namespace reports
