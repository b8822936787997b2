#pragma once
// Short ways for the record rules to read and write the fields of the module's tables,
// each by its field object's name.
#include <cstdint>
#include <string>

#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/values.h"

namespace datamodel::campos {

inline platform::Field& F(platform::DataSet& t, const char* name) { return t.FieldByName(name); }
inline std::string S(platform::DataSet& t, const char* name) { return t.FieldByName(name).AsString(); }
inline std::int64_t I(platform::DataSet& t, const char* name) { return t.FieldByName(name).AsInteger(); }
inline double D(platform::DataSet& t, const char* name) { return t.FieldByName(name).AsFloat(); }
inline platform::DateTime Fecha(platform::DataSet& t, const char* name) { return t.FieldByName(name).AsDateTime(); }

inline void SetS(platform::DataSet& t, const char* name, const std::string& v) { t.FieldByName(name).SetAsString(v); }
inline void SetI(platform::DataSet& t, const char* name, std::int64_t v) { t.FieldByName(name).SetAsInteger(v); }
inline void SetD(platform::DataSet& t, const char* name, double v) { t.FieldByName(name).SetAsFloat(v); }
inline void SetFecha(platform::DataSet& t, const char* name, platform::DateTime v) { t.FieldByName(name).SetAsDateTime(v); }
// Copies one field of another record (the value as it is, a blank staying blank).
inline void Copy(platform::DataSet& to, const char* toName, platform::DataSet& from, const char* fromName)
{
    to.FieldByName(toName).SetValue(from.FieldByName(fromName).Value());
}

// Seeks a code written in decimal in the table's current order, as the rules search the
// code tags; false when the table is closed or the code is not there.
inline bool Buscar(engine::TDvDbf& t, std::int64_t code) { return t.Active() && t.FindExact(std::to_string(code)); }

// The look-up of a calculated field: as Buscar, but a table that holds a record being added
// or changed (in another window) is not moved, since moving it would end that edit and write
// what was typed there; it finds nothing until that record is accepted or given up.
inline bool Consultar(engine::TDvDbf& t, std::int64_t code)
{
    return t.Active() && !platform::isEditMode(t.State()) && t.FindExact(std::to_string(code));
}

// Puts the clients table on a document's client, whatever its order; false for no client
// (code 0) or one the table does not hold, when the table stands anywhere and is not to be
// read for this document.
inline bool SobreCliente(engine::TDvDbf& clientes, std::int64_t cliente)
{
    return cliente != 0 && clientes.Active() &&
           clientes.Locate("CODIGO", {platform::Variant(static_cast<long long>(cliente))}, {});
}

// Runs `step` with the table's controls kept still, letting them go again however it ends.
template <class F> void SinControles(platform::DataSet& t, F&& step)
{
    t.DisableControls();
    try {
        step();
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
}

// Deletes the records the table shows that `matches` picks (it reads the current record);
// a table that shows none is left as it is.
template <class Pred> void BorrarVisibles(engine::TDvDbf& t, Pred&& matches)
{
    if (t.GetFilteredCount() == 0) return;
    SinControles(t, [&] {
        t.First();
        while (!t.Eof()) {
            if (matches()) t.Delete();
            else t.Skip(1);
        }
    });
}

}  // namespace datamodel::campos
