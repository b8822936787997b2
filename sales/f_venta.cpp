#include "sales/f_venta.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "datamodel/cajadato.h"
#include "datamodel/cantidadlinea.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "sales/ventaguardada.h"
#include "shell/carpetasinicio.h"
#include "shell/clavesacceso.h"
#include "shell/menustate.h"

namespace sales::forms {

using shell::Opcion;

TfVenta::TfVenta(const TipoVenta& tipo, shell::TMenuState& menu, datamodel::TDM_TABLAS& dm, QWidget* parent)
    : EditorDocumento(Describir(this, tipo, dm), parent),
      tipo_(tipo),
      menu_(menu),
      dm_(dm),
      DT_CAB(fuenteCabecera()),
      DT_DET(fuenteLineas())
{
    construir();
    // The base's browsing status stands for the screen's own (or its failed table's).
    estado(tablasAbiertas_ ? textos::ModoConsulta() : textos::TablaCerrada());
}

TfVenta::~TfVenta()
{
    // No key nor focus reaches the screen while its parts go.
    qApp->removeEventFilter(this);
    if (!cerrada()) {
        // Freed without closing (a failed start): nothing may stay bound to this screen, the
        // sale being typed given up (abandonarAlLiberar) before the screen's parts go.
        soltarDocumento();
        CerrarTablas();
    }
}

Tf_vtdo::Tf_vtdo(shell::TMenuState& menu, datamodel::TDM_TABLAS& dm, QWidget* parent)
    : TfVenta(TipoVenta::Credito(), menu, dm, parent)
{
}

Tf_vcdo::Tf_vcdo(shell::TMenuState& menu, datamodel::TDM_TABLAS& dm, QWidget* parent)
    : TfVenta(TipoVenta::Contado(), menu, dm, parent)
{
}

// --- Creation ---------------------------------------------------------------------------

void TfVenta::FormCreate()
{
    creada_ = QDateTime::currentDateTime();
    PuertoBascula();
    AvisoFecha();
    Puntos();
    ventaEnCurso_ = 0;
    rutaBusqueda_ = QString::fromStdString(shell::CarpetaVentas(menu_));
    // The credit screen takes its settings before its tables; the cash screen only once they
    // are open, with its greeting on the pole display. (The base then browses from the last
    // sale, its keys by level included.)
    if (!tipo_.EsContado()) OpcionesDeVenta();
    ColumnasPrecio();
    estado(textos::ModoConsulta());
    if (!AbrirTablas()) return;
    // The operator keys, read only for a login that is asked them.
    if (PideClaveOperador(menu_.Restringido, menu_.NivelSeguridad))
        shell::LeerClavesAcceso(dm_.TB_CONTROL, menu_.AnoTrabajo, usuario_);
    if (!tipo_.EsContado()) return;
    dispositivos_->Saludo();
    OpcionesDeVenta();
}

void TfVenta::OpcionesDeVenta()
{
    tickets_->TomarConfiguracion();
    // Another tax regime keeps the design captions.
    rotularImpuestos(rotulosNeto_, rotulosIva_);
    columnasArticulos_ = documents::ColumnasReferencia();
    OpcionesDeEntrada();
}

void TfVenta::PuertoBascula()
{
    // The scale takes room at the head of the line entry only when there is one.
    btnBascula_->setVisible(menu_.PtoBascula != "Nada");
}

void TfVenta::AvisoFecha()
{
    const QString trabajo = dia(menu_.FechaTrabajo).toString(QStringLiteral("dd/MM/yyyy"));
    QLabel* aviso = panelCabecera()->findChild<QLabel*>(QStringLiteral("img_fecha"));
    aviso->setVisible(trabajo != creada_.date().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfVenta::Puntos()
{
    const bool puntos = menu_.ModoPuntos == "P";
    if (tipo_.conCliente) caja("D_PUNTOS")->setVisible(puntos);
    imagenPuntos_->setVisible(puntos);
    imagenCobro_->setVisible(!puntos);
}

void TfVenta::OpcionesDeEntrada()
{
    const auto& op = menu_.OpcionesGenerales;
    const bool impagados = op.Si(Opcion::Impagados);
    grupoPendientes_->setVisible(impagados);
    pendienteCliente_->setVisible(impagados);
    pendienteImporte_->setVisible(impagados);
    btnPendiente_->setVisible(impagados || tipo_.cobroPendienteSiempre);
    if (btnImpagados_) btnImpagados_->setVisible(impagados);
    // The operator of a fixed-operator terminal is not typed.
    if (op.Si(Opcion::OperadorFijo))
        datamodel::forms::SoloLectura(operador_)->setStyleSheet(QStringLiteral("background-color: silver;"));
    cantidad_->SetMaxLength(op.Si(Opcion::DecimalesCantidad) ? 7 : 4);
    // The lines show their quantities with the decimals they hold while the screen is open.
    if (platform::Field* cantidad = det_.FindField("CANTIDAD"))
        datamodel::MostrarCantidad(*cantidad, op.Si(Opcion::DecimalesCantidad), true);
}

bool TfVenta::AbrirTablas()
{
    const bool impagados = menu_.OpcionesGenerales.Si(Opcion::Impagados);
    for (const Apertura& a : tipo_.aperturas) {
        if (a.soloConImpagados && !impagados) continue;
        engine::TDvDbf& t = TablaDe(dm_, tipo_, a.tabla);
        bool abierta = false;
        try {
            t.SetHideDeletedRecs(true);
            t.Open();
            if (a.tag) t.SetOrderToTag(a.tag);
            abierta = t.Active();
        } catch (const std::exception&) {
            abierta = false;
        }
        if (!abierta) {
            // The status says so before the message, so that it stands under the message
            // on a screen that closes after it.
            estado(textos::TablaCerrada());
            platform::qt::MD()->MessageDlg(a.error, platform::qt::mtError, platform::qt::mbOK);
            cerrarAlMostrar_ = a.cierraPantalla;
            return false;
        }
    }
    // The base bound the header's and lines' sources before its opening step.
    tablasAbiertas_ = true;
    return true;
}

// --- Activation and closing ---------------------------------------------------------------

int TfVenta::exec()
{
    if (cerrarAlMostrar_) {
        // Closed before it shows: its tables and its pole display let go as a close does.
        descripcion().alCerrar();
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    AjustarAPantalla();
    return TFormBase::exec();
}

void TfVenta::AjustarAPantalla()
{
    // The screen is laid out for 800x600. On a screen hardly larger the window manager's frame
    // would push the status line (the last sale's change) under the bottom edge: the window
    // manager is asked for the whole screen instead, and the layout fits what it leaves.
    const QScreen* pantalla = screen();
    if (!pantalla) return;
    const QRect libre = pantalla->availableGeometry();
    constexpr int kTitulo = 64;  // more than any window manager's title bar and borders
    if (libre.width() < width() || libre.height() < height() + kTitulo) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfVenta::primeraVista()
{
    ventaFacturada_ = false;
    if (tablasAbiertas_) {
        platform::guarded([this] {
            cab_.SetScrollLink([this] { FiltroDetalles(); });
            cab_.Last();
        });
    }
    if (!tipo_.EsContado()) dispositivos_->Saludo();
    boton("btn_insertar")->setFocus();
}

void TfVenta::CerrarTablas()
{
    tablasAbiertas_ = false;
    // The base's own: the tables beside the sale's (the description's), the header's link and
    // the lines' range let go, both tables closed.
    cerrarTablas();
    platform::guarded([this] {
        dm_.TB_CONTROL.Close();
        if (platform::Field* cantidad = det_.FindField("CANTIDAD")) datamodel::MostrarCantidad(*cantidad, false, false);
    });
    DT_CAB.SetDataSet(nullptr);
    DT_DET.SetDataSet(nullptr);
}

void TfVenta::onLeave()
{
    // Esc that reaches the dialog itself: the screen's own rule decides.
    if (modoVenta_ == Modo::Consulta) done(QDialog::Accepted);
}

}  // namespace sales::forms
