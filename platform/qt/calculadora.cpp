/*
 * A modal calculator that works from left to right, without operator precedence. Buttons and keys
 * both end in digito, operacion and igual, which share the display, the accumulated value, the
 * waiting operator and the mark for a new number. The display's text is itself the right-hand
 * operand and the final result: valor reads it back, so the caller gets at most the four decimals
 * shown.
 */
#include "platform/qt/calculadora.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "platform/core/redondeo.h"

namespace platform::qt {

namespace {
// Trimming stops once the point is gone, so 2.5000 becomes 2,5 while 100.0000 becomes 100 and
// keeps its own zeros.
QString texto(double v)
{
    // Shown with the decimal comma, without needless zeros.
    QString t = QString::number(v, 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}
}  // namespace

TCalculadora::TCalculadora(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setModal(true);
    display_ = new QLineEdit(QStringLiteral("0"), this);
    display_->setObjectName(QStringLiteral("visor"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    display_->setFocusPolicy(Qt::NoFocus);
    auto* grid = new QGridLayout(this);
    grid->addWidget(display_, 0, 0, 1, 4);
    const char* keys[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ",", "=", "+"};
    for (int i = 0; i < 16; ++i) {
        const QChar c = QLatin1Char(keys[i][0]);
        auto* b = new QPushButton(QString(c), this);
        // A click leaves the focus alone, so typed keys keep reaching keyPressEvent and Space
        // cannot press a button again.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, c] {
            if (c.isDigit() || c == QLatin1Char(',')) digito(c);
            else if (c == QLatin1Char('=')) igual();
            else operacion(c);
        });
        grid->addWidget(b, 1 + i / 4, i % 4);
    }
}

// The qualifier picks the free function; without it the member would call itself.
double TCalculadora::AlCentimo(double valor) { return platform::AlCentimo(valor); }

std::optional<double> TCalculadora::Calcular(QWidget* parent, double start)
{
    TCalculadora c(parent);
    c.setValor(start);
    if (c.exec() != QDialog::Accepted) return std::nullopt;
    return c.valor();
}

double TCalculadora::valor() const
{
    QString t = display_->text();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

void TCalculadora::setValor(double v)
{
    display_->setText(texto(v));
    acumulado_ = v;
    pendiente_ = QChar();
    nuevo_ = true;
}

void TCalculadora::digito(QChar c)
{
    QString t = nuevo_ ? QString() : display_->text();
    if (c == QLatin1Char(',') && t.contains(QLatin1Char(','))) return;
    if (t == QLatin1String("0") && c != QLatin1Char(',')) t.clear();
    if (t.isEmpty() && c == QLatin1Char(',')) t = QStringLiteral("0");
    display_->setText(t + c);
    nuevo_ = false;
}

void TCalculadora::igual()
{
    const double b = valor();
    // With no operator waiting the result is the number shown, so 2 + 3 = = stays at 5.
    double r = b;
    if (pendiente_ == QLatin1Char('+')) r = acumulado_ + b;
    else if (pendiente_ == QLatin1Char('-')) r = acumulado_ - b;
    else if (pendiente_ == QLatin1Char('*')) r = acumulado_ * b;
    else if (pendiente_ == QLatin1Char('/')) r = b == 0 ? 0 : acumulado_ / b;
    if (!std::isfinite(r)) r = 0;
    display_->setText(texto(r));
    acumulado_ = r;
    pendiente_ = QChar();
    nuevo_ = true;
}

void TCalculadora::operacion(QChar op)
{
    // An operator typed straight after another only replaces it: 5 + * 3 gives 15. Otherwise the
    // waiting one is worked out first: 2 + 3 * 4 gives 20.
    if (!nuevo_ || pendiente_.isNull()) igual();
    pendiente_ = op;
    nuevo_ = true;
}

void TCalculadora::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const QChar c = t.isEmpty() ? QChar() : t.at(0);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Finishes the waiting operation before closing, as Calcular reads the display afterwards:
        // 2 + 3 Enter hands back 5.
        igual();
        accept();
    } else if (e->key() == Qt::Key_Escape) {
        reject();
    } else if (e->key() == Qt::Key_Backspace) {
        QString s = display_->text();
        s.chop(1);
        display_->setText(s.isEmpty() || s == QLatin1String("-") ? QStringLiteral("0") : s);
        // Even a result becomes a number being typed: 125 turns into 12 and the next digit follows
        // it.
        nuevo_ = false;
    } else if (c.isDigit()) {
        digito(c);
    } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        digito(QLatin1Char(','));
    } else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/')) {
        operacion(c);
    } else if (c == QLatin1Char('=')) {
        igual();
    } else {
        QDialog::keyPressEvent(e);
    }
}

}  // namespace platform::qt
