/*
 * Opens, orders and limits the tables that document editors work on. AbrirTablasFormulario relies
 * on AbrirOculta for the opening, and FiltrarLineas on RangoDeDocumento for its condition. The
 * tables belong to the caller or the data module, so changes of order, range or position are seen
 * by their other users.
 */
#include "documents/tablasformulario.h"

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"

namespace documents::forms {

int AbrirTablasFormulario(const std::vector<TablaFormulario>& tablas)
{
    for (std::size_t n = 0; n < tablas.size(); ++n) {
        engine::TDvDbf& t = *tablas[n].tabla;
        // Needs both a guarded call that succeeds and an active table afterwards. On failure the
        // tables before this one stay open; closing them is left to the caller.
        const bool abierta = platform::guarded([&] {
                                 AbrirOculta(t);
                                 if (tablas[n].tag) t.SetOrderToTag(tablas[n].tag);
                             }) &&
                             t.Active();
        if (!abierta) {
            platform::qt::MD()->MessageDlg(QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de ") +
                                               QString::fromUtf8(tablas[n].fichero) + QStringLiteral("."),
                                           platform::qt::mtError, platform::qt::mbOK);
            return static_cast<int>(n);
        }
    }
    return -1;
}

void AbrirOculta(engine::TDvDbf& tabla)
{
    if (tabla.Active()) return;
    tabla.SetHideDeletedRecs(true);
    tabla.Open();
}

void FiltrarLineas(engine::TDvDbf& cabecera, const char* campoCabecera, engine::TDvDbf& lineas, const char* campoLinea)
{
    if (lineas.RecCount() == 0) return;
    lineas.DisableControls();
    try {
        // The old range is removed first, or Find would search only the previous document's lines.
        // The new one is set once Find has moved to the key.
        lineas.SetWhileTo("");
        const std::string clave = cabecera.FieldAsKey(campoCabecera);
        lineas.Find(clave);
        lineas.SetWhileTo(RangoDeDocumento(campoLinea, clave));
    } catch (...) {
        lineas.EnableControls();
        throw;
    }
    lineas.EnableControls();
}

std::string RangoDeDocumento(const char* campoLinea, const std::string& clave)
{
    // The key is compared as quoted text: field CAMPO with key 12 gives CAMPO=="12".
    return std::string(campoLinea) + "==\"" + clave + "\"";
}

void ReabrirArticulos()
{
    engine::TDvDbf& a = datamodel::DM_TABLAS->TB_ARTICULOS;
    a.Close();
    a.SetHideDeletedRecs(true);
    a.Open();
    a.SetOrderToTag("Datos_a1");
}

}  // namespace documents::forms
