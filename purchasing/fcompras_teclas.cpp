// The purchases form's keys and buttons: quick mode, the forms it opens, moving through
// the lines, deleting purchases, labels and the printed purchase.
#include "purchasing/fcompras.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "datamodel/cdbedit.h"
#include "masters/menu.h"
#include "platform/core/decimaltext.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/messagebox.h"

#include "purchasing/borradocompra.h"
#include "purchasing/etiquetas.h"
#include "purchasing/fcompras_comun.h"
#include "purchasing/fpcaja.h"
#include "purchasing/prn_compra.h"
#include "purchasing/tablasabiertas.h"

namespace purchasing::forms {

using namespace compra;

// --- Quick mode, other forms -------------------------------------------------------------

void TF_Compras::cambiarRapido(bool on)
{
    if (!on && Menu().Restringido) return;
    rapido_ = on;
    boton("btn_a_rapido")->setVisible(!on);
    boton("btn_d_rapido")->setVisible(on);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{caja("COSTO_EU"), caja("COSTOI_EU"), margen_f, caja("VENTAF_EU"),
                                                          caja("VENTAFI_EU"), VALOR}) {
        e->setEnabled(!on);
        e->setStyleSheet(on ? QStringLiteral("background-color: silver;") : QString());
    }
}

void TF_Compras::abrirPagos()
{
    if (mode() != Mode::Consulta) return;
    {
        auto pagos = std::make_unique<TF_Pcaja>(this);
        pagos->exec();
    }
    // The till payments close the suppliers' table on their way out: opened again as the form
    // opened it.
    if (platform::guarded(Apertura(tablas().TB_PROVEEDORES))) return;
    MD()->Inform(QStringLiteral("Se ha producido un error : \rNo se puede abrir el Fichero de Proveedores."));
    estado(QStringLiteral(" Error: Tabla cerrada"));
    close();
}

// F10 in a line box: the calculator's result, rounded to cents, goes into the box.
void TF_Compras::calculadora(QLineEdit* caja)
{
    if (!LineaEditando() || !caja->isEnabled() || caja->isReadOnly()) return;
    bool ok = false;
    const double inicio = caja->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    ocupado_ = true;
    const std::optional<double> r = platform::qt::TCalculadora::Calcular(this, ok ? inicio : 0);
    ocupado_ = false;
    caja->setFocus();
    if (!r) return;
    const double v = platform::qt::TCalculadora::AlCentimo(*r);
    if (v == 0) return;
    auto* ligada = qobject_cast<datamodel::forms::TCDBEdit*>(caja);
    if (ligada) platform::guarded([&] { det_.FieldByName(ligada->objectName().toStdString()).SetAsFloat(v); });
    else caja->setText(QString::fromStdString(platform::roundedCommaText(v, 2)));
}

// --- Browse keys -----------------------------------------------------------------------------

void TF_Compras::onDelete()
{
    const bool consulta = TablasAbiertas() && mode() == Mode::Consulta;
    if (consulta && perfil() == 'B')
        MD()->Inform(
            QStringLiteral("Permiso Denegado : \rEste Usuario no esta autorizado para Borrar Albaranes de Compras."));
    else if (consulta && !documento().hayDocumento())
        MD()->Inform(QStringLiteral("No se puede Borrar: \rNo hay ninguna compra en la tabla."));
    else EditorDocumento::onDelete();
}

// A purchase not deleted is shown as it now stands, and why (purchasing/borradocompra.h).
void TF_Compras::noBorrado(docmodel::Borrado r, const QString& numero)
{
    const std::string aviso = AvisoCompraNoBorrada(r, documento().motivo(), numero.toStdString());
    if (aviso.empty()) return;
    mostrarCabecera();
    MD()->Inform(QString::fromStdString(aviso));
}

// --- Labels ------------------------------------------------------------------------------

void TF_Compras::btn_etiquetasClick()
{
    if (!TablasAbiertas() || mode() != Mode::Consulta || !ExisteProgramaEtiquetas()) return;
    EtiquetaPorUnidad = MD()->MessageDlg(QStringLiteral("Imprimimos solo una etiqueta por articulo?.\rEn caso "
                                                        "contrario imprimiremos una por unidad.\rImpresión de Etiquetas!"),
                                         platform::qt::mtInformation,
                                         platform::qt::mbYes | platform::qt::mbNo) != platform::qt::mrYes;
    if (EscribirEtiquetas()) LanzarProgramaEtiquetas();
}

bool TF_Compras::EscribirEtiquetas()
{
    std::string fallo;
    if (EscribirEtiquetasCompra(det_, tablas().TB_ARTICULOS, EtiquetaPorUnidad, &fallo)) return true;
    MD()->MessageDlg(QString::fromStdString(fallo), platform::qt::mtError, platform::qt::mbOK);
    return false;
}

// The shop's record is opened for the print only; the layout reads the header it is given.
void TF_Compras::imprimir()
{
    if (cab_.IsEmpty()) return;
    CabeceraCompra c;
    platform::guarded([&] { c = CabeceraDeCompra(cab_); });
    engine::TDvDbf& control = tablas().TB_CONTROL;
    platform::guarded([&] { control.Open(); });
    vistaPrevia(
        QStringLiteral("TB_COMPRAS_DET"), QStringLiteral("TB_COMPRAS_CAB"), [] { return nullptr; }, {},
        [&](report::RecordSource* lineas, auto*, auto*, auto*) {
            auto layout = std::make_unique<Tprn_alb_compra>(lineas, c, Menu());
            layout->Dato_CANTIDAD->mask = conDecimales() ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
            return layout;
        });
    platform::guarded([&] { control.Close(); });
}

// A header that cannot be posted is given up rather than left half-written.
void TF_Compras::finEntrada()
{
    terminar();
    platform::guarded([&] {
        if (editando(cab_)) cab_.Cancel();
    });
}

// VALOR takes its keys before the table does.
bool TF_Compras::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && watched == VALOR && teclaValor(*static_cast<QKeyEvent*>(e))) return true;
    return EditorDocumento::eventFilter(watched, e);
}

}  // namespace purchasing::forms
