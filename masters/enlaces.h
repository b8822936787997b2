#pragma once
// The web and e-mail buttons of the supplier and client forms. A stored web address is
// opened only as an http or https address in the browser, never as a program or a file; an
// e-mail address goes to the mail program as one argument, and one that could be taken
// for an option or that spans lines is not handed over at all.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace masters {

// Starts a program with its arguments, without a shell; true when it started.
using Lanzador = std::function<bool(const QString& program, const QStringList& arguments)>;
// The launcher the buttons use (the system's by default; tests set their own, empty: back).
void SetLanzador(Lanzador launcher);

// The stored WEB text as the address to open: trimmed, "http://" put first when it names
// no scheme; empty when it is not an http or https address with a host.
QUrl DireccionWeb(const QString& stored);
// The stored EMAIL text as the mail program's argument: trimmed; empty when blank, when it
// begins with "-" or holds a line break or other control character.
QString DireccionCorreo(const QString& stored);

// Open them; false when nothing was started.
bool AbrirWeb(const QString& stored);
bool EscribirCorreo(const QString& stored);

}  // namespace masters
