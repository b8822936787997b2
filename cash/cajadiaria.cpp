#include "cash/cajadiaria.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"

namespace cash {

using platform::Money;

namespace {

// Dates are sought and compared as the program's short date text.
std::string Texto(platform::DateTime fecha) { return platform::dateToStr(fecha); }

Money M(engine::TDvDbf& t, const char* campo) { return Money::fromDouble(t.FieldByName(campo).AsFloat()); }
std::string S(engine::TDvDbf& t, const char* campo) { return platform::trimBlanks(t.FieldByName(campo).AsString()); }
void Put(engine::TDvDbf& t, const char* campo, Money m) { t.FieldByName(campo).SetAsFloat(m.toDouble()); }

void Abrir(engine::TDvDbf& t)
{
    t.SetHideDeletedRecs(true);
    if (!t.Active()) t.Open();
}

// Opens the table in the named order and bounds it to the records of the day; the walk
// then reads from the current record to the end of the range.
void Dia(engine::TDvDbf& t, const char* tag, const char* campo, const std::string& fecha)
{
    Abrir(t);
    t.SetOrderToTag(tag);
    if (t.IsEmpty()) return;
    t.SetWhileTo("");
    t.Find(fecha);
    t.SetWhileTo(std::string(campo) + " =CTOD('" + fecha + "')");
}

// The sale number of a pending record: decimal digits, as the sale screens write it.
bool NumeroDeVenta(const std::string& texto, std::int64_t& numero)
{
    if (texto.empty() || texto.size() > 12) return false;
    numero = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9') return false;
        numero = numero * 10 + (c - '0');
    }
    return true;
}

template <class F> void Recorrer(engine::TDvDbf& t, F&& f)
{
    if (t.IsEmpty()) return;
    for (; !t.Eof(); t.Next()) f();
}

// A table read with its controls held still and without its calculated fields, both
// given back when the read ends, however it ends.
class SinCalculados {
public:
    explicit SinCalculados(engine::TDvDbf& t) : t_(t), calc_(std::move(t.OnCalcFields))
    {
        t_.OnCalcFields = nullptr;
        t_.DisableControls();
    }
    ~SinCalculados()
    {
        t_.OnCalcFields = std::move(calc_);
        t_.EnableControls();
    }
    SinCalculados(const SinCalculados&) = delete;
    SinCalculados& operator=(const SinCalculados&) = delete;

private:
    engine::TDvDbf& t_;
    platform::DataSet::NotifyEvent calc_;
};

// The day's sums are gathered before anything is written, so that a refused write
// leaves every table as it was.
struct PorFormaPago {
    std::vector<int> orden;
    std::map<int, Money> importe;
    void sumar(const Pago& p)
    {
        auto [it, nuevo] = importe.try_emplace(p.codigo, Money());
        if (nuevo) orden.push_back(p.codigo);
        it->second += p.importe;
    }
};

}  // namespace

void TCajaDiaria::Abrir()
{
    cash::Abrir(dm_.TB_FPAGOS);
    cash::Abrir(dm_.TB_CAJA);
    dm_.TB_CAJA.Last();
}

void TCajaDiaria::Cerrar()
{
    engine::TDvDbf& caja = dm_.TB_CAJA;
    if (caja.Active() && (platform::isEditState(caja.State()))) caja.Post();
    for (engine::TDvDbf* t : {&dm_.TB_CTDO_CAB, &dm_.TB_CDTO_CAB, &dm_.TEMP_FP, &dm_.TB_FPAGOS, &dm_.TB_CAJA})
        if (t->Active()) t->Close();
}

bool TCajaDiaria::IniciarCaja(platform::DateTime fecha)
{
    engine::TDvDbf& caja = dm_.TB_CAJA;
    cash::Abrir(caja);
    if (caja.FindExact(Texto(fecha))) return false;
    caja.Append();
    try {
        caja.FieldByName("FECHA").SetAsDateTime(fecha);
        caja.FieldByName("CERRADA").SetAsString("N");
        for (const char* f : {"CONTADO_EU", "CREDITO_EU", "P_COBRO_EU", "PAGOS_EU", "CAJA_EU", "CAMBIO_EU"})
            caja.FieldByName(f).SetAsFloat(0);
        caja.Post();
    } catch (...) {
        caja.Cancel();
        throw;
    }
    return true;
}

std::string TCajaDiaria::KindOf(int codigo)
{
    engine::TDvDbf& fp = dm_.TB_FPAGOS;
    if (!fp.Active() || !fp.FindExact(std::to_string(codigo))) return "";
    return S(fp, "INCREMENTA");
}

void TCajaDiaria::RecorrerPagos(const std::string& fecha, SumasCaja& s)
{
    engine::TDvDbf& t = dm_.TB_PAGOS;
    Dia(t, "Datos_1", "FECHA", fecha);
    Recorrer(t, [&] {
        const ClasePago clase = ClaseDePago(S(t, "PAGADO"), S(t, "EFECTIVO"));
        if (clase == ClasePago::NoPagado) return;
        (clase == ClasePago::Efectivo ? s.pagosEfectivo : s.pagosOtros) += M(t, "IMPORTE_EU");
    });
    t.SetWhileTo("");
}

void TCajaDiaria::RecorrerImpagados(const std::string& fecha, SumasCaja& s, Pendientes& pendientes)
{
    engine::TDvDbf& t = dm_.TB_IMPAGADOS;
    Dia(t, "Datos_3", "FECHA", fecha);
    Recorrer(t, [&] {
        const std::string tipo = S(t, "TIPO");
        if (tipo != "CT" && tipo != "CR") return;
        s.pendiente += M(t, "PTE_EU");
        // A sale's pending record carries its date, so the day's records name the day's
        // sales that were left owing or owed.
        std::int64_t numero = 0;
        if (NumeroDeVenta(S(t, "N_ALBARAN"), numero))
            pendientes.insert({tipo == "CT" ? TipoVenta::Contado : TipoVenta::Credito, numero});
    });
    t.SetWhileTo("");
}

void TCajaDiaria::RecorrerPagados(const std::string& fecha, SumasCaja& s)
{
    engine::TDvDbf& t = dm_.TB_PAGADOS;
    Dia(t, "Datos_0", "FECHA_C", fecha);
    Recorrer(t, [&] {
        const std::string tipo = S(t, "TIPO");
        if (tipo != "CT" && tipo != "CR") return;
        const Money total = M(t, "TOTAL_EU");
        s.cobrado += total;
        (S(t, "INCREMENTA") == "S" ? s.cobradoEfectivo : s.cobradoOtros) += total;
    });
    t.SetWhileTo("");
}

void TCajaDiaria::RecorrerFacturas(engine::TDvDbf& t, const std::string& fecha, Money& req)
{
    Dia(t, "Datos_4", "FECHA", fecha);
    {
        SinCalculados sinCalculados(t);
        Recorrer(t, [&] {
            for (const char* f : {"REQ1_EU", "REQ2_EU", "REQ3_EU", "REQ4_EU"}) req += M(t, f);
        });
    }
    t.Close();
}

Recalculo TCajaDiaria::RecalcularCaja()
{
    Recalculo r;
    try {
        cash::Abrir(dm_.TB_FPAGOS);
        if (dm_.TEMP_FP.Active()) dm_.TEMP_FP.Close();
        dm_.TEMP_FP.Open();
        engine::TDvDbf& caja = dm_.TB_CAJA;
        if (!caja.Active() || caja.IsEmpty() || caja.FieldByName("FECHA").IsNull()) {
            Terminar(r);
            return r;
        }
        const std::string fecha = Texto(caja.FieldByName("FECHA").AsDateTime());
        SumasCaja& s = r.sumas;
        RecorrerPagos(fecha, s);
        Pendientes pendientes;
        RecorrerImpagados(fecha, s, pendientes);
        RecorrerPagados(fecha, s);
        PorFormaPago porForma;
        std::map<int, std::string> kinds;
        const cash::KindOf kindOf = [&](int codigo) {
            auto it = kinds.find(codigo);
            if (it == kinds.end()) it = kinds.emplace(codigo, KindOf(codigo)).first;
            return it->second;
        };
        const auto pago = [&](const Pago& p) { porForma.sumar(p); };
        for (const auto& par : {std::pair{&dm_.TB_CTDO_CAB, TipoVenta::Contado}, {&dm_.TB_CDTO_CAB, TipoVenta::Credito}}) {
            // Named apart, not bound: the walk's lambda captures them.
            auto* const t = par.first;
            const TipoVenta tipo = par.second;
            Dia(*t, "Datos_2", "FECHA", fecha);
            int vistas = 0;
            {
                // The walk reads stored fields only: the looked-up method name of each
                // record is left until the page shows the day.
                SinCalculados sinCalculados(*t);
                Recorrer(*t, [&] {
                    Venta v{M(*t, "TOTAL_EU"), M(*t, "ENTREGA"), M(*t, "ENTREGA1"),
                            static_cast<int>(t->FieldByName("FCOBRO").AsInteger()),
                            static_cast<int>(t->FieldByName("FCOBRO1").AsInteger())};
                    v.pendiente = pendientes.count({tipo, t->FieldByName("N_ALBARAN").AsInteger()}) != 0;
                    SumarVenta(s, tipo, v, kindOf, reembolso, pago);
                    ++vistas;
                });
            }
            (tipo == TipoVenta::Contado ? r.operacionesContado : r.operacionesCredito) = vistas;
            // The day's sales stay on their page, bounded to the day.
            t->First();
            t->Refresh();
        }
        r.contadas = true;
        for (int codigo : porForma.orden) SumarFormaPago({codigo, porForma.importe[codigo]});
        RecorrerFacturas(dm_.TB_FAC_CTDO, fecha, s.reqF);
        RecorrerFacturas(dm_.TB_FAC_CDTO, fecha, s.reqA);
        r.escritura = Escribir(fecha, s);
    } catch (const platform::EAbort&) {
        r.escritura = Recalculo::Escritura::Bloqueada;
    } catch (const std::exception& e) {
        r.escritura = Recalculo::Escritura::Fallo;
        r.error = platform::failureText(e);
    }
    Terminar(r);
    return r;
}

void TCajaDiaria::SumarFormaPago(const Pago& p)
{
    engine::TDvDbf& t = dm_.TEMP_FP;
    if (t.FindExact(std::to_string(p.codigo))) {
        t.Edit();
        Put(t, "IMPORTE", M(t, "IMPORTE") + p.importe);
    } else {
        t.Append();
        t.FieldByName("CODIGO").SetAsInteger(p.codigo);
        engine::TDvDbf& fp = dm_.TB_FPAGOS;
        if (fp.Active() && fp.FindExact(std::to_string(p.codigo)))
            t.FieldByName("FPAGO").SetAsString(fp.FieldByName("FPAGO").AsString());
        Put(t, "IMPORTE", p.importe);
    }
    t.Post();
}

Recalculo::Escritura TCajaDiaria::Escribir(const std::string& fecha, const SumasCaja& s)
{
    engine::TDvDbf& caja = dm_.TB_CAJA;
    cash::Abrir(caja);
    if (!caja.FindExact(fecha)) return Recalculo::Escritura::SinRegistro;
    if (S(caja, "CERRADA") == "S") return Recalculo::Escritura::Cerrada;
    const Money conta = s.recibidoContado + s.recibidoCredito;
    caja.Edit();
    try {
        Put(caja, "CONTADO_EU", s.contado);
        Put(caja, "CREDITO_EU", s.credito);
        Put(caja, "CAJA_EU", s.contado + s.credito);
        Put(caja, "P_COBRO_EU", s.pendiente);
        Put(caja, "COBRADO_EU", s.cobrado);
        Put(caja, "PAGOS_EU", s.pagosEfectivo + s.pagosOtros);
        Put(caja, "DEV_ENT", s.vales);
        Put(caja, "DEV_SAL", s.devoluciones);
        Put(caja, "OTROS_EU", s.otrosContado + s.otrosCredito);
        Put(caja, "CONTA_EU", conta);
        Put(caja, "REQ_F", s.reqF);
        Put(caja, "REQ_A", s.reqA);
        Put(caja, "EFECTIVO", M(caja, "CAMBIO_EU") + conta + s.cobradoEfectivo - s.pagosEfectivo);
        caja.Post();
    } catch (...) {
        // Nothing of the day is kept half written: the record goes back to what it held.
        caja.Cancel();
        throw;
    }
    return Recalculo::Escritura::Escrita;
}

void TCajaDiaria::Terminar(Recalculo& r)
{
    // Runs also after a failure: nothing here may leave an exception behind.
    // The walks counted the day's sales; when they did not end, the tables count them.
    try {
        auto cuenta = [](engine::TDvDbf& t) { return t.Active() ? t.GetFilteredCount() : 0; };
        if (!r.contadas) {
            r.operacionesContado = cuenta(dm_.TB_CTDO_CAB);
            r.operacionesCredito = cuenta(dm_.TB_CDTO_CAB);
        }
    } catch (...) {  // the counts stay as the walks left them; the day's own error, if any, is in r
    }
    for (engine::TDvDbf* t : {&dm_.TB_CTDO_CAB, &dm_.TB_CDTO_CAB, &dm_.TB_CLIENTES, &dm_.TB_IMPAGADOS, &dm_.TB_PAGADOS,
                              &dm_.TB_PAGOS, &dm_.TB_PROVEEDORES}) {
        try {
            if (t->Active()) t->SetFilterTo("");
        } catch (...) {  // tidying after the run: a filter left on is replaced by the next one set
        }
    }
    for (engine::TDvDbf* t : {&dm_.TB_CLIENTES, &dm_.TB_IMPAGADOS, &dm_.TB_PAGADOS, &dm_.TB_PAGOS, &dm_.TB_PROVEEDORES}) {
        try {
            if (t->Active()) t->Close();
        } catch (...) {  // closed as far as this run goes; the next open starts afresh
        }
    }
}

bool TCajaDiaria::RecalcularMesCaja()
{
    // The first pass takes the current day even when the table stands on its last record
    // (where the end flag is already up); after it, a move that finds no next day ends.
    engine::TDvDbf& caja = dm_.TB_CAJA;
    if (!caja.Active() || caja.IsEmpty()) return true;
    for (int pasada = 0; pasada < 32; ++pasada) {
        try {
            const Recalculo r = RecalcularCaja();
            if (r.escritura == Recalculo::Escritura::Bloqueada) return false;
            if (r.escritura == Recalculo::Escritura::Fallo) continue;
            caja.Next();
            if (caja.Eof()) return true;
        } catch (...) {  // a failed pass is ignored and not moved on: the next pass does the same day again
        }
    }
    return true;
}

}  // namespace cash
