// A desktop reading an ALSARA file, stepped by the test through its pipes: after the
// release byte it converts the file named by its second argument into its work file
// (temporary files in the folder of its first argument), says "convertido <work file>",
// waits for the line "leer", then reads the work file and says each row
// ("fila albaran|linea|referencia|cantidad|costo") and "fin", or "rechazado <why>".
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "purchasing/lectoralsara.h"
#include "purchasing/textomayorista.h"
#include "tests/support/probestep.h"

int main(int argc, char** argv)
{
    using testsupport::probe::say;
    if (argc < 3) return 2;
    setenv("TMPDIR", argv[1], 1);
    if (!testsupport::probe::awaitRelease()) return 3;
    purchasing::AjustesLectura ajustes;
    ajustes.tiposIva = {210000, 100000, 40000, 0};
    try {
        const purchasing::LecturaMayorista l = purchasing::LeerFicheroAlsara(
            argv[2], ajustes, [](const std::string& trabajo) {
                say("convertido " + trabajo);
                std::string linea;
                while (std::getline(std::cin, linea) && linea != "leer") {}
            });
        for (const purchasing::FilaMayorista& f : l.filas)
            say("fila " + f.albaran + "|" + std::to_string(f.linea) + "|" + purchasing::Recortado(f.referencia) + "|" +
                std::to_string(f.cantidad) + "|" + std::to_string(std::llround(f.costo * 100)));
        say("fin");
    } catch (const std::exception& e) {
        say(std::string("rechazado ") + e.what());
    }
    return 0;
}
