/*
 * Asks the user's permission, then hands a ready-made mail with the last full backup attached to
 * the desktop's mail program. The form builds the mail as name and value pairs in Mensaje, and
 * EnviarCopiaSoporte turns those pairs into xdg-email arguments, so the sending knows nothing of
 * the form or the shop. When the program is missing or does not start, the same pairs supply the
 * address and paths of a message for sending by hand.
 */
#include "shell/copias_actualiza.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/core/files.h"
#include "platform/qt/messagebox.h"
#include "shell/botonesforma.h"
#include "shell/copias.h"
#include "shell/copias_lista.h"

namespace shell::forms {

namespace {

std::string valor(const std::map<std::string, std::string>& lista, const std::string& nombre)
{
    // A missing name reads as empty, which the caller treats like an empty value: no option is
    // added for it.
    const auto it = lista.find(nombre);
    return it == lista.end() ? std::string() : it->second;
}

QString versionPrograma(const QWidget* form)
{
    // Climbs from the form through its parents and searches all the descendants of each, so the
    // label is found even in another branch of the main window. The nearest ancestor holding one
    // wins; with none, the version is left empty.
    for (const QWidget* w = form; w; w = w->parentWidget())
        if (const auto* l = w->findChild<QLabel*>(QStringLiteral("lb_version"))) return l->text();
    return {};
}

}  // namespace

bool EnviarCopiaSoporte(QWidget*, const std::map<std::string, std::string>& lista)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    QStringList args;
    if (!valor(lista, "subject").empty())
        args << QStringLiteral("--subject") << QString::fromStdString(valor(lista, "subject"));
    if (!valor(lista, "body").empty()) args << QStringLiteral("--body") << QString::fromStdString(valor(lista, "body"));
    // The paths are kept apart from the arguments because the failure message lists them one per
    // line.
    QStringList adjuntos;
    // Attachments are numbered from 0 without gaps, and the first missing number ends the list:
    // with attachment0 and attachment2 only the first is attached.
    for (int i = 0;; ++i) {
        const auto it = lista.find("attachment" + std::to_string(i));
        if (it == lista.end()) break;
        adjuntos << QString::fromStdString(it->second);
        args << QStringLiteral("--attach") << QString::fromStdString(it->second);
    }
    const std::string para = valor(lista, "to");
    // An address is one argument and never an option.
    if (!para.empty() && para.front() != '-') args << QString::fromStdString(para);
    // An empty path means xdg-email was not found, and the start is then not tried. The start does
    // not wait for the program, so true means that it was launched, not that the mail was sent.
    if (programa.isEmpty() || !QProcess::startDetached(programa, args)) {
        platform::qt::MD()->MessageDlg(
            QStringLiteral("No se encuentra el programa de correo.\rEnvíe al Dpto. Técnico (%1) el fichero:\r%2")
                .arg(QString::fromStdString(para), adjuntos.join(QStringLiteral("\r"))),
            platform::qt::mtInformation, platform::qt::mbOK);
        return false;
    }
    return true;
}

QString TF_ACTUALIZA::PreguntaText()
{
    return QStringLiteral(
        "¡AVISO - Envio de Información! :   \r\rPara hacer la actualización del VENDARO_LOCAL, tenemos que enviar\r"
        "Información al Dpto. Técnico. ¿Dá su autorización para continuar el proceso?");
}

TF_ACTUALIZA::TF_ACTUALIZA(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TF_ACTUALIZA"));
    setWindowTitle(QStringLiteral("Actualización de  Versión VENDARO_LOCAL"));
    // The buttons must exist before they are placed and connected, as both later steps use the
    // pointers set here.
    crearControles();
    colocarControles();
    conectarControles();
}

void TF_ACTUALIZA::crearControles()
{
    btn_aceptar = BotonCopias(this, QStringLiteral("btn_aceptar"), QStringLiteral("&Aceptar"));
    btn_cancelar = BotonCopias(this, QStringLiteral("btn_cancelar"), QStringLiteral("&Cancelar"));
}

void TF_ACTUALIZA::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(QStringLiteral("Antes de continuar realice una copia de seguridad de los datos\r"
                                              "(Menú Mantenimiento -> Seguridad).")
                                   .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                               this));
    todo->addWidget(new QLabel(QStringLiteral("Los datos se envían al Dpto. Técnico para su conversión a la última "
                                              "versión del programa. Soporte técnico: Vendaro Soporte."),
                               this));
    todo->addLayout(FilaAceptarCancelar(btn_aceptar, btn_cancelar));
}

void TF_ACTUALIZA::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

std::map<std::string, std::string> TF_ACTUALIZA::Mensaje() const
{
    // The manual backup is written as COPIA.ZIP, so the lower-case name here depends on
    // findExisting matching it whatever its case. The version is looked up through the form's
    // parents at each call, so the form needs its parent for the body to carry it.
    return {
        {"to", kCorreoSoporte},
        {"subject", "Vendaro : Actualización VENDARO_LOCAL"},
        {"body",
         "Adjunto le envio las bases de datos del VENDARO_LOCAL \r\npara su actualización a la última versión "
         "del Programa.\r\n\r\nCliente  : " +
             state_.Empresa + "\r\n" + "Versión : " + versionPrograma(this).toStdString()},
        {"attachment0", platform::findExisting(CarpetaCopiaPrograma(state_) + "/copia.zip")},
    };
}

void TF_ACTUALIZA::btn_aceptarClick()
{
    // The result is not checked because a failed start has already been reported; the form closes
    // on either answer.
    if (platform::qt::MD()->Confirm(PreguntaText())) EnviarCopiaSoporte(this, Mensaje());
    close();
}

void TF_ACTUALIZA::keyPressEvent(QKeyEvent* e)
{
    // A key that EnterAcepta does not take goes on to the base form, which keeps its own handling.
    if (!EnterAcepta(e, [this] { btn_aceptarClick(); })) TFormBase::keyPressEvent(e);
}

}  // namespace shell::forms
