/*
 * Builds the payment methods form on top of TMasterForm, with a grid of the table and boxes for
 * the current record sharing one data source. The constructor creates, places and connects the
 * widgets before it calls Iniciar. The base reaches them through small overrides such as
 * PanelDatos and Rejilla, which just return the pointers set in buildWidgets. One rule is kept
 * here: on leaving the INCREMENTA box during an edit, the field ends up as S, N or V.
 */
#include "masters/ffpagos.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "datamodel/cdbedit.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "masters/filtros.h"
#include "masters/prn_fpag.h"
#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"

namespace masters::forms {

namespace {
// The search lists go together by position: entry 0 describes the FPAGO column (tag Datos_fp2,
// type C, width 300) and entry 1 the CODIGO column (Datos_fp1, N, 80). Keep all five the same
// length and in the same order.
MasterMember formasDePago()
{
    MasterMember s;
    s.caption = QStringLiteral(" Mantenimiento del Fichero de Formas de Pago");
    s.openFailure = QStringLiteral("Se ha producido un Error: : :\rNo se puede abrir el fichero de Formas de Pagos..");
    s.emptySearch = QStringLiteral("Tabla de Formas de Pagos vacia:\rNo hay registros que buscar.");
    s.emptyDelete = QStringLiteral("Tabla de Formas de Pagos vacia:\rNo hay registros que Borrar.");
    s.emptyModify = QStringLiteral("Tabla de Formas de Pago vacia : :\rNo hay ningun registro que modificar.");
    s.emptyPrint = QStringLiteral("Tabla de Formas de Pago vacia:\rNo hay registros que Imprimir.");
    s.deleteQuestion = QStringLiteral("Esta seguro de Borrar la Forma de Pago : ");
    s.describingField = QStringLiteral("FPAGO");
    s.locked = QStringLiteral("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    s.statusPrefix = QStringLiteral("Registro ");
    s.recnoFormat = QStringLiteral("%d : %d");
    s.insertAtCurrent = true;
    s.navigation = true;
    s.searchTitle = QStringLiteral("Busqueda en el Fichero de Formas de Pago");
    s.searchTable = QStringLiteral("DATOS_FP.DBF");
    s.searchIndexFile = QStringLiteral("DATOS_FP.MDX");
    s.codeField = QStringLiteral("CODIGO");
    s.searchColumns = {QStringLiteral("Forma de Pago"), QStringLiteral("Código")};
    s.searchFields = {QStringLiteral("FPAGO"), QStringLiteral("CODIGO")};
    s.searchTags = {QStringLiteral("Datos_fp2"), QStringLiteral("Datos_fp1")};
    s.searchTypes = {QStringLiteral("C"), QStringLiteral("N")};
    s.searchWidths = {QStringLiteral("300"), QStringLiteral("80")};
    return s;
}
}  // namespace

// The widget pointers have no initial value, so the overrides that return them may not be called
// before buildWidgets has run. That is why Iniciar stays last.
TF_Fpagos::TF_Fpagos(QWidget* parent)
    : TMasterForm(formasDePago(), datamodel::DM_TABLAS->TB_FPAGOS, {&datamodel::DM_TABLAS->TB_FPAGOS}, parent)
{
    setObjectName(QStringLiteral("F_Fpagos"));
    buildWidgets();
    buildLayout();
    buildConnections();
    Iniciar();
}

void TF_Fpagos::buildWidgets()
{
    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Each column gives the field, its heading and its width; the three widths add up to 70 + 320
    // + 50 = 440, inside the 560 the form opens with.
    DBGrid1->SetColumns({{"CODIGO", QStringLiteral("Código"), 70},
                         {"FPAGO", QStringLiteral("Descripción"), 320},
                         {"INCREMENTA", QStringLiteral("Incr."), 50}});
    DBGrid1->SetDataSource(&Fuente());
    PN_DATOS = new QWidget(this);
    PN_DATOS->setObjectName(QStringLiteral("PN_DATOS"));
    auto box = [this](const char* field, QWidget* parent) {
        auto* e = new datamodel::forms::TCDBEdit(parent);
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(&Fuente());
        e->SetDataField(field);
        return e;
    };
    // This box belongs to the form and not to PN_DATOS, so enabling or disabling that panel does
    // not touch it. It starts read-only and out of the focus order, and the base gets at it
    // through CajaCodigo.
    CODIGO = box("CODIGO", this);
    CODIGO->setReadOnly(true);
    CODIGO->setFocusPolicy(Qt::NoFocus);
    // The condition is asked through a function, so the filter follows the state of the form
    // instead of the state at construction.
    new TFiltroTeclas(CODIGO, TFiltroTeclas::Digitos(), [this] { return Editando(); });
    FPAGO = box("FPAGO", PN_DATOS);
    INCREMENTA = box("INCREMENTA", PN_DATOS);
    // The letters S, N and V are also written in the note in buildLayout and in the test in
    // INCREMENTAExit; a new letter has to go into all three.
    new TFiltroTeclas(INCREMENTA, QStringLiteral("SNV"), [this] { return Editando(); });
}

void TF_Fpagos::buildLayout()
{
    auto* data = new QFormLayout(PN_DATOS);
    data->addRow(QStringLiteral("Forma de Pago :"), FPAGO);
    auto* notes = new QLabel(QStringLiteral("'S' si la Forma de pago incrementa el efectivo en caja, 'N' si no.\n"
                                            "'V' si se trata de un Vale Devolución"),
                             PN_DATOS);
    data->addRow(QStringLiteral("Efectivo :"), INCREMENTA);
    data->addRow(QString(), notes);
    auto* code = new QFormLayout;
    code->addRow(QStringLiteral("Código :"), CODIGO);
    auto* v = new QVBoxLayout(this);
    // Only the grid has a stretch factor, so it takes the extra height when the window grows.
    v->addWidget(DBGrid1, 1);
    v->addLayout(code);
    v->addWidget(PN_DATOS);
    v->addWidget(PanelBotones());
    v->addWidget(BarraEstado());
    resize(560, 500);
}

void TF_Fpagos::buildConnections()
{
    connect(INCREMENTA, &datamodel::forms::TCDBEdit::exit, this, [this] { INCREMENTAExit(); });
}

// Works on the field, not on the text of the box, and corrects without a message. "V" stays as it
// is, while an empty value or a lower-case "s" becomes "N".
void TF_Fpagos::INCREMENTAExit()
{
    // The field may be written only during an edit, and the second test limits the rule to exits
    // that SalidaEnElFormulario accepts.
    if (!Editando() || !SalidaEnElFormulario()) return;
    Protegido([&] {
        platform::Field& f = Tabla().FieldByName("INCREMENTA");
        const std::string v = f.AsString();
        if (v != "S" && v != "N" && v != "V") f.SetAsString("N");
    });
}

QWidget* TF_Fpagos::PanelDatos() const { return PN_DATOS; }
QWidget* TF_Fpagos::PrimerCampo() const { return FPAGO; }
QLineEdit* TF_Fpagos::CajaCodigo() const { return CODIGO; }
QWidget* TF_Fpagos::Rejilla() const { return DBGrid1; }

void TF_Fpagos::Listar()
{
    // The report is a local object and has to outlive the preview, which it does because it is
    // destroyed only after ShowModal returns.
    Tprn_Fpagos report(Tabla());
    datamodel::forms::TQRStandardPreview::ShowModal(report, this);
}

}  // namespace masters::forms
