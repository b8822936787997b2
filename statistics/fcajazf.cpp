/*
 * Sets up the sales summary between two dates that TResumenArticulos carries out, adding a
 * zero-price filter and a family box. The base class gets what is special to this form through
 * overridden methods: Opciones turns the widgets into the request, TextoTotal and LineaTotalTicket
 * word the total, and AjustarListado adapts the printed layout.
 */
#include "statistics/fcajazf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "statistics/prnz.h"

namespace statistics::forms {

namespace {

TResumenArticulos::Textos textos()
{
    return {QStringLiteral("Resumen de Ventas ( Z) Entre Fechas"),
            "Fact.S.",
            "Uds.Fact.S.",
            "PVP.Fact.S.",
            QStringLiteral("Resumen de Ventas"),
            QStringLiteral("(Resumen Entre Fechas (Z)"),
            16};
}

}  // namespace

Tf_cajazf::Tf_cajazf(QWidget* parent) : TResumenArticulos(LineasZ::Ventas, DisenoZ::Doce, textos(), parent), familia_(this)
{
    setObjectName(QStringLiteral("f_cajazf"));
    // Whatever an earlier run left is gone before the form shows.
    BorrarDatosZ(RutaZ());

    regalo = new QRadioButton(QStringLiteral("Solo artículos con PVP = 0 (Regalos / Promoción / Desgutación)"), this);
    regalo->setObjectName(QStringLiteral("regalo"));
    // With auto-exclusion on, a click could not clear a lone checked radio button; with it off,
    // the button toggles like a check box.
    regalo->setAutoExclusive(false);
    lb_familia = familia_.etiqueta;
    fam = familia_.fam;
    lb_todas_familias = new QLabel(QStringLiteral("Por defecto todas las Familias"), this);
    btn_buscar_familia = familia_.btn_buscar_familia;
    FBusca1 = familia_.FBusca1;

    auto* familia = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lb_familia, fam, btn_buscar_familia, lb_todas_familias})
        familia->addWidget(w);
    familia->addStretch();
    // Positions 1 and 2 place the filter and then the family row right after the first item of the
    // base form's body.
    Cuerpo()->insertWidget(1, regalo);
    Cuerpo()->insertLayout(2, familia);
    VigilarTeclas();
}

bool Tf_cajazf::Tallas() const { return shell::fMenu && shell::fMenu->OpcionesGenerales.En(14) == 'S'; }

// A bad family returns false before regalo and tallas are set, so the request is complete only
// when the result is true.
bool Tf_cajazf::Opciones(PeticionZ& p)
{
    if (!LeerFamilia(fam->text().toStdString(), p.familia)) {
        platform::qt::MD()->MessageDlg(QString::fromStdString(TextoFamiliaMal()), platform::qt::mtError, platform::qt::mbOK);
        fam->setFocus();
        return false;
    }
    p.regalo = regalo->isChecked();
    p.tallas = Tallas();
    return true;
}

QString Tf_cajazf::TextoTotal() const
{
    return QStringLiteral("Total Ventas : ") + QString::fromStdString(::Str(Total().toDouble(), 9, 2));
}

QString Tf_cajazf::LineaTotalTicket() const { return QString(16, u' ') + TextoTotal(); }

// Uses the same test as Opciones, so the layout and the request agree on sizes and colours while
// the option stays unchanged.
void Tf_cajazf::AjustarListado(Tprn_z& listado) { listado.TallasYColores(Tallas()); }

}  // namespace statistics::forms
