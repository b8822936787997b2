/*
 * Runs a per-article summary over a work table that is thrown away and refilled for each
 * computation. Preparar stores the request and deletes the old file, Calcular completes the
 * request with dates and sale kind, fills the file and opens it in the grid, and Ticket and
 * Listado print from the open table. Calcular relies on what Preparar stored, so the order
 * matters. Derived summaries adjust the run through the virtual methods Opciones, TextoTotal,
 * LineaTotalTicket and AjustarListado.
 */
#include "statistics/resumenarticulos.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"
#include "statistics/prnz.h"
#include "statistics/ticketz.h"
#include "statistics/titulosresumen.h"

namespace statistics::forms {

namespace {

// Dereferences the global data module at each call, so the module must exist before a computation
// starts.
datamodel::TDM_TABLAS& tablas() { return *datamodel::DM_TABLAS; }

}  // namespace

TResumenArticulos::TResumenArticulos(LineasZ lineas, DisenoZ diseno, const Textos& textos, QWidget* parent)
    : TResumenFechas(textos.caption, parent), lineas_(lineas), diseno_(diseno), textos_(textos)
{
    // The table's path is fixed here, while Preparar and Calcular ask RutaZ() again; they mean the
    // same file only as long as the data folder and working year stay unchanged while the window
    // lives.
    ConfigurarDatosZ(temp_z, diseno, RutaZ());
    DT_temp_z.SetDataSet(&temp_z);

    Seleccion = new QGroupBox(QStringLiteral("Seleccion"), this);
    Seleccion->setObjectName(QStringLiteral("Seleccion"));
    Seleccion->setToolTip(QStringLiteral("Seleccion de la Estadistica según el tipo de Operaciones de Ventas"));
    auto* items = new QHBoxLayout(Seleccion);
    auto item = [&](const char* nombre, const char* texto) {
        auto* r = new QRadioButton(QString::fromUtf8(texto), Seleccion);
        r->setObjectName(QString::fromLatin1(nombre));
        items->addWidget(r);
        return r;
    };
    Seleccion_0 = item("Seleccion_0", "Todas");
    Seleccion_1 = item("Seleccion_1", textos.seleccionContado);
    Seleccion_2 = item("Seleccion_2", "Albaranes");
    Seleccion_0->setChecked(true);

    DBGrid_z = RejillaResumen(this, "DBGrid_z",
                              {{"REFERENCIA", "Referencia", 100},
                               {"DESCRIPCIO", "Descripción", 240},
                               {"UDS_CDTO", "Uds.Alb.", 65},
                               {"UDS_CTDO", textos.udsContado, 85},
                               {"TT_CDTO_EU", "PVP.Alb.", 70},
                               {"TT_CTDO_EU", textos.pvpContado, 80},
                               {"TT_EU", "TT.Venta", 75}});
    DBGrid_z->SetDataSource(&DT_temp_z);
    Titulos = new TitulosResumen(*DBGrid_z);
    connect(DBGrid_z->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { DBGrid_zTitleClick(columna); });

    lb_total = new QLabel(this);
    lb_total->setObjectName(QStringLiteral("bsSkinLabel1"));
    lb_total->setAlignment(Qt::AlignCenter);

    Cuerpo()->addWidget(Seleccion);
    Cuerpo()->addWidget(DBGrid_z, 1);
    Cuerpo()->addWidget(lb_total);

    // The tables the summary reads beside its lines; the parameters' one is told of.
    AbrirTablasAuxiliares(true);
}

TResumenArticulos::~TResumenArticulos()
{
    // The grid outlives this class's members: it lets go of the data source first.
    DBGrid_z->SetDataSource(nullptr);
    // A virtual call inside a destructor reaches this class's version, so an override in a derived
    // summary does not run here.
    CerrarTrabajo();
}

std::string TResumenArticulos::RutaZ() const
{
    // Without a main window the bare name is used, relative to the current directory.
    return shell::fMenu ? RutaDatosZ(shell::fMenu->DirDatos, shell::fMenu->AnoTrabajo) : std::string("datos_z.dbf");
}

bool TResumenArticulos::Preparar()
{
    PeticionZ p;
    p.lineas = lineas_;
    // Options are collected in a local request, so a refusal leaves the previous request, total
    // and open table as they were.
    if (!Opciones(p)) return false;
    peticion_ = p;
    total_ = platform::Money();
    // Closed before the deletion, since the table would otherwise still hold the file about to be
    // removed.
    temp_z.Close();
    if (!BorrarDatosZ(RutaZ())) throw ErrorResumen(TextoNoSeBorra(RutaZ()));
    return true;
}

bool TResumenArticulos::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    peticion_.desde = desde;
    peticion_.hasta = hasta;
    // Any state other than the second or third button checked counts as all sales.
    peticion_.tipo = Seleccion_1->isChecked()   ? TipoVentaZ::Contado
                     : Seleccion_2->isChecked() ? TipoVentaZ::Credito
                                                : TipoVentaZ::Todas;
    const ResultadoZ r = RellenarDatosZ(tablas(), peticion_, RutaZ(), diseno_);
    total_ = r.total;
    temp_z.Open();
    // Comes after total_ is set, because an override of TextoTotal may read it through Total().
    lb_total->setText(TextoTotal());
    // False means that no row came out; the table is open and the label updated even then.
    return !temp_z.IsEmpty();
}

void TResumenArticulos::Ticket()
{
    if (!temp_z.Active() || !shell::fMenu) return;
    cash::TicketResumen(cash::MiembroResumenArticulos(), DatosTicketZ(temp_z, textos_.tituloTicket, LineaTotalTicket()),
                        *shell::fMenu);
}

void TResumenArticulos::Listado()
{
    if (!temp_z.Active() || !shell::fMenu) return;
    // The grid shares this table and may have left it on any row, so the listing starts by going
    // back to the first.
    temp_z.First();
    // Declared before the report, so it is destroyed after it; both live until the modal preview
    // returns.
    report::DataSetSource fuente(temp_z, QStringLiteral("temp_z"));
    Tprn_z listado(&fuente, *shell::fMenu);
    listado.titulo->caption = textos_.tituloListado;
    // Called after the title is set, so an override can still change the caption as well as the
    // columns.
    AjustarListado(listado);
    datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
}

// The number of blanks comes from the summary's texts: 3 puts three spaces before "Total".
QString TResumenArticulos::LineaTotalTicket() const
{
    return QString(textos_.blancosTotal, u' ') + QStringLiteral("Total  : ") +
           QString::fromStdString(::Str(Total().toDouble(), 9, 2));
}

// Unbinding leaves the two column titles and the description's width alone, unlike
// TallasYColores(false), which hides the columns and widens the description.
void TResumenArticulos::AjustarListado(Tprn_z& listado)
{
    listado.TALLA->source = nullptr;
    listado.COLOR->source = nullptr;
}

void TResumenArticulos::DBGrid_zTitleClick(int columna) { OrdenarPorTitulo(*DBGrid_z, *Titulos, temp_z, columna, "TMP_1"); }

void TResumenArticulos::CerrarTrabajo() { CerrarTablasResumen({&temp_z}, true); }

}  // namespace statistics::forms
