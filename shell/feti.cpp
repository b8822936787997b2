/*
 * Builds a small notice out of stacked labels and closes it on a mouse click. The constructor
 * creates all the content, and mousePressEvent ends the dialog wherever the click falls.
 */
#include "shell/feti.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace shell::forms {

TFETI::TFETI(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFETI"));
    setWindowTitle(QStringLiteral("ROTULEX"));
    auto* todo = new QVBoxLayout(this);
    auto* imagen = new QLabel(QStringLiteral("ROTULEX"), this);
    imagen->setObjectName(QStringLiteral("Image1"));
    todo->addWidget(imagen);
    const QStringList lineas = {QStringLiteral("No tiene instalado el módulo de generación de "),
                                QStringLiteral("reportes  y etiquetas. Descarguelo  de nuestra"),
                                QStringLiteral("pagina web:"), QString::fromLatin1(kWebEtiquetas),
                                QStringLiteral("Es totalmente gratuito.")};
    for (const QString& l : lineas) {
        auto* t = new QLabel(l, this);
        // Lets clicks on the text pass through to the dialog, so that they reach mousePressEvent.
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        todo->addWidget(t);
    }
    imagen->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Any mouse button closes the notice, with the accepted result.
void TFETI::mousePressEvent(QMouseEvent*) { accept(); }

}  // namespace shell::forms
