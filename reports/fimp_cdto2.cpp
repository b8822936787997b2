/*
 * Previews the pending delivery notes from the credit-sale header table of the data module, in the
 * order the user picks. Choosing a radio button sets the table's tag at once through elegir(), so
 * Imprimir() just runs the report on the table as it stands. The first showing ticks item 0, which
 * sends the same signal and so asks for the number order before the user has chosen anything. The
 * form closes after a print without error and stays open after a failed one.
 */
#include "reports/fimp_cdto2.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "datamodel/opciones.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "reports/consultaimpresa.h"
#include "reports/prn_rcdto.h"

namespace reports::forms {

TF_IMP_ACDTO1::TF_IMP_ACDTO1(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TF_IMP_ACDTO1"));
    setWindowTitle(QStringLiteral("\"Albaranes  Ptes.Facturar\""));
    Seleccion = new QGroupBox(QStringLiteral("Selección"), this);
    Seleccion->setObjectName(QStringLiteral("seleccion"));
    grupo_ = new QButtonGroup(this);
    auto* items = new QVBoxLayout(Seleccion);
    int n = 0;
    for (const char* texto : {"por &Nº Factura", "por &Fecha"}) {
        auto* r = new QRadioButton(QString::fromUtf8(texto), Seleccion);
        r->setObjectName(QStringLiteral("seleccion_%1").arg(n));
        // The ids 0 and 1 follow the order of the texts, and elegir() depends on them.
        grupo_->addButton(r, n++);
        items->addWidget(r);
    }
    // A change of choice toggles two buttons; the one being switched off is ignored, so the tag is
    // set once.
    connect(grupo_, &QButtonGroup::idToggled, this, [this](int id, bool elegido) {
        if (elegido) elegir(id);
    });
    std::tie(Btn_Imprimir, btn_salir) = BotonesConsulta(
        this, QStringLiteral("Btn_Imprimir"), QStringLiteral("Iniciar la Consulta Impresa Albaranes Ptes. de Facturar"));
    btn_salir->setToolTip(QString());
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Btn_Imprimir);
    botones->addWidget(btn_salir);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Seleccion);
    todo->addLayout(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);
}

void TF_IMP_ACDTO1::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Later showings keep the user's choice.
    if (mostrado_) return;
    mostrado_ = true;
    grupo_->button(0)->setChecked(true);
    grupo_->button(0)->setFocus();
}

void TF_IMP_ACDTO1::elegir(int item)
{
    engine::TDvDbf& notas = datamodel::DM_TABLAS->TB_CDTO_CAB;
    platform::guarded([&notas, item] { notas.SetOrderToTag(item == 1 ? "DATOS_2" : "DATOS_1"); });
}

void TF_IMP_ACDTO1::Imprimir()
{
    const bool impreso = platform::guarded([this] {
        const auto& menu = masters::Menu();
        // The report lives on the stack, so the preview must be done with it when ShowModal
        // returns.
        Tprn_r_Cdto listado(datamodel::DM_TABLAS->TB_CDTO_CAB);
        listado.Titulo(QStringLiteral("Relación de Albaranes de Crédito Ptes. Facturar"));
        listado.Impuestos(menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto), menu.TiposIva);
        listado.ImprimirLogotipo = false;
        datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
    });
    if (impreso) onLeave();
}

void TF_IMP_ACDTO1::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        Imprimir();
        return;
    }
    TFormBase::keyPressEvent(e);
}

// Leaving gives Accepted just as printing does, so the dialog's result does not tell the two
// apart.
void TF_IMP_ACDTO1::onLeave() { done(QDialog::Accepted); }

}  // namespace reports::forms
