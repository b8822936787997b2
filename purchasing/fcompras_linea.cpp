// The lines of the purchases form: the article looked up by its reference, code or
// barcode, its costs, discount, margin and sale prices entered box by box, and the line
// posted or dropped.
#include "purchasing/fcompras.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/avisoreferencia.h"
#include "masters/anidado.h"
#include "masters/ffarticulos.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/values.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"

#include "purchasing/articulocompra.h"
#include "purchasing/fcompras_comun.h"
#include "purchasing/preciocompra.h"

namespace purchasing::forms {

using documents::forms::MostrarAvisoReferencia;

using namespace compra;

// --- Line entry --------------------------------------------------------------------------

void TF_Compras::EntrarReferencia()
{
    if (mode() != Mode::Edicion) return;
    DESCRIPCIO->setReadOnly(true);
    DESCRIPCIO->setFocusPolicy(Qt::NoFocus);
    platform::guarded([&] {
        engine::TDvDbf& det = Det();
        if (det.State() == DataSetState::Browse && !det.IsEmpty()) det.Edit();
        if (editando(det) && D(det, "CANTIDAD") == 0) det.FieldByName("CANTIDAD").SetAsFloat(1);
    });
}

void TF_Compras::salirReferencia()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    QWidget* destino = QApplication::focusWidget();
    if (destino == CANTIDAD) return;
    if (pn_Ref->isVisible()) {
        enfocar(REFERENCIA);
        return;
    }
    std::string referencia;
    platform::guarded([&] {
        referencia = masters::AAnsi(DeAnsi(::AllTrim(S(Det(), "REFERENCIA"))).toUpper());
        Det().FieldByName("REFERENCIA").SetAsString(referencia);
    });
    if (referencia.empty()) {
        enfocar(REFERENCIA);
        return;
    }
    if (referencia[0] == '*') {
        // The shop's own reference: this line carries its own description.
        DESCRIPCIO->setReadOnly(false);
        DESCRIPCIO->setFocusPolicy(Qt::StrongFocus);
    }
    elegirReferencia(referencia);
}

void TF_Compras::llenarDesdeArticulo(bool conPrecios)
{
    datamodel::TDM_TABLAS& dm = tablas();
    engine::TDvDbf& a = dm.TB_ARTICULOS;
    engine::TDvDbf& det = Det();
    det.FieldByName("CODIGO").SetAsInteger(I(a, "CODIGO"));
    det.FieldByName("FAMILIA").SetAsInteger(I(a, "FAMILIA"));
    det.FieldByName("REFERENCIA").SetAsString(conPrecios ? S(dm.TB_REFERENCIA, "REFERENCIA") : S(a, "REFERENCIA"));
    det.FieldByName("DESCRIPCIO").SetAsString(S(a, "DESCRIPCIO"));
    det.FieldByName("COSTO_EU").SetAsFloat(D(a, "COSTO_EU"));
    if (!conPrecios) return;
    det.FieldByName("IVA").SetAsInteger(I(a, "IVA"));
    det.FieldByName("COSTOI_EU").SetAsFloat(D(a, "COSTOI_EU"));
    det.FieldByName("VENTAO_EU").SetAsFloat(D(a, "PVP0_EU"));
    det.FieldByName("VENTAF_EU").SetAsFloat(D(a, "PVP_EU"));
    det.FieldByName("VENTAFI_EU").SetAsFloat(D(a, "PVP0_EU"));
}

void TF_Compras::mostrarProveedores(bool limpiar)
{
    static const char* const nombres[] = {"DPROVEEDOR", "DPROVEEDOR1", "DPROVEEDOR2"};
    static const char* const costos[] = {"CT_1", "CT_2", "CT_3"};
    static const char* const costosI[] = {"CT_1I", "CT_2I", "CT_3I"};
    engine::TDvDbf& a = tablas().TB_ARTICULOS;
    for (std::size_t i = 0; i < 3; ++i) {
        if (limpiar) {
            for (QLabel* l : {lb_proveedor[i], lb_costo[i], lb_costoi[i]}) l->clear();
            continue;
        }
        platform::guarded([&] {
            lb_proveedor[i]->setText(DeAnsi(::AllTrim(S(a, nombres[i]))));
            // As plain numbers, with the program's decimal comma like every other amount.
            lb_costo[i]->setText(QString::fromStdString(platform::floatToStr(D(a, costos[i]))));
            lb_costoi[i]->setText(QString::fromStdString(platform::floatToStr(D(a, costosI[i]))));
        });
    }
}

void TF_Compras::elegirReferencia(const std::string& referencia)
{
    datamodel::TDM_TABLAS& dm = tablas();
    bool hallada = false, articulo = false;
    platform::guarded([&] {
        hallada = dm.TB_REFERENCIA.FindExact(::PadR(referencia, 13));
        if (!hallada) return;
        articulo = dm.TB_ARTICULOS.FindExact(::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")));
        if (articulo) llenarDesdeArticulo(true);
    });
    if (!hallada) {
        avisoNoEncontrada();
        return;
    }
    if (!articulo) return;
    mostrarProveedores(false);
    if (rapido_) {
        pasarLinea();
        return;
    }
    calcularMargen(true);
    enfocar(VALOR);
}

void TF_Compras::avisoNoEncontrada()
{
    MostrarAvisoReferencia(pn_Ref, this);
    platform::guarded([&] { Det().FieldByName("REFERENCIA").SetAsString(""); });
    REFERENCIA->clear();
    DESCRIPCIO->setReadOnly(true);
    DESCRIPCIO->setFocusPolicy(Qt::NoFocus);
    mostrarProveedores(true);
    enfocar(REFERENCIA);
}

void TF_Compras::ocultarAviso()
{
    pn_Ref->hide();
    REFERENCIA->clear();
    REFERENCIA->setFocus();
}

void TF_Compras::calcularMargen(bool ambas)
{
    MargenLinea = purchasing::MargenLinea(campo("COSTO_EU"), campo("VENTAF_EU"));
    const QString t = QString::number(MargenLinea);
    if (ambas) margen_o->setText(t);
    margen_f->setText(t);
}

void TF_Compras::salirValor()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    if (VALOR->text().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0) pasarLinea();
}

long long TF_Compras::tipoIva() { return campo("IVA").raw() / 10000; }

bool TF_Compras::cuadrarPrecio(const char* caja, const char* pareja, Money entrada, bool anadir, Money tasa)
{
    const Money valor = campo(caja);
    if (valor == entrada && campo(pareja).raw() != 0) return false;
    ponerCampo(caja, valor);
    ponerCampo(pareja, anadir ? masters::ConImpuesto(valor, tasa) : masters::SinImpuesto(valor, tasa));
    return true;
}

void TF_Compras::salirCosto()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    cuadrarPrecio("COSTO_EU", "COSTOI_EU", ValorEntrada[0], true, masters::TasaCosto(tipoIva()));
}

void TF_Compras::salirCostoI()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    cuadrarPrecio("COSTOI_EU", "COSTO_EU", ValorEntrada[1], false, masters::TasaCosto(tipoIva()));
}

void TF_Compras::salirDto()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    if (DTO->text().trimmed().isEmpty()) DTO->setText(QStringLiteral("0"));
    const std::optional<Money> dto = LeerPorcentaje(DTO->text().toStdString());
    if (!dto) {
        informar(QStringLiteral("Descuento no válido :\rEscriba el descuento como un número (por ejemplo 10 o 2,5)."));
        enfocar(DTO);
        return;
    }
    if (dto->raw() == 0) return;
    const Money costo = ConDescuento(campo("COSTO_EU"), *dto);
    ponerCampo("COSTO_EU", costo);
    // The discounted cost takes the tax alone, never the surcharge.
    ponerCampo("COSTOI_EU", masters::ConImpuesto(costo, masters::TasaIva(tipoIva())));
}

void TF_Compras::salirMargen()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    const std::optional<long long> margen = LeerMargen(margen_f->text().toStdString());
    if (!margen) {
        informar(QStringLiteral("Beneficio no válido :\rEl % de beneficio debe ser un número entero."));
        enfocar(margen_f);
        return;
    }
    const std::optional<Money> dto = LeerPorcentaje(DTO->text().toStdString());
    const bool conDto = dto && dto->raw() != 0;
    if (!conDto && (*margen == 0 || margen_f->text().trimmed() == margen_o->text().trimmed())) return;
    const Money venta = masters::ConImpuesto(campo("COSTO_EU"), Money::fromRaw(*margen * 10000));
    ponerCampo("VENTAF_EU", venta);
    ponerCampo("VENTAFI_EU", masters::ConImpuesto(venta, masters::TasaIva(tipoIva())));
}

void TF_Compras::salirVenta()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    if (cuadrarPrecio("VENTAF_EU", "VENTAFI_EU", ValorEntrada[2], true, masters::TasaIva(tipoIva()))) calcularMargen(false);
}

void TF_Compras::salirVentaI()
{
    if (ocupado_ || !lineaEditando() || !enFormulario()) return;
    if (cuadrarPrecio("VENTAFI_EU", "VENTAF_EU", ValorEntrada[3], false, masters::TasaIva(tipoIva()))) calcularMargen(false);
    pasarLinea();
}

// The line posted; a new one follows. A line the data module refuses stays on screen.
void TF_Compras::pasarLinea()
{
    engine::TDvDbf& det = Det();
    ocupado_ = true;
    const bool hecho = platform::guarded([&] {
        det.Post();
        if (editando(det)) platform::Abort();  // refused by the line rules
    });
    if (hecho) {
        mostrarProveedores(true);
        FiltroDetalles();
        tablas().SiguienteLineaCompra();
        FiltroDetalles();
        platform::guarded([&] { det.Append(); });
        for (QLineEdit* e : {DTO, margen_o, margen_f, VALOR}) e->clear();
    }
    ocupado_ = false;
    enfocar(hecho ? static_cast<QWidget*>(CANTIDAD) : static_cast<QWidget*>(REFERENCIA));
}

void TF_Compras::descartarLinea()
{
    platform::guarded([&] {
        if (editando(Det())) Det().Cancel();
    });
}

void TF_Compras::btn_finClick()
{
    ocupado_ = true;
    descartarLinea();
    PN_CABECERA->setEnabled(false);
    rejilla->setEnabled(true);
    platform::guarded([&] {
        if (editando(Cab())) Cab().Post();
    });
    // A header that cannot be posted is given up rather than left half-written.
    platform::guarded([&] {
        if (editando(Cab())) Cab().Cancel();
    });
    AccionCompra.clear();
    modoConsulta();
    FiltroDetalles();
    ocupado_ = false;
    if (Menu().FocoInsertar) btn_insertar->setFocus();
    else setFocus();
}

void TF_Compras::borrarLinea()
{
    if (Det().IsEmpty() && !lineaEditando()) return;
    QString descripcion;
    platform::guarded([&] { descripcion = DeAnsi(::AllTrim(S(Det(), "DESCRIPCIO"))); });
    ocupado_ = true;
    const bool si = MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar el Articulo : \r") + descripcion);
    if (si)
        platform::guarded([&] {
            engine::TDvDbf& det = Det();
            if (editando(det)) det.Post();
            det.Delete();
        });
    tablas().SiguienteLineaCompra();
    ocupado_ = false;
    CANTIDAD->setFocus();
}

void TF_Compras::moverLinea(int paso)
{
    if (Cab().IsEmpty()) return;
    ocupado_ = true;
    platform::guarded([&] {
        engine::TDvDbf& det = Det();
        if (editando(det)) det.Cancel();
        if (paso < 0) det.Prior();
        else det.Next();
    });
    ocupado_ = false;
    if (PN_LINEA->isVisible()) CANTIDAD->setFocus();
}

void TF_Compras::BuscarArticulo()
{
    if (!lineaEditando() && mode() != Mode::Edicion) return;
    ocupado_ = true;
    const QString elegida = BuscarReferencia(*FB_Articulos);
    ocupado_ = false;
    if (!elegida.isEmpty() && lineaEditando())
        platform::guarded([&] {
            datamodel::TDM_TABLAS& dm = tablas();
            if (dm.TB_REFERENCIA.FindExact(::PadR(masters::AAnsi(elegida), 13)) &&
                dm.TB_ARTICULOS.FindExact(::AllTrim(S(dm.TB_REFERENCIA, "CODIGO")))) {
                Det().FieldByName("REFERENCIA").SetAsString(S(dm.TB_REFERENCIA, "REFERENCIA"));
                mostrarProveedores(false);
            }
        });
    REFERENCIA->setFocus();
}

// Ins in the reference box: a new article is added without leaving the purchase, and
// the line takes the article the form was left on.
void TF_Compras::nuevoArticulo()
{
    if (!lineaEditando()) return;
    ocupado_ = true;
    masters::forms::AbrirAnidado([this] { return new masters::forms::TF_Articulos(this); });
    datamodel::TDM_TABLAS& dm = tablas();
    platform::guarded([&] {
        if (lineaEditando() && !dm.TB_ARTICULOS.IsEmpty()) llenarDesdeArticulo(false);
    });
    platform::guarded([&] {
        dm.TB_ARTICULOS.Close();
        dm.TB_ARTICULOS.Open();
        dm.TB_ARTICULOS.SetOrderToTag("Datos_a1");
    });
    ocupado_ = false;
    REFERENCIA->setFocus();
}

}  // namespace purchasing::forms
