#include "statistics/recorridofechas.h"

#include "engine/quickfield.h"
#include "engine/udvfds.h"

namespace statistics {

namespace {

// The table open in the tag's order from its top, without a range.
void abrir(engine::TDvDbf& t, const char* tag, const std::function<void()>& empezar)
{
    AbrirEnOrden(t, tag);
    empezar();
}

// From the current record to the end of the WHILE range `condicion` (or of the table when
// blank), read in runs, until `registro` answers false; the range and the display updates
// as they were on every exit.
void Recorrer(engine::TDvDbf& t, const std::string& condicion, const std::function<void()>& empezar,
              const std::function<bool()>& registro)
{
    t.SetWhileTo(condicion);
    t.DisableControls();
    try {
        t.RunReads([&] {
            empezar();
            for (; !t.Eof(); t.Next())
                if (!registro()) break;
        });
    } catch (...) {
        t.EnableControls();
        t.SetWhileTo("");
        throw;
    }
    t.EnableControls();
    t.SetWhileTo("");
}

}  // namespace

void AbrirEnOrden(engine::TDvDbf& t, const char* tag)
{
    t.SetHideDeletedRecs(true);
    if (!t.Active()) t.Open();
    t.SetOrderToTag(tag);
    t.SetWhileTo("");
    t.GoTop();
}

void RecorrerFechas(engine::TDvDbf& t, const char* tag, platform::DateTime desde, platform::DateTime hasta,
                    const std::function<void()>& empezar, const std::function<void()>& registro)
{
    abrir(t, tag, empezar);
    if (t.IsEmpty()) return;
    t.FindNear(platform::dateToStr(desde));
    if (t.Eof()) return;
    platform::Field& campo = t.FieldByName("FECHA");
    const std::string primera = platform::dateToStr(campo.AsDateTime());
    const engine::QuickField fecha(t, campo);
    t.Find(primera);
    // The tag's order is the dates' order: the walk ends on the first record past the last
    // date. The bound is checked on the record's own date rather than as a WHILE range the
    // engine would evaluate as an expression on every record.
    Recorrer(t, "", empezar, [&] {
        const platform::DateTime f = fecha.AsDateTime();
        if (f.value > hasta.value) return false;
        if (f.value >= desde.value) registro();
        return true;
    });
}

void RecorrerClave(engine::TDvDbf& t, const char* tag, const std::string& clave, const std::string& condicion,
                   const std::function<void()>& empezar, const std::function<void()>& registro)
{
    abrir(t, tag, empezar);
    if (t.IsEmpty() || !t.FindExact(clave)) return;
    Recorrer(t, condicion, empezar, [&] {
        registro();
        return true;
    });
}

}  // namespace statistics
