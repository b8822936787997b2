#pragma once
#include <QMainWindow>

#include "shell/menustate.h"

namespace shell {

// The main window: alive for the whole run, holder of the settings every form reads.
// Building the window runs no start-up step; the program entry runs them.
class TfMenu : public QMainWindow, public TMenuState {
    Q_OBJECT
public:
    explicit TfMenu(QWidget* parent = nullptr);
};

extern TfMenu* fMenu;

}  // namespace shell
