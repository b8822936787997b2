/*
 * Walks a table of parties record by record, shows the current one in read-only boxes and sums the
 * months of the code shown. ParteEstad supplies the tables, tags, fields and texts, so the same
 * code serves either kind of party. The constructor builds the controls and then opens the tables;
 * from there each move goes through Mover, which clears the old result and refills the boxes. The
 * text of the code box is the link to the sums: PuedeSumar and Codigo read it, not the table.
 */
#include "statistics/estadparte.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "statistics/botonresumen.h"

namespace statistics::forms {

namespace {

QLineEdit* caja(QWidget* padre, const char* nombre, int ancho)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(true);
    // Never focused, so Home and End always reach the form's keys.
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(ancho);
    return e;
}

}  // namespace

TEstadParte::TEstadParte(const ParteEstad& parte, QWidget* parent)
    : TEstadMensual(QString::fromUtf8(parte.caption), QStringLiteral("Estadisticas Mensuales"),
                    QString::fromUtf8(parte.prefijo), parent),
      parte_(parte)
{
    codigo = caja(this, "codigo", 80);
    nombre = caja(this, "nombre", 420);
    cif = caja(this, "cif", 140);
    Btn_Busca = BotonResumen(this, "Btn_Busca", "F10", "Búsqueda");
    btn_inicio = BotonResumen(this, "btn_inicio", "Inicio", "Primero");
    btn_anterior = BotonResumen(this, "btn_anterior", "Re.Pag.", "Anterior");
    btn_siguiente = BotonResumen(this, "btn_siguiente", "Av.Pag.", "Siguiente");
    btn_ultimo = BotonResumen(this, "btn_ultimo", "Fin", "Último");
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { Btn_BuscaClick(); });
    connect(btn_inicio, &QPushButton::clicked, this, [this] { btn_inicioClick(); });
    connect(btn_anterior, &QPushButton::clicked, this, [this] { btn_anteriorClick(); });
    connect(btn_siguiente, &QPushButton::clicked, this, [this] { btn_siguienteClick(); });
    connect(btn_ultimo, &QPushButton::clicked, this, [this] { btn_ultimoClick(); });

    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->Path = shell::fMenu ? QString::fromStdString(shell::fMenu->DirDatos) : QString();
    FBusca1->Tabla = QString::fromLatin1(parte.tabla);
    FBusca1->Indice = QString::fromLatin1(parte.indice);
    FBusca1->Titulo = QString::fromUtf8(parte.tituloBusca);
    // Columnas, Campos, Tipos, LongCol and Indices are parallel lists: entry 0 is the name column
    // and entry 1 the code column, so a new column needs an entry in each.
    FBusca1->Columnas = {QString::fromUtf8(parte.columnaNombre), QStringLiteral("Código")};
    FBusca1->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    FBusca1->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    FBusca1->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca1->Indices = {QString::fromLatin1(parte.tagNombre), QString::fromLatin1(parte.tagCodigo)};

    auto* datos = new QGridLayout;
    const std::pair<const char*, QLineEdit*> filas[] = {{"Código :", codigo}, {"Nombre :", nombre}, {"C.I.F :", cif}};
    int fila = 0;
    for (const auto& [texto, e] : filas) {
        datos->addWidget(new QLabel(QString::fromUtf8(texto), this), fila, 0, Qt::AlignRight);
        datos->addWidget(e, fila++, 1, Qt::AlignLeft);
    }
    datos->addWidget(Btn_Busca, 0, 2);
    datos->setColumnStretch(3, 1);
    Cabeza()->addLayout(datos);
    int pos = 0;
    // Positions 0 to 3 put the four buttons before the stretch the base form added, at the left
    // and apart from F5 and Esc.
    for (QPushButton* b : {btn_inicio, btn_anterior, btn_siguiente, btn_ultimo}) Botones()->insertWidget(pos++, b);
    // Comes last because it writes to the boxes and may focus the F5 button, so the controls must
    // exist.
    FormCreate();
}

// The tables are closed inside guarded because an exception leaving a destructor would end the
// program. The auxiliary table may be absent, hence the null test.
TEstadParte::~TEstadParte()
{
    // The summed table is closed after each computation already.
    platform::guarded([this] {
        Partes().Close();
        if (engine::TDvDbf* a = parte_.auxiliar()) a->Close();
    });
}

void TEstadParte::FormCreate()
{
    Limpiar();
    // abierta_ needs both no exception from the loop and an active parties table. A failing
    // auxiliary table therefore counts as not open too, and neither Mover nor the search does
    // anything afterwards.
    abierta_ = platform::guarded([this] {
                   for (engine::TDvDbf* t : {&Partes(), parte_.auxiliar()}) {
                       if (!t) continue;
                       t->SetHideDeletedRecs(true);
                       if (!t->Active()) t->Open();
                   }
               }) &&
               Partes().Active();
    if (!abierta_) {
        platform::qt::MD()->MessageDlg(QString::fromUtf8(parte_.errorApertura), platform::qt::mtError, platform::qt::mbOK);
        return;
    }
    MostrarParte();
    Btn_aceptar->setFocus();
}

void TEstadParte::MostrarParte()
{
    // Cleared before the checks, so an empty table leaves nothing of the earlier party on screen.
    // With no code shown PuedeSumar answers false and F5 does nothing.
    codigo->clear();
    nombre->clear();
    cif->clear();
    engine::TDvDbf& t = Partes();
    if (!abierta_ || !t.Active() || t.IsEmpty()) return;
    platform::guarded([&] {
        codigo->setText(QString::number(t.FieldByName("CODIGO").AsInteger()));
        nombre->setText(QString::fromStdString(t.FieldByName("NOMBRE").AsString()));
        cif->setText(QString::fromStdString(t.FieldByName("NIF").AsString()));
    });
}

SumasMensuales TEstadParte::Sumar()
{
    return SumarParte(parte_.sumada(), parte_.tagSuma, parte_.campoSuma, Codigo(), parte_.importe);
}

bool TEstadParte::PuedeSumar() const { return !codigo->text().trimmed().isEmpty(); }

std::int64_t TEstadParte::Codigo() const { return codigo->text().trimmed().toLongLong(); }

// Runs one step on the parties table and shows where it ended. The chart and the total are cleared
// even when the step fails or ends on the same record, so old sums do not stand beside a party
// they were not computed for.
void TEstadParte::Mover(const std::function<void(engine::TDvDbf&)>& paso)
{
    if (!abierta_ || !Partes().Active()) return;
    platform::guarded([&] { paso(Partes()); });
    Limpiar();
    MostrarParte();
}

void TEstadParte::btn_inicioClick()
{
    Mover([](engine::TDvDbf& t) { t.First(); });
}

void TEstadParte::btn_anteriorClick()
{
    Mover([](engine::TDvDbf& t) { t.Prior(); });
}

void TEstadParte::btn_siguienteClick()
{
    Mover([](engine::TDvDbf& t) { t.Next(); });
}

void TEstadParte::btn_ultimoClick()
{
    Mover([](engine::TDvDbf& t) { t.Last(); });
}

void TEstadParte::Btn_BuscaClick()
{
    if (!abierta_) return;
    // Emptied first, or the answer of an earlier search would pass for a new one when this search
    // is cancelled.
    FBusca1->Registro.clear();
    platform::guarded([this] { FBusca1->Execute(); });
    if (FBusca1->Registro.isEmpty()) return;
    bool numero = false;
    const int registro = FBusca1->Registro.first().trimmed().toInt(&numero);
    // Only a positive whole number is a record to go to: "12" moves to record 12, "abc" fails the
    // conversion and "0" the range test, and the party shown stays.
    if (!numero || registro <= 0) return;
    Mover([registro](engine::TDvDbf& t) { t.Go(registro); });
    Btn_aceptar->setFocus();
}

void TEstadParte::onSearch() { Btn_BuscaClick(); }

// The four navigation keys obey teclasNavegacion; the buttons call the same methods directly and
// work whatever its value.
void TEstadParte::onPrior()
{
    if (parte_.teclasNavegacion) btn_anteriorClick();
}

void TEstadParte::onNext()
{
    if (parte_.teclasNavegacion) btn_siguienteClick();
}

void TEstadParte::onFirst()
{
    if (parte_.teclasNavegacion) btn_inicioClick();
}

void TEstadParte::onLast()
{
    if (parte_.teclasNavegacion) btn_ultimoClick();
}

void TEstadParte::keyPressEvent(QKeyEvent* e)
{
    // Only F10 searches here; F9 is no key of these forms.
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    TEstadMensual::keyPressEvent(e);
}

}  // namespace statistics::forms
