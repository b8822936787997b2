#pragma once
// What the till probes share: the main window's settings of a network terminal, the
// till's own choices, the engine started as the program starts it, and a sale line
// appended as the cash-sale screen posts it.
#include <iostream>
#include <string>

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "tests/datamodel/fakemenu.h"

namespace sondacaja {

// The main window's settings for a network terminal that never creates a table; its
// messages go to the test's log.
class Settings : public testsupport::FakeMenu {
public:
    Settings()
    {
        dirRed = "//servidor";
        opciones = "NS" + std::string(28, 'N');
    }
    void MD(const std::string& text) override { std::cerr << text << "\n"; }
};

// A small generator of the till's own choices, the same for the same till.
class Choices {
public:
    explicit Choices(unsigned till) : state_(till * 2654435761u + 1) {}
    int next(int n)
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<unsigned>(n)) + 1;
    }

private:
    unsigned state_;
};

// The engine as the program's start leaves it: errors kept, writes and index flushed.
inline void startEngine()
{
    engine::EngineStartup();
    engine::EngineExceptionsOff();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
}

// Article 1..5 (reference R1..R5) and quantity 1..3, as the till chooses, into a line in
// its insert or edit state.
inline void fillLine(engine::TDvDbf& lines, Choices& choices)
{
    const int article = choices.next(5);
    lines.FieldByName("CODIGO").SetAsInteger(article);
    lines.FieldByName("REFERENCIA").SetAsString("R" + std::to_string(article));
    lines.FieldByName("CANTIDAD").SetAsFloat(choices.next(3));
}

}  // namespace sondacaja
