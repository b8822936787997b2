#pragma once
// Tills of their own process on a shop's folder (counterprobe.cpp): started ready to sell
// on the cash or the credit screen, and what each reported of its steps gathered by kind
// of sale - numbers taken, given up, finished, and the lines it saw stored.
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sales/surtido.h"
#include "tests/support/testsupport.h"

namespace salestest {

// The references the tills sell: few, so their locks on the same articles collide.
inline const char* kReferenciasDeCaja = "1001,8410000000017,2002,2003";

// A shop of tienda.h with the articles of surtido.h and every table a network desktop
// expects to find already there (a desktop of the network creates none).
inline void TablasDeRed(Tienda& t)
{
    for (engine::TDvDbf* tabla : t.dm().Tables()) {
        tabla->Open();
        tabla->Close();
    }
}

inline std::unique_ptr<testsupport::ProgramSession> AbrirCaja(Tienda& t, bool credito)
{
    return std::make_unique<testsupport::ProgramSession>(std::vector<std::string>{
        VENDARO_COUNTERPROBE, t.menu->DirDatos, std::to_string(Tienda::kAno), credito ? "credito" : "contado"});
}

// A till that has begun a sale and sold `pasos` ("line REF QTY") on it, still running: the
// till in `caja`, the sale's number in `venta`. Each step is bounded by `limite`, for a run
// gone wrong.
inline void CajaAMitadDeVenta(Tienda& t, bool credito, const std::vector<const char*>& pasos,
                              std::chrono::steady_clock::time_point limite,
                              std::unique_ptr<testsupport::ProgramSession>& caja, std::int64_t& venta)
{
    caja = AbrirCaja(t, credito);
    std::string linea;
    QVERIFY(caja->answer(linea, limite));
    QCOMPARE(linea, std::string("ready"));
    caja->tell("begin");
    QVERIFY(caja->answer(linea, limite));
    QVERIFY2(linea.rfind("begun ", 0) == 0, linea.c_str());
    venta = std::stoll(linea.substr(6));
    for (const char* paso : pasos) {
        caja->tell(paso);
        QVERIFY(caja->answer(linea, limite));
        QVERIFY2(linea.rfind("line ", 0) == 0, linea.c_str());
    }
}

// The till killed as a desktop that loses power, and gone.
inline void MatarCaja(testsupport::ProgramSession& caja, std::chrono::steady_clock::time_point limite)
{
    caja.kill();
    std::string resto;
    QVERIFY(caja.rest(resto, limite));
}

// One line a till saw stored.
struct LineaVista {
    int n;
    std::string ref;
    long long centesimas;
};

// What the tills of one kind of sale reported.
struct Informe {
    std::set<std::int64_t> empezadas, abandonadas, terminadas;
    std::map<std::int64_t, std::vector<LineaVista>> lineas;
    std::vector<std::string> extranas;  // lines that are no step of a sale
    std::string ultimo;                 // the last step reported
    LineaVista siguiente;               // the line announced by the last "next line"
    std::int64_t ventaSiguiente = 0;

    // Takes one report line; false when it is not a step.
    bool Tomar(const std::string& linea)
    {
        std::stringstream s(linea);
        std::string paso;
        std::int64_t numero = 0;
        s >> paso;
        if (paso == "next") {
            std::string line, cantidad;
            s >> line >> ventaSiguiente >> siguiente.n >> siguiente.ref >> cantidad;
            siguiente.centesimas = std::llround(std::stod(cantidad) * 100);
            ultimo = paso;
            return true;
        }
        s >> numero;
        if (paso == "begun") empezadas.insert(numero);
        else if (paso == "abandoned") abandonadas.insert(numero);
        else if (paso == "finished") terminadas.insert(numero);
        else if (paso == "line") {
            LineaVista l;
            std::string cantidad;
            s >> l.n >> l.ref >> cantidad;
            l.centesimas = std::llround(std::stod(cantidad) * 100);
            lineas[numero].push_back(l);
        } else {
            extranas.push_back(linea);
            return false;
        }
        ultimo = paso;
        return true;
    }
};

}  // namespace salestest
