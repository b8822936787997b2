#pragma once
// The pending collection of a sale: the part of a sale's total the customer still owes,
// kept as one record of the pending-collections table under the key kind + year + sale
// number, and the change of a sale in the fixed point the payment panel counts in.
//
// Between desktops the record is one row of a shared table:
// - closed: nothing held; another desktop may collect it or change it;
// - opened by a sale's payment (edit or insert state): still nothing held on disk; the
//   values live in this desktop's buffer only;
// - stored or deleted at the finish: the record lock (or the append lock for a new record)
//   is held only for the write and released at once. A refused lock raises and leaves the
//   record open with its values, so the finish can be tried again.
// A desktop that dies with the record open has written nothing; one that dies during the
// write leaves its lock to the operating system, which drops it with the process.
#include <cstdint>
#include <string>

#include "platform/core/values.h"

namespace engine {
class TDvDbf;
}

namespace sales {

// The change of a sale: the amounts tendered less its total, in ten-thousandths of a euro,
// the nearest whole number with ties to even.
std::int64_t CambioDeVenta(double entrega, double entrega1, double total);
// Minus the total in the same units.
std::int64_t MenosTotal(double total);
// The sale is paid and something was tendered: no pending collection is left.
inline bool VentaCubierta(std::int64_t cambio, std::int64_t menosTotal) { return cambio >= 0 && cambio != menosTotal; }

// The record's key: the kind padded to three characters, the four-digit year, the sale's
// number as plain digits.
std::string ClavePendiente(const std::string& tipo, int ano, std::int64_t numero);

// What a sale writes into its pending record besides the client.
struct TDatosPendiente {
    std::string tipo;  // "CR " or "CT "
    std::int64_t numero = 0;
    int ano = 0;
    platform::DateTime fecha{};
    double total = 0;
};

// One sale's record in the pending-collections table `tabla`, which is open.
class TPendienteVenta {
public:
    explicit TPendienteVenta(engine::TDvDbf& tabla) : tabla_(tabla) {}

    // Opens the record of `clave`: the stored one into edit state (true), or a new one
    // (false); either way its amount still to collect becomes `pendiente`.
    bool Abrir(const std::string& clave, double pendiente);
    // The record is open in edit or insert state.
    bool Abierto() const;
    // The open record was already stored (edit state).
    bool Existente() const;
    // Leaves the open record unwritten.
    void Descartar();
    // Writes the sale's fields and `cliente` into the open record and stores it.
    void Guardar(const TDatosPendiente& d, const std::string& cliente);
    // Deletes the stored record of `clave`; false when there was none.
    bool Borrar(const std::string& clave);
    // The client and the amount of the open record.
    std::string Cliente() const;
    double Pendiente() const;
    void PonerPendiente(double pendiente);

private:
    bool Buscar(const std::string& clave);
    engine::TDvDbf& tabla_;
};

}  // namespace sales
