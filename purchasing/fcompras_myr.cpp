// F5 of the goods receipt: a purchase imported from another shop's .MYR file.
#include <QFileDialog>
#include <QPushButton>

#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "purchasing/fcompras.h"
#include "purchasing/importmyr.h"

namespace purchasing::forms {

// Returns a reference to one function-local static, so a function assigned through it replaces the
// file picker for every form from then on. An empty string from it means no file was chosen.
std::function<QString(QWidget*)>& TF_Compras::ElegirFicheroMYR()
{
    static std::function<QString(QWidget*)> elegir = [](QWidget* padre) {
        return QFileDialog::getOpenFileName(padre, QStringLiteral("Ubicación del Fichero de Importación"), {},
                                            QStringLiteral("*.MYR (*.MYR *.myr)"));
    };
    return elegir;
}

void TF_Compras::btn_exportarClick()
{
    if (!TablasAbiertas() || mode() != Mode::Consulta || !boton("btn_exportar")->isVisible()) return;
    const QString fichero = ElegirFicheroMYR()(this);
    if (fichero.isEmpty()) return;
    const std::string ruta = masters::AAnsi(fichero);
    const std::string numero = NumeroCompraDeFichero(ruta);
    NumeroCompraMYR = masters::DeAnsi(numero);
    if (numero.empty()) return;

    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // The line filter follows the header again once the import is over; meanwhile the
    // import writes headers and lines of its own.
    std::int32_t antes = 0;
    // If reading the position fails, antes stays 0, which further down means there is no record to
    // go back to.
    platform::guarded([&] {
        antes = cab_.RecNo();
        cab_.SetScrollLink(nullptr);
        if (det_.IsWhileOn()) det_.SetWhileTo("");
    });
    cab_.DisableControls();
    det_.DisableControls();
    ResultadoMYR r;
    // Starts as failed, so an exception swallowed by the guarded import counts as a purchase not
    // written and the earlier record is shown again.
    r.estado = ResultadoMYR::Estado::Fallido;
    platform::guarded(
        [&] { r = ImportarCompraMYR(ruta, numero, masters::Menu().FechaTrabajo, masters::Menu().AnoTrabajo, dm); });
    // Runs before the controls are enabled, so they come back on the right record instead of
    // passing through the import's last position.
    platform::guarded([&] {
        // A purchase not written leaves the one shown before.
        if (r.estado != ResultadoMYR::Estado::Hecho && antes > 0) cab_.Go(antes);
    });
    det_.EnableControls();
    cab_.EnableControls();
    using platform::qt::MD;
    if (!r.mensaje.empty())
        MD()->MessageDlg(QString::fromStdString(r.mensaje),
                         r.estado == ResultadoMYR::Estado::Duplicado ? platform::qt::mtInformation : platform::qt::mtError,
                         platform::qt::mbOK);
    // A duplicate gives its own message, if it has one, and then this closing one; a failed import
    // never reaches it.
    if (r.estado == ResultadoMYR::Estado::Hecho || r.estado == ResultadoMYR::Estado::Duplicado)
        MD()->MessageDlg(QStringLiteral("Proceso Finalizado."), platform::qt::mtInformation, platform::qt::mbOK);
    // In a guarded block of its own, so it is tried even when the import or the repositioning
    // failed.
    platform::guarded([&] { cab_.SetScrollLink([this] { FiltroDetalles(); }); });
}

}  // namespace purchasing::forms
