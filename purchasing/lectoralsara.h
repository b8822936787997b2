#pragma once
// ALSARA's delivery file: a byte stream whose byte 254 ends a line and whose byte 255 is
// filler, rebuilt into fixed-width lines in a work file and read from there. The work file
// is private to the reading (its own unique name, mode 0600) and removed on every way out,
// so two desktops reading at once never read each other's lines.
#include <functional>
#include <string>
#include <vector>

#include "purchasing/filamayorista.h"

namespace purchasing {

// The converted text: every 254 a line break, every 255 gone, the lines ended with CR LF
// and followed by the end-of-file mark and a line end. Every line of the file is converted,
// the text after a line break of its own too.
std::string ConvertirAlsara(const std::string& bytes);

// The converted lines in, the checked rows out: a line of exactly 6 characters heads a
// delivery, the next is its date and the one after it its first data line.
LecturaMayorista LeerAlsara(const std::vector<std::string>& lineas, const AjustesLectura& ajustes);

// The file converted into a private work file, which is then read and removed.
// `convertido`, when given, is called with the work file's path once it is written.
LecturaMayorista LeerFicheroAlsara(const std::string& ruta, const AjustesLectura& ajustes,
                                   const std::function<void(const std::string&)>& convertido = {});

}  // namespace purchasing
