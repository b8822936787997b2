/*
 * Adds up amounts by kind or client and applies payments to pending records. The sums walk the
 * table through recorrer, which restores the cursor. PagarCliente and PagarVenta both hand each
 * record to aplicar, which changes the pending record, lets anotarCobro append the collected row
 * and answers what is left of the payment. PagarVenta works on the record the cursor stands on, so
 * the caller must place it first; PagarCliente leaves the table unfiltered on its first record.
 */
#include "documents/cobros.h"

#include <vector>

#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/fields.h"

namespace documents {

using platform::Money;

// Both the blank-padded and the trimmed code are accepted, so the test holds whichever way the
// field's text arrives.
bool EsSimplificada(const std::string& tipo) { return tipo == "CT " || tipo == "CT+" || tipo == "CT"; }
bool EsAlbaran(const std::string& tipo) { return tipo == "CR " || tipo == "CR+" || tipo == "CR"; }

std::string FiltroTiposPropios() { return "TIPO ='CT ' .OR. TIPO ='CR '"; }

bool FiltroCliente(const std::string& cliente, std::string& filtro)
{
    const auto literal = engine::FilterTextLiteral(cliente);
    if (!literal) return false;
    // The parentheses keep the client condition applying to both kinds, because .AND. binds
    // tighter than .OR. When the literal is refused, `filtro` is left as it was.
    filtro = "(" + FiltroTiposPropios() + ") .AND. TRIM(CLIENTE) = " + *literal;
    return true;
}

namespace {

std::string tipoDe(engine::TDvDbf& t) { return t.FieldByName("TIPO").AsString(); }
std::string clienteDe(engine::TDvDbf& t) { return platform::trimBlanks(t.FieldByName("CLIENTE").AsString()); }
Money importeDe(engine::TDvDbf& t, const char* campo) { return Money::fromDouble(t.FieldByName(campo).AsFloat()); }

// Walks the visible records and comes back to the one that was current.
template <class Step> void recorrer(engine::TDvDbf& t, Step step)
{
    if (t.IsEmpty()) return;
    // The bookmark and the controls are restored on the normal and the failing path alike. The
    // step must not move the cursor, since the loop advances from where it stands.
    const auto marca = t.GetBookmark();
    t.DisableControls();
    try {
        platform::DataSet::ReadRun run(t);
        for (t.First(); !t.Eof(); t.Next()) step();
    } catch (...) {
        t.GotoBookmark(marca);
        t.EnableControls();
        throw;
    }
    t.GotoBookmark(marca);
    t.EnableControls();
}

// The pending record a collected row is written for, read before the record changes.
struct Venta {
    std::string tipo, numero, cliente;
    platform::DateTime fecha;
};
Venta leerVenta(engine::TDvDbf& t)
{
    return {tipoDe(t), t.FieldByName("N_ALBARAN").AsString(), t.FieldByName("CLIENTE").AsString(),
            t.FieldByName("FECHA").AsDateTime()};
}

// The collected row of what a payment took off a pending record of another day.
void anotarCobro(engine::TDvDbf& cobrados, const Venta& venta, const Cobro& cobro, Money queda, Money cobrado)
{
    // A sale paid on its own day gets no collected row, although its pending record has already
    // been changed by now.
    if (platform::julianFromDateTime(venta.fecha) == platform::julianFromDateTime(cobro.fecha)) return;
    cobrados.Append();
    try {
        cobrados.FieldByName("TIPO").SetAsString(venta.tipo);
        cobrados.FieldByName("N_ALBARAN").SetAsString(venta.numero);
        cobrados.FieldByName("FECHA_C").SetAsDateTime(cobro.fecha);
        cobrados.FieldByName("CLIENTE").SetAsString(venta.cliente);
        cobrados.FieldByName("FECHA").SetAsDateTime(venta.fecha);
        cobrados.FieldByName("ANO").SetAsString(std::to_string(cobro.ano));
        cobrados.FieldByName("PTE_EU").SetAsFloat(queda.toDouble());
        cobrados.FieldByName("TOTAL_EU").SetAsFloat(cobrado.toDouble());
        // The method's code must begin with a number: stoll throws otherwise, and the unfinished
        // row is cancelled.
        cobrados.FieldByName("FPAGO").SetAsInteger(std::stoll(cobro.metodo.codigo));
        cobrados.FieldByName("INCREMENTA").SetAsString(cobro.metodo.incrementa);
        cobrados.Post();
    } catch (...) {
        cobrados.Cancel();
        throw;
    }
}

// Applies what is left of a payment to the current pending record; answers what is left.
// The pending record is written first and the collected row only once it is: a record
// another desktop holds stops the payment with no row for money that was not taken.
Money aplicar(engine::TDvDbf& pendientes, engine::TDvDbf& cobrados, const Cobro& cobro, Money resto, bool soloUna)
{
    const Money pendiente = importeDe(pendientes, "PTE_EU");
    // Copied now because the cursor may no longer show this sale after Delete.
    const Venta venta = leerVenta(pendientes);
    // A payment of 50.00 on 30.00 pending deletes the record and answers 20.00. A payment of 20.00
    // on 30.00 fails this test: the record keeps 10.00, the collected row shows 10.00 pending and
    // 20.00 taken, and nothing is left.
    if (resto.raw() >= pendiente.raw()) {
        pendientes.Delete();
        anotarCobro(cobrados, venta, cobro, Money(), pendiente);
        return resto - pendiente;
    }
    // In a client's walk a used-up payment leaves further records untouched. A payment on a single
    // sale goes on, so even a zero amount rewrites the record.
    if (resto.raw() == 0 && !soloUna) return resto;
    const Money queda = pendiente - resto;
    pendientes.Edit();
    try {
        pendientes.FieldByName("PTE_EU").SetAsFloat(queda.toDouble());
        pendientes.Post();
    } catch (...) {
        pendientes.Cancel();
        throw;
    }
    anotarCobro(cobrados, venta, cobro, queda, resto);
    return Money();
}

}  // namespace

Sumas SumarTabla(engine::TDvDbf& tabla, const char* campo)
{
    Sumas s;
    recorrer(tabla, [&] {
        const Money m = importeDe(tabla, campo);
        const std::string tipo = tipoDe(tabla);
        if (EsSimplificada(tipo)) s.simplificadas += m;
        if (EsAlbaran(tipo)) s.albaranes += m;
        // Other kinds count here too, so the total can differ from the two partial sums together.
        s.total += m;
    });
    return s;
}

Money TotalCliente(engine::TDvDbf& tabla, const char* campo, const std::string& cliente)
{
    Money total;
    recorrer(tabla, [&] {
        // The field is trimmed but `cliente` is not, so the caller must pass it without
        // surrounding blanks.
        if (clienteDe(tabla) == cliente) total += importeDe(tabla, campo);
    });
    return total;
}

void PagarCliente(engine::TDvDbf& pendientes, engine::TDvDbf& cobrados, const std::string& cliente, Money importe,
                  const Cobro& cobro)
{
    const auto literal = engine::FilterTextLiteral(cliente);
    if (!literal) throw platform::Exception(engine::FilterTextRefusedMessage());
    try {
        pendientes.SetFilterTo("TRIM(CLIENTE) == " + *literal);
        // The records in the current order first: a deleted one would move the cursor.
        std::vector<int> registros;
        {
            platform::DataSet::ReadRun run(pendientes);
            for (pendientes.First(); !pendientes.Eof(); pendientes.Next())
                if (clienteDe(pendientes) == cliente) registros.push_back(pendientes.RecNo());
        }
        Money resto = importe;
        // With 30.00, 20.00 and 40.00 pending, a payment of 60.00 deletes the first two records
        // and leaves 30.00 on the third.
        for (int r : registros) {
            pendientes.Go(r);
            if (pendientes.RecNo() != r || clienteDe(pendientes) != cliente) continue;  // gone meanwhile
            resto = aplicar(pendientes, cobrados, cobro, resto, false);
        }
    } catch (...) {
        pendientes.SetFilterTo("");
        pendientes.First();
        throw;
    }
    pendientes.SetFilterTo("");
    pendientes.First();
}

void PagarVenta(engine::TDvDbf& pendientes, engine::TDvDbf& cobrados, Money importe, const Cobro& cobro)
{
    aplicar(pendientes, cobrados, cobro, importe, true);
}

std::string ImporteTexto(Money importe)
{
    std::string t = platform::formatFloat("#,##0.00", importe.toDouble());
    // "30,00" gets three blanks in front; a text longer than 8, such as "12.345,67", is kept
    // whole.
    if (t.size() < 8) t.insert(0, 8 - t.size(), ' ');
    return t;
}

}  // namespace documents
