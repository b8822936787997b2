// The goods receipt's VALOR box, "S" or "N", key by key: the letters written in upper case,
// "N" with Enter or Tab passing the line, the line's moves and any other character stopped,
// and the keys that type nothing left to the box and the form.
#include <gtest/gtest.h>

#include <QString>

#include "purchasing/tecleovalor.h"

using purchasing::TeclaValor;
using purchasing::TecleoValor;

namespace {

struct Caso {
    int tecla;
    Qt::KeyboardModifiers mods;
    const char* texto;
    const char* valor;
    TeclaValor hace;
};

}  // namespace

TEST(tecleoValor, eachKeyOverTheBoxDoesWhatItsCaseSays)
{
    const Qt::KeyboardModifiers nada = Qt::NoModifier;
    const Caso casos[] = {
        // The letters, either case, whatever the box holds.
        {Qt::Key_S, nada, "s", "S", TeclaValor::Marca},
        {Qt::Key_S, Qt::ShiftModifier, "S", "N", TeclaValor::Marca},
        {Qt::Key_N, nada, "n", "S", TeclaValor::Marca},
        {Qt::Key_N, Qt::ShiftModifier, "N", "", TeclaValor::Marca},
        // Enter, Enter of the keypad or Tab alone over "N" pass the line; over "S" they go on.
        {Qt::Key_Return, nada, "\r", "N", TeclaValor::Pasa},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "n", TeclaValor::Pasa},
        {Qt::Key_Tab, nada, "\t", "N", TeclaValor::Pasa},
        {Qt::Key_Return, nada, "\r", "S", TeclaValor::Sigue},
        {Qt::Key_Tab, nada, "\t", "S", TeclaValor::Sigue},
        {Qt::Key_Tab, Qt::ShiftModifier, "\t", "N", TeclaValor::Sigue},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", "N", TeclaValor::Sigue},
        // The moves to another line and Ctrl+Del stop here.
        {Qt::Key_Up, nada, "", "S", TeclaValor::Parada},
        {Qt::Key_Down, nada, "", "N", TeclaValor::Parada},
        {Qt::Key_Delete, Qt::ControlModifier, "", "S", TeclaValor::Parada},
        {Qt::Key_Delete, nada, "", "S", TeclaValor::Sigue},
        // Any other character is dropped; keys typing nothing are the box's and the form's.
        {Qt::Key_A, nada, "a", "S", TeclaValor::Parada},
        {Qt::Key_5, nada, "5", "N", TeclaValor::Parada},
        {Qt::Key_Space, nada, " ", "S", TeclaValor::Parada},
        {Qt::Key_Escape, nada, "\x1b", "S", TeclaValor::Sigue},
        {Qt::Key_Backspace, nada, "\b", "N", TeclaValor::Sigue},
        {Qt::Key_F10, nada, "", "S", TeclaValor::Sigue},
        {Qt::Key_Left, nada, "", "S", TeclaValor::Sigue},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TecleoValor(c.tecla, c.mods, QString::fromLatin1(c.texto), QString::fromLatin1(c.valor)), c.hace)
            << c.tecla << " " << c.texto << " over " << c.valor;
}
