#include "shell/copias.h"

#include <filesystem>

#include "datamodel/udatos.h"
#include "platform/core/files.h"
#include "shell/restauracion.h"

namespace shell {

namespace {

std::string unir(const std::string& carpeta, const std::string& nombre)
{
    if (carpeta.empty() || carpeta.back() == '/') return carpeta + nombre;
    return carpeta + "/" + nombre;
}

platform::qt::ZipOpciones opciones(const TMenuState& state, int nivel, const platform::qt::ZipProgreso& progreso)
{
    platform::qt::ZipOpciones o;
    o.clave = state.ClaveCopias;
    o.nivel = nivel;
    o.progreso = progreso;
    o.admitir = EntraEnCopia;  // a killed run's temporaries are no data
    return o;
}

// A finished archive's name made durable before success is reported: a medium pulled or
// a power cut right after the message still holds it.
platform::qt::ZipResultado asentada(platform::qt::ZipResultado r, const std::string& archivo)
{
    if (r != platform::qt::ZipResultado::Ok) return r;
    return platform::syncFolder(std::filesystem::path(archivo).parent_path().string())
               ? platform::qt::ZipResultado::ErrorEscritura
               : r;
}

}  // namespace

std::string CarpetaDatosCopias(const TMenuState& state)
{
    return platform::findExisting(unir(state.DirAplicacion, "Datos"));
}
std::string CarpetaCopiaPrograma(const TMenuState& state)
{
    return platform::findExisting(unir(state.DirAplicacion, "COPIA"));
}
std::string CarpetaDiarias(const TMenuState& state) { return platform::findExisting(unir(state.DirAplicacion, "diaria")); }

const char* NombreCopia(bool soloArticulos) { return soloArticulos ? kCopiaArticulos : kCopiaCompleta; }

std::vector<std::string> MascarasCopia(bool soloArticulos)
{
    if (soloArticulos) return {"datos_r.*", "datos_a.*"};
    return {"*.*"};
}

bool CopiaDiaria(const TMenuState& state, const std::string& archivo)
{
    if (!ClaveCopiasDefinida(state)) return false;
    return asentada(platform::qt::CrearZip(archivo, CarpetaDatosCopias(state), {"*.*"},
                                           opciones(state, platform::qt::kZipRapido, {})),
                    archivo) == platform::qt::ZipResultado::Ok;
}

platform::qt::ZipResultado HacerCopia(const TMenuState& state, const std::string& carpeta, bool soloArticulos,
                                      const platform::qt::ZipProgreso& progreso)
{
    if (!ClaveCopiasDefinida(state)) return platform::qt::ZipResultado::SinArchivo;
    const std::string archivo = unir(carpeta, NombreCopia(soloArticulos));
    return asentada(platform::qt::CrearZip(archivo, CarpetaDatosCopias(state), MascarasCopia(soloArticulos),
                                           opciones(state, platform::qt::kZipNormal, progreso)),
                    archivo);
}

bool ClaveCopiasDefinida(const TMenuState& state) { return !state.ClaveCopias.empty(); }

void CerrarTablasRestauracion()
{
    datamodel::TDM_TABLAS* dm = datamodel::DM_TABLAS;
    if (!dm) return;
    for (engine::TDvDbf* t :
         {&dm->TB_CONTABLE,  &dm->TB_FAMILIAS, &dm->TB_FPAGOS,    &dm->TB_PAGOS,   &dm->TB_CLIENTES,    &dm->TB_PROVEEDORES,
          &dm->TB_ARTICULOS, &dm->TB_CTDO_CAB, &dm->TB_CTDO_DET,  &dm->TB_CONTROL, &dm->TB_FAC_CDTO,    &dm->TB_FAC_CTDO,
          &dm->TB_CDTO_CAB,  &dm->TB_CDTO_DET, &dm->TB_PED_CAB,   &dm->TB_PED_DET, &dm->TB_COMPRAS_CAB, &dm->TB_COMPRAS_DET,
          &dm->TB_PRE_CAB,   &dm->TB_PRE_DET,  &dm->TB_IMPAGADOS, &dm->TB_PAGADOS, &dm->TB_REFERENCIA,  &dm->TB_CAJA,
          &dm->TB_PEDC_CAB,  &dm->TB_PEDC_DET})
        t->Close();
}

}  // namespace shell
