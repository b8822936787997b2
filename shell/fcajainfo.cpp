/*
 * Builds the cash-count panel and keeps its two totals current. LlenarPanelCaja creates one box
 * per entry of kPiezas and ties its text changes to Sumar, which finds the boxes and labels again
 * by object name, adds everything up as whole ten-thousandths of a euro and writes both labels.
 * The boxes themselves hold the counts, so there is no other state to keep in step.
 */
#include "shell/fcajainfo.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "platform/core/pesetas.h"
#include "platform/qt/messagebox.h"

namespace shell {

namespace {

// `caja` is the object name of the piece's box: LlenarPanelCaja sets it and Sumar looks it up,
// without a null test, so each entry needs its box.
struct Pieza {
    const char* caja;
    std::int64_t diezmilesimas;  // one piece, in ten-thousandths of a euro
    const char* texto;
};

// In tab order; four columns: 0.01-0.10, 0.20-2, 5-50, 100-500.
constexpr std::array<Pieza, 15> kPiezas = {{{"A", 100, "0,01"},
                                            {"B", 200, "0,02"},
                                            {"C", 500, "0,05"},
                                            {"D", 1000, "0,10"},
                                            {"E", 2000, "0,20"},
                                            {"F", 5000, "0,50"},
                                            {"G", 10000, "1"},
                                            {"H", 20000, "2"},
                                            {"I", 50000, "5"},
                                            {"J", 100000, "10"},
                                            {"K", 200000, "20"},
                                            {"L", 500000, "50"},
                                            {"M", 1000000, "100"},
                                            {"N", 2000000, "200"},
                                            {"O", 5000000, "500"}}};
// Runs parallel to kPiezas, one grid column group per piece; a piece added there needs its entry
// here, with a value from 0 to 3.
constexpr int kColumna[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};

// Control_numericos: only digits and backspace are typed; other characters (letters,
// signs, blanks) are discarded; Tab, Enter and the moving keys pass.
class SoloDigitos : public QObject {
public:
    using QObject::QObject;
    // Returning true discards the key, false lets the box have it. Only key presses are judged, so
    // text that arrives otherwise, such as a paste from the mouse menu, is first checked in Sumar.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        // Moving keys carry no text; this test must stay ahead of front(), which needs a non-empty
        // string.
        if (k->key() == Qt::Key_Backspace || k->text().isEmpty()) return false;
        const QChar c = k->text().front();
        // Control characters, such as those of Tab and Enter, are not printable and go through.
        if (!c.isPrint()) return false;
        return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
};

// Sumar: every box read again; a count a 32-bit number cannot hold is refused with the
// conversion error and leaves the labels as they were.
void Sumar(QFrame* panel)
{
    std::int64_t total = 0;
    for (const Pieza& p : kPiezas) {
        const auto* caja = panel->findChild<QLineEdit*>(QLatin1String(p.caja));
        const QString texto = caja->text().trimmed();
        // An empty box counts as no pieces; toInt would report it as an error.
        if (texto.isEmpty()) continue;
        bool ok = false;
        // 2147483647 is the largest count accepted; one more clears `ok`.
        const int piezas = texto.toInt(&ok);
        if (!ok) {
            platform::qt::MD()->MessageDlg(QStringLiteral("'%1' is not a valid integer value").arg(texto),
                                           platform::qt::mtError, platform::qt::mbOK);
            return;
        }
        // Widened before multiplying, as 500 notes of 500 euros already make 2500000000, beyond 32
        // bits.
        total += static_cast<std::int64_t>(piezas) * p.diezmilesimas;
    }
    panel->findChild<QLabel*>(QStringLiteral("Label11"))->setText(TextoEuros(total));
    panel->findChild<QLabel*>(QStringLiteral("Label5"))->setText(TextoPesetas(total));
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    return l;
}

}  // namespace

// Splits the total into euros and a four-digit remainder, then drops the trailing zeros. 20500
// gives "2" and "0500", cut to "05", so "2,05 €"; without the padding it would read "2,5 €".
QString TextoEuros(std::int64_t t)
{
    const bool negativo = t < 0;
    const std::uint64_t a = negativo ? static_cast<std::uint64_t>(-t) : static_cast<std::uint64_t>(t);
    QString texto = QString::number(a / 10000);
    QString decimales = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    // A whole amount has lost all four decimals by now and takes no comma: 10000 reads "1 €".
    if (!decimales.isEmpty()) texto += QLatin1Char(',') + decimales;
    return (negativo ? QStringLiteral("-") : QString()) + texto + QStringLiteral(" €");
}

QString TextoPesetas(std::int64_t t)
{
    // The ten-thousandths enter Money as its raw value, so no floating-point step comes before the
    // conversion.
    return QString::number(static_cast<long long>(platform::EurosAPesetas(platform::Money::fromRaw(t)))) +
           QStringLiteral(" Ptas");
}

void LlenarPanelCaja(QFrame* panel)
{
    // The layout set on the next line marks the panel as filled, so a second call keeps the boxes
    // and their counts.
    if (!panel || panel->layout()) return;
    auto* todo = new QVBoxLayout(panel);
    todo->addWidget(etiqueta(panel, nullptr, QStringLiteral("Euro Calculador - Utilidad para el Cuadre de Cajas")));
    todo->addWidget(
        etiqueta(panel, nullptr,
                 QStringLiteral("Introduzca el número exacto de monedas y billetes que tiene actualmente en la caja")));
    todo->addWidget(
        etiqueta(panel, nullptr,
                 QStringLiteral("[ Se puede acceder a esta pantalla pulsando simultaneamente las teclas CTRL + C ]")));
    auto* rejilla = new QGridLayout;
    auto* filtro = new SoloDigitos(panel);
    QWidget* anterior = nullptr;
    // Next free row of each column group. Box E, the first of group 1, lands in row 0 with its
    // label in grid column 2 and itself in column 3.
    int fila[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < kPiezas.size(); ++i) {
        auto* caja = new QLineEdit(panel);
        caja->setObjectName(QLatin1String(kPiezas[i].caja));
        caja->installEventFilter(filtro);
        const int col = kColumna[i];
        rejilla->addWidget(etiqueta(panel, nullptr, QString::fromUtf8(kPiezas[i].texto) + QStringLiteral(" €")), fila[col],
                           col * 2);
        // The row advances here, after the label has used it, so both share one row.
        rejilla->addWidget(caja, fila[col]++, col * 2 + 1);
        if (anterior) QWidget::setTabOrder(anterior, caja);
        anterior = caja;
        // Sumar reads all the boxes whichever one changed; no text is set while building, so it
        // first runs when boxes and labels all exist.
        QObject::connect(caja, &QLineEdit::textChanged, panel, [panel] { Sumar(panel); });
    }
    todo->addLayout(rejilla);
    auto* resultados = new QHBoxLayout;
    resultados->addWidget(etiqueta(panel, "Label11", QStringLiteral("0")));
    resultados->addWidget(etiqueta(panel, "Label5", QStringLiteral("0")));
    todo->addLayout(resultados);
    auto* cerrar = new QPushButton(QStringLiteral("  &Cerrar"), panel);
    cerrar->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    cerrar->setToolTip(QStringLiteral("Cerrar la Utilidad de Cuadre de Caja"));
    cerrar->setAutoDefault(false);
    // Hiding keeps the boxes alive, and with them the counts.
    QObject::connect(cerrar, &QPushButton::clicked, panel, [panel] { panel->hide(); });
    todo->addWidget(cerrar);
}

}  // namespace shell
