/*
 * Builds the tariff listing's form and turns its boxes into a layout. `Listado` takes one of four
 * layouts by family kind and photo box, then points the cost and price elements at the table
 * fields that the tariff and the tax box call for. The tariff text is held to one digit from 0 to
 * 5 by the validator, and an empty one becomes 0 both when focus leaves the box and when the
 * layout is made.
 */
#include "reports/fimp_art1.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "reports/prn_art2.h"
#include "reports/prn_art2a.h"
#include "reports/prn_art2af.h"
#include "reports/prn_art2f.h"

namespace reports::forms {

namespace {

Miembro miembro(TF_IMP_ART1* form)
{
    Miembro m = MiembroDe(form, Variante::Tarifas);
    m.nombre = QStringLiteral("TF_IMP_ART1");
    m.titulo = QStringLiteral("Consultas Impresas \"Fichero de Articulos - Listado de Tarifas\"");
    m.pistaImprimir = QStringLiteral("Comenzar la Consulta Impresa Fichero de Artículos");
    return m;
}

// The caption is read as UTF-8, so it may carry accents; the object name has to stay plain
// Latin-1.
QCheckBox* casilla(QWidget* padre, const char* nombre, const char* texto)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

}  // namespace

TF_IMP_ART1::TF_IMP_ART1(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

void TF_IMP_ART1::construir()
{
    tarifa = new QLineEdit(QStringLiteral("0"), this);
    tarifa->setObjectName(QStringLiteral("tarifa"));
    tarifa->setMaxLength(1);
    tarifa->setFixedWidth(30);
    // The `?` accepts an empty text, so the digit can be deleted before another is typed; a 7 is
    // refused at the key.
    tarifa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-5]?")), tarifa));
    tarifa->installEventFilter(this);
    pn_datos = new CajasFiltro(this);
    d_costo = casilla(this, "d_costo", " Imprimir Costos");
    d_netos = casilla(this, "d_netos", " Imprimir Imp. Netos");
    fotos = casilla(this, "fotos", "Fotografias");

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Tarifa ......:"), this));
    fila->addWidget(tarifa);
    fila->addSpacing(20);
    fila->addWidget(d_costo);
    fila->addWidget(d_netos);
    fila->addWidget(fotos);
    fila->addStretch(1);
    // Below the bounds, above the buttons.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertWidget(2, pn_datos);
    todo->insertLayout(3, fila);
}

void TF_IMP_ART1::AlElegir(int)
{
    const bool digitos = Tipo() == TipoSeleccion::Codigo;
    for (QLineEdit* e : {EDIT1, EDIT2}) {
        // The old validator is kept because `setValidator` does not delete the one it replaces.
        // Without the delete below, each change of item would leave another one behind for as long
        // as the edit lives; deleting null does nothing.
        const QValidator* antes = e->validator();
        e->setValidator(digitos ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e)
                                : nullptr);
        delete antes;
    }
}

std::unique_ptr<report::Report> TF_IMP_ART1::Listado(engine::TDvDbf& articulos, int)
{
    // The kind decides the grouping, not the item number, so every item of the family kind gets a
    // grouped layout.
    const bool grupo = Tipo() == TipoSeleccion::Familia;
    std::unique_ptr<ListadoArticulos> r;
    if (fotos->isChecked()) {
        if (grupo) r = std::make_unique<Tprn_Articulos2aF>(articulos);
        else r = std::make_unique<Tprn_Articulos2F>(articulos);
    } else if (grupo) r = std::make_unique<Tprn_Articulos2a>(articulos);
    else r = std::make_unique<Tprn_Articulos2>(articulos);

    const bool netos = d_netos->isChecked();
    const bool costos = d_costo->isChecked();
    // `v_costo` and `valor` are used without a test, so a layout added here must contain both,
    // under these names.
    auto* costo = r->element<report::DataField>(QStringLiteral("v_costo"));
    // The cost follows the same tax box as the price below, which keeps the two columns
    // comparable.
    costo->field = netos ? QStringLiteral("costo_eu") : QStringLiteral("costoi_eu");
    costo->enabled = costos;
    // The heading's name is tried in both spellings, and one the layout does not have is skipped.
    for (const char* titulo : {"lb_costo", "lb_Costo"})
        if (auto* l = r->element<report::Label>(QString::fromLatin1(titulo))) l->enabled = costos;
    // A tariff box left empty (the print button takes no focus, so the box was never left)
    // lists tariff 0, as leaving the box would have made it.
    const QString t = tarifa->text().trimmed();
    auto* valor = r->element<report::DataField>(QStringLiteral("valor"));
    valor->mask = QStringLiteral("###,###,##0.000");
    // A "3" with the net box ticked asks for `CampoPrecio(3, true)`; an empty box with it unticked
    // asks for `CampoPrecio(0, false)`.
    valor->field = QString::fromStdString(CampoPrecio(t.isEmpty() ? 0 : t.toInt(), netos));
    return r;
}

void TF_IMP_ART1::onSearch()
{
    if (pn_datos->contiene(focusWidget())) buscar(EDIT2);
    else ConsultaImpresa::onSearch();
}

// The reset only changes the text; whether the event goes on to the box is still the base's
// answer.
bool TF_IMP_ART1::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the tariff empty puts "0" back.
    if (o == tarifa && e->type() == QEvent::FocusOut && tarifa->text().trimmed().isEmpty())
        tarifa->setText(QStringLiteral("0"));
    return ConsultaImpresa::eventFilter(o, e);
}

}  // namespace reports::forms
