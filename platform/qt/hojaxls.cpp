/*
 * Reads the first worksheet of a compound-document workbook with freexl and copies its filled
 * cells into the caller's sheet. The file goes through a size check, then a light open that looks
 * for a password, and only then the full open that yields cells. On an error the sheet may already
 * hold the cells read before it, so the caller has to discard it.
 */
#include "platform/qt/hojaxls.h"

#include <freexl.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::qt {

namespace {

// freexl's handle, closed on every way out.
class Libro {
public:
    ~Libro()
    {
        if (h_) freexl_close(h_);
    }
    // The open calls fill this through its address; it stays null when they produce no handle,
    // hence the test before closing.
    const void* h_ = nullptr;
};

// An encrypted .xlsx is a compound document too, holding the stream "EncryptionInfo":
// freexl finds no workbook in it, and the user is told of the password, not of damage.
bool EsPaqueteCifrado(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    // Compound documents store stream names in UTF-16LE, so each ASCII letter is followed by a
    // zero byte: the 14 letters become a 28-byte pattern.
    static const std::string nombre = [] {
        std::string s;
        for (char c : std::string("EncryptionInfo")) {
            s.push_back(c);
            s.push_back('\0');
        }
        return s;
    }();
    return bytes.find(nombre) != std::string::npos;
}

ErrorHoja Leer(const std::string& ruta, HojaCalculo& hoja)
{
    std::error_code ec;
    // Measured before anything else because EsPaqueteCifrado loads the whole file into memory.
    const auto tamano = std::filesystem::file_size(ruta, ec);
    if (ec) return ErrorHoja::SinArchivo;
    if (tamano > kMaxBytesParteLibro) return ErrorHoja::Excesivo;
    {
        // The block closes this first handle before the workbook is opened again in full.
        Libro info;
        if (freexl_open_info(ruta.c_str(), &info.h_) != FREEXL_OK)
            return EsPaqueteCifrado(ruta) ? ErrorHoja::ConClave : ErrorHoja::Danado;
        unsigned int clave = 0;
        if (freexl_get_info(info.h_, FREEXL_BIFF_PASSWORD, &clave) == FREEXL_OK && clave == FREEXL_BIFF_OBFUSCATED)
            return ErrorHoja::ConClave;
    }
    Libro libro;
    if (freexl_open(ruta.c_str(), &libro.h_) != FREEXL_OK) return ErrorHoja::Danado;
    unsigned int hojas = 0;
    if (freexl_get_info(libro.h_, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK || hojas == 0) return ErrorHoja::Danado;
    if (freexl_select_active_worksheet(libro.h_, 0) != FREEXL_OK) return ErrorHoja::Danado;
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_worksheet_dimensions(libro.h_, &filas, &columnas) != FREEXL_OK) return ErrorHoja::Danado;
    if (filas > static_cast<unsigned>(kMaxFilasHoja) || columnas > kMaxColumnasHoja) return ErrorHoja::Excesivo;
    for (unsigned int f = 0; f < filas; ++f)
        for (unsigned short c = 0; c < columnas; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(libro.h_, f, c, &v) != FREEXL_OK) return ErrorHoja::Danado;
            Celda celda;
            switch (v.type) {
            // Leaves the switch and goes on to the next column, so nothing is stored.
            case FREEXL_CELL_NULL: continue;
            case FREEXL_CELL_INT:
                celda.tipo = Celda::Tipo::Numero;
                celda.numero = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                celda.tipo = Celda::Tipo::Numero;
                celda.numero = v.value.double_value;
                break;
            default:
                // Texts, and dates and times as freexl writes them: no number.
                celda.tipo = Celda::Tipo::Texto;
                celda.texto = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                // An empty text would still count as a filled cell in Poner and could push the
                // last row down.
                if (celda.texto.isEmpty()) continue;
                break;
            }
            // freexl counts rows and columns from 0, the sheet from 1.
            if (!hoja.Poner(static_cast<int>(f) + 1, c + 1, std::move(celda))) return ErrorHoja::Excesivo;
        }
    return ErrorHoja::Ninguno;
}

}  // namespace

ErrorHoja LeerXls(const std::string& archivo, HojaCalculo& hoja)
{
    try {
        return Leer(archivo, hoja);
    } catch (const std::bad_alloc&) {
        return ErrorHoja::Excesivo;
    }
}

}  // namespace platform::qt
