#include "shell/copias.h"

#include "datamodel/udatos.h"
#include "platform/core/files.h"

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
    return o;
}

}  // namespace

std::string CarpetaDatosCopias(const TMenuState& state) { return platform::findExisting(unir(state.DirAplicacion, "Datos")); }
std::string CarpetaCopiaPrograma(const TMenuState& state) { return platform::findExisting(unir(state.DirAplicacion, "COPIA")); }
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
    return platform::qt::CrearZip(archivo, CarpetaDatosCopias(state), {"*.*"},
                                  opciones(state, platform::qt::kZipRapido, {})) == platform::qt::ZipResultado::Ok;
}

platform::qt::ZipResultado HacerCopia(const TMenuState& state, const std::string& carpeta, bool soloArticulos,
                                      const platform::qt::ZipProgreso& progreso)
{
    if (!ClaveCopiasDefinida(state)) return platform::qt::ZipResultado::SinArchivo;
    return platform::qt::CrearZip(unir(carpeta, NombreCopia(soloArticulos)), CarpetaDatosCopias(state),
                                  MascarasCopia(soloArticulos), opciones(state, platform::qt::kZipNormal, progreso));
}

platform::qt::ZipResultado RestaurarArchivo(const TMenuState& state, const std::string& archivo,
                                            const platform::qt::ZipProgreso& progreso)
{
    return RestaurarArchivo(state, archivo, progreso, state.ClaveCopias);
}

platform::qt::ZipResultado RestaurarArchivo(const TMenuState& state, const std::string& archivo,
                                            const platform::qt::ZipProgreso& progreso, const std::string& clave)
{
    platform::qt::ZipOpciones o = opciones(state, platform::qt::kZipNormal, progreso);
    o.clave = clave;
    return platform::qt::ExtraerZip(archivo, CarpetaDatosCopias(state), o);
}

bool ClaveCopiasDefinida(const TMenuState& state) { return !state.ClaveCopias.empty(); }

void CerrarTablasRestauracion()
{
    datamodel::TDM_TABLAS* dm = datamodel::DM_TABLAS;
    if (!dm) return;
    for (engine::TDvDbf* t :
         {&dm->TB_CONTABLE, &dm->TB_FAMILIAS, &dm->TB_FPAGOS, &dm->TB_PAGOS, &dm->TB_CLIENTES, &dm->TB_PROVEEDORES,
          &dm->TB_ARTICULOS, &dm->TB_CTDO_CAB, &dm->TB_CTDO_DET, &dm->TB_CONTROL, &dm->TB_FAC_CDTO, &dm->TB_FAC_CTDO,
          &dm->TB_CDTO_CAB, &dm->TB_CDTO_DET, &dm->TB_PED_CAB, &dm->TB_PED_DET, &dm->TB_COMPRAS_CAB,
          &dm->TB_COMPRAS_DET, &dm->TB_PRE_CAB, &dm->TB_PRE_DET, &dm->TB_IMPAGADOS, &dm->TB_PAGADOS,
          &dm->TB_REFERENCIA, &dm->TB_CAJA})
        t->Close();
}

}  // namespace shell
