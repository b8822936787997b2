/*
 * Sets up the general master form for the families table. familias() supplies the texts and search
 * settings, the constructor hands them with the table to TMasterForm, and the overrides tell the
 * base which widgets play which part. The grid and both boxes share the base's data source, so
 * they follow the same record. The widgets must exist before Iniciar(), since the overrides return
 * pointers that buildWidgets() sets.
 */
#include "masters/ffamilias.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "datamodel/cdbedit.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "masters/filtros.h"
#include "masters/prn_fam.h"
#include "platform/qt/dbgrid.h"

namespace masters::forms {

namespace {
MasterMember familias()
{
    MasterMember s;
    s.caption = QStringLiteral(" Mantenimiento del Fichero de Familias (Articulos)");
    s.openFailure = QStringLiteral("Se ha producido un Error : \rNo se puede abrir el fichero de Familias.");
    s.openFailureKind = platform::qt::mtError;
    s.emptySearch = QStringLiteral("Tabla de Familias vacia:\rNo hay registros que buscar.");
    s.emptyDelete = QStringLiteral("Tabla de Familias vacia:\rNo hay registros que Borrar.");
    s.emptyModify = QStringLiteral("Tabla de Familias vacia  :\rNo hay ningun registro que modificar.");
    s.emptyPrint = QStringLiteral("Tabla de Familias vacia:\rNo hay registros que Imprimir.");
    s.deleteQuestion = QStringLiteral("Esta seguro de Borrar la familia : ");
    s.describingField = QStringLiteral("FAMILIA");
    s.locked = QStringLiteral("Registro Bloqueado [Red Local] :\rEste Registro esta siendo editado por otro usuario.");
    s.statusPrefix = QStringLiteral("Registro : ");
    s.recnoFormat = QStringLiteral("%d de %d");
    s.searchTitle = QStringLiteral("Busqueda en el Fichero de Familias");
    s.searchTable = QStringLiteral("DATOS_F.DBF");
    s.searchIndexFile = QStringLiteral("DATOS_F.MDX");
    s.codeField = QStringLiteral("CODIGO_F");
    // The five search lists are parallel: position 0 is the name, with tag DATOS_2, type C and
    // width 300; position 1 is the code, with DATOS_1, N and 80. A column added to one list needs
    // an entry in the other four.
    s.searchColumns = {QStringLiteral("Familia"), QStringLiteral("Código")};
    s.searchFields = {QStringLiteral("FAMILIA"), QStringLiteral("CODIGO_F")};
    s.searchTags = {QStringLiteral("DATOS_2"), QStringLiteral("DATOS_1")};
    s.searchTypes = {QStringLiteral("C"), QStringLiteral("N")};
    s.searchWidths = {QStringLiteral("300"), QStringLiteral("80")};
    return s;
}
}  // namespace

// The base is built before the body runs, and its arguments already read DM_TABLAS, so the data
// module must exist by then.
TF_Familias::TF_Familias(QWidget* parent)
    : TMasterForm(familias(), datamodel::DM_TABLAS->TB_FAMILIAS, {&datamodel::DM_TABLAS->TB_FAMILIAS}, parent)
{
    setObjectName(QStringLiteral("F_Familias"));
    buildWidgets();
    buildLayout();
    Iniciar();
}

void TF_Familias::buildWidgets()
{
    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{"CODIGO_F", QStringLiteral("Código"), 80}, {"FAMILIA", QStringLiteral("Familia"), 360}});
    DBGrid1->SetDataSource(&Fuente());
    CODIGO_F = new datamodel::forms::TCDBEdit(this);
    CODIGO_F->setObjectName(QStringLiteral("CODIGO_F"));
    CODIGO_F->SetDataSource(&Fuente());
    CODIGO_F->SetDataField("CODIGO_F");
    // The code is shown but not typed: the box is read only and takes no focus, by Tab or by
    // click.
    CODIGO_F->setReadOnly(true);
    CODIGO_F->setFocusPolicy(Qt::NoFocus);
    new TFiltroTeclas(CODIGO_F, TFiltroTeclas::Digitos(), [this] { return Editando(); });
    FAMILIA = new datamodel::forms::TCDBEdit(this);
    FAMILIA->setObjectName(QStringLiteral("FAMILIA"));
    FAMILIA->SetDataSource(&Fuente());
    FAMILIA->SetDataField("FAMILIA");
}

void TF_Familias::buildLayout()
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Código :"), CODIGO_F);
    form->addRow(QStringLiteral("Familia :"), FAMILIA);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(form);
    v->addWidget(PanelBotones());
    v->addWidget(BarraEstado());
    resize(560, 460);
}

// The name is the one field the user fills in, so the same box serves as the data panel and as the
// first field.
QWidget* TF_Familias::PanelDatos() const { return FAMILIA; }
QWidget* TF_Familias::PrimerCampo() const { return FAMILIA; }
QLineEdit* TF_Familias::CajaCodigo() const { return CODIGO_F; }
QWidget* TF_Familias::Rejilla() const { return DBGrid1; }

void TF_Familias::Listar()
{
    // The report works on the form's own table and is a local, so nothing may keep it once
    // ShowModal() returns.
    Tprn_Familias report(Tabla());
    datamodel::forms::TQRStandardPreview::ShowModal(report, this);
}

}  // namespace masters::forms
