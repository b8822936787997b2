// Browsing finished sales and keeping the lines table on the shown sale's lines.
#include <QPushButton>
#include <QStringList>

#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

bool TfVenta::Navegando() const { return tablasAbiertas_ && DT_CAB.State() == platform::DataSetState::Browse; }

bool TfVenta::LineasQuietas() const { return tablasAbiertas_ && DT_DET.State() == platform::DataSetState::Browse; }

void TfVenta::Mover(int tecla)
{
    if (!tablasAbiertas_) return;
    // Browsing walks the sales; while a sale is entered the same keys walk its lines.
    engine::TDvDbf& t = modoVenta_ == Modo::Consulta ? cab_ : det_;
    platform::guarded([&] {
        switch (tecla) {
        case Qt::Key_PageUp: t.Prior(); break;
        case Qt::Key_PageDown: t.Next(); break;
        case Qt::Key_End: t.Last(); break;
        case Qt::Key_Home: t.First(); break;
        default: break;
        }
    });
}

namespace {

// The lines range of the sale whose key is `clave`: the main tag keeps a sale's lines
// together, its last line first.
std::string RangoDeVenta(const std::string& clave) { return "N_albaran==\"" + clave + "\""; }

}  // namespace

void TfVenta::FiltroDetalles()
{
    if (!det_.Active() || !cab_.Active()) return;
    det_.DisableControls();
    try {
        if (det_.RecCount() > 0) {
            det_.SetWhileTo("");
            const std::string clave = cab_.FieldAsKey("C_ALBARAN");
            det_.Find(clave);
            det_.SetWhileTo(RangoDeVenta(clave));
        }
    } catch (...) {
        det_.EnableControls();
        throw;
    }
    det_.EnableControls();
    RevisarVentaMostrada();
}

void TfVenta::FiltroTrasLinea()
{
    if (det_.Active() && cab_.Active() && det_.IsWhileOn() && det_.WhileText() == RangoDeVenta(cab_.FieldAsKey("C_ALBARAN")))
        return;
    FiltroDetalles();
}

void TfVenta::RecorrerLineas(const std::function<void()>& porLinea)
{
    det_.DisableControls();
    try {
        for (det_.First(); !det_.Eof(); det_.Next()) porLinea();
        det_.First();
    } catch (...) {
        det_.EnableControls();
        throw;
    }
    det_.EnableControls();
}

void TfVenta::Btn_BuscaClick()
{
    if (!tablasAbiertas_) return;
    btnBuscarVenta_->setEnabled(false);
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca1"));
    busca.Path = rutaBusqueda_;
    busca.Tabla = tipo_.ficheroBusqueda;
    busca.Indice = tipo_.indiceBusqueda;
    busca.Titulo = tipo_.tituloBusqueda;
    busca.Retorno.clear();  // the chosen record's number
    for (const ColumnaBusqueda& c : tipo_.columnasBusqueda) {
        busca.Columnas << c.titulo;
        busca.Campos << c.campo;
        busca.Tipos << c.tipo;
        busca.Indices << c.indice;
        busca.LongCol << QString();  // the grid's own widths
    }
    platform::guarded([&] { busca.Execute(); });
    if (!busca.Registro.isEmpty()) {
        bool ok = false;
        const int registro = busca.Registro.first().trimmed().toInt(&ok);
        if (ok && registro > 0) {
            platform::guarded([&] {
                cab_.Go(registro);
                cab_.SetScrollLink([this] { FiltroDetalles(); });
            });
            rejilla_->viewport()->update();
        }
    }
    btnBuscarVenta_->setEnabled(true);
}

void TfVenta::BuscarPrecios()
{
    datamodel::forms::TFBusca1 busca(this);
    busca.setObjectName(QStringLiteral("FBusca_art1"));
    busca.Path = QString::fromStdString(menu_.DirDatos);
    busca.Tabla = QStringLiteral("DATOS_a.DBF");
    busca.Indice = QStringLiteral("DATOS_a.MDX");
    busca.Titulo = QStringLiteral("Búsqueda en el Fichero de Artículos");
    busca.Columnas = {QStringLiteral("Descripción"), QStringLiteral("Talla"),  QStringLiteral("PVP"),
                      QStringLiteral("PVP Neto"),    QStringLiteral("Exist."), QStringLiteral("Ref."),
                      QStringLiteral("Ref.Secun."),  QStringLiteral("Código")};
    busca.Campos = {QStringLiteral("DESCRIPCIO"), QStringLiteral("TALLA"),      QStringLiteral("PVP0_EU"),
                    QStringLiteral("PVP_EU"),     QStringLiteral("EXISTENCIA"), QStringLiteral("REFERENCIA"),
                    QStringLiteral("REF_SECUN"),  QStringLiteral("CODIGO")};
    busca.Tipos = {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("N"),
                   QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("R"), QStringLiteral("C")};
    busca.Indices = {QStringLiteral("Datos_A2"),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QStringLiteral("Datos_A4"),
                     QStringLiteral("Datos_A6"),
                     QStringLiteral("Datos_A1")};
    busca.LongCol = {QStringLiteral("240"), QStringLiteral("40"), QStringLiteral("65"), QStringLiteral("65"),
                     QStringLiteral("40"),  QStringLiteral("90"), QStringLiteral("90"), QStringLiteral("75")};
    // A look-up only: the choice is not used.
    platform::guarded([&] { busca.Execute(); });
}

void TfVenta::RecalcularYMover(int paso)
{
    if (!Navegando() || cab_.IsEmpty()) return;
    platform::guarded([&] {
        RecalcularVenta();
        if (paso < 0) cab_.Prior();
        else cab_.Next();
    });
}

}  // namespace sales::forms
