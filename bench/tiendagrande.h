#pragma once
// A shop the size of a busy one for the benchmarks: 200,000 articles with 3 bar codes each
// and a year of 1,000,000 ticket lines (50,000 tickets of 20 lines), written once into
// VENDARO_BENCH_DIR (or /var/tmp/vendaro-salescreen: a local disk, not a memory file
// system) and reused. Its tables are written without record rules and their indexes built
// afterwards, as a restored backup leaves them.
#include <string>

namespace bench {

constexpr int kAno = 2014;
constexpr int kArticulos = 200000;
constexpr int kCodigosPorArticulo = 3;
constexpr int kTickets = 50000;
constexpr int kLineasPorTicket = 20;

std::string carpeta();
std::string datos();  // carpeta() + "/Datos"
// Writes the shop unless a complete one is there already.
void prepararTienda();

}  // namespace bench
