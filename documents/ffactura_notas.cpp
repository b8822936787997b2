#include "documents/ffactura_notas.h"

#include <algorithm>
#include <exception>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/formats.h"

namespace documents {

using namespace datamodel::campos;

namespace {

constexpr std::size_t kAnchoFactura = 8;  // FACTURA of the documents, C 8

std::string Recortado(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The record the documents' table stands on read again from the file: another desktop may
// have stamped it meanwhile, moving it to another key of the FACTURA tag, and the table
// must not look for it under the key it had.
void Releer(engine::TDvDbf& t)
{
    if (t.Active() && !t.IsEmpty()) t.Skip(0);
}

bool Editable(const engine::TDvDbf& t) { return platform::isEditState(t.State()); }

platform::Money Importe(engine::TDvDbf& t, const std::string& campo)
{
    return platform::Money::fromDouble(t.FieldByName(campo).AsFloat());
}

}  // namespace

TFacturacion::TFacturacion(const TClaseFactura& clase, datamodel::TDM_TABLAS& dm) : clase_(clase), dm_(dm) {}

engine::TDvDbf& TFacturacion::Facturas() const { return dm_.*clase_.facturas; }
engine::TDvDbf& TFacturacion::Notas() const { return dm_.*clase_.notas; }

bool TFacturacion::Insertando() const { return Editable(Facturas()); }

std::string TFacturacion::NumeroFactura() const
{
    engine::TDvDbf& f = Facturas();
    if (!f.Active() || (f.IsEmpty() && !Insertando())) return {};
    const std::int64_t n = I(f, "FACTURA");
    return n == 0 ? std::string() : std::to_string(n);
}

void TFacturacion::InstalarEnlace()
{
    Facturas().SetScrollLink([this] { FiltroAlbaranes(); });
}

void TFacturacion::QuitarEnlace()
{
    if (Facturas().Active()) Facturas().SetScrollLink(nullptr);
}

void TFacturacion::FiltroAlbaranes()
{
    engine::TDvDbf& notas = Notas();
    if (!notas.Active()) return;
    // The key is the invoice's C_FACTURA as the FACTURA tag holds it: left-aligned in
    // eight characters (read from the record buffer, so an invoice being inserted lists
    // the documents stamped with its proposed number).
    std::string clave = Facturas().Active() ? Recortado(S(Facturas(), "C_FACTURA")) : std::string();
    clave.resize(kAnchoFactura, ' ');
    SinControles(notas, [&] {
        Releer(notas);
        notas.SetWhileTo("");
        if (notas.IsEmpty()) return;
        notas.Find(clave);
        notas.SetWhileTo("Factura==\"" + clave + "\"");
    });
}

template <class F> void TFacturacion::PorNumero(F&& step)
{
    engine::TDvDbf& notas = Notas();
    auto volver = [&] {
        notas.SetOrderToTag(clase_.ordenLista);
        FiltroAlbaranes();
    };
    notas.DisableControls();
    try {
        Releer(notas);
        notas.SetWhileTo("");
        notas.SetOrderToTag(clase_.ordenNumero);
        step();
    } catch (...) {
        platform::guarded(volver);
        notas.EnableControls();
        throw;
    }
    volver();
    notas.EnableControls();
}

bool TFacturacion::Buscar(const std::string& numero)
{
    const std::string n = Recortado(numero);
    return !n.empty() && Notas().FindExact(n);
}

void TFacturacion::Sellar(const std::string& numero, const std::string& factura, const std::string& facturado)
{
    if (!Buscar(numero)) return;  // documents not found are skipped
    engine::TDvDbf& notas = Notas();
    notas.Edit();
    try {
        SetS(notas, "FACTURA", factura);
        SetS(notas, "FACTURADO", facturado);
        notas.Post();
    } catch (...) {
        notas.Cancel();
        throw;
    }
}

void TFacturacion::Nueva(platform::DateTime fecha)
{
    seleccion_.clear();
    Facturas().Append();
    SetFecha(Facturas(), "FECHA", fecha);
    FiltroAlbaranes();
}

TFacturacion::Marca TFacturacion::Anadir(const std::string& numero)
{
    const std::string n = Recortado(numero);
    Marca marca = Marca::NoEncontrada;
    // Without a number (the year has no control record) nothing is stamped.
    const std::string factura = NumeroFactura();
    if (factura.empty()) return marca;
    PorNumero([&] {
        if (!Buscar(n)) return;
        engine::TDvDbf& notas = Notas();
        // Editing locks the document and reads it again from the file: a stamp another
        // desktop put meanwhile is seen here, under the lock, and kept.
        notas.Edit();
        try {
            if (!Recortado(S(notas, "FACTURA")).empty()) {
                notas.Cancel();
                marca = Marca::YaFacturada;
                return;
            }
            SetS(notas, "FACTURA", factura);
            SetS(notas, "FACTURADO", "S");
            notas.Post();
        } catch (...) {
            notas.Cancel();
            throw;
        }
        marca = Marca::Marcada;
    });
    if (marca == Marca::Marcada && std::find(seleccion_.begin(), seleccion_.end(), n) == seleccion_.end())
        seleccion_.push_back(n);
    return marca;
}

void TFacturacion::Quitar(const std::string& numero)
{
    const std::string n = Recortado(numero);
    PorNumero([&] { Sellar(n, "", ""); });
    std::erase(seleccion_, n);
}

bool TFacturacion::ClienteConRecargo()
{
    const std::int64_t cliente = I(Facturas(), "CLIENTE");
    if (cliente == 0) return false;
    // Sought here for this invoice's client: the record the client table happens to stand
    // on may be the client of the document posted last.
    engine::TDvDbf& clientes = dm_.TB_CLIENTES;
    return datamodel::campos::Buscar(clientes, cliente) && Recortado(S(clientes, "RECARGO")) == "S";
}

TSumasFactura TFacturacion::Sumar(const std::array<std::int64_t, 4>& tiposReq)
{
    std::vector<TImportesNota> importes;
    PorNumero([&] {
        engine::TDvDbf& notas = Notas();
        for (const std::string& n : seleccion_) {
            if (!Buscar(n)) continue;
            TImportesNota i;
            for (int k = 0; k < 4; ++k) {
                i.neto[k] = Importe(notas, "NETO" + std::to_string(k + 1) + "_EU");
                i.iva[k] = Importe(notas, "IVA" + std::to_string(k + 1) + "_EU");
            }
            i.base = Importe(notas, "TTBASE_EU");
            importes.push_back(i);
        }
    });
    engine::TDvDbf& f = Facturas();
    const bool recargo = Editable(f) && ClienteConRecargo();
    const TSumasFactura s = SumarNotas(importes, recargo, tiposReq);
    if (!Editable(f)) return s;
    for (int k = 0; k < 4; ++k) {
        const std::string t = std::to_string(k + 1);
        SetD(f, ("NETO" + t + "_EU").c_str(), s.neto[k].toDouble());
        SetD(f, ("IVA" + t + "_EU").c_str(), s.iva[k].toDouble());
        SetD(f, ("REQ" + t + "_EU").c_str(), s.req[k].toDouble());
    }
    SetD(f, "IMPORTE_EU", s.base.toDouble());
    SetD(f, "TOTAL_EU", s.total.toDouble());
    return s;
}

TFacturacion::Resultado TFacturacion::Aceptar()
{
    engine::TDvDbf& f = Facturas();
    if (seleccion_.empty()) {
        if (clase_.anulaSinNotas) f.Cancel();
        return Resultado::SinNotas;
    }
    try {
        f.Post();
    } catch (const platform::EAbort&) {
        return Resultado::Rehusada;  // the engine has told the user of the lock
    }
    // The number stored may not be the one proposed: another desktop may have posted first.
    const std::string numero = NumeroFactura();
    std::exception_ptr primerFallo;
    PorNumero([&] {
        for (const std::string& n : seleccion_) {
            try {
                Sellar(n, numero, "S");
            } catch (...) {
                if (!primerFallo) primerFallo = std::current_exception();
            }
        }
    });
    FiltroAlbaranes();
    if (primerFallo) std::rethrow_exception(primerFallo);
    return Resultado::Hecha;
}

void TFacturacion::Cancelar()
{
    PorNumero([&] {
        for (const std::string& n : seleccion_) Sellar(n, "", "N");
    });
    seleccion_.clear();
    if (Insertando()) Facturas().Cancel();
    FiltroAlbaranes();
}

}  // namespace documents
