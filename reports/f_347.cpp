/*
 * Lets the user type a threshold and shows two client lists as aligned plain text. The constructor
 * builds the widgets and ties the buttons to Btn_aceptarClick and onLeave. A click empties both
 * panes, turns the typed text into a number and has Calcular347 compute both lists in one call;
 * llenar then writes each list into its pane through Linea and LineaTotal. Between runs the dialog
 * keeps only what its widgets show, so each click starts from the threshold typed at that moment.
 */
#include "reports/f_347.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "documents/etiquetasimpuesto.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/messagebox.h"
#include "reports/boton.h"
#include "reports/modelo347.h"

namespace reports::forms {

namespace {

const QString kSeparador = QStringLiteral("   /   ");

QPlainTextEdit* panel(QWidget* padre, const char* nombre)
{
    auto* m = new QPlainTextEdit(padre);
    m->setObjectName(QString::fromLatin1(nombre));
    m->setReadOnly(true);
    // Read by keyboard as well: Ctrl+End, PgDn and the arrows move through the lines.
    m->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A wrapped client line would break the columns, so long lines run on and are reached with the
    // horizontal bar.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fixed pitch, so the columns of the lines stand under each other.
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return m;
}

// An amount as its shortest decimal text: decimal comma, no thousands separator, no
// trailing zeros (3500,5; 4000).
QString cifra(platform::Money m) { return documents::TextoTasa(m.raw()); }

}  // namespace

TF347::TF347(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TF347"));
    setWindowTitle(QStringLiteral("Modelo 347 "));
    auto* rotulo = new QLabel(QStringLiteral("Imp. mayor a :"), this);
    ed_umbral = new QLineEdit(QStringLiteral("3000,06"), this);
    ed_umbral->setObjectName(QStringLiteral("bsSkinNumericEdit1"));
    // At most nine whole digits, then a comma or point with up to two decimals. The pattern also
    // matches empty text and a lone comma, so passing it does not prove there is a number;
    // Btn_aceptarClick still handles a failed conversion.
    ed_umbral->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}([,.][0-9]{0,2})?")), this));
    ed_umbral->setFixedWidth(100);
    ed_umbral->setAlignment(Qt::AlignRight);
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("bsSkinPageControl1"));
    MEMO1 = panel(this, "MEMO1");
    MEMO2 = panel(this, "MEMO2");
    paginas->addTab(MEMO1, QStringLiteral("Ticket"));
    paginas->addTab(MEMO2, QStringLiteral("Albaranes"));
    pn_proceso = new QLabel(QStringLiteral("Procesando..."), this);
    pn_proceso->setObjectName(QStringLiteral("pn_proceso"));
    pn_proceso->setAlignment(Qt::AlignCenter);
    pn_proceso->hide();
    Btn_aceptar = Boton(this, "Btn_aceptar", "Enter", "Obtener las relaciones de clientes");
    Btn_cancelar = Boton(this, "Btn_cancelar", "Esc", "Salir del módulo actual y volver al Menú Principal");
    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(Btn_cancelar, &QPushButton::clicked, this, [this] { onLeave(); });

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(rotulo);
    arriba->addWidget(ed_umbral);
    arriba->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(pn_proceso, 1);
    botones->addWidget(Btn_aceptar);
    botones->addWidget(Btn_cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(paginas, 1);
    todo->addLayout(botones);
    resize(780, 480);
}

// The code is padded to 8 characters but never cut, so a longer one shifts the rest of its line.
// Tax number and name are padded and also cut, at 13 and 35, which keeps the first amount in its
// column. The amounts are not padded: the second starts wherever the first ends.
QString TF347::Linea(const Cliente347& c)
{
    return QString::number(c.codigo).leftJustified(8) + kSeparador +
           masters::DeAnsi(platform::trimBlanks(c.cif)).leftJustified(13, QLatin1Char(' '), true) + kSeparador +
           masters::DeAnsi(c.nombre).leftJustified(35, QLatin1Char(' '), true) + kSeparador + cifra(c.importe) + kSeparador +
           cifra(c.total);
}

QString TF347::LineaTotal(platform::Money total) { return QStringLiteral("Total Imp. : ") + cifra(total); }

// Replaces the whole text of the pane. The total comes from the relation and is not added up here;
// with no clients the pane holds the total line alone.
void TF347::llenar(QPlainTextEdit* memo, const Relacion347& r)
{
    QStringList lineas;
    for (const Cliente347& c : r.clientes) lineas << Linea(c);
    lineas << LineaTotal(r.total);
    memo->setPlainText(lineas.join(QLatin1Char('\n')));
}

// The panes are emptied before the threshold is read, so after a rejected text or a failed
// calculation they stay blank and do not show lists made for an earlier threshold.
bool TF347::Btn_aceptarClick()
{
    MEMO1->clear();
    MEMO2->clear();
    const QString texto = ed_umbral->text().trimmed();
    double umbral = 0;
    try {
        umbral = platform::strToFloat(masters::AAnsi(texto));
    } catch (const platform::EConvertError&) {
        platform::qt::MD()->MessageDlg(QStringLiteral("'%1' no es un importe válido").arg(texto), platform::qt::mtError,
                                       platform::qt::mbOK);
        ed_umbral->setFocus();
        return false;
    }
    pn_proceso->show();
    // The calculation below keeps the event loop waiting, and show() only schedules the painting;
    // without this call the label could be hidden again before it was ever drawn.
    pn_proceso->repaint();
    Modelo347 m;
    const bool hecho = platform::guarded(
        [&m, umbral] { m = Calcular347(*datamodel::DM_TABLAS, platform::Money::fromDouble(umbral)); });
    if (hecho) {
        llenar(MEMO1, m.tickets);
        llenar(MEMO2, m.albaranes);
    }
    pn_proceso->hide();
    return hecho;
}

// The button and Esc both end here with Accepted, so the dialog's result does not tell whether any
// list was obtained.
void TF347::onLeave() { done(QDialog::Accepted); }

}  // namespace reports::forms
