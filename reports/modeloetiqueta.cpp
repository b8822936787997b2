/*
 * Shows the drop-down of label layouts and creates the report for the item chosen. The link
 * between the two is the item's position, which Crear passes to CrearEtiqueta.
 */
#include "reports/modeloetiqueta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "reports/prn_label_art.h"
#include "reports/prn_label_eti.h"
#include "reports/prn_label_super.h"

namespace reports::forms {

CajaEtiqueta::CajaEtiqueta(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pn_etiqueta"));
    Seleccion1 = new QComboBox(this);
    Seleccion1->setObjectName(QStringLiteral("Seleccion1"));
    Seleccion1->setEditable(false);
    // The order is fixed by CrearEtiqueta, which goes by index: a new item belongs at the end,
    // with its own case there.
    Seleccion1->addItems({QStringLiteral("Articulos"), QStringLiteral("Cod. Barras"), QStringLiteral("Etiquetas Super")});
    Seleccion1->setCurrentIndex(0);
    auto* rotulo = new QLabel(QStringLiteral("Etiqueta :"), this);
    rotulo->setBuddy(Seleccion1);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(rotulo);
    fila->addWidget(Seleccion1);
    fila->addStretch(1);
}

std::unique_ptr<EtiquetaArticulo> CajaEtiqueta::Crear(engine::TDvDbf& articulos) const
{
    return CrearEtiqueta(Seleccion1->currentIndex(), articulos);
}

std::unique_ptr<EtiquetaArticulo> CrearEtiqueta(int modelo, engine::TDvDbf& articulos)
{
    // Items 1 and 2 are tested; any other value, including the -1 of a combo box with no
    // selection, gives Tlabel_eti, so the result is never null.
    if (modelo == 1) return std::make_unique<Tlabel_art>(articulos);
    if (modelo == 2) return std::make_unique<Tlabel_super>(articulos);
    return std::make_unique<Tlabel_eti>(articulos);
}

}  // namespace reports::forms
