// Finding an article from the reference box without leaving the sale: the reference
// search (F10, the search button, a double click on the cash screen), the article form
// opened to create or look up an article, and the articles table given back on its code
// tag. No fill completes the line: leaving the reference prices it again by the full rule.
#include <QFrame>
#include <QLabel>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "documents/lineapresupuesto.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/core/formats.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

constexpr int kSeccionArticulos = 1;
constexpr int kMantenimientoArticulos = 1;
// The provisional article search (the price check), registered past the section's
// sub-buttons for the screens that open it from a key.
constexpr int kBusquedaProvisional = 9;

QString importe(double v) { return QString::fromStdString(platform::formatFloat("#,##0.00", v)).rightJustified(8); }

}  // namespace

std::vector<TfVenta::ColumnaArticulo> TfVenta::ColumnasArticulos() const
{
    std::vector<ColumnaArticulo> columnas;
    for (const documents::ColumnaBusqueda& c : columnasArticulos_)
        columnas.push_back({c.campo, c.titulo, c.tipo, c.indice, c.ancho.toInt()});
    return columnas;
}

QString TfVenta::BuscarArticulo()
{
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca_art"));
    return documents::Buscar(busca, menu_.DirDatos, QStringLiteral("Búsqueda en el Fichero de Artículos"),
                             QStringLiteral("DATOS_R.DBF"), QStringLiteral("REFERENCIA"), columnasArticulos_);
}

void TfVenta::BuscarReferencia(OrigenBusqueda origen)
{
    const QString elegida = BuscarArticulo();
    if (elegida.isEmpty()) return;
    if (DT_DET.State() == platform::DataSetState::Browse && !det_.IsEmpty()) det_.Edit();
    if (!platform::isEditState(DT_DET.State())) return;
    if (documents::ArticuloDeReferencia(platform::utf8ToAnsi(elegida.toStdString())) != documents::ArticuloHallado::Hallado)
        return;
    engine::TDvDbf& articulos = dm_.TB_ARTICULOS;
    ArticuloEnLinea(articulos, dm_.TB_REFERENCIA.FieldByName("REFERENCIA").AsString());
    if (origen == OrigenBusqueda::Boton) MostrarStock(articulos);
    // A search fills the line for a look; the cash screen's double click looks at the
    // offer, and the credit screen's key works a tariff's net price out of its price.
    PrecioLinea(articulos,
                {false, tipo_.dobleClicBusca && origen == OrigenBusqueda::DobleClic,
                 tipo_.netoDeTarifaConTecla && origen == OrigenBusqueda::Tecla},
                PasoPrecio::Busqueda, 1000);
    referencia_->setFocus();
}

void TfVenta::ArticuloEnLinea(engine::TDvDbf& a, const std::string& referencia)
{
    documents::CopiarArticuloLinea(det_, cab_, a, referencia);
    det_.FieldByName("DESCRIPCIO").SetAsString(a.FieldByName("DESCRIPCIO").AsString());
}

void TfVenta::MostrarStock(engine::TDvDbf& a)
{
    stockMinimo_->setText(importe(a.FieldByName("STOCK_M").AsFloat()));
    existencia_->setText(importe(a.FieldByName("EXISTENCIA").AsFloat()));
    stock_->show();
}

void TfVenta::BotonBuscarReferencia()
{
    PararSonido();
    if (tipo_.buscarSoloTecleando && !platform::isEditState(DT_DET.State())) return;
    BuscarReferencia(OrigenBusqueda::Boton);
}

// --- The article form -----------------------------------------------------------------------

void TfVenta::Insertar_art()
{
    if (menu_.Restringido && menu_.NivelSeguridad > 1) return;
    if (AbrirFormulario(kSeccionArticulos, kMantenimientoArticulos, QStringLiteral("Mantenimiento de Artículos")))
        platform::guarded([&] { ArticuloCreado(); });
    // Whatever the form did, the sale finds the articles on their code tag again.
    platform::guarded([] { documents::forms::ReabrirArticulos(); });
}

void TfVenta::ArticuloCreado()
{
    // The article current when the form closed is the one taken, created or only shown.
    engine::TDvDbf& a = dm_.TB_ARTICULOS;
    if (!a.Active() || a.IsEmpty()) return;
    if (DT_DET.State() == platform::DataSetState::Browse && !det_.IsEmpty()) det_.Edit();
    if (!platform::isEditState(DT_DET.State())) return;
    ArticuloEnLinea(a, a.FieldByName("REFERENCIA").AsString());
    // The credit screen looks at the offer and keeps the line's discount amount; the cash
    // screen sells at tariff 0 and works the discount out again.
    const bool oferta = tipo_.fichaConOferta;
    PrecioLinea(a, {false, oferta}, oferta ? PasoPrecio::SinDescuento : PasoPrecio::Busqueda, 900);
    referencia_->setFocus();
}

void TfVenta::btn_articulosClick()
{
    // A look at prices only: the sale is not touched.
    AbrirFormulario(kSeccionArticulos, kBusquedaProvisional, QStringLiteral("Búsqueda Provisional de Artículos"), false);
}

void TfVenta::visualizar_art()
{
    if (menu_.Restringido) return;
    AbrirFormulario(kSeccionArticulos, kMantenimientoArticulos, QStringLiteral("Mantenimiento de Artículos"));
    platform::guarded([] { documents::forms::ReabrirArticulos(); });
}

}  // namespace sales::forms
