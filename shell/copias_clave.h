#pragma once
// The backup password at the edges of a run: a backup never starts without one (an archive
// without a password would hold the shop's data for anyone), and a restore whose archive
// does not open with the settings' password says so and lets the user type the archive's
// own password for that restore alone. A typed password is passed to the archive layer
// only: never stored, shown or logged.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "platform/qt/ziparchive.h"

class QLineEdit;
class QPushButton;

namespace shell {

// The box shown when [Seguridad] ClaveCopias is empty and a backup is asked for.
QString TextoClaveCopiasVacia();
// The question shown when the archive does not open with the password tried.
QString TextoClaveCopiasErronea();

// Runs `restaurar` with `clave`; while the archive answers that the password is not its
// own, asks whether to type the archive's password and runs again with the typed one.
// Returns the last run's result (ClaveErronea when the user gave up).
platform::qt::ZipResultado RestaurarConClave(const std::string& clave,
                                             const std::function<platform::qt::ZipResultado(const std::string&)>& restaurar);

}  // namespace shell

namespace shell::forms {

// A masked box for the password of one archive. Enter accepts, Esc cancels.
class TF_ClaveCopia : public QDialog {
    Q_OBJECT
public:
    explicit TF_ClaveCopia(QWidget* parent = nullptr);
    std::string clave() const;

private:
    QLineEdit* Edit1 = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

}  // namespace shell::forms
