/*
 * Drives the import window: choosing a workbook shows its first sheet in the grid, and starting
 * the import reads the file again from the path in edFilename. The grid is only a view, so what is
 * written comes from the second reading, checked by ComprobarHoja and passed row by row through
 * ImportarArticulos. Both paths hand their sheet to Modelo and then refit the columns. The import
 * runs synchronously on the window's own thread, with importando_ blocking a second start and a
 * close until it ends, and its result record decides the closing message.
 */
#include "masters/fxls.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "masters/botones.h"
#include "masters/importacionxls.h"
#include "masters/modelohojaxls.h"
#include "platform/core/exceptions.h"
#include "platform/qt/hojacalculo.h"
#include "platform/qt/messagebox.h"

namespace masters::forms {

using platform::qt::MD;

namespace {
const QString kTitulo = QStringLiteral("VENDARO_LOCAL");
// Rows done between two looks at the window while importing.
constexpr int kFilasPorRepintado = 100;
// Least width in pixels of a data column; ajustarColumnas widens a column from here and never goes
// below it.
constexpr int kAnchoColumna = 64;

QString sangria(int blancos, const QString& texto) { return QString(blancos, QLatin1Char(' ')) + texto; }
}  // namespace

// The three build steps depend on their order: buildLayout places widgets that buildWidgets has
// created, and buildConnections wires them. elegirFichero gets the real file dialog here, so a
// replacement has to be assigned after construction.
Tfxls::Tfxls(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("fxls"));
    setWindowTitle(QStringLiteral("Importación Artículos desde Fichero XLS  [Hoja de Calculos]"));
    // Qt deletes the form once a close is accepted, so it must be created on the heap and a
    // pointer kept elsewhere goes stale after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    elegirFichero = [](QWidget* padre, const QString& inicio) {
        return QFileDialog::getOpenFileName(padre, QStringLiteral("Seleccione el Fichero XLS a Importar"), inicio,
                                            QStringLiteral("Libros de Excel (*.xls);;Libros de Excel (*.xlsx)"));
    };
    buildWidgets();
    buildLayout();
    buildConnections();
}

Tfxls::~Tfxls() = default;

QString Tfxls::LetraColumna(int n) { return TModeloHojaXls::LetraColumna(n); }

// Each entry becomes one line of the help box, which does not wrap: a long sentence is split by
// hand over two entries, the second indented deeper (8, then 10 or 12 blanks). An empty QString
// makes a blank line.
QStringList Tfxls::LineasAyuda()
{
    const QString q = QStringLiteral("\"");
    return {QStringLiteral("Haga una copia de Seguridad antes de ejecutar el proceso."),
            sangria(8, q + QStringLiteral("Mantenimiento->Seguridad->Comenzar Proceso") + q),
            QString(),
            QStringLiteral("Debe utilizar el fichero XLS que se proporciona como plantilla."),
            sangria(8, q + QStringLiteral("IMP_BRASTELO.xlsx") + q),
            QString(),
            QStringLiteral("Las columnas del fichero son:"),
            sangria(8, QStringLiteral("Referencia (Código de Barras del producto)")),
            sangria(8, QStringLiteral("Descripción del Artículos")),
            sangria(8, QStringLiteral("Tipo de Iva (21,10,4..)")),
            sangria(8, QStringLiteral("Precio de Costo del Producto")),
            sangria(8, QStringLiteral("Precio de Venta del Producto.")),
            sangria(8, QStringLiteral("Stock (Número de Unidades)")),
            sangria(8, QStringLiteral("Inc.Impuestos (Indicamos si los precios introducidos son con")),
            sangria(12, QStringLiteral("Impuestos") + q + QStringLiteral("S") + q + QStringLiteral(" o precios Netos ") + q +
                            QStringLiteral("N") + q + QStringLiteral(".")),
            QString(),
            QStringLiteral("Indicamos el que tipo de operación vamos a realizar:"),
            sangria(8, QStringLiteral("Añadir/Sumar Stock de artículos a la base de datos: Si existe se actualiza")),
            sangria(10, QStringLiteral("precios y se incrementa el stock,  y si no existen se dan de altas.")),
            sangria(8, QStringLiteral("Actualizar stock y precios: Si existen los artículos se toman los valores")),
            sangria(10, QStringLiteral("introducidos en Stock y Precio y si no se da de alta.")),
            QString(),
            QStringLiteral("En caso de error en el proceso recuperamos la copia previa"),
            sangria(8, q + QStringLiteral("Mantenimiento->Restaurar ->Comenzar Proceso") + q)};
}

// Creation order matters here: sibling widgets stack in the order they are made, so the two
// panels, made after Grid, lie above it. It also sets the default Tab key order.
void Tfxls::buildWidgets()
{
    edFilename = new QLineEdit(this);
    edFilename->setObjectName(QStringLiteral("edFilename"));
    btn_fichero = new QToolButton(this);
    btn_fichero->setObjectName(QStringLiteral("btn_fichero"));
    btn_fichero->setText(QStringLiteral("..."));
    opcion[0] = new QRadioButton(QStringLiteral("Añadir Stock y Articulos a la Base de Datos"), this);
    opcion[1] = new QRadioButton(QStringLiteral("Actualzar Stock y Precios de la Base de Datos"), this);
    for (int i = 0; i < 2; ++i) opcion[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("opcion_%1").arg(i));
    Modelo = new TModeloHojaXls(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The model goes in before any column width is set, since a header without a model has no
    // sections to resize.
    Grid->setModel(Modelo);
    Grid->verticalHeader()->hide();
    // The vertical header is hidden but still governs the row height, 20 pixels here.
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setColumnWidth(0, 30);
    // An edit in the grid would never reach the import, which reads the file again.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Pestanas = new QTabBar(this);
    Pestanas->setObjectName(QStringLiteral("Pestanas"));
    btn_importar = BotonTecla(this, "btn_importar", QStringLiteral("Comenzar Importación"));
    btn_ayuda = BotonTecla(this, "btn_ayuda", QStringLiteral("Ayuda"));
    btn_salir = BotonTecla(this, "btn_salir", QStringLiteral("Salir"));

    pn_ayuda = new QFrame(this);
    pn_ayuda->setObjectName(QStringLiteral("pn_ayuda"));
    pn_ayuda->setFrameShape(QFrame::Box);
    // Without a filled background the grid underneath would show through the panel.
    pn_ayuda->setAutoFillBackground(true);
    Ayuda = new QPlainTextEdit(pn_ayuda);
    Ayuda->setObjectName(QStringLiteral("Ayuda"));
    Ayuda->setReadOnly(true);
    Ayuda->setLineWrapMode(QPlainTextEdit::NoWrap);
    Ayuda->setPlainText(LineasAyuda().join(QLatin1Char('\n')));
    btn_cerrar_ayuda = BotonTecla(pn_ayuda, "btn_cerrar_ayuda", QStringLiteral("Cerrar"));
    auto* va = new QVBoxLayout(pn_ayuda);
    va->addWidget(new QLabel(QStringLiteral("Tenga en cuenta antes de comenzar :"), pn_ayuda));
    va->addWidget(Ayuda);
    auto* ha = new QHBoxLayout;
    ha->addStretch(1);
    ha->addWidget(btn_cerrar_ayuda);
    va->addLayout(ha);
    // Hidden explicitly, or the panel would appear together with the form when that is first
    // shown.
    pn_ayuda->hide();

    pn_trabajo = new QFrame(this);
    pn_trabajo->setObjectName(QStringLiteral("pn_trabajo"));
    pn_trabajo->setFrameShape(QFrame::Box);
    pn_trabajo->setAutoFillBackground(true);
    auto* vt = new QVBoxLayout(pn_trabajo);
    auto* aviso = new QLabel(QStringLiteral("Importando artículos. Espere, por favor ..."), pn_trabajo);
    aviso->setAlignment(Qt::AlignCenter);
    vt->addWidget(aviso);
    pn_trabajo->hide();
}

void Tfxls::buildLayout()
{
    auto* fichero = new QHBoxLayout;
    fichero->addWidget(new QLabel(QStringLiteral("Fichero :"), this));
    fichero->addWidget(edFilename, 1);
    fichero->addWidget(btn_fichero);
    auto* grupo = new QGroupBox(QStringLiteral("Operación a Realizar"), this);
    auto* vg = new QVBoxLayout(grupo);
    vg->addWidget(opcion[0]);
    vg->addWidget(opcion[1]);
    // The help and work panels lie over the grid when shown.
    auto* centro = new QGridLayout;
    // All three share cell 0,0. The help panel fills the cell, while the work notice is centred at
    // its own size and leaves the grid's progress visible around it.
    centro->addWidget(Grid, 0, 0);
    centro->addWidget(pn_ayuda, 0, 0);
    centro->addWidget(pn_trabajo, 0, 0, Qt::AlignCenter);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btn_ayuda);
    botones->addStretch(1);
    botones->addWidget(btn_importar);
    botones->addWidget(btn_salir);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fichero);
    v->addWidget(grupo);
    v->addLayout(centro, 1);
    v->addWidget(Pestanas);
    v->addLayout(botones);
    resize(760, 540);
}

void Tfxls::buildConnections()
{
    connect(btn_fichero, &QToolButton::clicked, this, [this] { LeerLibro(); });
    connect(btn_importar, &QPushButton::clicked, this, [this] { ImportarHoja(); });
    connect(btn_ayuda, &QPushButton::clicked, this, [this] { pn_ayuda->setVisible(!pn_ayuda->isVisible()); });
    connect(btn_cerrar_ayuda, &QPushButton::clicked, this, [this] { pn_ayuda->hide(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { close(); });
    connect(Pestanas, &QTabBar::currentChanged, this, [this] { Grid->viewport()->update(); });
}

void Tfxls::mensaje(const QString& text, int tipo)
{
    MD()->MessageCaption(text, kTitulo, static_cast<platform::qt::TMsgDlgType>(tipo), platform::qt::mbOK);
}

// Shows a chosen workbook without touching any table. The current path is offered as the dialog's
// starting point, and a cancelled dialog, or an empty elegirFichero, leaves the path, grid and tab
// as they were.
void Tfxls::LeerLibro()
{
    const QString elegido = elegirFichero ? elegirFichero(this, edFilename->text()) : QString();
    if (elegido.isEmpty()) return;
    edFilename->setText(elegido);
    platform::qt::LecturaHoja lectura = platform::qt::LeerPrimeraHoja(elegido.toStdString());
    while (Pestanas->count() > 0) Pestanas->removeTab(0);
    Pestanas->addTab(QStringLiteral("TPV"));
    Pestanas->setCurrentIndex(0);
    // Taken before the next line moves the sheet out of lectura; after the move its contents can
    // no longer be relied on.
    ultimaFila_ = lectura.hoja.UltimaFila();
    Modelo->Poner(std::make_shared<const platform::qt::HojaCalculo>(std::move(lectura.hoja)));
    ajustarColumnas();
    // Reported last, so the grid already shows whatever the failed reading returned instead of the
    // previous sheet.
    if (lectura.error != platform::qt::ErrorHoja::Ninguno)
        mensaje(platform::qt::TextoErrorHoja(lectura.error), platform::qt::mtError);
}

void Tfxls::ajustarColumnas()
{
    // Each column as wide as the texts it shows (never narrower than an empty one); the row
    // numbers keep their 30 pixels until they need more.
    const QAbstractItemView* vista = Grid;
    // Measured through the base class pointer because QTableView makes sizeHintForColumn
    // protected, while QAbstractItemView has it public. A hint of 40 gives a width of 64, a hint
    // of 150 gives 150.
    for (int c = 1; c < TModeloHojaXls::kColumnas; ++c)
        Grid->setColumnWidth(c, std::max(kAnchoColumna, vista->sizeHintForColumn(c)));
    Grid->setColumnWidth(0, std::max(30, vista->sizeHintForColumn(0)));
}

// Called in pairs around the import: true sets the flag that ImportarHoja and closeEvent test,
// shows the notice and disables the controls; false undoes all of it.
void Tfxls::trabajando(bool si)
{
    importando_ = si;
    pn_trabajo->setVisible(si);
    for (QWidget* w : std::initializer_list<QWidget*>{btn_importar, btn_fichero, btn_salir, btn_ayuda, edFilename})
        w->setEnabled(!si);
    if (si) {
        pn_trabajo->raise();
        // Paints immediately. A plain update() would wait for the event loop, which does not run
        // again until the import is over, and the notice would not be seen in time.
        repaint();
    }
}

// Everything up to trabajando(true) can refuse and return with no table written: no path, no
// operation, an unreadable file or a sheet that fails its check. After that point the outcome is
// read from r.
void Tfxls::ImportarHoja()
{
    if (importando_) return;
    if (edFilename->text().trimmed().isEmpty())
        return mensaje(QStringLiteral("No ha seleccionado el fichero XLS a importar"), platform::qt::mtWarning);
    // Neither operation is preselected, so the user has to choose between adding to the stock and
    // replacing it.
    if (!opcion[0]->isChecked() && !opcion[1]->isChecked())
        return mensaje(QStringLiteral("No ha seleccionado la Operación a Realizar: Añadir o Actualizar"),
                       platform::qt::mtWarning);
    const OperacionXls operacion = opcion[1]->isChecked() ? OperacionXls::Actualizar : OperacionXls::Anadir;
    // The whole sheet read and checked again before any table is opened: the file may have
    // changed since it was shown, and a sheet that cannot be imported whole changes nothing.
    platform::qt::LecturaHoja lectura = platform::qt::LeerPrimeraHoja(edFilename->text().trimmed().toStdString());
    // On this refusal and the next the grid keeps the sheet it was showing, since the model is
    // only replaced after both checks.
    if (lectura.error != platform::qt::ErrorHoja::Ninguno)
        return mensaje(platform::qt::TextoErrorHoja(lectura.error), platform::qt::mtError);
    // Must run before the sheet is moved into the model below. The checked rows are held in their
    // own list, so they stay usable after that move.
    const HojaComprobada comprobada = ComprobarHoja(lectura.hoja);
    if (!comprobada.error.isEmpty()) return mensaje(comprobada.error, platform::qt::mtError);
    ultimaFila_ = lectura.hoja.UltimaFila();
    Modelo->Poner(std::make_shared<const platform::qt::HojaCalculo>(std::move(lectura.hoja)));
    ajustarColumnas();

    trabajando(true);
    int hechas = 0;
    ResultadoXls r;
    platform::guarded([&] {
        r = ImportarArticulos(comprobada.filas, operacion, [&](int fila) {
            // Counts the rows handled in this run, not sheet rows, which run ahead because of the
            // heading, blank rows or a resumed import. With no gaps the 100th call brings fila
            // 101, selected as model row 100, since the model counts from 0.
            if (++hechas % kFilasPorRepintado != 0) return;
            // Painted at once, without running the event loop: no timer of another window
            // moves the shared tables in the middle of the import.
            Grid->setCurrentIndex(Modelo->index(fila - 1, 1));
            Grid->scrollTo(Grid->currentIndex());
            Grid->viewport()->repaint();
        });
    });
    // Placed after the guarded block, not inside it, so that an error cutting the block short does
    // not skip re-enabling the controls.
    trabajando(false);
    Grid->viewport()->update();
    // Any one of these marks a stopped import. With filaFallida the rows before it remain written,
    // and the message gives their counts.
    if (r.sinTablas || r.ocupada || r.filaFallida || !r.rehuso.isEmpty())
        return mensaje(TextoImportacionDetenida(r), platform::qt::mtError);
    // A sheet with only its heading row passes the check with no rows, and back() on an empty list
    // is undefined. Such a sheet still gets the closing message, with both counts at 0.
    if (!comprobada.filas.empty()) Grid->setCurrentIndex(Modelo->index(comprobada.filas.back().fila - 1, 1));
    mensaje(TextoResultadoXls(r), platform::qt::mtInformation);
}

void Tfxls::closeEvent(QCloseEvent* e)
{
    // Not in the middle of an import: its rows go on to the end or to a refused post.
    if (importando_) {
        // Disabling btn_salir does not cover the window's own close button. Ignoring the event
        // keeps the form open, so the deletion on close is not triggered while ImportarHoja is
        // still using its members.
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
}

}  // namespace masters::forms
