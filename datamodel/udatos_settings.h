#pragma once
// What the data module reads of the main window. The main window implements it (and
// tests fill it); the module's open handlers and record rules read the values at the
// moment they need them and never write them.
#include <array>
#include <cstdint>
#include <string>

class TMenuSettings {
public:
    virtual ~TMenuSettings() = default;

    // The data folder, without a trailing "/".
    virtual std::string DirDatos() const = 0;
    // The network application folder; blank after trimming means a stand-alone terminal.
    virtual std::string DirRed() const = 0;
    // The work year; in decimal it names the year subfolder of the data folder.
    virtual int AnoTrabajo() const = 0;
    // The four tax rates of the work year, slots 1 to 4 (index 0 to 3), as percent x 10,000
    // (21 % is 210000).
    virtual std::array<std::int64_t, 4> TiposIva() const = 0;
    // "C" when sale prices are typed with tax included, "S" when without.
    virtual std::string ModoPrecios() const = 0;
    // The 30-character option string, one option per position (position 1 first).
    virtual std::string OpcionesGenerales() const = 0;
    // The ticket printer's position in the printer list as text, "-1" for the default.
    virtual std::string IdxImpresoraTicket() const = 0;
    // The main window's message box: an information box with an OK button only; returns
    // when the user has closed it.
    virtual void MD(const std::string& text) = 0;
};

// The main window (fMenu) registers its settings here once it exists, nullptr when it
// goes away.
void SetMenuSettings(TMenuSettings* settings);
// The registered main window. A table may not be opened before there is one, so asking
// without one raises platform::Exception instead of reading settings that do not exist.
TMenuSettings& MenuSettings();
