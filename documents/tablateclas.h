#pragma once
// TablaTeclas: the keys of a form's boxes as rows of (box, key, modifiers, act) instead of a
// ladder of ifs in an eventFilter. The first row whose box and key match runs its act; an
// act answering false lets the key go on (to a later row, then to the box). A line editor
// (the document editor, the transfer, the inventory count) keeps one table.
#include <functional>
#include <vector>

#include <Qt>

class QKeyEvent;
class QObject;
class QWidget;

namespace documents::forms {

// One row of the key table. `caja` is a widget's objectName; nullptr: any box of the line
// panel; kFormulario: any box the table watches. Keys: a Qt key, kEnter (Return or Enter),
// kEnterTab (Return, Enter or Tab) or 0 (every key). Modifiers kCualquiera: the key whatever
// its modifiers (the act reads them where it cares).
struct Tecla {
    static constexpr int kEnter = -1;
    static constexpr int kEnterTab = -2;
    static constexpr Qt::KeyboardModifier kCualquiera = Qt::KeyboardModifierMask;
    static inline const char* const kFormulario = "*";
    const char* caja;
    int tecla;
    Qt::KeyboardModifiers mods;
    std::function<bool(QObject* caja)> acto;  // false: the key goes on to the box
};

class TablaTeclas {
public:
    // `panelLinea`: the panel whose boxes the rows without a box name stand for.
    explicit TablaTeclas(const QWidget* panelLinea = nullptr) : panel_(panelLinea) {}
    void panel(const QWidget* panelLinea) { panel_ = panelLinea; }
    void agregar(Tecla t) { filas_.push_back(std::move(t)); }
    void agregar(std::vector<Tecla> filas);
    // True when a row took the key.
    bool atender(QObject* caja, const QKeyEvent& k) const;
    bool coincide(const Tecla& t, QObject* caja, const QKeyEvent& k) const;

private:
    const QWidget* panel_;
    std::vector<Tecla> filas_;
};

// A row that runs `acto` and takes the key.
Tecla TeclaActo(const char* caja, int tecla, std::function<void()> acto);
// The same, matching the modifiers as a row's `mods` say (kCualquiera: whatever is held).
Tecla TeclaActo(const char* caja, int tecla, Qt::KeyboardModifiers mods, std::function<void()> acto);
// A row of the form's own keys: `acto` runs whatever modifiers are held, and takes the key.
Tecla TeclaVentana(int tecla, std::function<void()> acto);
// The same, running only with `mods` held (as a box's row takes them).
Tecla TeclaVentana(int tecla, Qt::KeyboardModifiers mods, std::function<void()> acto);
// The Ctrl, Alt and Shift held with `k`. `ctrlMayusComoCtrlAlt`: Ctrl+Shift+F1..F12 read as
// Ctrl+Alt+Fn, which a Linux desktop keeps to switch consoles and never lets reach a program.
Qt::KeyboardModifiers Modificadores(const QKeyEvent& k, bool ctrlMayusComoCtrlAlt = false);

}  // namespace documents::forms
