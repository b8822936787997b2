/*
 * Shows the version history as read-only text with a button that closes it. The text comes from
 * Historia(), which is static, so it can be read without creating the dialog.
 */
#include "shell/fnovedad.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace shell::forms {

QString TF_NOVEDAD::Historia()
{
    return QStringLiteral(
        "Versión 0.1  /  14/12/2026\n"
        "- Copias de seguridad y copias diarias en ficheros ZIP protegidos con clave.\n"
        "- Utilidad para el cuadre de cajas en euros y pesetas.\n"
        "- Ventas de contado y de crédito con sus documentos.\n");
}

TF_NOVEDAD::TF_NOVEDAD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_NOVEDAD"));
    setWindowTitle(QStringLiteral("Novedades "));
    // The layout and the widgets below are children of the dialog and are freed with it.
    auto* todo = new QVBoxLayout(this);
    auto* imagen = new QLabel(QStringLiteral("VENDARO"), this);
    imagen->setObjectName(QStringLiteral("Image1"));
    auto* texto = new QTextEdit(this);
    texto->setObjectName(QStringLiteral("Memo1"));
    texto->setReadOnly(true);
    texto->setPlainText(Historia());
    // The ampersand makes Alt+C press the button.
    auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("bsSkinButton1"));
    todo->addWidget(imagen);
    todo->addWidget(texto);
    todo->addWidget(cerrar);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace shell::forms
