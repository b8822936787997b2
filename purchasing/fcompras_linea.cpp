// The lines of the purchases form: the article looked up by its reference, code or
// barcode, its costs, discount, margin and sale prices entered box by box, and the line
// posted or dropped.
#include "purchasing/fcompras.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/values.h"
#include "platform/qt/messagebox.h"

#include "purchasing/articulocompra.h"
#include "purchasing/fcompras_comun.h"
#include "purchasing/lineacompra.h"
#include "purchasing/preciocompra.h"
#include "purchasing/tecleovalor.h"

namespace purchasing::forms {

using docmodel::Hallazgo;

using namespace compra;

// --- Line entry --------------------------------------------------------------------------

// Back to the quantity (Left, Up) the reference is not left.
void TF_Compras::salirReferencia()
{
    if (ocupado_ || !LineaEditando() || !enVentana() || QApplication::focusWidget() == CANTIDAD) return;
    if (avisoReferencia()->isVisible()) {
        enfocar(REFERENCIA);
        return;
    }
    std::string referencia;
    platform::guarded([&] {
        referencia = masters::AAnsi(DeAnsi(::AllTrim(S(det_, "REFERENCIA"))).toUpper());
        det_.FieldByName("REFERENCIA").SetAsString(referencia);
    });
    if (referencia.empty()) {
        enfocar(REFERENCIA);
        return;
    }
    if (referencia[0] == '*') bloquearLinea(false);  // the shop's own reference: its own description
    ocupado_ = true;
    const Hallazgo h = documento().salirReferencia(referencia).hallazgo;
    ocupado_ = false;
    if (h == Hallazgo::NoReferencia) {
        avisoNoEncontrada();
        mostrarProveedores(true);
        return;
    }
    // On to VALOR as the Tab out of the reference goes: its "S" shown selected.
    if (h != Hallazgo::Hallado) {
        enfocar(VALOR, Qt::TabFocusReason);
        return;
    }
    mostrarProveedores(false);
    if (rapido_) {
        pasarLinea(true);
        return;
    }
    calcularMargen(true);
    enfocar(VALOR, Qt::TabFocusReason);
}

void TF_Compras::llenarLinea(bool conPrecios)
{
    engine::TDvDbf& a = tablas().TB_ARTICULOS;
    LlenarLineaCompra(det_, a, conPrecios ? S(tablas().TB_REFERENCIA, "REFERENCIA") : S(a, "REFERENCIA"), conPrecios);
}

void TF_Compras::mostrarProveedores(bool limpiar)
{
    std::array<RanuraProveedor, 3> ranuras{};
    if (!limpiar && !platform::guarded([&] { ranuras = RanurasProveedor(tablas().TB_ARTICULOS); })) return;
    for (std::size_t i = 0; i < ranuras.size(); ++i) {
        if (limpiar) {
            for (QLabel* l : {lb_proveedor[i], lb_costo[i], lb_costoi[i]}) l->clear();
            continue;
        }
        lb_proveedor[i]->setText(DeAnsi(ranuras[i].nombre));
        // As plain numbers, with the program's decimal comma like every other amount.
        lb_costo[i]->setText(QString::fromStdString(platform::floatToStr(ranuras[i].costo)));
        lb_costoi[i]->setText(QString::fromStdString(platform::floatToStr(ranuras[i].costoConImpuesto)));
    }
}

void TF_Compras::calcularMargen(bool ambas)
{
    platform::guarded([&] { MargenLinea = MargenDeLinea(det_); });
    const QString t = QString::number(MargenLinea);
    if (ambas) margen_o->setText(t);
    margen_f->setText(t);
}

// VALOR takes "S" or "N" only, and "N" with Enter passes the line as the article filled it
// (purchasing/tecleovalor.h).
bool TF_Compras::teclaValor(const QKeyEvent& k)
{
    switch (TecleoValor(k.key(), k.modifiers(), k.text(), VALOR->text())) {
    case TeclaValor::Sigue: return false;
    case TeclaValor::Parada: return true;
    case TeclaValor::Marca: VALOR->setText(k.text().toUpper()); break;
    case TeclaValor::Pasa: CANTIDAD->setFocus(); break;
    }
    return true;
}

void TF_Compras::salirValor()
{
    if (ocupado_ || !enVentana()) return;
    if (VALOR->text().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) pasarLinea(true);
}

// A changed sale price sets the margin shown, and the last box passes the line whatever it
// held. A cost with no article before it: the reference first.
void TF_Compras::entrarCajaPrecio(std::size_t i)
{
    platform::guarded([&] { ValorEntrada[i] = Money::fromDouble(D(det_, CampoPrecio(kPreciosCompra[i]))); });
    if (i == 0 && REFERENCIA->text().trimmed().isEmpty()) enfocar(REFERENCIA);
}

void TF_Compras::salirCajaPrecio(std::size_t i)
{
    if (ocupado_ || !enVentana()) return;
    const PrecioCompra p = kPreciosCompra[i];
    bool pareja = false;
    platform::guarded([&] { pareja = SeguirPareja(det_, p, ValorEntrada[i]); });
    if (pareja && EsVenta(p)) calcularMargen(false);
    if (p == PrecioCompra::VentaConImpuesto) pasarLinea(true);
}

void TF_Compras::salirDto()
{
    if (ocupado_ || !enVentana()) return;
    if (DTO->text().trimmed().isEmpty()) DTO->setText(QStringLiteral("0"));
    const std::optional<Money> dto = LeerPorcentaje(DTO->text().toStdString());
    if (!dto) {
        MD()->Inform(QStringLiteral("Descuento no válido :\rEscriba el descuento como un número (por ejemplo 10 o 2,5)."));
        enfocar(DTO);
        return;
    }
    if (dto->raw() != 0) platform::guarded([&] { DescontarCosto(det_, *dto); });
}

void TF_Compras::salirMargen()
{
    if (ocupado_ || !enVentana()) return;
    const MargenTecleado m = MargenAlSalir(margen_f->text().toStdString(), margen_o->text().toStdString(),
                                           DTO->text().toStdString());
    if (!m.valido) {
        MD()->Inform(QStringLiteral("Beneficio no válido :\rEl % de beneficio debe ser un número entero."));
        enfocar(margen_f);
        return;
    }
    if (m.aplicar) platform::guarded([&] { VentaConMargen(det_, *m.aplicar); });
}

void TF_Compras::trasLinea()
{
    mostrarProveedores(true);
    for (QLineEdit* e : {DTO, margen_o, margen_f, VALOR}) e->clear();
}

// The search window is the form's own; the reference's leave waits while it is up.
QString TF_Compras::elegirReferencia()
{
    ocupado_ = true;
    const QString elegida = BuscarReferencia(*FB_Articulos);
    ocupado_ = false;
    return elegida;
}

// Ins in the reference box: a new article is added without leaving the purchase, and
// the line takes the article the form was left on.
void TF_Compras::nuevoArticulo()
{
    if (!LineaEditando()) return;
    ocupado_ = true;
    anidarArticulos([this] { llenarLinea(false); });
    ocupado_ = false;
    REFERENCIA->setFocus();
}

}  // namespace purchasing::forms
