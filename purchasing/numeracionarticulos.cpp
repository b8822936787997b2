/*
 * Tests in turn that the year has a control record, that enough codes remain and that none of them
 * is taken, returning the first obstacle found and writing nothing.
 */
#include "purchasing/numeracionarticulos.h"

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"

namespace purchasing {

namespace {
constexpr long long kUltimoCodigo = 999999;  // CODIGO N 6
}

std::optional<std::string> FaltaNumeracion(int nuevos, int ano, datamodel::TDM_TABLAS& dm)
{
    if (nuevos <= 0) return std::nullopt;
    if (!dm.TB_CONTROL.FindExact(std::to_string(ano)))
        return "No existe el registro de control del año " + std::to_string(ano) +
               ":\rlos artículos nuevos no se pueden numerar.";
    // Read only after FindExact has placed TB_CONTROL on the year's record.
    const long long ultimo = datamodel::campos::I(dm.TB_CONTROL, "N_ARTICULO");
    // A counter of 999998 leaves room for one new article, not two.
    if (ultimo + nuevos > kUltimoCodigo)
        return "No quedan códigos para los " + std::to_string(nuevos) + " artículos nuevos.";
    for (long long c = ultimo + 1; c <= ultimo + nuevos; ++c)
        if (dm.TB_ARTICULOS.FindExact(std::to_string(c)))
            return "El código " + std::to_string(c) +
                   " que tomaría un artículo nuevo ya es de otro artículo.\rRevise el contador de artículos del año.";
    return std::nullopt;
}

}  // namespace purchasing
