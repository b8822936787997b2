/*
 * Restores one daily copy picked from a list. Each change of selection writes the archive's full
 * path into Label2, and that label is the form's record of the choice: the accept step and the
 * restore both read it back. Accepting asks for confirmation, closes the tables, sends the path
 * through the shared password loop to RestaurarDatos and shows one of three messages.
 */
#include "shell/copias_rdiaria.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/messagebox.h"
#include "shell/botonesforma.h"
#include "shell/copias.h"
#include "shell/copias_clave.h"
#include "shell/copias_lista.h"
#include "shell/restauracion.h"

namespace shell::forms {

QString TF_RCOPIA::PreguntaText()
{
    return QStringLiteral(
        "¡ AVISO - Restauración de copia de Seguridad ! : Este proceso nos recupera los datos que\r teniamos  en  la "
        "fecha seleccionada. Toda la información posterior a esa fecha se perdera\r de forma definitiva.  ¿Esta seguro "
        "de seguir adelante?");
}

TF_RCOPIA::TF_RCOPIA(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TF_RCOPIA"));
    setWindowTitle(QStringLiteral("Recuperación de Datos (Copias Internas)"));
    crearControles();
    colocarControles();
    conectarControles();
    // The signals were connected after the list was filled, so the label is set once by hand.
    // Nothing is selected yet, and it starts empty.
    seleccionCambiada();
}

void TF_RCOPIA::crearControles()
{
    FileListBox1 = CrearListaDiarias(this, state_);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    BtnZip = BotonCopias(this, QStringLiteral("BtnZip"), QStringLiteral("&Recuperar"));
    btnsalir = BotonCopias(this, QStringLiteral("btnsalir"), QStringLiteral("&Cancelar"));
}

void TF_RCOPIA::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(QStringLiteral("RECUPERACIÓN DE COPIAS"), this));
    todo->addWidget(FileListBox1);
    todo->addWidget(new QLabel(QStringLiteral("Fichero Seleccionado"), this));
    todo->addWidget(Label2);
    todo->addWidget(new QLabel(QStringLiteral("Seleccione la copia diaria de la fecha que desea recuperar."), this));
    todo->addLayout(FilaAceptarCancelar(BtnZip, btnsalir));
}

void TF_RCOPIA::conectarControles()
{
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, [this] { seleccionCambiada(); });
    // One click may fire both signals. The handler works the text out again from the selection, so
    // a second call changes nothing.
    connect(FileListBox1, &QListWidget::currentRowChanged, this, [this] { seleccionCambiada(); });
    connect(BtnZip, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(btnsalir, &QPushButton::clicked, this, [this] { close(); });
}

void TF_RCOPIA::seleccionCambiada()
{
    // The selection decides, not the current row, because a row can be current without being
    // selected. If CarpetaDiarias gives "/datos/diaria" and the item is "lunes.zip", the label
    // reads "/datos/diaria/lunes.zip"; with no selection it is emptied.
    const QList<QListWidgetItem*> elegidos = FileListBox1->selectedItems();
    Label2->setText(elegidos.isEmpty() ? QString()
                                       : QString::fromStdString(CarpetaDiarias(state_) + "/") + elegidos.front()->text());
}

void TF_RCOPIA::Btn_aceptarClick()
{
    // With no archive chosen the form stays open and asks nothing.
    if (Label2->text().trimmed().isEmpty()) return;
    if (platform::qt::MD()->Confirm(PreguntaText())) RestaurarCopiaDiaria();
    close();
}

// Does not check Label2 itself: Btn_aceptarClick has done so, and another caller must make sure
// that it holds a path.
void TF_RCOPIA::RestaurarCopiaDiaria()
{
    // Open tables would keep their old buffers over the restored files.
    CerrarTablasRestauracion();
    const Restauracion r = restaurar(Label2->text().toStdString());
    // A refusal that has its own text from TextoRechazo is shown in those words; other failures
    // share the general message.
    if (r.ok())
        platform::qt::MD()->Inform(
            QStringLiteral("Copia Restaurada :\rAcabamos de restaurar los datos a partir de la fecha seleccionada."));
    else if (const std::string rechazo = TextoRechazo(r); !rechazo.empty())
        platform::qt::MD()->MessageDlg(QString::fromStdString(rechazo), platform::qt::mtError, platform::qt::mbOK);
    else
        platform::qt::MD()->MessageDlg(
            QStringLiteral("Error de Proceso :\rNo se ha podido restaurar la copia de seguridad seleccionada."),
            platform::qt::mtError, platform::qt::mbOK);
}

Restauracion TF_RCOPIA::restaurar(const std::string& archivo)
{
    // Captured by reference because the loop passes on only a ZipResultado. The whole Restauracion
    // of the last attempt stays here, and TextoRechazo needs it afterwards.
    Restauracion r;
    r.zip = RestaurarConClave(state_.ClaveCopias, [&](const std::string& clave) {
        // The false asks for a full restore and not the articles alone. The empty progress object
        // means that this form has no gauge and no cancel.
        r = RestaurarDatos(state_, archivo, false, {}, clave);
        return r.zip;
    });
    return r;
}

void TF_RCOPIA::keyPressEvent(QKeyEvent* e)
{
    // A key that EnterAcepta does not take goes on to the base form.
    if (!EnterAcepta(e, [this] { Btn_aceptarClick(); })) TFormBase::keyPressEvent(e);
}

}  // namespace shell::forms
