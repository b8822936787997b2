#include "reports/modelo347.h"

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"

namespace reports {

using platform::Money;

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

Relacion347 pasada(engine::TDvDbf& t, Money umbral)
{
    Abierta abierta(t);
    t.SetOrderToTag("DATOS_2");
    platform::Field& cliente = t.FieldByName("CLIENTE");
    platform::Field& importe = t.FieldByName("IMPORTE_EU");
    platform::Field& total = t.FieldByName("TOTAL_EU");
    platform::Field& cif = t.FieldByName("CIF");
    platform::Field& nombre = t.FieldByName("D_CLIENTE");
    Relacion347 r;
    auto leer = [&] {
        r = Relacion347();
        Cliente347 actual;
        bool hay = false;
        auto cerrar = [&] {
            if (hay && actual.importe.raw() > umbral.raw()) {
                r.total += actual.total;
                r.clientes.push_back(actual);
            }
        };
        for (t.First(); !t.Eof(); t.Next()) {
            const std::int64_t codigo = cliente.AsInteger();
            if (!hay || codigo != actual.codigo) {
                cerrar();
                actual = Cliente347{codigo, cif.AsString(), nombre.AsString(), Money(), Money()};
                hay = true;
            }
            actual.importe += Money::fromDouble(importe.AsFloat());
            actual.total += Money::fromDouble(total.AsFloat());
        }
        cerrar();
    };
    t.DisableControls();
    try {
        // Read again from the start when another desktop wrote meanwhile.
        t.RunReads(leer);
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
    return r;
}

}  // namespace

Modelo347 Calcular347(datamodel::TDM_TABLAS& dm, Money umbral)
{
    // The invoices' calculated CIF is filled only while the clients are open.
    Abierta clientes(dm.TB_CLIENTES);
    Modelo347 m;
    m.tickets = pasada(dm.TB_FAC_CTDO, umbral);
    m.albaranes = pasada(dm.TB_FAC_CDTO, umbral);
    return m;
}

}  // namespace reports
