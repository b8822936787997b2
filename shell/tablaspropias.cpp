/*
 * Keeps an articles table and a references table that a tool opens and closes as a pair. The
 * constructor configures both, Abrir gives them their paths and opens them, and the destructor
 * closes whatever is still open.
 */
#include "shell/tablaspropias.h"

#include "datamodel/udatos.h"
#include "datamodel/udatos_bloqueos.h"

namespace shell {

namespace {

const datamodel::LockWait kEspera{};

void preparar(engine::TDvDbf& t, const char* componente)
{
    // The name must be one the data module declares, as the result is dereferenced at once.
    datamodel::ConfigureTable(t, *datamodel::FindTable(componente));
    t.CreateIfNotFound = false;
    t.SetExclusive(false);
    t.SetHideDeletedRecs(true);
    datamodel::WaitOnRefusedLocks(t, kEspera);
}

bool abrir(engine::TDvDbf& t, const std::string& ruta)
{
    t.SetDbfFileName(ruta);
    t.SetHideDeletedRecs(true);
    try {
        t.Open();
    } catch (...) {
        // An exception and a table left inactive both become false, so Abrir has a single failure
        // to handle.
        return false;
    }
    return t.Active();
}

}  // namespace

const char* ErrorFicherosText()
{
    return "Se ha producido un Error :\rNo se pueden abrir los Ficheros.\rPuede deberse a una actualización en la "
           "Versión del Programa.\rConsulte a su distribuidor.";
}

TablasArticulos::TablasArticulos()
{
    preparar(TB_ARTICULOS, "TB_ARTICULOS");
    preparar(TB_REFERENCIA, "TB_REFERENCIA");
}

TablasArticulos::~TablasArticulos()
{
    // An exception leaving a destructor would end the program.
    try {
        Cerrar();
    } catch (...) {
        // Closing at the end of a tool's life: nothing left to tell the user.
    }
}

bool TablasArticulos::Abrir(const TMenuState& state, bool referencias, const std::string& ficheroReferencias)
{
    bool hecho = abrir(TB_ARTICULOS, state.DirDatos + "/datos_a.dbf");
    if (hecho && referencias) hecho = abrir(TB_REFERENCIA, state.DirDatos + "/" + ficheroReferencias);
    if (!hecho) Cerrar();
    return hecho;
}

void TablasArticulos::Cerrar()
{
    TB_REFERENCIA.Close();
    TB_ARTICULOS.Close();
}

}  // namespace shell
