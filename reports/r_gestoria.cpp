/*
 * Lets the user pick a year and a quarter or month, builds the two day-by-day work tables for it
 * and shows them in grids. Btn_aceptarClick turns the list positions into a Periodo, closes the
 * tables, and for each kind of sale calls ResumirDias to rewrite the file and abrirDias to open it
 * behind its grid. After both succeed it records year and period word and reveals the print
 * button. Btn_ImprimirClick then previews the table of the front tab with those recorded values,
 * not with whatever the lists show by then.
 */
#include "reports/r_gestoria.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "documents/etiquetasimpuesto.h"
#include "engine/dvcommon.h"
#include "masters/menu.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "reports/boton.h"
#include "reports/prnz1.h"
#include "reports/resumendias.h"

namespace reports::forms {

namespace {

QComboBox* lista(QWidget* padre, const char* nombre, const QStringList& items)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

// A panel with its caption and its list, hidden until its kind is chosen.
QWidget* panel(QWidget* padre, const char* nombre, const char* rotulo, QComboBox*& combo, const char* nombreLista,
               const QStringList& items)
{
    auto* p = new QWidget(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    combo = lista(p, nombreLista, items);
    auto* fila = new QHBoxLayout(p);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(new QLabel(QString::fromUtf8(rotulo), p));
    fila->addWidget(combo);
    fila->addStretch(1);
    // The radio buttons' toggled handler shows it later.
    p->hide();
    return p;
}

// The column order set here is the one titular relies on, since it assigns captions by position.
// It differs from the printed listing, where the total base comes first.
platform::qt::TDBGrid* rejilla(QWidget* padre, const char* nombre, platform::DataSource* fuente)
{
    auto* g = new platform::qt::TDBGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->SetDataSource(fuente);
    std::vector<platform::qt::TDBGridColumn> columnas;
    auto columna = [&columnas](const char* campo, int ancho) {
        platform::qt::TDBGridColumn c;
        c.fieldName = campo;
        c.title = QString::fromLatin1(campo);
        c.width = ancho;
        columnas.push_back(c);
    };
    columna("FECHA", 80);
    // Each amount column holds the widest day its field keeps (999.999,99) whole; the grid
    // scrolls sideways rather than cut a figure.
    const int ancho = g->fontMetrics().horizontalAdvance(QStringLiteral("999.999,99")) + 14;
    for (const char* campo : {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU", "IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU",
                              "TTBASE_EU", "TOTAL_EU"})
        columna(campo, std::max(66, ancho));
    g->SetColumns(columnas);
    return g;
}

// The grid's captions: "Fecha", "Neto " and "Imp. " with the rate of each slot, "Base", "Total".
void titular(platform::qt::TDBGrid* g, const std::array<std::int64_t, 4>& tasas)
{
    // Positions must match the columns of rejilla: 0 the date, 1 to 4 the nets, 5 to 8 the taxes,
    // 9 the base and 10 the total.
    QStringList t = {QStringLiteral("Fecha")};
    for (const char* prefijo : {"Neto ", "Imp. "})
        for (std::int64_t tasa : tasas) t << QString::fromLatin1(prefijo) + documents::TextoTasa(tasa) + QLatin1Char('%');
    t << QStringLiteral("Base") << QStringLiteral("Total");
    for (int i = 0; i < t.size(); ++i) g->Column(i).title = t[i];
    g->ColumnsChanged();
}

}  // namespace

TRGestor::TRGestor(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TRGestor"));
    setWindowTitle(QStringLiteral("Resumen Mensual / Trimestral - Ventas por Días"));
    const int ano = masters::Menu().AnoTrabajo;
    // The position in this list is the number of years to go back, which Btn_aceptarClick
    // subtracts from AnoTrabajo.
    cb_ano = lista(this, "bsSkinComboBox1", {QString::number(ano), QString::number(ano - 1)});

    pn_periodo = new QWidget(this);
    pn_periodo->setObjectName(QStringLiteral("bsSkinRadioGroup1"));
    // Sharing pn_periodo as parent makes the two buttons exclusive. Neither starts checked, so the
    // user has to choose.
    rb_trimestres = new QRadioButton(QStringLiteral("Por Trimestres"), pn_periodo);
    rb_trimestres->setObjectName(QStringLiteral("rb_trimestres"));
    rb_meses = new QRadioButton(QStringLiteral("Por Meses"), pn_periodo);
    rb_meses->setObjectName(QStringLiteral("rb_meses"));
    auto* radios = new QHBoxLayout(pn_periodo);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->addWidget(rb_trimestres);
    radios->addWidget(rb_meses);
    radios->addStretch(1);

    // List positions go straight to PeriodoTrimestre: 0 is the whole year and 1 to 4 the quarter.
    // Reordering the items would change the dates summed.
    pn_t = panel(this, "pn_t", "Trimestre :", cb_trimestre, "bsSkinComboBox2",
                 {QStringLiteral("Año Completo"), QStringLiteral("1º "), QStringLiteral("2º"), QStringLiteral("3º"),
                  QStringLiteral("4º")});
    // Same rule for PeriodoMes, with 0 for the whole year and 1 to 12 for the month.
    pn_m = panel(this, "pn_m", "Mes :", cb_mes, "bsSkinComboBox3",
                 {QStringLiteral("Todos"), QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                  QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio "),
                  QStringLiteral("Agosto"), QStringLiteral("Septiembre"), QStringLiteral("Octubre"),
                  QStringLiteral("Noviembre"), QStringLiteral("Diciembre")});
    // Each kind shows its own list; choosing a list's item does nothing by itself.
    for (QRadioButton* r : {rb_trimestres, rb_meses})
        connect(r, &QRadioButton::toggled, this, [this](bool) {
            // A switch fires toggled on both buttons. Setting both panels from the current state
            // each time makes the order of the two signals irrelevant.
            pn_t->setVisible(rb_trimestres->isChecked());
            pn_m->setVisible(rb_meses->isChecked());
        });

    // The sources are linked while the tables are still closed; the grids fill once abrirDias
    // opens them.
    DT_z1.SetDataSet(&temp_z1);
    DT_z2.SetDataSet(&temp_z2);
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("bsSkinPageControl1"));
    DBGrid1 = rejilla(this, "DBGrid1", &DT_z1);
    DBGrid2 = rejilla(this, "DBGrid2", &DT_z2);
    // Captioned from the start, so an empty grid does not show its field names.
    for (platform::qt::TDBGrid* g : {DBGrid1, DBGrid2}) titular(g, masters::Menu().TiposIva);
    paginas->addTab(DBGrid1, QStringLiteral("Facturas Simplificadas"));
    paginas->addTab(DBGrid2, QStringLiteral("Albarán"));

    pn_proceso = new QLabel(QStringLiteral("Procesando..."), this);
    pn_proceso->setObjectName(QStringLiteral("pn_proceso"));
    pn_proceso->setAlignment(Qt::AlignCenter);
    pn_proceso->hide();
    Btn_Imprimir = Boton(this, "Btn_Imprimir", "F12", "Imprimir el resumen de la pestaña seleccionada");
    Btn_aceptar = Boton(this, "Btn_aceptar", "Enter", "Obtener el resumen del periodo seleccionado");
    Btn_cancelar = Boton(this, "Btn_cancelar", "Esc", "Salir del módulo actual y volver al Menú Principal");
    Btn_Imprimir->hide();
    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Btn_ImprimirClick(); });
    connect(Btn_cancelar, &QPushButton::clicked, this, [this] { onLeave(); });

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Año :"), this));
    arriba->addWidget(cb_ano);
    arriba->addSpacing(20);
    arriba->addWidget(pn_periodo);
    arriba->addWidget(pn_t);
    arriba->addWidget(pn_m);
    arriba->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(pn_proceso, 1);
    botones->addWidget(Btn_Imprimir);
    botones->addWidget(Btn_aceptar);
    botones->addWidget(Btn_cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(paginas, 1);
    todo->addLayout(botones);
    resize(790, 520);
}

// Covers a form destroyed without passing through onLeave.
TRGestor::~TRGestor() { cerrarTablas(); }

QString TRGestor::TextoSinPeriodo()
{
    return QStringLiteral("Elija el periodo del resumen :\r\"Por Trimestres\" o \"Por Meses\".");
}

// Also called when the tables were never opened, as on the first summary.
void TRGestor::cerrarTablas()
{
    platform::guarded([this] {
        temp_z1.Close();
        temp_z2.Close();
    });
}

void TRGestor::abrirDias(engine::TDvDbf& tabla, int tipo, platform::qt::TDBGrid* grid)
{
    // The cast relies on Contado being numbered 0 and Credito 1, the way Btn_aceptarClick pairs
    // them.
    const auto venta = static_cast<VentasDia>(tipo);
    datamodel::ConfigureTable(tabla, DeclaracionDias(venta, tipo == 0 ? "temp_z1" : "temp_z2"));
    tabla.CreateIfNotFound = true;
    tabla.SetExclusive(false);
    // Set after ConfigureTable so that the path leads to the chosen year's folder, which may be
    // that of the year before the work year.
    tabla.SetDbfFileName(carpeta_.toStdString() + "/" + FicheroDias(venta));
    tabla.Open();
    // Open can leave the table inactive without throwing; this turns that case into an exception
    // for Btn_aceptarClick to report.
    if (!tabla.Active()) throw platform::Exception(engine::LastErrorText());
    tabla.SetOrderToTag("DATOS_1");
    tabla.First();
    // Reads the rates again, so the captions follow any change since the form was built.
    titular(grid, masters::Menu().TiposIva);
}

bool TRGestor::Btn_aceptarClick()
{
    if (!rb_trimestres->isChecked() && !rb_meses->isChecked()) {
        platform::qt::MD()->MessageDlg(TextoSinPeriodo(), platform::qt::mtInformation, platform::qt::mbOK);
        rb_trimestres->setFocus();
        return false;
    }
    const auto& menu = masters::Menu();
    // With a work year of 2024, position 1 gives 2023.
    const int ano = menu.AnoTrabajo - cb_ano->currentIndex();
    const bool trimestres = rb_trimestres->isChecked();
    const Periodo periodo = trimestres ? PeriodoTrimestre(ano, cb_trimestre->currentIndex())
                                       : PeriodoMes(ano, cb_mes->currentIndex());
    static const char* const kTrimestres[] = {"Completo", "1º Trim.", "2º Trim.", "3º Trim.", "4º Trim."};
    // Position 0 means all months and yields "Completo" in the title, like the whole year by
    // quarters. The trim drops the trailing blank of "Julio ".
    const int mes = cb_mes->currentIndex();
    // By months the title names the month, not a quarter.
    const QString palabra = trimestres ? QString::fromUtf8(kTrimestres[qBound(0, cb_trimestre->currentIndex(), 4)])
                            : mes > 0  ? cb_mes->currentText().trimmed()
                                       : QStringLiteral("Completo");

    Btn_Imprimir->hide();
    pn_proceso->show();
    // Paints at once, because the summing below keeps the event loop from running until it ends.
    pn_proceso->repaint();
    // Must come before ResumirDias, which deletes both work files and opens the new ones
    // exclusively.
    cerrarTablas();
    carpeta_ = QString::fromStdString(CarpetaAno(menu.DirDatos, ano));
    bool hecho = false;
    try {
        // Each file is written and closed before abrirDias reopens it shared. If the credit half
        // fails, the cash grid may already show new days, but hecho stays false and printing
        // remains hidden.
        ResumirDias(carpeta_.toStdString(), VentasDia::Contado, periodo);
        abrirDias(temp_z1, 0, DBGrid1);
        ResumirDias(carpeta_.toStdString(), VentasDia::Credito, periodo);
        abrirDias(temp_z2, 1, DBGrid2);
        hecho = true;
    } catch (const ErrorResumenDias& e) {
        // Failures the summary itself foresees are shown as a plain message; the catch-all below
        // passes on the rest.
        platform::qt::MD()->MessageDlg(QString::fromStdString(platform::failureText(e)), platform::qt::mtError,
                                       platform::qt::mbOK);
    } catch (...) {
        platform::handleException(std::current_exception());
    }
    pn_proceso->hide();
    if (!hecho) return false;
    // Stored only after both tables are open, so the printed title describes the days on screen
    // even if the lists are moved afterwards.
    ano_ = ano;
    periodo_ = palabra;
    Btn_Imprimir->show();
    return true;
}

void TRGestor::Btn_ImprimirClick()
{
    // A hidden button means there is no finished summary to print, so a call from elsewhere does
    // nothing.
    if (!Btn_Imprimir->isVisible()) return;
    const bool contado = paginas->currentIndex() == 0;
    engine::TDvDbf& dias = contado ? temp_z1 : temp_z2;
    // The first quarter of 2024 in cash sales gives "Resumen Fact.Simplificadas 2024 - 1º Trim.".
    const QString titulo = (contado ? QStringLiteral("Resumen Fact.Simplificadas ")
                                    : QStringLiteral("Resumen Albaranes Ventas ")) +
                           QString::number(ano_) + QStringLiteral(" - ") + periodo_;
    platform::guarded([&] {
        // The listing reads the same open table as the grid, and lives on the stack until the
        // modal preview returns.
        Tprn_z1 listado(dias);
        listado.Titulos(titulo, contado ? QStringLiteral("Total ") : QStringLiteral("Base "), masters::Menu().TiposIva);
        datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
    });
}

void TRGestor::onLeave()
{
    // Releases the work files before done ends the modal loop.
    cerrarTablas();
    done(QDialog::Accepted);
}

}  // namespace reports::forms
