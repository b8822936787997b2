#include "datamodel/recorridotabla.h"

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/navigate.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"

namespace datamodel {

namespace {

void seleccionar(engine::TDvDbf& t)
{
    if (!t.SelectWorkArea("RecorrerTabla")) throw platform::Exception(engine::LastErrorText());
}

// A move that could not read its record ends the walk on no record with its error set: the
// sums would be short, so it stops the walk instead.
void comprobar()
{
    if (engine::ErrorCode() == 0) return;
    const int codigo = engine::ErrorCode();
    engine::HandlePendingError();
    throw platform::Exception(engine::ErrorText(static_cast<std::uint16_t>(codigo)));
}

int digitos(const std::string& s, std::size_t desde, std::size_t n)
{
    int v = 0;
    for (std::size_t i = desde; i < desde + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

}  // namespace

int Registro::Campo(const char* nombre) const
{
    const int n = engine::FieldNo(nombre);
    if (n <= 0) throw platform::Exception(std::string("Falta el campo ") + nombre);
    return n;
}

double Registro::Numero(int campo) const
{
    const std::uint8_t* slot = engine::FieldAddress(campo);
    return engine::FieldDec(campo) > 0 ? engine::SlotDouble(slot) : static_cast<double>(engine::SlotInt(slot));
}

std::int64_t Registro::Entero(int campo) const
{
    const std::uint8_t* slot = engine::FieldAddress(campo);
    return engine::FieldDec(campo) > 0 ? static_cast<std::int64_t>(engine::SlotDouble(slot)) : engine::SlotInt(slot);
}

std::string Registro::Texto(int campo) const { return engine::SlotText(engine::FieldAddress(campo)); }

long Registro::Dia(int campo) const
{
    // A date slot holds its text in the program's date style, "dd/mm/yyyy".
    const std::string s = Texto(campo);
    const int d = digitos(s, 0, 2), m = digitos(s, 3, 2), a = digitos(s, 6, 4);
    if (d < 0 || m < 0 || a < 0 || !platform::isValidDate(a, m, d)) return 0;
    return platform::julianFromDate(a, m, d);
}

void RecorrerTabla(engine::TDvDbf& t, const std::optional<Tramo>& tramo, const std::function<void()>& empezar,
                   const std::function<void(const Registro&)>& registro)
{
    seleccionar(t);
    const Registro r;
    try {
        engine::ReadRun([&] {
            empezar();
            seleccionar(t);
            engine::SetErrorCode(0);
            if (tramo) {
                engine::Set_While_To("");
                engine::FindNear(tramo->desde);
                engine::Set_While_To(tramo->mientras);
                if (!engine::dEOF() && !engine::RecordVisible(*engine::CurrentWorkArea())) engine::Skip(1);
                // A key no record holds leaves the seek on the next one, past the stretch:
                // the stretch is empty then (the moves check the range, the seek does not).
                if (!engine::dEOF() && !engine::RecordInRange(*engine::CurrentWorkArea())) return;
            } else engine::GoTop();
            while (!engine::dEOF()) {
                registro(r);
                seleccionar(t);
                engine::SetErrorCode(0);
                engine::Skip(1);
                comprobar();
            }
        });
    } catch (...) {
        if (tramo && t.SelectWorkArea("RecorrerTabla")) engine::Set_While_To("");
        throw;
    }
    seleccionar(t);
    if (tramo) engine::Set_While_To("");
}

}  // namespace datamodel
