/*
 * Connects the review form's import action to the booking of its lines. RegistrarContabilizacion
 * hands Contabilizar to the form class, so it has to run before the form can use it. When called,
 * Contabilizar gathers the form's values into a plain structure, runs the booking under a guard
 * and then decides from the outcome whether the form stays open, loses its import button or
 * closes.
 */
#include "purchasing/trasvase_registro.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "purchasing/contabilizacion.h"
#include "purchasing/f_ayala.h"

namespace purchasing {

namespace {

DatosTrasvase datosDe(forms::Tf_ayala& f)
{
    const shell::TMenuState& menu = masters::Menu();
    // The calendar date of the machine, passed on separately from the working date that the menu
    // holds.
    const QDate hoy = QDate::currentDate();
    DatosTrasvase d;
    d.mayorista = f.ComboBox1->currentIndex();
    d.fechaFichero = masters::AAnsi(f.FechaFichero);
    d.albaranes = f.Albaranes.Textos();
    // Text that is not a whole number gives 0 without an error: " 125 " becomes 125, while "12a"
    // or an empty box becomes 0.
    d.proveedor = f.editp->text().trimmed().toLongLong();
    d.anoTrabajo = menu.AnoTrabajo;
    d.fechaTrabajo = menu.FechaTrabajo;
    d.hoy = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
    return d;
}

void Contabilizar(forms::Tf_ayala& f)
{
    using platform::qt::MD;
    const DatosTrasvase datos = datosDe(f);
    auto fase = [&f](FaseTrasvase fase) {
        f.mensaje->setText(fase == FaseTrasvase::Articulos ? QStringLiteral("¡Realizando la 1ª Fase del Trasvase!      ")
                                                           : QStringLiteral("¡Realizando la 2ª Fase del Trasvase!      "));
        // The booking keeps the interface thread busy, so a plain setText would not show until it
        // ended; repaint draws the text at once.
        f.mensaje->repaint();
    };
    ResultadoTrasvase r;
    r.estado = ResultadoTrasvase::Estado::Fallido;
    // The grid stays still meanwhile; it shows the lines again however the booking ends.
    f.F_Des_det.DisableControls();
    const bool corrio = platform::guarded(
        [&] { r = ContabilizarTrasvase(f.F_Des_det, datos, *datamodel::DM_TABLAS, fase); });
    // Guarded separately, so that a failure here cannot keep the outcome below from being handled.
    platform::guarded([&] { f.F_Des_det.EnableControls(); });
    f.mensaje->clear();
    // An exception left no result to read, so the form closes without a message of its own.
    if (!corrio) {
        f.TrasvaseCompletado = false;
        f.close();
        return;
    }
    switch (r.estado) {
    case ResultadoTrasvase::Estado::Rehusado:
        // A refusal leaves the form open with its import button, so the user can try again.
        MD()->MessageDlg(QString::fromStdString(r.mensaje), platform::qt::mtError, platform::qt::mbOK);
        return;
    case ResultadoTrasvase::Estado::Hecho:
        // With the button gone, the same lines cannot be imported a second time from this form.
        f.btn_importar->hide();
        // A booking that resumed one cut short says, below, what it found and completed.
        MD()->MessageDlg(QStringLiteral("Trasvase Completado : \rEl trasvase de la factura ha finalizado.") +
                             (r.mensaje.empty() ? QString() : QStringLiteral("\r\r") + QString::fromStdString(r.mensaje)),
                         platform::qt::mtCustom, platform::qt::mbOK);
        f.TrasvaseCompletado = true;
        return;
    case ResultadoTrasvase::Estado::Fallido:
        MD()->MessageDlg(QString::fromStdString(r.mensaje), platform::qt::mtError, platform::qt::mbOK);
        f.TrasvaseCompletado = false;
        // The work table stays for a recovery; what was written is named in the message.
        f.close();
        return;
    }
}

}  // namespace

void RegistrarContabilizacion() { forms::Tf_ayala::RegistrarTrasvase(Contabilizar); }

}  // namespace purchasing
