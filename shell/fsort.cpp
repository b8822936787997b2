/*
 * Runs the packing dialog as one chain that btn_aceptarClick starts: the tables are taken
 * exclusively, index and semaphore files are deleted, indexes are rebuilt, records packed and tags
 * reindexed. A step that answers false or throws leads to fallo, which shows the locking message
 * and closes the form, while success leaves through done. Both exits reach finalizar, which closes
 * the tables, ends exclusive mode and puts back the calculation handlers set aside in calculos_.
 * The steps walk the same lists that size the progress bars, and paso shows how far they are.
 */
#include "shell/fsort.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/ucommon.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/qt/messagebox.h"
#include "shell/ordenacion.h"

namespace shell::forms {

namespace {

const QString kIndices = QStringLiteral("Borrando Ficheros de Indices");
const QString kBloqueos = QStringLiteral("Borrando Ficheros de Bloqueos");
const QString kBorrado = QStringLiteral("Borrado definitivo de registros eliminados");
const QString kReorganiza = QStringLiteral("Reorganización de ficheros de Indices");

engine::TDvDbf& tabla(const std::string& nombre) { return *datamodel::DM_TABLAS->Table(nombre); }

// The table of the data module whose file has this stem, or nullptr (DATOS_AE has none).
engine::TDvDbf* tablaDeRaiz(const std::string& raiz)
{
    // The comparison is exact against an upper-cased stem, so raiz must come in capitals: a
    // declared file datos_a.dbf is cut at its last dot and becomes DATOS_A.
    for (const std::string& nombre : TablasOrdenacion()) {
        engine::TDvDbf& t = tabla(nombre);
        std::string fichero = datamodel::DM_TABLAS->Decl(t).file;
        fichero = fichero.substr(0, fichero.rfind('.'));
        if (platform::ansiUpper(fichero) == raiz) return &t;
    }
    return nullptr;
}

QProgressBar* barra(QWidget* padre, const char* nombre, int maximo)
{
    auto* b = new QProgressBar(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setRange(0, maximo);
    b->setValue(0);
    b->setFormat(QStringLiteral("%v / %m"));
    return b;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

}  // namespace

QString Tf_sort::ErrorBloqueoText()
{
    return QStringLiteral(
        "Error de Bloqueo:\rLos ficheros no se pueden abrir en modo exclusivo.\rSi acaba de actualizar usted de "
        "versión consulte a su distribuidor");
}

Tf_sort::Tf_sort(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("Tf_sort"));
    setWindowTitle(QStringLiteral("  Ordenación y Pack"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    crearControles();
    colocarControles();
    conectarControles();
}

void Tf_sort::crearControles()
{
    label_i = etiqueta(this, "label_i",
                       QStringLiteral("Este proceso reconstruye los ficheros de índices y elimina definitivamente los "
                                      "registros borrados.\nNingún otro terminal debe estar trabajando con la "
                                      "aplicación mientras se ejecuta."));
    label_i->setWordWrap(true);
    Label4 = etiqueta(this, "Label4", kIndices);
    // Each bar's maximum is the size of the list its step walks, so the step's last ++n fills it.
    ProgressBar4 = barra(this, "ProgressBar4", static_cast<int>(FicherosIndices().size()));
    Label3 = etiqueta(this, "Label3", kBloqueos);
    ProgressBar3 = barra(this, "ProgressBar3", static_cast<int>(FicherosBloqueos().size()));
    Label1 = etiqueta(this, "Label1", kBorrado);
    ProgressBar2 = barra(this, "ProgressBar2", static_cast<int>(TablasOrdenacion().size()));
    Label2 = etiqueta(this, "Label2", kReorganiza);
    ProgressBar1 = barra(this, "ProgressBar1", static_cast<int>(TablasOrdenacion().size()));
    btn_aceptar = new QPushButton(QStringLiteral("Enter"), this);
    btn_aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    btn_cancelar = new QPushButton(QStringLiteral("Esc"), this);
    btn_cancelar->setObjectName(QStringLiteral("btn_cancelar"));
}

void Tf_sort::colocarControles()
{
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(label_i);
    // The rows follow the order of the work, not the control numbers: deleting uses Label4 and
    // Label3 with bars 4 and 3, packing pairs Label1 with ProgressBar2, and reindexing pairs
    // Label2 with ProgressBar1.
    for (auto [l, b] : {std::pair{Label4, ProgressBar4}, std::pair{Label3, ProgressBar3}, std::pair{Label1, ProgressBar2},
                        std::pair{Label2, ProgressBar1}}) {
        todo->addWidget(l);
        todo->addWidget(b);
    }
    auto* botones = new QHBoxLayout;
    botones->addWidget(btn_aceptar);
    botones->addStretch();
    botones->addWidget(btn_cancelar);
    todo->addLayout(botones);
}

void Tf_sort::conectarControles()
{
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { close(); });
}

void Tf_sort::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        btn_aceptarClick();
        return;
    }
    TFormBase::keyPressEvent(e);
}

// Either half can be left out with a null pointer, so a step can name the file before the work and
// advance the bar after it. repaint draws at once: the run keeps the event loop busy, and an
// ordinary update would wait until it ends.
void Tf_sort::paso(QLabel* label, const QString& texto, QProgressBar* b, int n)
{
    if (label) {
        label->setText(texto);
        label->repaint();
    }
    if (b) {
        b->setValue(n);
        b->repaint();
    }
}

void Tf_sort::btn_aceptarClick()
{
    if (cerrada_) return;
    engine::EngineExceptionsOff();
    bool hecho = false;
    try {
        if (abrirExclusivas()) {
            borrarIndices();
            borrarBloqueos();
            // The short circuit keeps the order strict: a failed rebuild stops the packing, and a
            // failed pack stops the reindexing.
            hecho = reconstruirIndices() && empaquetar() && reindexar();
        }
    } catch (...) {
        hecho = false;  // any failure ends the run as a refused open does
    }
    if (!hecho) {
        fallo();
        return;
    }
    done(QDialog::Accepted);
}

// Every table closed, then opened exclusively without touching its index file; the
// first refusal ends the run before any file is deleted.
bool Tf_sort::abrirExclusivas()
{
    cerrarTablas();
    // The run needs no looked-up value, and a lookup into a table whose index is still
    // the damaged one it came with would stop it: the calculations wait for the close.
    calculos_.clear();
    for (const std::string& nombre : TablasOrdenacion()) {
        engine::TDvDbf& t = tabla(nombre);
        // Handlers are stored by position in TablasOrdenacion, and finalizar puts them back by
        // walking the same list, so both loops must keep the same order.
        calculos_.push_back(t.OnCalcFields);
        t.OnCalcFields = nullptr;
    }
    for (const std::string& nombre : TablasOrdenacion()) tabla(nombre).SetExclusive(true);
    for (const std::string& nombre : TablasOrdenacion()) {
        engine::TDvDbf& t = tabla(nombre);
        // The policy changes only for this Open, so that opening does not create an index by
        // itself, and it is put back on both the normal and the throwing path.
        const auto politica = t.CreateIndex;
        t.CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciNever;
        try {
            t.Open();
        } catch (...) {
            t.CreateIndex = politica;
            return false;
        }
        t.CreateIndex = politica;
        // Covers an open that fails without throwing. Tables opened before the refusal stay open
        // until fallo closes them.
        if (!t.Active()) return false;
    }
    engine::SetErrorCode(0);
    return true;
}

void Tf_sort::borrarIndices()
{
    int n = 0;
    for (const FicheroOrden& f : FicherosIndices()) {
        paso(Label4, kIndices + QStringLiteral(" : ") + QString::fromLatin1(f.raiz) + QStringLiteral(".MDX"), nullptr, 0);
        // The table itself stays open and exclusive; only its indexes are let go before their file
        // is deleted. A listed file without a table skips this.
        if (engine::TDvDbf* t = tablaDeRaiz(f.raiz)) t->CloseIndexes();
        const std::string ruta = RutaFicheroOrden(state_, f, ".mdx");
        if (platform::fileExists(ruta)) platform::deleteFile(ruta);
        paso(nullptr, {}, ProgressBar4, ++n);
    }
    paso(Label4, kIndices + QStringLiteral(" : *** COMPLETO ***"), nullptr, 0);
}

void Tf_sort::borrarBloqueos()
{
    int n = 0;
    for (const FicheroOrden& f : FicherosBloqueos()) {
        paso(Label3, kBloqueos + QStringLiteral(" : ") + QString::fromLatin1(f.raiz) + QStringLiteral(".@S@"), nullptr, 0);
        const std::string ruta = RutaFicheroOrden(state_, f, ".@S@");
        if (platform::fileExists(ruta)) platform::deleteFile(ruta);
        // The bar counts list entries, not deletions, so a semaphore file that was not there
        // advances it too.
        paso(nullptr, {}, ProgressBar3, ++n);
    }
    paso(Label3, kBloqueos + QStringLiteral(" : *** COMPLETADO ***"), nullptr, 0);
}

// What an open does for a missing index, on tables already held: their tags built anew.
bool Tf_sort::reconstruirIndices()
{
    for (const std::string& nombre : TablasOrdenacion()) {
        engine::TDvDbf& t = tabla(nombre);
        if (t.IndexList.size() < 2) continue;
        // MakeIndexAndOpen is given no table and works on the selected work area, so the selection
        // must come first.
        if (!t.SelectWorkArea("Tf_sort")) return false;
        engine::SetErrorCode(0);
        const bool hecho = engine::MakeIndexAndOpen(engine::IndexListTags(t.IndexList), "");
        // The engine call changed the indexes without going through the dataset, so the dataset is
        // brought back in step before the result is judged, even when the build failed.
        t.ResyncFromEngine();
        if (!hecho) return false;
    }
    return true;
}

bool Tf_sort::empaquetar()
{
    // A restricted login gets no packing, yet the answer is true so that the run goes on to
    // reindexing; ProgressBar2 then stays at 0.
    if (state_.Restringido) return true;
    int n = 0;
    for (const std::string& nombre : TablasOrdenacion()) {
        paso(Label1, kBorrado + QStringLiteral(" : ") + QString::fromStdString(nombre), nullptr, 0);
        if (!tabla(nombre).Pack()) return false;
        paso(nullptr, {}, ProgressBar2, ++n);
    }
    return true;
}

bool Tf_sort::reindexar()
{
    int n = 0;
    for (const std::string& nombre : TablasOrdenacion()) {
        // The packing label gets its closing text only when the second table begins: with n = 0
        // the first table is reindexed without touching a label, then n = 1 writes both the
        // packing result and the first table name on Label2.
        if (n == 1)
            paso(Label1,
                 kBorrado +
                     (state_.Restringido ? QStringLiteral(" : * NO AUTORIZADO *") : QStringLiteral(" : *** COMPLETO ***")),
                 nullptr, 0);
        if (n >= 1) paso(Label2, kReorganiza + QStringLiteral(" : ") + QString::fromStdString(nombre), nullptr, 0);
        engine::TDvDbf& t = tabla(nombre);
        // Cleared for each table, so a nonzero code after Reindex belongs to this table and not to
        // an earlier call.
        engine::SetErrorCode(0);
        t.Reindex();
        if (engine::ErrorCode() != 0) return false;
        paso(nullptr, {}, ProgressBar1, ++n);
    }
    return true;
}

void Tf_sort::cerrarTablas()
{
    for (const std::string& nombre : TablasOrdenacion()) {
        // One try per table, so a failure does not leave the tables after it open.
        try {
            tabla(nombre).Close();
        } catch (...) {
            // A table that fails to close is closed as far as this run goes.
        }
    }
}

// The way out for any failed step, so the locking text also appears when the cause was a rebuild,
// a pack or a reindex.
void Tf_sort::fallo()
{
    engine::EngineExceptionsOn();
    platform::qt::MD()->MessageDlg(ErrorBloqueoText(), platform::qt::mtError, platform::qt::mbOK);
    cerrarTablas();
    close();
}

void Tf_sort::closeEvent(QCloseEvent* e)
{
    finalizar();
    TFormBase::closeEvent(e);
}

void Tf_sort::done(int r)
{
    // Accepting the dialog comes through here and closing the window through closeEvent; cerrada_
    // lets both happen without doing the work twice.
    finalizar();
    TFormBase::done(r);
}

// What closing the form does, however it closes: the tables closed and shared again.
void Tf_sort::finalizar()
{
    if (!cerrada_) {
        cerrada_ = true;
        cerrarTablas();
        for (const std::string& nombre : TablasOrdenacion()) tabla(nombre).SetExclusive(false);
        // calculos_ is empty when no run was started; the size check then leaves each table's
        // current handler alone instead of overwriting it.
        std::size_t i = 0;
        for (const std::string& nombre : TablasOrdenacion())
            if (i < calculos_.size()) tabla(nombre).OnCalcFields = calculos_[i++];
    }
}

}  // namespace shell::forms
