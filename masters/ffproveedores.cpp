/*
 * Sets up the supplier form, which adds no boxes of its own to TTerceroForm. It supplies the texts
 * and search settings, a form size and the report to preview, and leaves the rest to the base. The
 * constructor lays the form out before it calls Iniciar, and Listar passes the base a callback
 * that builds the report.
 */
#include "masters/ffproveedores.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "masters/prn_prv1.h"

namespace masters::forms {

namespace {
// Position links the five search lists: entry 0 is NOMBRE with tag Datos_p2, type C and width 300,
// entry 1 is CODIGO with Datos_p1, N and 80. Change them together.
MasterMember proveedores()
{
    MasterMember s;
    s.caption = QStringLiteral(" Mantenimiento del Fichero de Proveedores");
    s.openFailure = QStringLiteral("Se ha producido un Error: : :\rNo se puede abrir el fichero de Proveedores.");
    s.emptySearch = QStringLiteral("Tabla de Proveedores vacia:\rNo hay registros que buscar.");
    s.emptyDelete = QStringLiteral("Tabla de Proveedores vacia:\rNo hay registros que Borrar.");
    s.emptyModify = QStringLiteral("Tabla de Proveedores vacia : :\rNo hay ningun registro que modificar.");
    s.emptyPrint = QStringLiteral("Tabla de Proveedores vacia:\rNo hay registros que Imprimir.");
    s.deleteQuestion = QStringLiteral("Esta seguro de Borrar el Proveedor : ");
    s.describingField = QStringLiteral("NOMBRE");
    s.locked = QStringLiteral("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    s.statusSuffix = QStringLiteral(" ");
    s.recnoFormat = QStringLiteral("%d : %d");
    s.searchTitle = QStringLiteral("Busqueda en el Fichero de Proveedores");
    s.searchTable = QStringLiteral("DATOS_P.DBF");
    s.searchIndexFile = QStringLiteral("DATOS_P.MDX");
    s.codeField = QStringLiteral("CODIGO");
    s.searchColumns = {QStringLiteral("Proveedor"), QStringLiteral("Código")};
    s.searchFields = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    s.searchTags = {QStringLiteral("Datos_p2"), QStringLiteral("Datos_p1")};
    s.searchTypes = {QStringLiteral("C"), QStringLiteral("N")};
    s.searchWidths = {QStringLiteral("300"), QStringLiteral("80")};
    return s;
}
}  // namespace

TF_Proveedores::TF_Proveedores(QWidget* parent)
    : TTerceroForm(proveedores(), datamodel::DM_TABLAS->TB_PROVEEDORES, parent, true)
{
    setObjectName(QStringLiteral("F_Proveedores"));
    buildLayout();
    Iniciar();
}

void TF_Proveedores::buildLayout() { DisponerFormulario(640, 520); }

void TF_Proveedores::Listar()
{
    // The callback reads Tabla() when ListarFicha runs it, not before, and the report stays alive
    // for the whole preview because it is a local of that callback.
    ListarFicha([this] {
        Tprn_proveedores1 report(Tabla());
        datamodel::forms::TQRStandardPreview::ShowModal(report, this);
    });
}

}  // namespace masters::forms
