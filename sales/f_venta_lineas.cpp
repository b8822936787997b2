// Browsing finished sales and keeping the lines table on the shown sale's lines.
#include <QPushButton>
#include <map>

#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "docmodel/lineasencurso.h"
#include "documents/tablasformulario.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

// The open flag is tested first, so the header's state is not asked for while the tables are
// closed.
bool TfVenta::Navegando() const { return tablasAbiertas_ && DT_CAB.State() == platform::DataSetState::Browse; }

// This looks at the lines, not the header, so it can hold while a sale is being entered; the
// paging keys call Mover only when it does, so they never move off a line still being edited.
bool TfVenta::LineasQuietas() const { return tablasAbiertas_ && DT_DET.State() == platform::DataSetState::Browse; }

void TfVenta::Mover(int tecla)
{
    // The sign is the direction: PageUp gives -1 and End gives 2, the larger step keeping Home and
    // End apart from the single moves.
    const std::map<int, int> pasos{{Qt::Key_PageUp, -1}, {Qt::Key_PageDown, 1}, {Qt::Key_Home, -2}, {Qt::Key_End, 2}};
    // The count test also keeps at() below from throwing on a key that has no step.
    if (!tablasAbiertas_ || !pasos.count(tecla)) return;
    // Browsing walks the sales; while a sale is entered the same keys walk its lines.
    docmodel::Navegar(modoVenta_ == Modo::Consulta ? cab_ : det_, pasos.at(tecla));
}

namespace {

// The lines' field holding the sale's key: the main tag keeps a sale's lines together, its
// last line first.
constexpr const char* kCampoVenta = "N_albaran";

}  // namespace

void TfVenta::FiltroDetalles()
{
    // With either table closed the range already on the lines is left as it is.
    if (!det_.Active() || !cab_.Active()) return;
    documents::forms::FiltrarLineas(cab_, "C_ALBARAN", det_, kCampoVenta);
    RevisarVentaMostrada();
}

void TfVenta::FiltroTrasLinea()
{
    // The range in force is compared, as text, with the one the shown sale's key would give. If
    // the lines are on sale 120 and the header is too, nothing is done; once the header is on 121
    // the texts differ and the lines are filtered again.
    if (det_.Active() && cab_.Active() && det_.IsWhileOn() &&
        det_.WhileText() == documents::forms::RangoDeDocumento(kCampoVenta, cab_.FieldAsKey("C_ALBARAN")))
        return;
    FiltroDetalles();
}

// It walks whatever range is in force and sets none, so a caller such as the ticket must have
// filtered first. The callback reads the current line from det_ and must not move it; with no
// lines it never runs. The caller's position is lost, as the walk ends on the first line.
void TfVenta::RecorrerLineas(const std::function<void()>& porLinea)
{
    datamodel::campos::SinControles(det_, [&] {
        for (det_.First(); !det_.Eof(); det_.Next()) porLinea();
        det_.First();
    });
}

void TfVenta::Btn_BuscaClick()
{
    if (!tablasAbiertas_) return;
    // A second click cannot open another search while this one is up.
    boton("Btn_Busca")->setEnabled(false);
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca1"));
    // The chosen sale's record number.
    bool ok = false;
    const int registro = documents::Buscar(busca, rutaBusqueda_.toStdString(), tipo_.tituloBusqueda, tipo_.ficheroBusqueda,
                                           {}, tipo_.columnasBusqueda)
                             .toInt(&ok);
    // An empty or non-numeric answer leaves ok false, and the shown sale stays.
    if (ok && registro > 0) {
        platform::guarded([&] {
            cab_.Go(registro);
            cab_.SetScrollLink([this] { FiltroDetalles(); });
        });
        rejilla_->viewport()->update();
    }
    boton("Btn_Busca")->setEnabled(true);
}

void TfVenta::BuscarPrecios()
{
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca_art1"));
    // A look-up only: the choice is not used.
    documents::Buscar(
        busca, menu_.DirDatos, QStringLiteral("Búsqueda en el Fichero de Artículos"), QStringLiteral("DATOS_a.DBF"), {},
        {{QStringLiteral("Descripción"), QStringLiteral("DESCRIPCIO"), QStringLiteral("Datos_A2"), QStringLiteral("C"),
          QStringLiteral("240")},
         {QStringLiteral("Talla"), QStringLiteral("TALLA"), {}, QStringLiteral("C"), QStringLiteral("40")},
         {QStringLiteral("PVP"), QStringLiteral("PVP0_EU"), {}, QStringLiteral("N"), QStringLiteral("65")},
         {QStringLiteral("PVP Neto"), QStringLiteral("PVP_EU"), {}, QStringLiteral("N"), QStringLiteral("65")},
         {QStringLiteral("Exist."), QStringLiteral("EXISTENCIA"), {}, QStringLiteral("N"), QStringLiteral("40")},
         {QStringLiteral("Ref."), QStringLiteral("REFERENCIA"), QStringLiteral("Datos_A4"), QStringLiteral("R"),
          QStringLiteral("90")},
         {QStringLiteral("Ref.Secun."), QStringLiteral("REF_SECUN"), QStringLiteral("Datos_A6"), QStringLiteral("R"),
          QStringLiteral("90")},
         {QStringLiteral("Código"), QStringLiteral("CODIGO"), QStringLiteral("Datos_A1"), QStringLiteral("C"),
          QStringLiteral("75")}});
}

// Only the sign of paso counts, and 0 moves forward.
void TfVenta::RecalcularYMover(int paso)
{
    if (!Navegando() || cab_.IsEmpty()) return;
    // The move waits for the recalculation to succeed, so a sale that fails stays on screen.
    if (platform::guarded([&] { RecalcularVenta(); })) docmodel::Navegar(cab_, paso < 0 ? -1 : 1);
}

}  // namespace sales::forms
