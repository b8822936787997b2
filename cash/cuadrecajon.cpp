/*
 * Turns the pieces typed into fifteen boxes into a drawer total in euros and pesetas. The
 * constructor creates the boxes, lays them out and then connects them, so that a change of text
 * runs Sumar, which reads each box through Piezas, multiplies by the value of the piece and fills
 * both totals and both labels. Names, captions, values and Cajas share one index from 0 to 14, so
 * an entry moved in one table has to move in the others.
 */
#include "cash/cuadrecajon.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/pesetas.h"

namespace cash::forms {

namespace {
const char* const kNombres[15] = {"A_M", "B_M", "C_M", "D_M", "E_M", "F_M", "G_M", "H_M",
                                  "I_M", "J_M", "K_M", "L_M", "M_M", "N_M", "O_M"};
const char* const kPiezas[15] = {"1 cént.", "2 cént.", "5 cént.", "10 cént.", "20 cént.", "50 cént.", "1 €",  "2 €",
                                 "5 €",     "10 €",    "20 €",    "50 €",     "100 €",    "200 €",    "500 €"};
}  // namespace

const std::array<std::int64_t, 15>& TCuadreCajon::Valores()
{
    // Ten-thousandths of a euro: 1 cent is 100 and the 500 euro note 5,000,000, so the sums stay
    // in whole numbers.
    static const std::array<std::int64_t, 15> v = {100,   200,    500,    1000,   2000,    5000,    10000,  20000,
                                                   50000, 100000, 200000, 500000, 1000000, 2000000, 5000000};
    return v;
}

TCuadreCajon::TCuadreCajon(QWidget* parent) : QWidget(parent)
{
    buildWidgets();
    buildLayout();
    buildConnections();
}

void TCuadreCajon::buildWidgets()
{
    for (int i = 0; i < 15; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kNombres[i]));
        e->setAlignment(Qt::AlignRight);
        Cajas[i] = e;
    }
    Label11 = new QLabel(QStringLiteral("0"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = new QLabel(QStringLiteral("0"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    btn_guardar_recuento = new QPushButton(QStringLiteral("Pulse para aqui para actualizar el recuento del dia"), this);
    btn_guardar_recuento->setObjectName(QStringLiteral("bsSkinButtonLabel1"));
    btn_guardar_recuento->setFlat(true);
    btn_imprimir_recuento = new QPushButton(QStringLiteral("Imprimir Resumen"), this);
    btn_imprimir_recuento->setObjectName(QStringLiteral("bsSkinButton3"));
}

void TCuadreCajon::buildLayout()
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Introduzca el número exacto de monedas y billetes que tiene en caja"), this));
    auto* g = new QGridLayout;
    for (int i = 0; i < 15; ++i) {
        // The eight coins fill the first pair of columns and the seven notes the second. Index 10,
        // the 20 euro note, goes to row 2 with its caption in column 2 and its box in column 3.
        const int columna = i < 8 ? 0 : 2;
        const int fila = i < 8 ? i : i - 8;
        g->addWidget(new QLabel(QString::fromUtf8(kPiezas[i]), this), fila, columna);
        g->addWidget(Cajas[i], fila, columna + 1);
    }
    v->addLayout(g);
    auto* totales = new QHBoxLayout;
    totales->addWidget(Label11);
    totales->addWidget(Label12);
    v->addLayout(totales);
    v->addWidget(btn_guardar_recuento);
    v->addWidget(btn_imprimir_recuento);
    v->addStretch();
    // Tab order follows the pieces, from the smallest coin up.
    for (int i = 1; i < 15; ++i) setTabOrder(Cajas[i - 1], Cajas[i]);
}

void TCuadreCajon::buildConnections()
{
    for (QLineEdit* e : Cajas) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { Sumar(); });
    }
}

bool TCuadreCajon::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key before the box handles it.
    if (event->type() == QEvent::KeyPress && Control_numerico(event)) return true;
    return QWidget::eventFilter(watched, event);
}

// Only Backspace and the digits reach a count box; keys that type nothing (moves, Tab,
// Enter) pass on.
bool TCuadreCajon::Control_numerico(QEvent* event) const
{
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Backspace) return false;
    const QString t = k->text();
    // Shortcuts such as Ctrl+V give no printable character, so pasting still works and a box can
    // receive text that is not a number.
    if (t.isEmpty() || !t.at(0).isPrint()) return false;
    return !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9');
}

int TCuadreCajon::Piezas(int caja) const
{
    bool ok = false;
    const int n = Cajas[caja]->text().trimmed().toInt(&ok);
    // Empty text, letters and numbers beyond the range of int fail the conversion and count as no
    // pieces.
    return ok ? n : 0;
}

void TCuadreCajon::Sumar()
{
    platform::Money total;
    // The product is taken in 64 bits: 500 notes of 500 euros are 2,500,000,000 units, more than a
    // 32-bit int holds.
    for (int i = 0; i < 15; ++i) total += platform::Money::fromRaw(static_cast<std::int64_t>(Piezas(i)) * Valores()[i]);
    TotalRecuento = total;
    TotalPesetas = platform::EurosAPesetas(total);
    Label11->setText(TextoGeneral(total) + QStringLiteral(" Eur."));
    Label12->setText(QString::number(TotalPesetas) + QStringLiteral(" Pts."));
}

void TCuadreCajon::RellenarVacias()
{
    // Each setText fires textChanged and so runs Sumar again; the totals stay the same, because an
    // empty box already counted as 0.
    for (QLineEdit* e : Cajas)
        if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
}

QString TCuadreCajon::TextoGeneral(platform::Money m)
{
    QString t = QString::fromStdString(m.toText());
    // Zeros are cut only behind a decimal point, so "100" keeps its own: "12.50" becomes "12,5"
    // and "12.00" becomes "12".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    if (t == QStringLiteral("-0")) t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

}  // namespace cash::forms
