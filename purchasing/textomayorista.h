#pragma once
// A wholesaler's text file as its readers see it: lines (CR LF, LF or a lone CR end one;
// a Ctrl-Z ends the file), fields by column, and the conversions of their texts. The file
// is outside input: one far beyond any delivery's size is refused before it is read, and
// a field that does not convert names its line and what was wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace purchasing {

// Bounds of a file a reader accepts; a real delivery file is a small part of them.
inline constexpr std::size_t kMaxBytesFichero = 32u * 1024 * 1024;
inline constexpr std::size_t kMaxLineasFichero = 200000;
inline constexpr std::size_t kMaxLargoLinea = 4096;

// The file's lines. Raises FicheroRechazado when it is missing, unreadable or beyond the
// bounds above, and LineaErronea when it is written in UTF-8 (ComprobarAnsi).
std::vector<std::string> LineasFichero(const std::string& ruta);
// The layouts' columns count single-byte characters (ANSI, Windows-1252): in a file saved as
// UTF-8 every accented letter takes two bytes and moves the columns after it, so its fields
// would be read from the wrong places. Raises LineaErronea for the first line holding such
// a letter when every byte above 127 in `lineas` is part of a UTF-8 sequence (text in
// Windows-1252 with accents never is).
void ComprobarAnsi(const std::vector<std::string>& lineas);
// The same from bytes already read (`origen` names the file in the messages).
std::vector<std::string> LineasDeTexto(const std::string& bytes, const std::string& origen);
// The file's bytes, refused as LineasFichero does.
std::string BytesFichero(const std::string& ruta);

// [c,w]: w characters from the 1-based column c; what lies beyond the line's end is not
// there. Campo removes the leading blanks, CampoExacto nothing, Recortado both ends.
std::string CampoExacto(const std::string& linea, std::size_t columna, std::size_t ancho);
std::string Campo(const std::string& linea, std::size_t columna, std::size_t ancho);
std::string Recortado(const std::string& texto);
bool EnBlanco(const std::string& texto);

// Conversions of a field's text for line `linea` of the file; `que` names the field in
// the message of the LineaErronea they raise. Blanks round the text are allowed, nothing
// else: an integer is an optional sign and digits, a number also one decimal comma.
std::int64_t Entero(const std::string& texto, std::size_t linea, const char* que);
double Numero(const std::string& texto, std::size_t linea, const char* que);
// A field's text (ANSI, as read) trimmed and quoted for a message (UTF-8).
std::string Citado(const std::string& texto);
// A quantity stored whole, half to even (2,5 is 2 and 3,5 is 4).
std::int64_t Unidades(double cantidad);
// The decimal point a layout writes read as the program's comma.
std::string PuntoAComa(std::string texto);

}  // namespace purchasing
