#pragma once
// What the loyalty-points forms share: their messages, the client search that returns a
// card number, and the change of a client's balance under its record lock.
#include <QString>
#include <cstdint>

class QWidget;

namespace engine {
class TDvDbf;
}

namespace masters::forms {

extern const QString kClienteErroneo;
extern const QString kClientesVacia;
extern const QString kOperacionFallida;

// The clients' search window (by card, name or code); the card of the client chosen, or
// empty when none was chosen or the client has no card.
QString BuscarTarjetaCliente(QWidget* parent);

// Adds `puntos` (negative to take them off) to the balance of the table's current client.
// The record is locked first and then put in edit, which reads it as the file holds it now,
// so what another desktop wrote since it was shown is kept and nothing can be written
// between the read and the post. False (and nothing written) when another desktop holds
// the record or it cannot be posted. States: not locked -> locked and read -> posted ->
// unlocked; a desktop that dies while it holds the lock writes nothing, and the system
// drops its lock with its process.
bool SumarPuntos(engine::TDvDbf& clientes, std::int64_t puntos);

}  // namespace masters::forms
