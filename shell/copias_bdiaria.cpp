/*
 * Lists the daily copies and deletes the selected ones after a confirmation. The names come from
 * the list filled when the form is built, and the folder is worked out again at the moment of
 * deleting, so the two are joined only then. Deletion goes through btn_aceptarClick, whether it
 * comes from the button or from the keyboard.
 */
#include "shell/copias_bdiaria.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/files.h"
#include "platform/qt/messagebox.h"
#include "shell/botonesforma.h"
#include "shell/copias.h"
#include "shell/copias_lista.h"

namespace shell::forms {

QString TF_BCOPIA::PreguntaText()
{
    return QStringLiteral(
        "¡AVISO - Proceso irreversible! :   Este proceso  nos  borra el archivo\rde copias que hemos seleccionado. "
        "¿Está seguro de seguir adelante?");
}

TF_BCOPIA::TF_BCOPIA(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TF_BCOPIA"));
    setWindowTitle(QStringLiteral("Borrado de Datos (Copias Internas)"));
    // Creation comes first: the layout and the connections use the list and button pointers that
    // it sets.
    crearControles();
    colocarControles();
    conectarControles();
}

void TF_BCOPIA::crearControles()
{
    FileListBox1 = CrearListaDiarias(this, state_);
    btn_aceptar = BotonCopias(this, QStringLiteral("btn_aceptar"), QStringLiteral("&Borrar"));
    btn_cancelar = BotonCopias(this, QStringLiteral("btn_cancelar"), QStringLiteral("&Cancelar"));
}

void TF_BCOPIA::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(QStringLiteral("BORRADO DE COPIAS"), this));
    todo->addWidget(FileListBox1);
    todo->addWidget(new QLabel(QStringLiteral("Seleccione la copia diaria que desea borrar."), this));
    todo->addLayout(FilaAceptarCancelar(btn_aceptar, btn_cancelar));
}

void TF_BCOPIA::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

void TF_BCOPIA::btn_aceptarClick()
{
    // Answering No also closes the form, while after a deletion it stays open for another.
    if (!platform::qt::MD()->Confirm(PreguntaText())) {
        close();
        return;
    }
    bool fallo = false;
    // The item's text is used as the file name inside the daily folder, so the list must show bare
    // names, unaltered. deleteFile returns nonzero on failure; one failure does not stop the loop,
    // but it is enough for the error message to replace the confirmation.
    for (const QListWidgetItem* item : FileListBox1->selectedItems())
        if (platform::deleteFile(CarpetaDiarias(state_) + "/" + item->text().toStdString())) fallo = true;
    if (fallo)
        platform::qt::MD()->MessageDlg(QStringLiteral("Error de Proceso :\rNo se ha podido borrar el fichero seleccionado."),
                                       platform::qt::mtError, platform::qt::mbOK);
    else platform::qt::MD()->Inform(QStringLiteral("Confimación :\rAcabamos de borrar el fichero seleccionado."));
}

void TF_BCOPIA::keyPressEvent(QKeyEvent* e)
{
    // Enter takes the same path as the button, confirmation included; keys not taken go to the
    // base form.
    if (!EnterAcepta(e, [this] { btn_aceptarClick(); })) TFormBase::keyPressEvent(e);
}

}  // namespace shell::forms
