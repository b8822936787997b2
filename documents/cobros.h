#pragma once
// Money pending on past sales (TB_IMPAGADOS) and the collections made against it
// (TB_PAGADOS): the sums the collections form shows and the two ways a payment is applied.
//
// Between desktops: a payment reads each pending record as it stands when it reaches it.
// For each record it takes two writes, each under the engine's lock: the pending record
// rewritten or deleted (record lock), then its collected row appended (append lock). A
// record another desktop holds stops the payment before anything of that record is
// written. A desktop that dies part-way leaves the records it had finished applied and
// the rest untouched, except that a death between the two writes of one record leaves
// that record changed without its collected row; its locks go with its process.
#include <string>

#include "platform/core/money.h"
#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}

namespace documents {

// "CT " / "CT+": the pending part of a cash sale; "CR " / "CR+": of a credit sale.
bool EsSimplificada(const std::string& tipo);
bool EsAlbaran(const std::string& tipo);

// The filter of the two kinds the system writes.
std::string FiltroTiposPropios();
// The records of one client (trimmed CLIENTE equal to `cliente`) among the two kinds; none
// when the client text cannot be written into a filter.
bool FiltroCliente(const std::string& cliente, std::string& filtro);

// What a payment method gives the collected rows.
struct MetodoCobro {
    std::string codigo = "0";
    std::string nombre = "EFECTIVO";
    std::string incrementa = "S";
};

// The sums of a tab: `campo` of the visible records by kind; the current record is kept.
struct Sumas {
    platform::Money simplificadas, albaranes, total;
};
Sumas SumarTabla(engine::TDvDbf& tabla, const char* campo);
// `campo` of the visible records whose trimmed CLIENTE equals `cliente` (current kept).
platform::Money TotalCliente(engine::TDvDbf& tabla, const char* campo, const std::string& cliente);

// The day and year the collected rows carry and the method they were paid with.
struct Cobro {
    platform::DateTime fecha;
    int ano = 0;
    MetodoCobro metodo;
};

// A payment spread over the client's pending records in the table's current order: each
// record the amount covers is deleted, the first it does not cover is reduced by what is
// left, the rest stay. A record of a day other than the collection day gets a collected
// row for what was taken off it. What is left after the last record is not kept. The
// table's filter is replaced for the walk and cleared afterwards, also when a write fails
// (the failure is passed on). The client text must be one FiltroCliente accepts.
void PagarCliente(engine::TDvDbf& pendientes, engine::TDvDbf& cobrados, const std::string& cliente, platform::Money importe,
                  const Cobro& cobro);
// A payment on the current pending record only; the part above its pending amount is not kept.
void PagarVenta(engine::TDvDbf& pendientes, engine::TDvDbf& cobrados, platform::Money importe, const Cobro& cobro);

// An amount as the collections form shows it: thousands ".", decimal ",", two decimals,
// right-aligned in 8 places ("1.234,50", "   30,00").
std::string ImporteTexto(platform::Money importe);

}  // namespace documents
