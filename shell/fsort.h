#pragma once
// Packing and reindexing of the 26 shared tables ("  Ordenación y Pack").
//
// Between desktops the run is all or nothing on sharing: it takes exclusive opens of all
// 26 tables before it deletes any index or semaphore file, and holds them to the end.
//   closed      nothing held; another desktop may hold any table
//   acquiring   exclusive opens taken one by one; one refused: each is closed again, the
//               locking message shows and no file has been touched
//   holding     every table is this desktop's alone: their index and semaphore files are
//               deleted (on Linux a file deleted under another desktop would stay in use
//               there, so this happens only now), indexes rebuilt, records packed, tags
//               rebuilt again; nobody else can open a table meanwhile
// A desktop that dies while holding loses its locks with its process; the next open of a
// table finds its index missing (rebuilt then) or whole, and a pack stopped half-way
// leaves its table as it was (the engine swaps the packed file in at once).
#include <QString>

#include <vector>

#include "platform/core/dataset.h"
#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace engine {
class TDvDbf;
}

namespace shell::forms {

class Tf_sort : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tf_sort(TMenuState& state, QWidget* parent = nullptr);

    void btn_aceptarClick();
    static QString ErrorBloqueoText();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();

    // Each step answers false when the run must stop.
    bool abrirExclusivas();
    void borrarIndices();
    void borrarBloqueos();
    bool reconstruirIndices();
    bool empaquetar();
    bool reindexar();
    void cerrarTablas();
    void fallo();
    void finalizar();
    void paso(QLabel* label, const QString& texto, QProgressBar* barra, int n);

    TMenuState& state_;
    bool cerrada_ = false;
    std::vector<platform::DataSet::NotifyEvent> calculos_;  // the tables' calculations, put back at close
    QLabel* label_i = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    QProgressBar* ProgressBar4 = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
};

}  // namespace shell::forms
