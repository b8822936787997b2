/*
 * Stores a sheet as rows that grow only as far as the cells put in them, and gives cells back as
 * values or as display text. Positions count from 1 outside and from 0 in the vectors.
 */
#include "platform/qt/hojadatos.h"

#include <cmath>

namespace platform::qt {

bool HojaCalculo::Poner(int fila, int columna, Celda celda)
{
    if (fila < 1 || fila > kMaxFilasHoja || columna < 1 || columna > kMaxColumnasHoja) return false;
    // Accepted without storing, so an empty cell neither moves the last row nor clears a value
    // already there.
    if (celda.tipo == Celda::Tipo::Vacia) return true;
    if (celdas_ >= kMaxCeldasHoja) return false;
    const auto f = static_cast<std::size_t>(fila - 1);
    const auto c = static_cast<std::size_t>(columna - 1);
    // Rows differ in length: a first cell at row 3, column 5 makes three rows, the first two
    // without cells and the third with five.
    if (filas_.size() <= f) filas_.resize(f + 1);
    std::vector<Celda>& linea = filas_[f];
    if (linea.size() <= c) linea.resize(c + 1);
    if (linea[c].tipo == Celda::Tipo::Vacia) ++celdas_;
    linea[c] = std::move(celda);
    if (fila > ultimaFila_) ultimaFila_ = fila;
    return true;
}

const Celda& HojaCalculo::En(int fila, int columna) const
{
    static const Celda vacia;
    if (fila < 1 || columna < 1) return vacia;
    const auto f = static_cast<std::size_t>(fila - 1);
    const auto c = static_cast<std::size_t>(columna - 1);
    if (f >= filas_.size() || c >= filas_[f].size()) return vacia;
    return filas_[f][c];
}

QString HojaCalculo::Texto(int fila, int columna) const
{
    const Celda& c = En(fila, columna);
    switch (c.tipo) {
    case Celda::Tipo::Vacia: return {};
    case Celda::Tipo::Numero: return TextoNumero(c.numero);
    case Celda::Tipo::Texto: return c.texto;
    }
    return {};
}

QString TextoNumero(double valor)
{
    // Bar codes typed as numbers keep every digit.
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<long long>(valor));
    // Up to 15 significant digits: 2.5 gives "2,5", and 1e15, past the branch above, gives
    // "1e+15".
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace platform::qt
