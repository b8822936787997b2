#pragma once
// Enter typed in a one-line edit box moves to the next field as Tab does, for the whole
// application and before any form sees the key. Numeric and date boxes (spin boxes), the
// edit part of a combo box, buttons, grids and multi-line boxes keep Enter. So do the box
// typed over a grid's cell, where Enter posts the cell (a box laid over a grid is its
// cell's: it lives in the grid's viewport), and the boxes of the platform's own file and
// input dialogs, where Enter accepts what was typed.
#include <QObject>

namespace shell {

// A line edit whose window gives Enter a meaning of its own (a search box where Enter
// accepts the choice) carries this property set to true and keeps Enter. Lower layers set
// it by name, so they need not know this filter.
inline constexpr const char* kGuardaEnter = "guardaEnter";

class EnterATab : public QObject {
    Q_OBJECT
public:
    explicit EnterATab(QObject* parent = nullptr) : QObject(parent) {}
    // True when Enter pressed with `focus` focused becomes Tab.
    static bool CambiaEnter(const QObject* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one filter on the application for the rest of the run (a second call does nothing).
void InstalarEnterATab();

}  // namespace shell
