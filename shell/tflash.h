#pragma once
// The splash shown at start-up: a small borderless picture in the middle of the screen.
// While it shows, the work date is fixed and a stand-alone desktop makes sure of its
// folders and its daily copy.
#include <QDate>
#include <QWidget>
#include <string>

namespace shell {

class TfMenu;

class TFlash : public QWidget {
    Q_OBJECT
public:
    explicit TFlash(QWidget* parent = nullptr);

    // Base name of the day's automatic copy (2024-3-12).
    std::string NombreCopiaDiaria;

    // Sets the work date to `hoy`, prepares folders and the day's copy, shows the backup
    // pictures, runs the sort on a new data folder and writes the date panel. A folder that
    // cannot be created raises platform::EInOutError.
    void FormActivate(TfMenu& menu, const QDate& hoy);
};

}  // namespace shell
