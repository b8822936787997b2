#include "statistics/fcajazf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/fbusca1.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "statistics/prnz.h"

namespace statistics::forms {

namespace {

TResumenArticulos::Textos textos()
{
    return {QStringLiteral("Resumen de Ventas ( Z) Entre Fechas"),
            "Fact.S.",
            "Uds.Fact.S.",
            "PVP.Fact.S.",
            QStringLiteral("Resumen de Ventas"),
            QStringLiteral("(Resumen Entre Fechas (Z)"),
            16};
}

}  // namespace

Tf_cajazf::Tf_cajazf(QWidget* parent) : TResumenArticulos(LineasZ::Ventas, DisenoZ::Doce, textos(), parent)
{
    setObjectName(QStringLiteral("f_cajazf"));
    // Whatever an earlier run left is gone before the form shows.
    BorrarDatosZ(RutaZ());

    regalo = new QRadioButton(QStringLiteral("Solo artículos con PVP = 0 (Regalos / Promoción / Desgutación)"), this);
    regalo->setObjectName(QStringLiteral("regalo"));
    regalo->setAutoExclusive(false);
    bsSkinLabel2 = new QLabel(QStringLiteral("Familia :"), this);
    fam = new QLineEdit(this);
    fam->setObjectName(QStringLiteral("fam"));
    fam->setMaxLength(50);
    // Only digits are typed; a pasted text is still checked when the computation starts.
    fam->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), fam));
    bsSkinLabel3 = new QLabel(QStringLiteral("Por defecto todas las Familias"), this);
    bsSkinSpeedButton1 = new QToolButton(this);
    bsSkinSpeedButton1->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    bsSkinSpeedButton1->setText(QStringLiteral("..."));
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->Path = shell::fMenu ? QString::fromStdString(shell::fMenu->DirDatos) : QString();
    FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Familias");
    FBusca1->Tabla = QStringLiteral("DATOS_F.DBF");
    FBusca1->Indice = QStringLiteral("DATOS_F.MDX");
    FBusca1->Retorno = QStringLiteral("CODIGO_F");
    FBusca1->Columnas = {QStringLiteral("Familia"), QStringLiteral("Código")};
    FBusca1->Campos = {QStringLiteral("FAMILIA"), QStringLiteral("CODIGO_F")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca1->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca1->Indices = {QStringLiteral("DATOS_2"), QStringLiteral("DATOS_1")};

    auto* familia = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{bsSkinLabel2, fam, bsSkinSpeedButton1, bsSkinLabel3})
        familia->addWidget(w);
    familia->addStretch();
    Cuerpo()->insertWidget(1, regalo);
    Cuerpo()->insertLayout(2, familia);
    connect(bsSkinSpeedButton1, &QToolButton::clicked, this, [this] { bsSkinSpeedButton1Click(); });
    VigilarTeclas();
}

QString Tf_cajazf::TextoFamiliasVacia() { return QStringLiteral("Tabla de Familias vacia:\rNo hay registros que buscar."); }

void Tf_cajazf::bsSkinSpeedButton1Click()
{
    engine::TDvDbf& familias = datamodel::DM_TABLAS->TB_FAMILIAS;
    if (!familias.Active() || familias.IsEmpty()) {
        platform::qt::MD()->MessageDlg(TextoFamiliasVacia(), platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    FBusca1->Execute();
    if (!FBusca1->Registro.isEmpty() && !FBusca1->Registro.first().trimmed().isEmpty())
        fam->setText(FBusca1->Registro.first().trimmed());
}

bool Tf_cajazf::Tallas() const { return shell::fMenu && shell::fMenu->OpcionesGenerales.En(14) == 'S'; }

bool Tf_cajazf::Opciones(PeticionZ& p)
{
    if (!LeerFamilia(fam->text().toStdString(), p.familia)) {
        platform::qt::MD()->MessageDlg(QString::fromStdString(TextoFamiliaMal()), platform::qt::mtError, platform::qt::mbOK);
        fam->setFocus();
        return false;
    }
    p.regalo = regalo->isChecked();
    p.tallas = Tallas();
    return true;
}

QString Tf_cajazf::TextoTotal() const
{
    return QStringLiteral("Total Ventas : ") + QString::fromStdString(::Str(Total().toDouble(), 9, 2));
}

QString Tf_cajazf::LineaTotalTicket() const { return QString(16, u' ') + TextoTotal(); }

void Tf_cajazf::AjustarListado(Tprn_z& listado) { listado.TallasYColores(Tallas()); }

}  // namespace statistics::forms
