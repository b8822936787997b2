#include "reports/modelo347.h"

#include <utility>

#include "datamodel/recorridotabla.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"

namespace reports {

using datamodel::RecorrerTabla;
using datamodel::Registro;

using platform::Money;
namespace campos = datamodel::campos;

namespace {

// A table of the module open while it lives: opened (deleted records hidden) when it was
// closed, and then closed again.
class Abierta {
public:
    explicit Abierta(engine::TDvDbf& t) : t_(t), abierta_(!t.Active())
    {
        if (abierta_) {
            t_.SetHideDeletedRecs(true);
            t_.Open();
            if (!t_.Active()) throw platform::Exception(engine::LastErrorText());
        }
    }
    ~Abierta()
    {
        if (abierta_) t_.Close();
    }
    Abierta(const Abierta&) = delete;
    Abierta& operator=(const Abierta&) = delete;

private:
    engine::TDvDbf& t_;
    bool abierta_;
};

Relacion347 pasada(engine::TDvDbf& t, engine::TDvDbf& clientes, Money umbral)
{
    Abierta abierta(t);
    t.SetOrderToTag("DATOS_2");
    Relacion347 r;
    Cliente347 actual;
    bool hay = false;
    // A listed client takes the invoices' calculated CIF: the tax number of the client found
    // by its code (looked up for the listed clients only; the walk's table is selected again
    // after each record).
    auto cerrar = [&] {
        if (!hay || actual.importe.raw() <= umbral.raw()) return;
        actual.cif = campos::Buscar(clientes, actual.codigo) ? campos::S(clientes, "NIF") : std::string();
        r.total += actual.total;
        r.clientes.push_back(actual);
    };
    int cliente = 0, importe = 0, total = 0, nombre = 0;
    RecorrerTabla(
        t, std::nullopt,
        [&] {
            r = Relacion347();
            hay = false;
        },
        [&](const Registro& reg) {
            if (cliente == 0) {
                cliente = reg.Campo("CLIENTE");
                importe = reg.Campo("IMPORTE_EU");
                total = reg.Campo("TOTAL_EU");
                nombre = reg.Campo("D_CLIENTE");
            }
            const std::int64_t codigo = reg.Entero(cliente);
            const Money suma = Money::fromDouble(reg.Numero(importe)), sumaTotal = Money::fromDouble(reg.Numero(total));
            if (!hay || codigo != actual.codigo) {
                std::string texto = reg.Texto(nombre);  // before the clients' table is used
                cerrar();
                actual = Cliente347{codigo, {}, std::move(texto), Money(), Money()};
                hay = true;
            }
            actual.importe += suma;
            actual.total += sumaTotal;
        });
    cerrar();
    return r;
}

}  // namespace

Modelo347 Calcular347(datamodel::TDM_TABLAS& dm, Money umbral)
{
    // The tax numbers are those of the clients' table, open for the run.
    Abierta clientes(dm.TB_CLIENTES);
    Modelo347 m;
    m.tickets = pasada(dm.TB_FAC_CTDO, dm.TB_CLIENTES, umbral);
    m.albaranes = pasada(dm.TB_FAC_CDTO, dm.TB_CLIENTES, umbral);
    return m;
}

}  // namespace reports
