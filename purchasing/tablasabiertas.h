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

// The step that opens `tabla` with its deleted records hidden, on `tag` when given.
std::function<void()> Apertura(engine::TDvDbf& tabla, const char* tag = nullptr);

}  // namespace purchasing
