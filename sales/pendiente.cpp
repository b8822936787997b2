/*
 * Keeps a sale's pending record through an open, fill and store cycle. Abrir finds or appends the
 * record and sets its amount, Guardar writes the remaining fields and posts, and Descartar
 * cancels. The table's own state is the only record of whether something is open, so no flag has
 * to be kept in step with it.
 */
#include "sales/pendiente.h"

#include <cmath>
#include <cstdio>

#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/values.h"

namespace sales {

namespace {

// Ten-thousandths, ties to even, worked out in the widest floating point there is.
std::int64_t diezMilesimas(long double valor) { return static_cast<std::int64_t>(std::nearbyintl(valor * 10000.0L)); }

}  // namespace

std::int64_t CambioDeVenta(double entrega, double entrega1, double total)
{
    // Tendering 20 and 5 against a total of 23.40 leaves 1.60, returned as 16000. The amounts are
    // widened before they are added, so rounding happens once, at the end.
    return diezMilesimas(static_cast<long double>(entrega1) + static_cast<long double>(entrega) -
                         static_cast<long double>(total));
}

// Equals CambioDeVenta when both tenders are 0: a total of 23.40 gives -234000 from both.
// VentaCubierta relies on this to tell that nothing was tendered.
std::int64_t MenosTotal(double total) { return diezMilesimas(-static_cast<long double>(total)); }

std::string ClavePendiente(const std::string& tipo, int ano, std::int64_t numero)
{
    std::string clave = tipo.substr(0, 3);
    // Fixed widths keep the parts in place: kind "CR", year 2024 and number 157 give "CR 2024157".
    clave.resize(3, ' ');
    char anoTexto[8];
    std::snprintf(anoTexto, sizeof anoTexto, "%04d", ano);
    return clave + anoTexto + std::to_string(numero);
}

bool TPendienteVenta::Buscar(const std::string& clave)
{
    // The key is that of the table's first tag.
    if (tabla_.CurrentTag() != "DATOS_1") tabla_.SetOrderToTag("DATOS_1");
    return tabla_.FindExact(clave);
}

bool TPendienteVenta::Abrir(const std::string& clave, double pendiente)
{
    // Cancels an edit left open, so the search does not start from a half-changed record.
    Descartar();
    const bool hallado = Buscar(clave);
    if (hallado) tabla_.Edit();
    else tabla_.Append();
    PonerPendiente(pendiente);
    return hallado;
}

bool TPendienteVenta::Abierto() const
{
    const platform::DataSetState s = tabla_.State();
    return platform::isEditState(s);
}

bool TPendienteVenta::Existente() const { return tabla_.State() == platform::DataSetState::Edit; }

void TPendienteVenta::Descartar()
{
    if (Abierto()) tabla_.Cancel();
}

// Needs the record opened by Abrir first. PTE_EU is not written here: it keeps what Abrir or
// PonerPendiente last set.
void TPendienteVenta::Guardar(const TDatosPendiente& d, const std::string& cliente)
{
    // Padded and cut as in ClavePendiente, so that the stored kind matches the one searched for.
    std::string tipo = d.tipo.substr(0, 3);
    tipo.resize(3, ' ');
    char ano[8];
    std::snprintf(ano, sizeof ano, "%04d", d.ano);
    tabla_.FieldByName("TIPO").SetAsString(tipo);
    // Left-aligned: the number's digits and the field's blanks after them.
    tabla_.FieldByName("N_ALBARAN").SetAsString(std::to_string(d.numero));
    tabla_.FieldByName("FECHA").SetValue(d.fecha);
    tabla_.FieldByName("ANO").SetAsString(ano);
    tabla_.FieldByName("TOTAL_EU").SetAsFloat(d.total);
    tabla_.FieldByName("CLIENTE").SetAsString(cliente.substr(0, 45));
    tabla_.Post();
}

bool TPendienteVenta::Borrar(const std::string& clave)
{
    Descartar();
    if (!Buscar(clave)) return false;
    tabla_.Delete();
    return true;
}

std::string TPendienteVenta::Cliente() const { return tabla_.FieldByName("CLIENTE").AsString(); }

double TPendienteVenta::Pendiente() const { return tabla_.FieldByName("PTE_EU").AsFloat(); }

void TPendienteVenta::PonerPendiente(double pendiente) { tabla_.FieldByName("PTE_EU").SetAsFloat(pendiente); }

}  // namespace sales
