/*
 * Runs a summary of one client's sales between two dates, from choosing the client to printing the
 * result. Preparar empties the totals and removes the old work file, Calcular has the file filled
 * and opens it in `temp_z`, and the grid, the ticket and the printed layout then read that same
 * table. The totals are kept in `unidades_` and `importe_`, so the ticket does not add the rows up
 * again. The file has one path for both layouts, so it must be closed and deleted before each
 * computation. Derived classes supply only the ticket row and the layout's settings.
 */
#include "statistics/clientefechas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/fbusca1.h"
#include "datamodel/opciones.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/reportdataset.h"
#include "shell/fmenu.h"
#include "statistics/datosz.h"
#include "statistics/prnz2.h"
#include "statistics/ticketz.h"

namespace statistics::forms {

namespace {

QToolButton* botonRapido(QWidget* padre, const char* nombre, const char* texto, const char* pista)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(pista));
    return b;
}

QLineEdit* soloLectura(QWidget* padre, const char* nombre, int ancho)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(true);
    e->setMinimumWidth(ancho);
    return e;
}

QLabel* total(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

TResumenCliente::TResumenCliente(const QString& caption, DisenoCliente diseno,
                                 std::initializer_list<ColumnaResumen> columnas, QWidget* parent)
    : TResumenFechas(caption, parent), diseno_(diseno)
{
    // Whatever an earlier run left is gone before the form shows.
    BorrarDatosZ(RutaZ());
    // Both layouts live at the same path with different fields, so the table is declared here from
    // the same `diseno` that Calcular later hands to RellenarCliente; the two must agree for the
    // rows to be read properly.
    if (diseno == DisenoCliente::PorArticulo) ConfigurarDatosZ(temp_z, DisenoZ::Doce, RutaZ());
    else ConfigurarLineasCliente(temp_z, RutaZ());
    DT_temp_z.SetDataSet(&temp_z);

    lb_cliente = new QLabel(QStringLiteral("Cliente :"), this);
    clic = soloLectura(this, "clic", 70);
    clin = soloLectura(this, "clin", 360);
    btn_buscar_cliente = botonRapido(this, "bsSkinSpeedButton1", "...", "Busqueda en el fichero de formas de pago");
    BTN_BORRAFAC = botonRapido(this, "BTN_BORRAFAC", "X", "Borrar la asignación actual del Nº de Factra");
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->Path = shell::fMenu ? QString::fromStdString(shell::fMenu->DirDatos) : QString();
    FBusca1->Titulo = QStringLiteral("Busqueda en el Fichero de Clientes");
    FBusca1->Tabla = QStringLiteral("DATOS_C.DBF");
    FBusca1->Indice = QStringLiteral("DATOS_C.MDX");
    FBusca1->Retorno = QStringLiteral("CODIGO");
    // The five lists go by position: first the name with its field, type, width and tag, then the
    // code with its own.
    FBusca1->Columnas = {QStringLiteral("Cliente"), QStringLiteral("Código")};
    FBusca1->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca1->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca1->Indices = {QStringLiteral("Datos_c2"), QStringLiteral("Datos_c1")};
    connect(btn_buscar_cliente, &QToolButton::clicked, this, [this] { btn_buscar_clienteClick(); });
    connect(BTN_BORRAFAC, &QToolButton::clicked, this, [this] { BTN_BORRAFACClick(); });

    DBGrid_z = RejillaResumen(this, "DBGrid_z", columnas);
    DBGrid_z->SetDataSource(&DT_temp_z);
    Titulos = new TitulosResumen(*DBGrid_z);
    connect(DBGrid_z->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { DBGrid_zTitleClick(columna); });
    lb1 = total(this, "lb1");
    lb3 = total(this, "lb3");

    auto* cliente = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lb_cliente, clic, clin, btn_buscar_cliente, BTN_BORRAFAC})
        cliente->addWidget(w);
    cliente->addStretch();
    auto* totales = new QHBoxLayout;
    totales->addStretch();
    totales->addWidget(lb1);
    totales->addWidget(lb3);
    Cuerpo()->addLayout(cliente);
    Cuerpo()->addWidget(DBGrid_z, 1);
    Cuerpo()->addLayout(totales);

    AbrirTablasAuxiliares(true);
    VigilarTeclas();
}

TResumenCliente::~TResumenCliente()
{
    // The grid outlives this class's members: it lets go of the data source first.
    DBGrid_z->SetDataSource(nullptr);
    // Inside a destructor the call runs this class's version, even if a derived summary overrides
    // CerrarTrabajo.
    CerrarTrabajo();
}

// With the data folder "D" and the year 2024 this gives "D/2024/datos_z.dbf"; without a main
// window it is the bare file name, relative to the working directory.
std::string TResumenCliente::RutaZ() const
{
    return shell::fMenu ? RutaDatosZ(shell::fMenu->DirDatos, shell::fMenu->AnoTrabajo) : std::string("datos_z.dbf");
}

void TResumenCliente::btn_buscar_clienteClick()
{
    engine::TDvDbf& clientes = datamodel::DM_TABLAS->TB_CLIENTES;
    platform::guarded([&] {
        if (!clientes.Active()) clientes.Open();
        FBusca1->Execute();
    });
    // This comes before the close below, so AsignarCliente finds the table still open when it
    // looks up the name.
    if (!FBusca1->Registro.isEmpty() && !FBusca1->Registro.first().trimmed().isEmpty())
        AsignarCliente(FBusca1->Registro.first().trimmed());
    platform::guarded([&] { clientes.Close(); });
}

void TResumenCliente::AsignarCliente(const QString& codigo)
{
    clic->setText(codigo);
    engine::TDvDbf& clientes = datamodel::DM_TABLAS->TB_CLIENTES;
    platform::guarded([&] {
        // A table found open is left open for whoever opened it; one opened here just for the name
        // is closed again.
        const bool abierta = clientes.Active();
        if (!abierta) clientes.Open();
        if (clientes.FindExact(codigo.toStdString()))
            clin->setText(QString::fromStdString(clientes.FieldByName("NOMBRE").AsString()));
        if (!abierta) clientes.Close();
    });
}

void TResumenCliente::BTN_BORRAFACClick()
{
    clic->clear();
    clin->clear();
}

// The totals are blanked first, so a computation that fails later does not leave the previous
// figures on screen.
bool TResumenCliente::Preparar()
{
    lb1->clear();
    lb3->clear();
    unidades_ = importe_ = platform::Money();
    // No choice becomes a visible "0", which also gives Calcular a text it can turn into a number.
    if (clic->text().trimmed().isEmpty()) clic->setText(QStringLiteral("0"));
    // The table lets go of its file before the deletion; if the file still cannot be removed, the
    // exception stops the run before new rows are written over old ones.
    temp_z.Close();
    if (!BorrarDatosZ(RutaZ())) throw ErrorResumen(TextoNoSeBorra(RutaZ()));
    return true;
}

// Relies on Preparar having closed `temp_z` and removed its file. The totals come from
// RellenarCliente's result, not from the grid, and false is returned when the opened table has no
// rows.
bool TResumenCliente::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    PeticionCliente p;
    p.desde = desde;
    p.hasta = hasta;
    p.cliente = static_cast<int>(platform::strToInt(clic->text().trimmed().toStdString()));
    p.diseno = diseno_;
    // Sizes are asked for only in the per-article layout and with general option 14 at 'S';
    // without a main window they are off.
    p.tallas = diseno_ == DisenoCliente::PorArticulo && shell::fMenu && shell::fMenu->OpcionesGenerales.En(14) == 'S';
    const ResultadoCliente r = RellenarCliente(*datamodel::DM_TABLAS, p, RutaZ());
    unidades_ = r.unidades;
    importe_ = r.importe;
    temp_z.Open();
    lb1->setText(QString::fromStdString(::Str(unidades_.toDouble(), 9, 2)));
    lb3->setText(QString::fromStdString(::Str(importe_.toDouble(), 9, 2)));
    return !temp_z.IsEmpty();
}

void TResumenCliente::Ticket()
{
    // A closed `temp_z` means there is no computed result to print, so the key does nothing.
    if (!temp_z.Active() || !shell::fMenu) return;
    // The 16 blanks and the 15 characters of the label put the amount after column 31 of the
    // ticket line.
    const QString totalVentas = QString(16, u' ') + QStringLiteral("Total Ventas : ") +
                                QString::fromStdString(::Str(importe_.toDouble(), 9, 2));
    cash::TicketResumen(cash::MiembroResumenArticulos(),
                        DatosTicket(temp_z, QStringLiteral("Resumen de Ventas"), totalVentas,
                                    [this](engine::TDvDbf& t) { return ImprimirLineaTicket(t); }),
                        *shell::fMenu);
}

void TResumenCliente::Listado()
{
    if (!temp_z.Active() || !shell::fMenu) return;
    // The grid may have left the cursor on any row, so it goes back to the first before the report
    // reads the table.
    temp_z.First();
    report::DataSetSource fuente(temp_z, QStringLiteral("temp_z"));
    // `listado` points at `fuente`, which is declared first and so destroyed last; both are
    // locals, so the preview has to finish before this method returns.
    Tprn_z2 listado(&fuente, *shell::fMenu);
    AjustarListado(listado);
    datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
}

void TResumenCliente::DBGrid_zTitleClick(int columna) { OrdenarPorTitulo(*DBGrid_z, *Titulos, temp_z, columna, "TMP_1"); }

void TResumenCliente::CerrarTrabajo()
{
    CerrarTablasResumen({&temp_z}, true);
    // The data module may be absent, since the destructor comes through here too; the work table
    // is dealt with before that check.
    if (datamodel::DM_TABLAS) platform::guarded([] { datamodel::DM_TABLAS->TB_CDTO_CAB.Close(); });
}

}  // namespace statistics::forms
