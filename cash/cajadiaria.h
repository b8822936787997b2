#pragma once
// The daily cash record over the data module, without a window: the record of the work
// date started, a day's record computed again from the day's sales, collections, till
// payments and invoices, and a run of consecutive days computed again.
//
// The day's record is written under its record lock, as every write of the module is:
// while another desktop holds it the write waits for the module's lock bound and then
// gives up, and nothing of the day is written (the record is left as it was).
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "cash/sumascaja.h"
#include "datamodel/udatos.h"
#include "platform/core/values.h"

namespace cash {

// What one recomputation did.
struct Recalculo {
    enum class Escritura {
        SinFecha,     // no current record, or one without a date: nothing read
        Escrita,      // the day's record holds the new figures
        Cerrada,      // the day is closed: its record was not touched
        SinRegistro,  // the date has no record
        Bloqueada,    // another desktop held the record: nothing written
        Fallo,        // a step failed: `error` says which
    };
    Escritura escritura = Escritura::SinFecha;
    SumasCaja sumas;
    int operacionesContado = 0;  // the day's sales of each kind, as their pages show them
    int operacionesCredito = 0;
    bool contadas = false;  // both sale walks ended, counting what they read
    std::string error;
    bool leida() const { return escritura != Escritura::SinFecha && escritura != Escritura::Fallo; }
};

class TCajaDiaria {
public:
    explicit TCajaDiaria(datamodel::TDM_TABLAS& dm) : dm_(dm) {}

    // Opens what the form keeps open: the payment methods and the cash records (deleted
    // records hidden), on the latest day.
    void Abrir();
    // Posts a pending edit of the cash records and closes what the recomputations left open.
    void Cerrar();

    // The record of `fecha`, created open and empty when it is missing; true when created.
    // TB_CAJA stands on it afterwards.
    bool IniciarCaja(platform::DateTime fecha);
    // The day of the current TB_CAJA record, computed again. The day's cash and credit
    // sales stay open, bounded to the day.
    Recalculo RecalcularCaja();
    // The current day and the following ones in date order, at most 32 passes; a pass
    // that fails leaves the record where it is, so the next pass tries it again. A day
    // another desktop holds ends the run there (trying it again would only wait for the
    // same lock): false, with TB_CAJA on that day.
    bool RecalcularMesCaja();

    // How a return with nothing tendered was handed back: from the drawer, or as a return
    // voucher when the shop gives them. The form sets it from the shop's options.
    Reembolso reembolso = Reembolso::Efectivo;

private:
    // The sales of the day left with a pending collection: their kind and number.
    using Pendientes = std::set<std::pair<TipoVenta, std::int64_t>>;

    void RecorrerPagos(const std::string& fecha, SumasCaja& s);
    void RecorrerImpagados(const std::string& fecha, SumasCaja& s, Pendientes& pendientes);
    void RecorrerPagados(const std::string& fecha, SumasCaja& s);
    void RecorrerVentas(engine::TDvDbf& t, TipoVenta tipo, const std::string& fecha, SumasCaja& s);
    void RecorrerFacturas(engine::TDvDbf& t, const std::string& fecha, platform::Money& req);
    void SumarFormaPago(const Pago& p);
    std::string KindOf(int codigo);
    Recalculo::Escritura Escribir(const std::string& fecha, const SumasCaja& s);
    void Terminar(Recalculo& r);

    datamodel::TDM_TABLAS& dm_;
};

}  // namespace cash
