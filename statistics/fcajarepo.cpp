/*
 * Lists what one article family sold between two dates, with its net cost, from a work file that
 * is deleted and refilled for each computation. Comprobar reads the family into codigo_, Preparar
 * closes and deletes the old file, and Calcular has it refilled, opens it through temp_z and shows
 * the total. The steps need that order, as Calcular uses the checked code and reopens the table
 * Preparar closed. The grid, the sorting by column title and the printed listing all work on that
 * one table.
 */
#include "statistics/fcajarepo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "datamodel/_func3.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"
#include "statistics/datosz.h"
#include "statistics/prn_reposicion.h"
#include "statistics/reposicion.h"
#include "statistics/resumenz.h"
#include "statistics/titulosresumen.h"

namespace statistics::forms {

Tf_cajarepo::Tf_cajarepo(QWidget* parent)
    : TResumenFechas(QStringLiteral("Reposicion Artículos por Familias"), parent), familia_(this)
{
    setObjectName(QStringLiteral("f_cajarepo"));
    // Whatever an earlier run left is gone before the form shows.
    BorrarDatosZ(RutaZ());
    // temp_z gets its path once, here, whereas Preparar and Calcular call RutaZ again, so the
    // menu's folder and year have to stay the same while the form exists.
    ConfigurarReposicion(temp_z, RutaZ());
    DT_temp_z.SetDataSet(&temp_z);

    lb_familia = familia_.etiqueta;
    fam = familia_.fam;
    btn_buscar_familia = familia_.btn_buscar_familia;
    FBusca1 = familia_.FBusca1;

    DBGrid_z = RejillaResumen(this, "DBGrid_z",
                              {{"REFERENCIA", "Referencia", 110},
                               {"DESCRIPCIO", "Descripción", 330},
                               {"COSTO", "Costo", 85},
                               {"TT_UDS", "TT.Uds.", 85},
                               {"TT_COSTO", "TT.Costo", 95}});
    DBGrid_z->SetDataSource(&DT_temp_z);
    Titulos = new TitulosResumen(*DBGrid_z);
    connect(DBGrid_z->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { DBGrid_zTitleClick(columna); });

    lb_total = new QLabel(this);
    lb_total->setObjectName(QStringLiteral("bsSkinLabel1"));
    lb_total->setAlignment(Qt::AlignCenter);

    auto* familia = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lb_familia, fam, btn_buscar_familia}) familia->addWidget(w);
    familia->addStretch();
    Cuerpo()->addLayout(familia);
    Cuerpo()->addWidget(DBGrid_z, 1);
    Cuerpo()->addWidget(lb_total);

    AbrirTablasAuxiliares(true);
    VigilarTeclas();
}

Tf_cajarepo::~Tf_cajarepo()
{
    // The grid outlives this class's members: it lets go of the data source first.
    DBGrid_z->SetDataSource(nullptr);
    // This has to happen here: once the base destructor runs, temp_z is already destroyed and a
    // virtual call no longer reaches this class's CerrarTrabajo.
    CerrarTrabajo();
}

QString Tf_cajarepo::TextoSinFamilia()
{
    return QStringLiteral("Error de Consulta :\rDebe seleccionar la Familia sobre la que realizar la consulta.");
}

QString Tf_cajarepo::TextoFamiliaNoValida()
{
    return QStringLiteral("Error de Consulta :\rLa Familia debe ser un código de hasta tres cifras.");
}

std::string Tf_cajarepo::RutaZ() const
{
    // With no main menu object the path is the bare file name, relative to the current directory.
    return shell::fMenu ? RutaDatosZ(shell::fMenu->DirDatos, shell::fMenu->AnoTrabajo) : std::string("datos_z.dbf");
}

bool Tf_cajarepo::Comprobar()
{
    const std::string texto = fam->text().toStdString();
    if (::AllTrim(texto).empty()) {
        platform::qt::MD()->MessageDlg(TextoSinFamilia(), platform::qt::mtError, platform::qt::mbOK);
        return false;
    }
    // Pasted text reaches the box too: anything but a code of up to three digits is
    // refused here, before the work file goes.
    std::optional<int> familia;
    // The two tests cover different cases: text that LeerFamilia refuses, and text it accepts
    // without giving a code. Only after both can the optional be dereferenced.
    if (!LeerFamilia(texto, familia) || !familia) {
        platform::qt::MD()->MessageDlg(TextoFamiliaNoValida(), platform::qt::mtError, platform::qt::mbOK);
        fam->setFocus();
        return false;
    }
    codigo_ = *familia;
    return true;
}

bool Tf_cajarepo::Preparar()
{
    total_ = platform::Money();
    // Closed first so that temp_z does not hold the file while it is deleted. If the delete fails,
    // the exception ends the run before any sales are read.
    temp_z.Close();
    if (!BorrarDatosZ(RutaZ())) throw ErrorResumen(TextoNoSeBorra(RutaZ()));
    return true;
}

bool Tf_cajarepo::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    const ResultadoReposicion r = RellenarReposicion(*datamodel::DM_TABLAS, desde, hasta, codigo_, RutaZ());
    total_ = r.total;
    temp_z.Open();
    lb_total->setText(QStringLiteral("Total Costos (Sin Impuestos) : ") +
                      QString::fromStdString(::Str(total_.toDouble(), 9, 2)) + QStringLiteral(" €"));
    // False when the work table came out empty; the total label has been rewritten by then in
    // either case.
    return !temp_z.IsEmpty();
}

void Tf_cajarepo::Listado()
{
    // Does nothing while the work table is closed, as it is before the first computation, or
    // without the main menu object, which the layout needs.
    if (!temp_z.Active() || !shell::fMenu) return;
    temp_z.First();
    report::DataSetSource fuente(temp_z, QStringLiteral("temp_z"));
    Tprn_reposicion listado(&fuente, *shell::fMenu);
    datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
}

void Tf_cajarepo::DBGrid_zTitleClick(int columna) { OrdenarPorTitulo(*DBGrid_z, *Titulos, temp_z, columna, "TMP_1"); }

void Tf_cajarepo::CerrarTrabajo() { CerrarTablasResumen({&temp_z}, true); }

}  // namespace statistics::forms
