/*
 * Gives the points forms a client search that answers a card number and a locked update of a
 * client's balance. The two are independent: the search opens its own window on the clients file,
 * while the update works on the record where the caller's table already stands. Both report
 * failure by their result, an empty text or false.
 */
#include "masters/puntosclientes.h"

#include <stdexcept>

#include "datamodel/fbusca1.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "shell/fmenu.h"

namespace masters::forms {

const QString kClienteErroneo = QStringLiteral(
    "Cliente Erroneo:\rNo ha seleccionado ningún cliente o bien el que ha\rseleccionado no tiene tarjeta de puntos "
    "asignada.");
const QString kClientesVacia = QStringLiteral("Tabla de Clientes vacia:\rNo hay registros que buscar.");
const QString kOperacionFallida = QStringLiteral("Se ha producido un Error :\rNo se ha podido realizar la operación.");

QString BuscarTarjetaCliente(QWidget* parent)
{
    datamodel::forms::TFBusca1 busca(parent);
    busca.setObjectName(QStringLiteral("FBusca1"));
    busca.Path = QString::fromStdString(shell::fMenu->DirDatos);
    busca.Tabla = QStringLiteral("DATOS_C.DBF");
    busca.Indice = QStringLiteral("DATOS_C.MDX");
    busca.Titulo = QStringLiteral("Busqueda en el Fichero de Clientes");
    // These lists run in parallel: position 0 of each describes the card column, 1 the name, 2 the
    // code. A column added to one has to be added to all.
    busca.Columnas = {QStringLiteral("Nº Tarj. Ptos."), QStringLiteral("Cliente"), QStringLiteral("Código")};
    busca.Campos = {QStringLiteral("IDEM_PTOS"), QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    busca.Tipos = {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("N")};
    busca.Indices = {QStringLiteral("Datos_c3"), QStringLiteral("Datos_c2"), QStringLiteral("Datos_c1")};
    busca.LongCol = {QStringLiteral("85"), QStringLiteral("382"), QStringLiteral("75")};
    busca.Retorno = QStringLiteral("IDEM_PTOS");
    platform::guarded([&] { busca.Execute(); });
    return busca.Registro.isEmpty() ? QString() : busca.Registro.first().trimmed();
}

bool SumarPuntos(engine::TDvDbf& clientes, std::int64_t puntos)
{
    // Declared outside the try so the handler knows whether there is a lock to release.
    bool bloqueado = false;
    try {
        const int registro = clientes.RecNo();
        bloqueado = clientes.RLock();
        if (!bloqueado) return false;
        // Edit reads the record again, now that no other desktop can write it.
        clientes.Edit();
        // If the table no longer stands on the same record, the points would go to another client;
        // the throw leads to the handler, which cancels and unlocks.
        if (clientes.RecNo() != registro) throw std::runtime_error("record moved");
        platform::Field& saldo = clientes.FieldByName("PUNTOS");
        saldo.SetAsInteger(saldo.AsInteger() + puntos);
        clientes.Post();
        // Read before unlocking; only a table back in Browse counts as posted.
        const bool bien = clientes.State() == platform::DataSetState::Browse;
        clientes.UnLock();
        return bien;
    } catch (...) {
        // The edit is cancelled before the lock is released, so no pending change outlives it.
        platform::guarded([&] {
            if (clientes.State() != platform::DataSetState::Browse) clientes.Cancel();
            if (bloqueado) clientes.UnLock();
        });
        return false;
    }
}

}  // namespace masters::forms
