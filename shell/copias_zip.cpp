/*
 * Runs the manual backup on top of TCopiaForma. ejecutar refuses at once when no password is
 * defined; otherwise it calls HacerCopia with the chosen folder, reports the outcome and saves the
 * list position in Vendaro.INI. The constructor reads that position back, and showEvent applies it
 * at each showing.
 */
#include "shell/copias_zip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "platform/core/files.h"
#include "platform/core/inifile.h"
#include "platform/qt/messagebox.h"
#include "shell/copias.h"
#include "shell/copias_clave.h"
#include "shell/copias_soportes.h"

namespace shell::forms {

namespace {
const QString kNota = QStringLiteral("*  La copia la realiza en el directorio \"....\\COPIA\"");
}

Tib_zip::Tib_zip(TMenuState& state, QWidget* parent) : TCopiaForma(state, parent)
{
    setObjectName(QStringLiteral("Tib_zip"));
    setWindowTitle(QStringLiteral("Realización de la Copia de Seguridad"));
    const QString lista = QStringLiteral("Destino de la Copia de Seguridad");
    const QString progreso = QStringLiteral("Progreso de la Copia de Seguridad");
    crearControles(QStringLiteral("Realizar copia solo de Artículos (COPIA_ART.ZIP)"), lista, QStringLiteral("BtnZip"),
                   QStringLiteral("C&omenzar"), progreso, QStringLiteral("lb_p6"), QStringLiteral("Label2"), kNota);
    colocarControles(lista, progreso);
    conectarControles();
    const std::string ini = archivoIni();
    // -1 stands for no saved choice. ejecutar writes the same section and key, so their spelling
    // must change in both places or the choice is lost.
    if (!ini.empty()) indiceGuardado_ = platform::IniFile(ini).ReadInteger("Seguridad", "Copia Segunridad", -1);
}

// Returns an empty string when the file does not exist, and both callers then skip it, so a backup
// does not create an INI. The file name is appended directly, so DirAplicacion must end with a
// separator.
std::string Tib_zip::archivoIni() const
{
    const std::string ini = platform::findExisting(state_.DirAplicacion + "Vendaro.INI");
    return platform::fileExists(ini) ? ini : std::string();
}

// The saved value is a position, not a path. The upper bound leaves out "Otra carpeta...", the
// last entry: with three entries, 0 and 1 are restored and 2 gives -1.
void Tib_zip::showEvent(QShowEvent* e)
{
    TCopiaForma::showEvent(e);
    // An index the list does not hold selects nothing.
    lista_->setCurrentIndex(indiceGuardado_ >= 0 && indiceGuardado_ < lista_->count() - 1 ? indiceGuardado_ : -1);
    nota_->setText(textoNota_);
}

void Tib_zip::ejecutar()
{
    // Checked before empezar, so the refusal can close the form without calling terminar.
    if (!ClaveCopiasDefinida(state_)) {
        rechazarSinClave();
        return;
    }
    empezar(QStringLiteral(" Haciendo Copia de Seguridad..."));
    const std::string carpeta = SoporteElegido(lista_);
    // If HacerCopia fills this in, the error box shows TextoCopiaOcupada for it; left empty, the
    // general failure message appears.
    std::string ocupada;
    // With no folder chosen the result is set to SinArchivo without calling HacerCopia, and it is
    // reported like other failures.
    const auto r = carpeta.empty() ? platform::qt::ZipResultado::SinArchivo
                                   : HacerCopia(state_, carpeta, S_arti->isChecked(), progreso(), &ocupada);
    if (r == platform::qt::ZipResultado::Ok) {
        estado(QStringLiteral(" Copia de Seguridad REALIZADA."));
        platform::qt::MD()->MessageDlg(QStringLiteral("Proceso de Copia de Seguridad Finalizado."),
                                       platform::qt::mtInformation, platform::qt::mbOK);
    } else {
        estado(QStringLiteral(" Error en la Copia de Seguridad."));
        platform::qt::MD()->MessageDlg(ocupada.empty() ? QStringLiteral("No se ha podido realizar la Copia de Seguridad.")
                                                       : QString::fromStdString(TextoCopiaOcupada(ocupada)),
                                       platform::qt::mtError, platform::qt::mbOK);
    }
    terminar();
    const std::string ini = archivoIni();
    // Saved after a failed run too. A -1 may be stored, and the next form then starts with nothing
    // selected.
    if (!ini.empty()) platform::IniFile(ini).WriteInteger("Seguridad", "Copia Segunridad", lista_->currentIndex());
    close();
}

// Sets the status line without a run being marked, so close() is accepted straight after the box.
void Tib_zip::rechazarSinClave()
{
    estado(QStringLiteral(" Error en la Copia de Seguridad."));
    platform::qt::MD()->MessageDlg(TextoClaveCopiasVacia(), platform::qt::mtError, platform::qt::mbOK);
    close();
}

}  // namespace shell::forms
