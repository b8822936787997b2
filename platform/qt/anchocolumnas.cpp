#include "platform/qt/anchocolumnas.h"

#include <algorithm>
#include <numeric>

namespace platform::qt {

std::vector<int> RepartirAnchos(const std::vector<AnchoColumna>& columnas, int disponible)
{
    std::vector<int> anchos;
    anchos.reserve(columnas.size());
    for (const AnchoColumna& c : columnas) anchos.push_back(std::max(c.necesario, c.preferido));
    int libre = disponible - std::accumulate(anchos.begin(), anchos.end(), 0);

    // The column of longest text (the first of equals) takes the free width.
    std::size_t mas = columnas.size();
    for (std::size_t i = 0; i < columnas.size(); ++i)
        if (columnas[i].elastico > 0 && (mas == columnas.size() || columnas[i].elastico > columnas[mas].elastico)) mas = i;
    if (libre >= 0) {
        if (mas < columnas.size()) anchos[mas] += libre;
        return anchos;
    }

    // Too wide: the columns of text give back first, the longest first, then the others,
    // right to left, each down to its need.
    std::vector<std::size_t> orden(columnas.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        if (columnas[a].elastico != columnas[b].elastico) return columnas[a].elastico > columnas[b].elastico;
        return a > b;
    });
    for (std::size_t i : orden) {
        if (libre >= 0) break;
        const int sobra = anchos[i] - columnas[i].necesario;
        const int cede = std::min(sobra, -libre);
        anchos[i] -= cede;
        libre += cede;
    }
    return anchos;
}

}  // namespace platform::qt
