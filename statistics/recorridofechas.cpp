#include "statistics/recorridofechas.h"

#include "engine/udvfds.h"

namespace statistics {

void RecorrerFechas(engine::TDvDbf& t, const char* tag, platform::DateTime desde, platform::DateTime hasta,
                    const std::function<void()>& empezar, const std::function<void()>& registro)
{
    t.SetHideDeletedRecs(true);
    if (!t.Active()) t.Open();
    t.SetOrderToTag(tag);
    t.SetWhileTo("");
    t.GoTop();
    empezar();
    if (t.IsEmpty()) return;
    t.FindNear(platform::dateToStr(desde));
    if (t.Eof()) return;
    platform::Field& fecha = t.FieldByName("FECHA");
    const std::string primera = platform::dateToStr(fecha.AsDateTime());
    t.Find(primera);
    t.SetWhileTo("FECHA >= CTOD('" + primera + "') .and. FECHA <= CTOD('" + platform::dateToStr(hasta) + "') ");
    t.DisableControls();
    try {
        t.RunReads([&] {
            empezar();
            for (; !t.Eof(); t.Next()) {
                const platform::DateTime f = fecha.AsDateTime();
                if (f.value >= desde.value && f.value <= hasta.value) registro();
            }
        });
    } catch (...) {
        t.EnableControls();
        t.SetWhileTo("");
        throw;
    }
    t.EnableControls();
    t.SetWhileTo("");
}

}  // namespace statistics
