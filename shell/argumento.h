#pragma once
// The terminal's one command-line argument: a terminal variant, the insert-focus switch
// and the hidden word that shows extra new-record buttons in the articles form.
#include <string>
#include <vector>

namespace shell {

struct ArgumentoTerminal {
    int VarianteTerminal = 0;
    bool FocoInsertar = true;
    bool BotonesAltaExtra = false;
};

// `argumentos` are the arguments after the program's name; only exactly one counts, trimmed
// and compared with its case.
ArgumentoTerminal LeerArgumento(const std::vector<std::string>& argumentos);

}  // namespace shell
