#pragma once
// How many of the program's forms are open over its main window. A form counts itself for
// as long as it exists, so the record rules that act only while a form is open ask this
// count instead of looking at the windows on the screen.
namespace platform {

int formasAbiertas();

// Held by a form: counted from its construction to its destruction.
class FormaAbierta {
public:
    FormaAbierta();
    ~FormaAbierta();
    FormaAbierta(const FormaAbierta&) = delete;
    FormaAbierta& operator=(const FormaAbierta&) = delete;
};

}  // namespace platform
