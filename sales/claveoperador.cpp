/*
 * Asks for a masked key in a modal box and finds the operator it belongs to. The two functions
 * share no state: the caller passes the text from PedirClave to OperadorDeClave together with the
 * table of keys, and gets a number from 1 to 20, or 0.
 */
#include "sales/claveoperador.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/core/codepage.h"

namespace sales::forms {

QString PedirClave(QWidget* parent, const QString& caption, const QString& prompt)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("bsSkinPasswordDialog1"));
    box.setWindowTitle(caption);
    auto* etiqueta = new QLabel(prompt, &box);
    etiqueta->setObjectName(QStringLiteral("lb_prompt"));
    auto* clave = new QLineEdit(&box);
    clave->setObjectName(QStringLiteral("ed_clave"));
    clave->setEchoMode(QLineEdit::Password);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(botones, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(etiqueta);
    layout->addWidget(clave);
    layout->addWidget(botones);
    clave->setFocus();
    // Leaving with Cancel and accepting an empty box both give an empty text, so the caller cannot
    // tell them apart.
    if (box.exec() != QDialog::Accepted) return {};
    return clave->text();
}

int OperadorDeClave(const QString& clave, const std::array<std::string, 20>& claves)
{
    const QString buscada = clave.toUpper();
    int operador = 0;
    for (std::size_t i = 0; i < claves.size(); ++i) {
        QString fila = QString::fromStdString(platform::ansiToUtf8(claves[i]));
        // The field's padding is no part of the key.
        while (fila.endsWith(QLatin1Char(' '))) fila.chop(1);
        // The search does not stop at a match: when rows 2 and 5 hold the same key the result is
        // 5.
        if (fila.toUpper() == buscada) operador = static_cast<int>(i) + 1;
    }
    return operador;
}

}  // namespace sales::forms
