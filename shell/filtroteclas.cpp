/*
 * Restricts typing in line edits: one validator first rewrites the text in place and then accepts
 * or refuses it, and the functions below install it with fixed settings. The box is the
 * validator's parent and so deletes it.
 */
#include "shell/filtroteclas.h"

#include <QLineEdit>

namespace shell::forms {

FiltroTeclas::FiltroTeclas(QString admitidos, bool mayusculas, bool puntoAComa, int maximo, QObject* parent)
    : QValidator(parent), admitidos_(std::move(admitidos)), mayusculas_(mayusculas), puntoAComa_(puntoAComa), maximo_(maximo)
{
}

QValidator::State FiltroTeclas::validate(QString& input, int&) const
{
    // Rewriting precedes the checks: under Decimal "3.5" becomes "3,5" and passes, though the
    // period is not in the list.
    if (mayusculas_) input = input.toUpper();
    if (puntoAComa_) input.replace(QLatin1Char('.'), QLatin1Char(','));
    if (maximo_ > 0 && input.size() > maximo_) return Invalid;
    if (!admitidos_.isEmpty())
        for (const QChar c : input)
            if (!admitidos_.contains(c)) return Invalid;
    return Acceptable;
}

void SoloDigitos(QLineEdit* e, int maximo) { e->setValidator(new FiltroTeclas(kDigitos, false, false, maximo, e)); }

void Decimal(QLineEdit* e, int maximo)
{
    e->setValidator(new FiltroTeclas(kDigitos + QLatin1Char(','), false, true, maximo, e));
}

void SoloLetras(QLineEdit* e, const QString& letras)
{
    e->setValidator(new FiltroTeclas(letras, true, false, 1, e));
    e->setMaxLength(1);
}

void Mayusculas(QLineEdit* e) { e->setValidator(new FiltroTeclas(QString(), true, false, 0, e)); }

}  // namespace shell::forms
