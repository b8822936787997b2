#pragma once
#include <QMainWindow>

namespace shell {

// The main window: alive for the whole run, holder of the settings every form reads.
class TfMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMenu(QWidget* parent = nullptr);
};

extern TfMenu* fMenu;

}  // namespace shell
