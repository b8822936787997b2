/*
 * Builds the widgets that pick one family and joins them to the family search. The constructor
 * hangs them on the caller's form but adds them to no layout, so placing them is left to that
 * form. A click on the button runs Buscar, which looks at the shared families' table, runs the
 * search and copies its answer from `Registro` into `fam`.
 */
#include "statistics/cajafamilia.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/qt/messagebox.h"
#include "shell/entertab.h"
#include "shell/fmenu.h"

namespace statistics::forms {

CajaFamilia::CajaFamilia(QWidget* form)
{
    etiqueta = new QLabel(QStringLiteral("Familia :"), form);
    fam = new QLineEdit(form);
    fam->setObjectName(QStringLiteral("fam"));
    fam->setMaxLength(50);
    // The star also accepts an empty text, so the box can be cleared; the validator belongs to
    // `fam` and goes with it.
    fam->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), fam));
    // The family is the last thing typed before the summary: Enter computes, as the
    // form's keys say, instead of moving on to the search button.
    fam->setProperty(shell::kGuardaEnter, true);
    btn_buscar_familia = new QToolButton(form);
    btn_buscar_familia->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    btn_buscar_familia->setText(QStringLiteral("..."));
    FBusca1 = new datamodel::forms::TFBusca1(form);
    FBusca1->Path = shell::fMenu ? QString::fromStdString(shell::fMenu->DirDatos) : QString();
    FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Familias");
    FBusca1->Tabla = QStringLiteral("DATOS_F.DBF");
    FBusca1->Indice = QStringLiteral("DATOS_F.MDX");
    FBusca1->Retorno = QStringLiteral("CODIGO_F");
    // This list and the four below go by position: FAMILIA is text, 617 wide, on DATOS_2; CODIGO_F
    // is a number, 75 wide, on DATOS_1.
    FBusca1->Columnas = {QStringLiteral("Familia"), QStringLiteral("Código")};
    FBusca1->Campos = {QStringLiteral("FAMILIA"), QStringLiteral("CODIGO_F")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca1->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca1->Indices = {QStringLiteral("DATOS_2"), QStringLiteral("DATOS_1")};
    // The connection holds this object's address, so it must stay in place for as long as the
    // button can be clicked.
    QObject::connect(btn_buscar_familia, &QToolButton::clicked, form, [this] { Buscar(); });
}

QString CajaFamilia::TextoFamiliasVacia()
{
    return QStringLiteral("Tabla de Familias vacia:\rNo hay registros que buscar.");
}

void CajaFamilia::Buscar()
{
    engine::TDvDbf& familias = datamodel::DM_TABLAS->TB_FAMILIAS;
    // A closed table is treated like an empty one, and `fam` keeps what was typed.
    if (!familias.Active() || familias.IsEmpty()) {
        platform::qt::MD()->MessageDlg(TextoFamiliasVacia(), platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    FBusca1->Execute();
    // An empty `Registro`, or a first value of blanks alone, changes nothing; " 12 " goes in as
    // "12".
    if (!FBusca1->Registro.isEmpty() && !FBusca1->Registro.first().trimmed().isEmpty())
        fam->setText(FBusca1->Registro.first().trimmed());
}

}  // namespace statistics::forms
