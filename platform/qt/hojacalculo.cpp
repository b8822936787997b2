/*
 * Chooses how to read a workbook from its leading bytes and hands back either a filled sheet or a
 * reason with an empty one. The path is resolved first, the signature is tested next, and the
 * matching reader then fills the result in place. A separate function turns the reason into the
 * Spanish text shown to the user.
 */
#include "platform/qt/hojacalculo.h"

#include <cmath>
#include <fstream>

#include "platform/core/files.h"
#include "platform/qt/hojaxls.h"
#include "platform/qt/hojaxlsx.h"

namespace platform::qt {

namespace {
enum class Formato { Desconocido, Zip, Compuesto };

// By the first bytes: a ZIP package (.xlsx) or a compound document (.xls).
Formato FormatoDe(const std::string& ruta, bool* legible)
{
    std::ifstream f(ruta, std::ios::binary);
    *legible = static_cast<bool>(f);
    char cabecera[8] = {};
    f.read(cabecera, sizeof cabecera);
    // Cut to the bytes really read, so a file shorter than a signature, or an empty one, matches
    // neither and counts as unknown.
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
    // Tested before the format, since a file that did not open also comes back as Desconocido and
    // would be reported as no workbook.
    if (!legible) r.error = ErrorHoja::SinArchivo;
    else if (formato == Formato::Zip) r.error = LeerXlsx(ruta, r.hoja);
    else if (formato == Formato::Compuesto) r.error = LeerXls(ruta, r.hoja);
    else r.error = ErrorHoja::NoEsLibro;
    // The readers store cells as they go, so a failure at a late cell leaves the earlier ones in
    // the sheet; they are dropped here.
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
