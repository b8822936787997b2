/*
 * Runs the manual restore on top of TCopiaForma. ejecutar closes the tables, asks for
 * confirmation, joins the chosen folder with the name NombreCopia gives and sends that path
 * through the password loop to RestaurarDatos. The outcome goes to the status line and to a box
 * before the form closes.
 */
#include "shell/copias_unzip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "platform/qt/messagebox.h"
#include "shell/copias.h"
#include "shell/copias_clave.h"
#include "shell/copias_soportes.h"
#include "shell/restauracion.h"

namespace shell::forms {

namespace {
const QString kNota = QStringLiteral("*  La copia la restaura del directorio \"....\\COPIA\"");

// Adds a slash only where one is needed: "/media/usb" and "COPIA.ZIP" give "/media/usb/COPIA.ZIP",
// while "/" gives "/COPIA.ZIP". An empty folder gives the bare name.
std::string unir(const std::string& carpeta, const std::string& nombre)
{
    if (carpeta.empty() || carpeta.back() == '/') return carpeta + nombre;
    return carpeta + "/" + nombre;
}
}  // namespace

QString Tib_unzip::PreguntaText()
{
    return QStringLiteral(
        "¡ AVISO - Restauración de copia de Seguridad ! : Este proceso nos borra los archivos de datos\ractuales y  nos  "
        "recupera la última copia de seguridad que tengamos realizada.\r¿Esta seguro de seguir adelante?");
}

Tib_unzip::Tib_unzip(TMenuState& state, QWidget* parent) : TCopiaForma(state, parent)
{
    setObjectName(QStringLiteral("Tib_unzip"));
    setWindowTitle(QStringLiteral("Recuperación de la Copia de Seguridad"));
    const QString lista = QStringLiteral("Origen de la Copia de Seguridad");
    const QString progreso = QStringLiteral("Progreso de la Restauración de la copia");
    crearControles(QStringLiteral("Recuperar la Copia del Fichero de Articulos (COPIA_ART.ZIP)"), lista,
                   QStringLiteral("BtnUnZip"), QStringLiteral("&Restaurar"), progreso, QStringLiteral("lb_p7"),
                   QStringLiteral("Label1"), kNota);
    colocarControles(lista, progreso);
    conectarControles();
    lista_->setCurrentIndex(0);
}

void Tib_unzip::showEvent(QShowEvent* e)
{
    TCopiaForma::showEvent(e);
    // Each showing goes back to the first entry, the program's own folder, whatever was chosen
    // last time.
    lista_->setCurrentIndex(0);
    nota_->setText(textoNota_);
}

void Tib_unzip::ejecutar()
{
    // Comes before the question, so the tables are closed even when the answer is No.
    CerrarTablasRestauracion();
    const std::string nombre = NombreCopia(S_arti->isChecked());
    if (!platform::qt::MD()->Confirm(PreguntaText())) {
        close();
        return;
    }
    // Called only after a Yes. Had the run begun earlier, closeEvent would refuse the close() that
    // follows a No.
    empezar(QStringLiteral("Restaurando Copia de Seguridad..."));
    const std::string carpeta = SoporteElegido(lista_);
    Restauracion r;
    // Empty when no entry is current, as after a cancelled folder chooser. It counts as a missing
    // archive, and the restore is not called.
    if (carpeta.empty()) r.zip = platform::qt::ZipResultado::SinArchivo;
    else r = restaurar(unir(carpeta, nombre));
    if (r.ok()) {
        estado(QStringLiteral(" Copia de Seguridad RESTAURADA."));
        platform::qt::MD()->MessageDlg(QStringLiteral("Proceso de Restauración Finalizado."), platform::qt::mtInformation,
                                       platform::qt::mbOK);
    } else {
        estado(QStringLiteral(" Error en el proceso de RESTAURACION."));
        // Empty when the failure has no text of its own; the general message then takes its place.
        const std::string rechazo = TextoRechazo(r);
        platform::qt::MD()->MessageDlg(rechazo.empty()
                                           ? QStringLiteral("Se han detectado errores en el Proceso de Restauración.")
                                           : QString::fromStdString(rechazo),
                                       platform::qt::mtError, platform::qt::mbOK);
    }
    // Must precede close(), which is refused while a run is marked.
    terminar();
    close();
}

Restauracion Tib_unzip::restaurar(const std::string& archivo)
{
    // Filled from inside the callback so that the details of the last attempt survive the loop,
    // which returns only the ZipResultado.
    Restauracion r;
    r.zip = RestaurarConClave(state_.ClaveCopias, [&](const std::string& clave) {
        // Called again for each password tried, with a new progress object tied to the same gauge
        // and cancel flag.
        r = RestaurarDatos(state_, archivo, S_arti->isChecked(), progreso(), clave);
        return r.zip;
    });
    return r;
}

}  // namespace shell::forms
