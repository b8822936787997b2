#pragma once
// The copy of the last new article: "TEMP.INI" in the program's folder, section
// "articulos". Accepting a new article writes it; F9 on the next new article reads it back
// into the record being typed. Every terminal running the same program file shares it.
//
// Reading checks every key before it copies any: a number key that does not hold a number
// copies nothing and names that key, so a damaged file never leaves half an article.
#include <QString>
#include <string>

namespace platform {
class DataSet;
}

namespace masters {

inline constexpr const char* kFicheroUltimoArticulo = "TEMP.INI";
inline constexpr const char* kSeccionArticulos = "articulos";

// The file's full name in the program's folder.
std::string FicheroUltimoArticulo();

// Writes the article on which `articles` stands (numbers with a decimal comma).
void GuardarUltimoArticulo(const std::string& path, platform::DataSet& articles);

// Copies the keys into the record `articles` is editing; a missing key gives its default.
// Answers the name of the first key that is not a number where one is read (nothing is
// copied then), or an empty text when everything was copied.
QString CargarUltimoArticulo(const std::string& path, platform::DataSet& articles);

}  // namespace masters
