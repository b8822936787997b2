#include "platform/qt/hojacalculo.h"

#include <cmath>
#include <fstream>

#include "platform/core/files.h"
#include "platform/qt/hojaxls.h"
#include "platform/qt/hojaxlsx.h"

namespace platform::qt {

bool HojaCalculo::Poner(int fila, int columna, Celda celda)
{
    if (fila < 1 || fila > kMaxFilasHoja || columna < 1 || columna > kMaxColumnasHoja) return false;
    if (celda.tipo == Celda::Tipo::Vacia) return true;
    if (celdas_ >= kMaxCeldasHoja) return false;
    const auto f = static_cast<std::size_t>(fila - 1);
    const auto c = static_cast<std::size_t>(columna - 1);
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
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {
enum class Formato { Desconocido, Zip, Compuesto };

// By the first bytes: a ZIP package (.xlsx) or a compound document (.xls).
Formato FormatoDe(const std::string& ruta, bool* legible)
{
    std::ifstream f(ruta, std::ios::binary);
    *legible = static_cast<bool>(f);
    char cabecera[8] = {};
    f.read(cabecera, sizeof cabecera);
    const std::string s(cabecera, static_cast<std::size_t>(f.gcount()));
    if (s.size() >= 4 && s.compare(0, 4, "PK\x03\x04") == 0) return Formato::Zip;
    if (s == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return Formato::Compuesto;
    return Formato::Desconocido;
}
}  // namespace

LecturaHoja LeerPrimeraHoja(const std::string& archivo)
{
    LecturaHoja r;
    const std::string ruta = platform::findExisting(archivo);
    bool legible = false;
    const Formato formato = FormatoDe(ruta, &legible);
    if (!legible) r.error = ErrorHoja::SinArchivo;
    else if (formato == Formato::Zip) r.error = LeerXlsx(ruta, r.hoja);
    else if (formato == Formato::Compuesto) r.error = LeerXls(ruta, r.hoja);
    else r.error = ErrorHoja::NoEsLibro;
    if (r.error != ErrorHoja::Ninguno) r.hoja = HojaCalculo();
    return r;
}

QString TextoErrorHoja(ErrorHoja error)
{
    switch (error) {
    case ErrorHoja::Ninguno: return {};
    case ErrorHoja::SinArchivo: return QStringLiteral("No se puede abrir el fichero seleccionado.");
    case ErrorHoja::NoEsLibro: return QStringLiteral("El fichero seleccionado no es un libro de Excel (.xls o .xlsx).");
    case ErrorHoja::Danado: return QStringLiteral("El libro de Excel está dañado y no se puede leer.");
    case ErrorHoja::ConClave:
        return QStringLiteral(
            "El libro de Excel está protegido con contraseña.\r"
            "Guárdelo sin contraseña y vuelva a seleccionarlo.");
    case ErrorHoja::Excesivo: return QStringLiteral("El libro de Excel es demasiado grande para importarlo.");
    }
    return {};
}

}  // namespace platform::qt
