/*
 * Fixed work lists for a pack-and-reindex run, plus the function that turns one file step into a
 * path. The file lists hold stems and a folder mark, so the same step serves for different
 * extensions and follows the work year in the state given. The table list has its own order: its
 * first entry is TB_FAMILIAS while both file lists start with CONTROL, so entries cannot be paired
 * by position.
 */
#include "shell/ordenacion.h"

#include "platform/core/files.h"

namespace shell {

namespace {
constexpr CarpetaOrden D = CarpetaOrden::Datos;
constexpr CarpetaOrden Y = CarpetaOrden::Ano;
}  // namespace

const std::vector<FicheroOrden>& FicherosIndices()
{
    // DATOS_IP is both the 6th and the 23rd step, so its file may already be gone the second time
    // round. The list is built on the first call and lives until the program ends, so the
    // reference stays valid.
    static const std::vector<FicheroOrden> f = {
        {D, "CONTROL"},   {D, "DATOS_F"},  {D, "DATOS_FP"},   {D, "DATOS_C"},    {D, "DATOS_P"},  {D, "DATOS_IP"},
        {D, "DATOS_A"},   {D, "DATOS_I"},  {D, "DATOS_R"},    {Y, "DATOS_CJ"},   {Y, "DATOS_CC"}, {Y, "DATOS_CL"},
        {Y, "DATOS_DC"},  {Y, "DATOS_DL"}, {Y, "DATOS_FD"},   {Y, "DATOS_FC"},   {Y, "DATOS_PC"}, {Y, "DATOS_PD"},
        {Y, "DATOS_TC"},  {Y, "DATOS_TL"}, {Y, "DATOS_CD"},   {Y, "DATOS_AE"},   {D, "DATOS_IP"}, {Y, "DATOS_PDC"},
        {Y, "DATOS_PDD"}, {D, "DATOS_SP"}, {Y, "DATOS_PDCC"}, {Y, "DATOS_PDCD"},
    };
    return f;
}

const std::vector<FicheroOrden>& FicherosBloqueos()
{
    static const std::vector<FicheroOrden> f = {
        {D, "CONTROL"},  {D, "DATOS_F"},    {D, "DATOS_FP"},   {D, "DATOS_C"},  {D, "DATOS_P"},   {D, "DATOS_IP"},
        {D, "DATOS_A"},  {D, "DATOS_I"},    {D, "DATOS_R"},    {Y, "DATOS_CJ"}, {Y, "DATOS_CC"},  {Y, "DATOS_CL"},
        {Y, "DATOS_DC"}, {Y, "DATOS_DL"},   {Y, "DATOS_FD"},   {Y, "DATOS_FC"}, {Y, "DATOS_PC"},  {Y, "DATOS_PD"},
        {Y, "DATOS_TC"}, {Y, "DATOS_TL"},   {Y, "DATOS_CD"},   {Y, "DATOS_AE"}, {Y, "DATOS_PDC"}, {Y, "DATOS_PDD"},
        {D, "DATOS_SP"}, {Y, "DATOS_PDCC"}, {Y, "DATOS_PDCD"},
    };
    return f;
}

const std::vector<std::string>& TablasOrdenacion()
{
    static const std::vector<std::string> t = {
        "TB_FAMILIAS",    "TB_FPAGOS",  "TB_PAGOS",    "TB_CLIENTES",  "TB_PROVEEDORES", "TB_ARTICULOS",  "TB_CTDO_CAB",
        "TB_CTDO_DET",    "TB_CONTROL", "TB_FAC_CDTO", "TB_FAC_CTDO",  "TB_CDTO_CAB",    "TB_CDTO_DET",   "TB_COMPRAS_CAB",
        "TB_COMPRAS_DET", "TB_PRE_CAB", "TB_PRE_DET",  "TB_IMPAGADOS", "TB_PAGADOS",     "TB_REFERENCIA", "TB_CAJA",
        "TB_PED_CAB",     "TB_PED_DET", "TB_CONTABLE", "TB_PEDC_CAB",  "TB_PEDC_DET",
    };
    return t;
}

// With DirDatos "/d" and AnoTrabajo 2024, DATOS_CJ and ".mdx" give "/d/2024/DATOS_CJ.mdx", while
// CONTROL gives "/d/CONTROL.mdx". The extension must bring its own dot.
std::string RutaFicheroOrden(const TMenuState& state, const FicheroOrden& f, const std::string& extension)
{
    std::string carpeta = state.DirDatos + "/";
    if (f.carpeta == CarpetaOrden::Ano) carpeta += std::to_string(state.AnoTrabajo) + "/";
    return platform::findExisting(carpeta + f.raiz + extension);
}

}  // namespace shell
