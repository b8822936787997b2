/*
 * Holds the two password messages, the retry loop of a restore and the masked box that loop opens.
 * RestaurarConClave does no archive work itself: it hands a password to the caller's callback and
 * looks at nothing but the result, so the manual and the daily restore can share it. A typed
 * password goes from the box straight into the next call of the callback.
 */
#include "shell/copias_clave.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/messagebox.h"

namespace shell {

QString TextoClaveCopiasVacia()
{
    return QStringLiteral(
        "Copia de Seguridad sin contraseña:\rNo hay contraseña para las copias de seguridad y la copia no se ha "
        "realizado.\rEscriba una en el fichero Vendaro.INI, sección [Seguridad], clave ClaveCopias\r(tres letras "
        "minúsculas y cuatro cifras) y vuelva a hacer la copia.");
}

QString TextoClaveCopiasErronea()
{
    return QStringLiteral(
        "Contraseña de la copia:\rLa copia de seguridad no se abre con la contraseña de las copias de este "
        "equipo;\rpuede que se hiciera con otra contraseña. No se ha cambiado ningún fichero.\r¿Desea escribir la "
        "contraseña con la que se hizo la copia?");
}

platform::qt::ZipResultado RestaurarConClave(const std::string& clave,
                                             const std::function<platform::qt::ZipResultado(const std::string&)>& restaurar)
{
    platform::qt::ZipResultado r = restaurar(clave);
    // Any result other than ClaveErronea, other failures included, goes back at once. With a wrong
    // saved password and a right typed one, restaurar runs twice and the box opens once.
    while (r == platform::qt::ZipResultado::ClaveErronea) {
        if (!platform::qt::MD()->Confirm(TextoClaveCopiasErronea())) break;
        // Built anew for each attempt, so a rejected password is not still in the box at the next
        // one.
        forms::TF_ClaveCopia pedir(QApplication::activeWindow());
        // Cancelling, or accepting an empty box, leaves r at ClaveErronea, so the caller still
        // sees a failed restore.
        if (pedir.exec() != QDialog::Accepted || pedir.clave().empty()) break;
        r = restaurar(pedir.clave());
    }
    return r;
}

}  // namespace shell

namespace shell::forms {

TF_ClaveCopia::TF_ClaveCopia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_ClaveCopia"));
    setWindowTitle(QStringLiteral("Contraseña de la Copia de Seguridad"));
    setModal(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    Edit1->setMaxLength(64);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // An autoDefault button becomes the default one while it has the focus, and Enter would then
    // reject the box instead of accepting it.
    BtnCancelar->setAutoDefault(false);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Contraseña de la copia :"), this));
    fila->addWidget(Edit1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(new QLabel(QStringLiteral("Escriba la contraseña con la que se hizo esta copia.\nSolo se usa "
                                              "para esta restauración y no se guarda."),
                               this));
    todo->addLayout(fila);
    todo->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->setFocus();
}

// The text comes back as UTF-8 and untrimmed: a lone space counts as a password, and 64 accented
// letters take more than 64 bytes.
std::string TF_ClaveCopia::clave() const { return Edit1->text().toStdString(); }

}  // namespace shell::forms
