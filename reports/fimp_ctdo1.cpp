/*
 * Selects cash-sale headers by number or date, optionally by payment method, and builds their
 * summary report. ConsultaImpresa works through the callbacks set in miembro(): AlElegir()
 * prepares the bounds, Completar() adds the method to the filter and Listado() hands the headers,
 * the work table and the options to ListadoVentas(). The fpagos box has several roles: it shows
 * the method row, lets the typed method filter and is passed on as a layout option.
 */
#include "reports/fimp_ctdo1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/report.h"
#include "reports/listadoventas.h"
#include "reports/ventasform.h"

namespace reports::forms {

namespace {

// Runs before the form's own members exist, so the callbacks just hold the pointer; they need the
// widgets made by construir().
Miembro miembro(TF_IMP_ACTDO* form)
{
    using datamodel::TDM_TABLAS;
    Miembro m;
    m.nombre = QStringLiteral("TF_IMP_ACTDO");
    m.titulo = QStringLiteral("Resumen de Operaciones : Albaranes");
    m.principal = &TDM_TABLAS::TB_CTDO_CAB;
    m.tablas = {&TDM_TABLAS::TB_FPAGOS, &TDM_TABLAS::TB_CLIENTES, &TDM_TABLAS::TB_CTDO_CAB};
    // The position in this list is the item number: 0 is kItemNumero and 1 is kItemFecha, and
    // Listado() reads the field name back by that index.
    m.items = {ItemVentas("por &Nº Albarán", "DATOS_1", TipoSeleccion::Codigo, "N_ALBARAN",
                          "El Nº de Albaran Inicial no puede ser mayor que el final"),
               ItemVentas("por &Fecha", "DATOS_2", TipoSeleccion::Fecha, "FECHA",
                          "La Fecha Inicial no puede ser mayor que la Final")};
    m.completarFiltro = [form](const std::string& filtro) { return form->Completar(filtro); };
    m.listado = [form](engine::TDvDbf& cabeceras, int item) { return form->Listado(cabeceras, item); };
    m.alElegir = [form](int item) { form->AlElegir(item); };
    return m;
}

}  // namespace

TF_IMP_ACTDO::TF_IMP_ACTDO(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

TF_IMP_ACTDO::~TF_IMP_ACTDO()
{
    // Guarded because an exception must not escape from a destructor.
    platform::guarded([this] { temp_z.Close(); });
}

void TF_IMP_ACTDO::construir()
{
    // The bounds have no search here; the name of the second one is the method search's.
    ConsultaImpresa::btn_buscar_desde->hide();
    ConsultaImpresa::btn_buscar_hasta->hide();
    ConsultaImpresa::btn_buscar_hasta->setObjectName(QString());
    Cajas cajas = CajasVentas(this, QStringLiteral("Imp. Desglose de Impuestos"));
    desglose = cajas.desglose;
    fpagos = cajas.fpagos;
    logotipo = cajas.logotipo;

    Label1 = new QLabel(QStringLiteral("Forma Pago :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit3 = CajaDigitos(this, QStringLiteral("Edit3"), 50);
    Edit3->setFixedWidth(70);
    btn_buscar_pago = new QToolButton(this);
    btn_buscar_pago->setObjectName(QStringLiteral("bsSkinSpeedButton2"));
    btn_buscar_pago->setText(QStringLiteral("..."));
    btn_buscar_pago->setFocusPolicy(Qt::NoFocus);
    connect(btn_buscar_pago, &QToolButton::clicked, this, [this] { buscarPago(); });
    // Unticking hides the method but keeps what was typed (it no longer filters).
    connect(fpagos, &QCheckBox::toggled, this, [this](bool marcado) {
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit3, btn_buscar_pago}) w->setVisible(marcado);
    });
    // The toggled signal reports changes only, so the row is hidden by hand to match a box that
    // starts unticked.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit3, btn_buscar_pago}) w->hide();

    FBusca1->Tabla = QStringLiteral("DATOS_FP.DBF");
    FBusca1->Indice = QStringLiteral("DATOS_FP.MDX");
    FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Formas de Pago");
    FBusca1->Retorno = QStringLiteral("CODIGO");
    // These lists are parallel: Fpago goes with tag Datos_fp2, width 617 and type C, CODIGO with
    // Datos_fp1, width 75 and type N.
    FBusca1->Campos = {QStringLiteral("Fpago"), QStringLiteral("CODIGO")};
    FBusca1->Columnas = {QStringLiteral("Forma de Pago"), QStringLiteral("Código")};
    FBusca1->Indices = {QStringLiteral("Datos_fp2"), QStringLiteral("Datos_fp1")};
    FBusca1->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};

    auto* pago = new QHBoxLayout;
    pago->addWidget(Label1);
    pago->addWidget(Edit3);
    pago->addWidget(btn_buscar_pago);
    pago->addStretch(1);
    // The cast needs the base's layout to be a vertical one. The panel takes place 2 and the
    // payment row 3, directly below the check box that reveals it.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertWidget(2, cajas.panel);
    todo->insertLayout(3, pago);
}

void TF_IMP_ACTDO::AlElegir(int item)
{
    // The bounds keep their 50 characters; the numbers take digits only, the dates any key.
    const bool fecha = item == kItemFecha;
    PonerCotas(*this, fecha ? TipoSeleccion::Fecha : TipoSeleccion::Codigo,
               {MedidasDe(TipoSeleccion::Codigo).ancho, 50, fecha ? QString() : QStringLiteral("0-9")});
}

void TF_IMP_ACTDO::buscarPago()
{
    // Emptied first so that a search that is cancelled or fails cannot hand back the record of an
    // earlier one; the box then keeps its text.
    FBusca1->Registro.clear();
    platform::guarded([this] { FBusca1->Execute(); });
    if (FBusca1->Registro.isEmpty()) return;
    const QString codigo = FBusca1->Registro.first().trimmed();
    if (!codigo.isEmpty()) Edit3->setText(codigo);
}

Seleccion TF_IMP_ACTDO::Completar(const std::string& filtro) const
{
    // The first payment's method only.
    if (!fpagos->isChecked() || Edit3->text().trimmed().isEmpty()) return {Seleccion::Valida, filtro, {}};
    // With the box ticked and "2" typed, the range is narrowed to the sales whose FCOBRO is 2.
    return IgualA(filtro, "FCOBRO", masters::AAnsi(Edit3->text()));
}

std::unique_ptr<report::Report> TF_IMP_ACTDO::Listado(engine::TDvDbf& cabeceras, int)
{
    const QString titulo = QStringLiteral("Relación de Facturas Simplificadas / Serie : ") +
                           QString::fromStdString(masters::Menu().SerieFS);
    // The stretch between the bounds is passed for both items, on the field of the chosen one:
    // N_ALBARAN for 0, FECHA for 1. Item() must be a valid index, since the list access is not
    // checked.
    return ListadoVentas(TipoVentas::Contado, cabeceras, temp_z, datamodel::DM_TABLAS->TB_FPAGOS,
                         {desglose->isChecked(), fpagos->isChecked(), logotipo->isChecked()}, titulo,
                         TramoDe(Tipo(), masters::AAnsi(Datos().items[static_cast<std::size_t>(Item())].campo),
                                 masters::AAnsi(EDIT1->text()), masters::AAnsi(EDIT2->text())));
}

}  // namespace reports::forms
