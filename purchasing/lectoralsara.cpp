/*
 * Rebuilds ALSARA's byte stream as text lines, passes them through a temporary file and makes one
 * checked row of each data line it accepts. LeerFicheroAlsara runs the whole path and hands the
 * lines read back to LeerAlsara. A header's delivery number is carried onto the rows after it
 * until the next header, while the result keeps just the last date read.
 */
#include "purchasing/lectoralsara.h"

#include <fstream>

#include "datamodel/_func3.h"
#include "platform/core/files.h"
#include "purchasing/ayala.h"
#include "purchasing/textomayorista.h"

namespace purchasing {

std::string ConvertirAlsara(const std::string& bytes)
{
    std::string texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 255) continue;
        texto.push_back(b == 254 ? '\r' : c);
    }
    std::string salida;
    salida.reserve(texto.size() + 64);
    for (const std::string& l : LineasDeTexto(texto, "ALSARA")) salida += l + "\r\n";
    salida += "\x1a\r\n";
    return salida;
}

LecturaMayorista LeerAlsara(const std::vector<std::string>& lineas, const AjustesLectura& ajustes)
{
    // Codes 1-3 stand for 10, 21 and 4 %; any other for no type.
    static const int tasas[10] = {-1, 10, 21, 4, -1, -1, -1, -1, -1, -1};
    LecturaMayorista l;
    l.lineasFichero = lineas.size();
    std::string albaran;
    std::int64_t paso = 0;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        ++paso;  // a header, its date and the data line after it are one step
        std::size_t n = i + 1;
        const std::string* linea = &lineas[i];
        if (Recortado(*linea).size() == 6) {
            albaran = "ALS-" + Recortado(CampoExacto(*linea, 1, 6));
            // A file that ends right after a header or its date ends the reading with the rows
            // taken so far.
            if (++i >= lineas.size()) break;
            l.fecha = Recortado(CampoExacto(lineas[i], 1, 6));
            if (++i >= lineas.size()) break;
            linea = &lineas[i];
            n = i + 1;
        }
        if (EnBlanco(*linea) || CampoExacto(*linea, 50, 7).find('-') != std::string::npos) continue;
        FilaMayorista f;
        f.albaran = albaran;
        f.linea = paso;
        f.referencia = Campo(*linea, 7, 13);
        f.descripcio = ::Upper(Campo(*linea, 20, 30));
        f.cantidad = Unidades(Numero(CampoExacto(*linea, 50, 7), n, "la cantidad"));
        // A "-" in the cost marks a return: the quantity goes negative, the cost stays.
        std::string costo = CampoExacto(*linea, 57, 7);
        if (costo.find('-') != std::string::npos) {
            f.cantidad = -f.cantidad;
            for (char& c : costo)
                if (c == '-') c = '0';
        }
        f.costo = RedondeoCentimo(Numero(costo, n, "el costo"));
        // A single column holds one digit at most, so the code stays inside the ten entries of the
        // table.
        const std::int64_t codigo = Entero(CampoExacto(*linea, 64, 1), n, "el código de IVA");
        f.iva = tasas[codigo] < 0 ? 0 : TipoDeTasa(ajustes, tasas[codigo]);
        f.costoi = CostoConIva(f.costo, TasaDeTipo(ajustes, f.iva));
        ComprobarFila(f, ajustes, n);
        l.filas.push_back(std::move(f));
    }
    return l;
}

LecturaMayorista LeerFicheroAlsara(const std::string& ruta, const AjustesLectura& ajustes,
                                   const std::function<void(const std::string&)>& convertido)
{
    const std::string texto = ConvertirAlsara(BytesFichero(ruta));
    std::string trabajo;
    if (platform::createUniqueTempFile("alsara", &trabajo) != 0)
        throw FicheroRechazado("No se puede crear el fichero de trabajo para convertir " + ruta);
    // Set before the first write, so the exception for a failed write removes the file too.
    const platform::TempFileGuard borrar(trabajo);
    {
        std::ofstream out(trabajo, std::ios::binary | std::ios::trunc);
        out.write(texto.data(), static_cast<std::streamsize>(texto.size()));
        // Closing flushes what is still buffered, so a full disk may show only here; the stream is
        // tested afterwards for that reason.
        out.close();
        if (!out) throw FicheroRechazado("No se puede escribir el fichero de trabajo para convertir " + ruta);
    }
    if (convertido) convertido(trabajo);
    return LeerAlsara(LineasFichero(trabajo), ajustes);
}

}  // namespace purchasing
