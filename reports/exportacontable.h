#pragma once
// The accounting export: the three import files of SP Contaplus written from the invoices
// of the work year and every client, in the OEM code page, into the folder of the
// accounting settings: the journal "xdiario.dbf" (one entry per invoice: the client line,
// the sales line, then a tax line and a surcharge line per tax slot that has them), the
// sub-accounts "xsubcta.dbf" (one row per client) and the entry comments "xdatasi.dbf"
// (left empty). Texts are ANSI (Windows-1252), as the engine holds them.
//
// The three files between desktops and runs. States, and what a desktop's death leaves:
//   checked    DIGITOS, the accounts and the folder were read; nothing touched. Death
//              leaves the previous export's files as they were.
//   writing    the new files are written under the names "~xdatasi.dbf", "~xdiario.dbf"
//              and "~xsubcta.dbf" in the folder, each committed once when whole. Death
//              leaves the previous export's files as they were and some of these beside
//              them, under names the accounting program does not read; the next export
//              removes them before it writes.
//   swapping   each complete new file is renamed over its old one (found whatever the case
//              of its name), comments first and the journal last. Death leaves every file
//              whole: the new comments and sub-accounts with the old journal at worst,
//              which the accounting program imports as the previous export.
//   done       the three new files stand under their names.
// A failure before the swap removes the new files and leaves the old ones; nothing is
// reported as exported that was not. Two desktops never export at once into the folder:
// the form holds the settings record's lock while it is open.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/money.h"

namespace engine {
class TDvDbf;
}

namespace reports {

inline constexpr const char* kFicheroDiario = "xdiario.dbf";
inline constexpr const char* kFicheroSubcuentas = "xsubcta.dbf";
inline constexpr const char* kFicheroComentarios = "xdatasi.dbf";

// The widest account the import files hold (SUBCTA, CONTRA, COD).
inline constexpr std::size_t kAnchoCuenta = 12;

// An export that cannot be made, with the text the user is shown (ANSI).
class ErrorExportacion : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The settings record as the export reads it, as stored.
struct AjustesContables {
    std::string digitos;
    std::string ctaCtdo, ctaCdto;
    std::array<std::string, 4> ctaIva, ctaReq;
    std::string ubicacion;
};
// The current record of `contable` (TB_CONTABLE).
AjustesContables LeerAjustes(engine::TDvDbf& contable);

// Which invoices get entries ("&Todas", "Fact. Tickets", "Fact. Albaranes").
enum class FacturasExportadas { Todas = 0, Tickets = 1, Albaranes = 2 };

// The sub-account of a client: "43", zeros up to `digitos` characters, the code.
std::string CuentaCliente(int digitos, std::int64_t cliente);

// The folder UBICACION names: trimmed, "\" read as "/", its components found whatever
// their case.
std::string CarpetaExportacion(const std::string& ubicacion);

// What the export is given after its checks: the number of digits and the folder.
struct PlanExportacion {
    int digitos = 0;
    std::string carpeta;
};
// DIGITOS readable and no account wider than the files hold, the folder there: the plan,
// or ErrorExportacion with the reason. Touches no file.
PlanExportacion ComprobarExportacion(const AjustesContables& ajustes);

// What an export that finds no invoice to export says (ANSI); it writes nothing.
std::string TextoSinFacturas();

// Rows and entries written so far.
struct ContadoresExportacion {
    long cuentas = 0;   // sub-account rows
    long asientos = 0;  // journal entries (the entry number of the current invoice)
    long apuntes = 0;   // journal lines
};

// The export of the invoices `facCdto` (delivery-note invoices) and `facCtdo` (ticket
// invoices) pass, each walked first to last in its current order and filter, and of every
// client of `clientes`. `tiposIva` are the work year's four tax rates; `progreso` hears
// each counter change. Checks as ComprobarExportacion and that some invoice passes
// (TextoSinFacturas when none), then writes and swaps the files as the comment above says;
// ErrorExportacion (the old files unchanged) when it cannot.
class ExportacionContable {
public:
    using Progreso = std::function<void(const ContadoresExportacion&)>;

    ExportacionContable(AjustesContables ajustes, FacturasExportadas cuales, std::array<platform::Money, 4> tiposIva);
    void Ejecutar(engine::TDvDbf& facCdto, engine::TDvDbf& facCtdo, engine::TDvDbf& clientes, const Progreso& progreso);
    const ContadoresExportacion& Contadores() const { return contadores_; }

private:
    class Fichero;
    struct RanurasDiario;
    struct CamposFactura;
    void ExportarAsientos(Fichero& xdiario, engine::TDvDbf& facCdto, engine::TDvDbf& facCtdo, const Progreso& progreso);
    void ExportarCuentas(Fichero& xsubcta, engine::TDvDbf& clientes, const Progreso& progreso);
    void Asiento(Fichero& xdiario, const RanurasDiario& r, const CamposFactura& f, char tipo, const Progreso& progreso);
    std::string Cuenta(std::int64_t cliente) const;

    AjustesContables ajustes_;
    FacturasExportadas cuales_;
    std::array<platform::Money, 4> tiposIva_;
    PlanExportacion plan_;
    ContadoresExportacion contadores_;
};

}  // namespace reports
