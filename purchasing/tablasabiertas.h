#pragma once
// A table of the data module kept open for one command: opened (deleted records hidden)
// when it was closed and closed again at the end, or left open as it was, in the order it
// had. A bulk command that opens what it needs this way leaves the forms' tables as it
// found them however it ends.
#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class TDvDbf;
}

namespace purchasing {

class AbrirMientras {
public:
    // `tag`, when given, is the order for the command's duration.
    explicit AbrirMientras(engine::TDvDbf& tabla, const char* tag = nullptr);
    ~AbrirMientras();
    AbrirMientras(const AbrirMientras&) = delete;
    AbrirMientras& operator=(const AbrirMientras&) = delete;

private:
    engine::TDvDbf& tabla_;
    bool abierta_ = false;   // opened here
    bool ordenada_ = false;  // its order changed here
    std::string orden_;
};

// A form's opening of its tables, step by step, each step with the message that reports
// it when it fails: the first step that fails stops the opening and its message (UTF-8) is
// answered; empty when every step opened its tables.
struct PasoApertura {
    std::function<void()> abrir;
    const char* fallo;
};
std::string AbrirEnOrden(std::initializer_list<PasoApertura> pasos);

// Closes each table in turn, its WHILE range and scroll link let go first; a table that
// fails to close does not keep the others open.
void CerrarTablas(std::initializer_list<engine::TDvDbf*> tablas);

// The step that opens `tabla` with its deleted records hidden, on `tag` when given.
std::function<void()> Apertura(engine::TDvDbf& tabla, const char* tag = nullptr);

}  // namespace purchasing
