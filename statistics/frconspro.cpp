/*
 * Shows the sale and receipt lines of one article on three tabs and adds up what the filter
 * leaves. The constructor sets up the tables in Configurar, builds the widgets and pages, and
 * calls FormCreate last, so the hooks that give each table its path are in place before anything
 * opens. To filter, btn_filtrarClick packs the reference or code and the date limit into a
 * PeticionSeguimiento, FiltrosDe makes one filter for sales and one for receipts from it, and
 * SumarMovimientos then fills the labels. A table that failed to open stays closed, and the later
 * steps skip it by testing Active().
 */
#include "statistics/frconspro.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/lectora.h"
#include "datamodel/opciones.h"
#include "datamodel/udatos_schema.h"
#include "masters/filtros.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "statistics/botonresumen.h"
#include "statistics/selectorfecha.h"

namespace statistics::forms {

namespace {

using platform::qt::MD;

struct Componente {
    const char* decl;
    const char* mensaje;
};

// The button takes no focus, so a click leaves the caret in the field being typed. The tooltip is
// read as UTF-8 because it can hold accents, while the object name is plain Latin-1.
QToolButton* boton(QWidget* padre, const char* nombre, const QString& texto, const char* pista)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(QString::fromUtf8(pista));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QDateEdit* fecha(QWidget* padre, const char* nombre)
{
    auto* d = new QDateEdit(padre);
    d->setObjectName(QString::fromLatin1(nombre));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The box starts on the work date. Without the menu form it keeps the default date of
    // QDateEdit.
    if (shell::fMenu) {
        int a = 0, m = 0, n = 0;
        platform::decodeDate(shell::fMenu->FechaTrabajo, a, m, n);
        d->setDate(QDate(a, m, n));
    }
    DigitosDondeElCursor(*d);
    return d;
}

// The way back from fecha: only year, month and day are passed on, so no time of day enters the
// filter dates.
platform::DateTime deCaja(const QDateEdit* d)
{
    const QDate q = d->date();
    return platform::encodeDate(q.year(), q.month(), q.day());
}

// Empty text counts as blank too, while " 12" does not. The two change handlers and the choice of
// focus after a refused filter rely on this.
bool soloBlancos(const QString& s) { return s.trimmed().isEmpty() || s.count(QLatin1Char(' ')) == s.size(); }

// Prepares a search over the articles file. Each column is a field, a title and a width given as
// text, and the tags run parallel to the columns: in both calls REFERENCIA pairs with Datos_2,
// DESCRIPCIO with Datos_3 and CODIGO with Datos_1. A column moved without its tag breaks that
// pairing.
datamodel::forms::TFBusca1* busca(QObject* padre, const char* retorno,
                                  std::initializer_list<std::tuple<const char*, const char*, const char*>> columnas,
                                  QStringList tags)
{
    auto* b = new datamodel::forms::TFBusca1(padre);
    b->Path = shell::fMenu ? QString::fromStdString(shell::fMenu->DirDatos) : QString();
    b->Tabla = QStringLiteral("DATOS_R.DBF");
    b->Indice = QStringLiteral("DATOS_R.MDX");
    b->Titulo = QStringLiteral("Busqueda en el Fichero de Articulos");
    b->Retorno = QString::fromLatin1(retorno);
    for (const auto& [campo, titulo, ancho] : columnas) {
        b->Campos << QString::fromLatin1(campo);
        b->Columnas << QString::fromUtf8(titulo);
        b->LongCol << QString::fromLatin1(ancho);
        b->Tipos << QStringLiteral("C");  // the references file keeps its codes as text
    }
    b->Indices = std::move(tags);
    return b;
}

// A sum in the general number format: "," as the decimal separator, no trailing zeros.
QString general(platform::Money m)
{
    // An amount of 12.5 is shown as "12,5".
    return QString::fromStdString(platform::floatToStr(m.toDouble())).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

Tfr_conspro::Tfr_conspro(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("fr_conspro"));
    setWindowTitle(QStringLiteral("Seguimiento Entrada/Salidas de Artículos"));
    Configurar();

    ART = new QLineEdit(this);
    ART->setObjectName(QStringLiteral("ART"));
    cod = new QLineEdit(this);
    cod->setObjectName(QStringLiteral("cod"));
    btn_buscar_ref = boton(this, "bsSkinButton1", QStringLiteral("..."), "Búsqueda por Referencia (F7)");
    btn_buscar_cod = boton(this, "bsSkinButton4", QStringLiteral("..."), "Búsqueda por Código");
    btn_filtrar = BotonResumen(this, "bsSkinButton2", "  F8", "Aplicar el filtro");
    btn_quitar_filtro = BotonResumen(this, "bsSkinButton3", "  F9", "Quitar el filtro");
    Btn_salir = BotonResumen(this, "Btn_salir", "Esc", "Salir");
    chk_dia = new QCheckBox(QStringLiteral("Aplicar solo movimientos del día :"), this);
    chk_dia->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));
    chk_hasta = new QCheckBox(QStringLiteral("Aplicar solo movimientos hasta :"), this);
    chk_hasta->setObjectName(QStringLiteral("bsSkinCheckRadioBox2"));
    dia = fecha(this, "dia");
    diam = fecha(this, "diam");
    // Two searches over the same file: this one hands back the reference and the next one the
    // code, each with its own key as first column and first tag.
    FBusca_art = busca(
        this, "REFERENCIA",
        {{"REFERENCIA", "Referencia", "100"}, {"DESCRIPCIO", "Descripción", "467"}, {"CODIGO", "Código", "125"}},
        {QStringLiteral("Datos_2"), QStringLiteral("Datos_3"), QStringLiteral("Datos_1")});
    FBusca_art1 = busca(
        this, "CODIGO",
        {{"CODIGO", "Código", "125"}, {"REFERENCIA", "Referencia", "100"}, {"DESCRIPCIO", "Descripción", "467"}},
        {QStringLiteral("Datos_1"), QStringLiteral("Datos_2"), QStringLiteral("Datos_3")});

    // The bar-code reader's separator never reaches the reference.
    new masters::forms::TFiltroExcluye(
        ART, [] { return shell::fMenu ? datamodel::PrefijoLectora(shell::fMenu->OpcionesGenerales) : QString(); });
    new masters::forms::TFiltroTeclas(cod, QStringLiteral("-0123456789"));

    // textChanged also fires when the text is set from code, so a value picked in a search passes
    // through these handlers as well.
    connect(ART, &QLineEdit::textChanged, this, [this] { ARTChange(); });
    connect(cod, &QLineEdit::textChanged, this, [this] { codChange(); });
    connect(btn_buscar_ref, &QToolButton::clicked, this, [this] { btn_buscar_refClick(); });
    connect(btn_buscar_cod, &QToolButton::clicked, this, [this] { btn_buscar_codClick(); });
    connect(btn_filtrar, &QPushButton::clicked, this, [this] { btn_filtrarClick(); });
    connect(btn_quitar_filtro, &QPushButton::clicked, this, [this] { btn_quitar_filtroClick(); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { close(); });
    // Ticking one box clears the other, and both may stay clear, which means no date limit is
    // chosen here. Clearing emits toggled(false), which the test on `on` ignores, so the two
    // handlers cannot call each other in a loop.
    connect(chk_dia, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chk_hasta->setChecked(false);
    });
    connect(chk_hasta, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chk_dia->setChecked(false);
    });

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    // Pagina assigns the grid and the three labels through its reference parameters; these members
    // hold no valid pointer before the call.
    paginas->addTab(Pagina(tb_ticket, fuenteTicket_, DBGrid_t, "DBGrid_t", QStringLiteral("Nº Fact."), "IMPORTEN", "IMPORTE",
                           sum_c_t1, sum_n_t1, sum_i_t1),
                    QStringLiteral("Ventas Fact.Simp."));
    paginas->addTab(Pagina(tb_albaran, fuenteAlbaran_, DBGrid_a, "DBGrid_a", QStringLiteral("Albarán"), "IMPORTEN",
                           "IMPORTE", sum_c_a1, sum_n_a1, sum_i_a1),
                    QStringLiteral("Ventas Albarán"));
    // Receipt lines take net and total from tcosto and tcostoi, where both sales tables use
    // IMPORTEN and IMPORTE.
    paginas->addTab(Pagina(DvDbf1, fuenteCompras_, DBGrid_c, "DBGrid_c", QStringLiteral("Albarán"), "tcosto", "tcostoi",
                           sum_c_c1, sum_n_c1, sum_i_c1),
                    QStringLiteral("Compras"));

    auto* eleccion = new QGridLayout;
    eleccion->addWidget(new QLabel(QStringLiteral("Referencia :"), this), 0, 0, Qt::AlignRight);
    eleccion->addWidget(ART, 0, 1);
    eleccion->addWidget(btn_buscar_ref, 0, 2);
    eleccion->addWidget(chk_dia, 0, 4);
    eleccion->addWidget(dia, 0, 5);
    eleccion->addWidget(new QLabel(QStringLiteral("Código :"), this), 1, 0, Qt::AlignRight);
    eleccion->addWidget(cod, 1, 1);
    eleccion->addWidget(btn_buscar_cod, 1, 2);
    eleccion->addWidget(chk_hasta, 1, 4);
    eleccion->addWidget(diam, 1, 5);
    eleccion->setColumnStretch(3, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btn_filtrar);
    botones->addWidget(btn_quitar_filtro);
    botones->addStretch();
    botones->addWidget(Btn_salir);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(eleccion);
    todo->addLayout(botones);
    todo->addWidget(paginas, 1);

    FormCreate();
}

Tfr_conspro::~Tfr_conspro()
{
    // The grids are child widgets, deleted by the base destructor after the tables and data
    // sources of this class are already gone. Detaching them first keeps them from reaching
    // destroyed members.
    for (platform::qt::TDBGrid* g : {DBGrid_t, DBGrid_a, DBGrid_c}) g->SetDataSource(nullptr);
    // An exception must not leave a destructor, so the closing runs under guarded.
    platform::guarded([this] {
        if (DvDbf1.Active()) DvDbf1.SetFilterTo("");
        for (engine::TDvDbf* t : {&DvDbf1, &DvDbf2, &DvDbf3, &tb_albaran, &tb_ticket}) t->Close();
    });
}

void Tfr_conspro::Configurar()
{
    // The receipt lines are configured together with their headers, from which they take date and
    // supplier.
    ConfigurarLineasCompra(DvDbf1, DvDbf2);
    ConfigurarComoModulo(DvDbf2, "TB_COMPRAS_CAB");
    ConfigurarComoModulo(DvDbf3, "TB_PROVEEDORES");
    ConfigurarComoModulo(tb_ticket, "TB_CTDO_DET");
    ConfigurarComoModulo(tb_albaran, "TB_CDTO_DET");
    const std::pair<engine::TDvDbf*, const char*> ficheros[] = {{&DvDbf1, "TB_COMPRAS_DET"},
                                                                {&DvDbf2, "TB_COMPRAS_CAB"},
                                                                {&DvDbf3, "TB_PROVEEDORES"},
                                                                {&tb_ticket, "TB_CTDO_DET"},
                                                                {&tb_albaran, "TB_CDTO_DET"}};
    for (const auto& fichero : ficheros) {
        engine::TDvDbf* t = fichero.first;
        // Each name listed above must be one FindTable knows, because the hook dereferences d when
        // the table opens.
        const datamodel::TableDecl* d = datamodel::FindTable(fichero.second);
        // The path is worked out at the moment of opening, from the folder and work year then set
        // in the menu form. The pointers are captured by value because the loop variables are gone
        // by then.
        t->BeforeOpen = [t, d](platform::DataSet&) {
            if (shell::fMenu) t->SetDbfFileName(datamodel::TablePath(*d, shell::fMenu->DirDatos, shell::fMenu->AnoTrabajo));
        };
    }
    // Runs at each opening of DvDbf1, with an empty options text when there is no menu form.
    DvDbf1.AfterOpen = [this](platform::DataSet&) {
        FormatosCantidad(DvDbf1, shell::fMenu ? shell::fMenu->OpcionesGenerales.Texto() : std::string());
    };
}

void Tfr_conspro::FormCreate()
{
    // The receipt headers open before the receipt lines that look things up in them.
    const std::pair<engine::TDvDbf*, const char*> tablas[] = {
        {&DvDbf2, "Se ha producido un Error : \rNo se puede abrir el fichero de Compras Cabecera."},
        {&DvDbf3, "Se ha producido un Error : \rNo se puede abrir el fichero de Proveedores."},
        {&DvDbf1, "Se ha producido un Error : \rNo se puede abrir el fichero de Compras Detalles."},
        {&tb_ticket, "Se ha producido un Error : \rNo se puede abrir el fichero de Tickets Detalles."},
        {&tb_albaran, "Se ha producido un Error : \rNo se puede abrir el fichero de Albaranes Detalles."}};
    for (const auto& tabla : tablas) {
        engine::TDvDbf* t = tabla.first;
        const char* mensaje = tabla.second;
        bool abierta = false;
        // Raising an exception and simply staying inactive both count as a failure. The user is
        // told which file it was and the loop goes on, so the remaining pages still work.
        try {
            t->Open();
            abierta = t->Active();
        } catch (...) {
            abierta = false;
        }
        if (!abierta) {
            platform::guarded([t] { t->Close(); });
            MD()->MessageDlg(QString::fromUtf8(mensaje), platform::qt::mtError, platform::qt::mbOK);
        }
    }
    // The lines in the order they were written, the files read as they lie.
    for (engine::TDvDbf* t : Lineas())
        if (t->Active()) platform::guarded([t] { t->SetOrderToTag(""); });
    // The receipt lines find their header's date and supplier by the receipt number.
    if (DvDbf2.Active()) platform::guarded([this] { DvDbf2.SetOrderToTag("DATOS_1"); });
    // Pagina tied each grid to its source earlier, but the source gets its table only now, once
    // the files are open and their order is set.
    fuenteTicket_.SetDataSet(&tb_ticket);
    fuenteAlbaran_.SetDataSet(&tb_albaran);
    fuenteCompras_.SetDataSet(&DvDbf1);
}

// Builds one tab and hands its grid and sum labels back through the reference parameters. The grid
// keeps the address of fuente and the buttons that of tabla, so both must outlive the page; the
// callers pass members of the form.
QWidget* Tfr_conspro::Pagina(engine::TDvDbf& tabla, platform::DataSource& fuente, platform::qt::TDBGrid*& rejilla,
                             const char* nombre, const QString& documento, const char* neto, const char* total, QLabel*& uds,
                             QLabel*& sumaNeto, QLabel*& sumaTotal)
{
    auto* pagina = new QWidget(this);
    rejilla = new platform::qt::TDBGrid(pagina);
    rejilla->setObjectName(QString::fromLatin1(nombre));
    rejilla->SetColumns({{"FECHA", QStringLiteral("Fecha"), 80},
                         {"N_ALBARAN", documento, 80},
                         {"REFERENCIA", QStringLiteral("Referencia"), 105},
                         {"DESCRIPCIO", QStringLiteral("Descripcion"), 250},
                         {"CANTIDAD", QStringLiteral("Uds."), 60},
                         {neto, QStringLiteral("Neto"), 80},
                         {total, QStringLiteral("Total"), 80}});
    rejilla->SetDataSource(&fuente);
    rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The navigator: first, prior, next, last and refresh.
    auto* navegador = new QHBoxLayout;
    engine::TDvDbf* t = &tabla;
    const std::pair<const char*, std::function<void()>> pasos[] = {{"|<", [t] { t->First(); }},
                                                                   {"<", [t] { t->Prior(); }},
                                                                   {">", [t] { t->Next(); }},
                                                                   {">|", [t] { t->Last(); }},
                                                                   {"\xE2\x86\xBB", [t] { t->Refresh(); }}};
    for (const auto& p : pasos) {
        // A copy of the step, because pasos is local and gone by the time the button is clicked.
        const std::function<void()> paso = p.second;
        QToolButton* b = boton(pagina, "", QString::fromUtf8(p.first), "");
        connect(b, &QToolButton::clicked, this, [t, paso] {
            // On a table that did not open the click does nothing.
            if (t->Active()) platform::guarded(paso);
        });
        navegador->addWidget(b);
    }
    navegador->addStretch();
    // valor is a reference to the caller's pointer, so the new label ends up in the form's member.
    auto suma = [pagina](const char* titulo, QLabel*& valor, const char* objeto, QHBoxLayout* fila) {
        fila->addWidget(new QLabel(QString::fromUtf8(titulo), pagina));
        valor = new QLabel(QStringLiteral("0"), pagina);
        valor->setObjectName(QString::fromLatin1(objeto));
        valor->setMinimumWidth(90);
        fila->addWidget(valor);
    };
    // The last letter of the grid's name tells the labels apart: "DBGrid_t" gives "t1", and so
    // "sum_c_t1". A grid name with another ending changes the label names too.
    const QByteArray sufijo = QByteArray(nombre).right(1) + "1";
    // The temporary QByteArray lives until the call ends, long enough for suma to copy the name.
    suma("Uds. : ", uds, QByteArray("sum_c_" + sufijo).constData(), navegador);
    suma("Neto : ", sumaNeto, QByteArray("sum_n_" + sufijo).constData(), navegador);
    suma("Total : ", sumaTotal, QByteArray("sum_i_" + sufijo).constData(), navegador);

    auto* v = new QVBoxLayout(pagina);
    v->addWidget(rejilla, 1);
    v->addLayout(navegador);
    return pagina;
}

// The three tables that have a page. Headers and suppliers are left out, so filters and order
// changes made through this list never touch them.
std::vector<engine::TDvDbf*> Tfr_conspro::Lineas() { return {&DvDbf1, &tb_ticket, &tb_albaran}; }

void Tfr_conspro::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    ART->setFocus();
}

void Tfr_conspro::ARTChange()
{
    // Typing a reference empties the code, and codChange does the reverse, so one of the two is in
    // force. With "55" in cod, typing "A" in ART clears cod; that runs codChange at once, which
    // returns because vaciando_ is set. Blank text is ignored, so emptying one field leaves the
    // other alone.
    if (vaciando_ || soloBlancos(ART->text())) return;
    vaciando_ = true;
    cod->clear();
    vaciando_ = false;
}

void Tfr_conspro::codChange()
{
    if (vaciando_ || soloBlancos(cod->text())) return;
    vaciando_ = true;
    ART->clear();
    vaciando_ = false;
}

void Tfr_conspro::btn_buscar_refClick()
{
    // Emptied first, so that an empty list after Execute means nothing was chosen. Otherwise the
    // previous choice would be taken again.
    FBusca_art->Registro.clear();
    platform::guarded([this] { FBusca_art->Execute(); });
    if (FBusca_art->Registro.isEmpty()) return;
    ART->setText(FBusca_art->Registro.first());
    // ARTChange has done this already for a normal reference; the call here also empties the code
    // when the chosen record's reference is blank.
    cod->clear();
    ART->setFocus();
}

void Tfr_conspro::btn_buscar_codClick()
{
    FBusca_art1->Registro.clear();
    platform::guarded([this] { FBusca_art1->Execute(); });
    if (FBusca_art1->Registro.isEmpty()) return;
    // The code is trimmed, while the reference in btn_buscar_refClick is taken as it comes.
    cod->setText(FBusca_art1->Registro.first().trimmed());
    ART->clear();
    cod->setFocus();
}

void Tfr_conspro::btn_filtrarClick()
{
    PeticionSeguimiento p;
    p.referencia = ART->text().toStdString();
    p.codigo = cod->text().toStdString();
    // With neither box ticked, limite keeps its initial value. Both dates are filled in below in
    // any case, and limite tells which one applies.
    if (chk_dia->isChecked()) p.limite = LimiteFechas::Dia;
    else if (chk_hasta->isChecked()) p.limite = LimiteFechas::Hasta;
    p.dia = deCaja(dia);
    p.hasta = deCaja(diam);
    std::string mensaje;
    const std::optional<FiltrosSeguimiento> f = FiltrosDe(p, mensaje);
    if (!f) {
        // A refused request leaves tables and sums as they were. The focus goes to cod only when
        // it alone holds text, and to ART otherwise.
        MD()->MessageDlg(QString::fromStdString(mensaje), platform::qt::mtInformation, platform::qt::mbOK);
        (soloBlancos(ART->text()) && !soloBlancos(cod->text()) ? cod : ART)->setFocus();
        return;
    }
    for (engine::TDvDbf* t : Lineas()) {
        if (!t->Active()) continue;
        // Both sales tables share one filter and only the receipts have their own. The reference
        // points into f, which outlives the loop.
        const std::string& filtro = t == &DvDbf1 ? f->compras : f->ventas;
        // Guarded table by table, so an error in one does not keep the others from being filtered.
        platform::guarded([&] {
            t->First();
            t->SetFilterTo(filtro);
        });
    }
    // Must follow the loop, since the sums are taken over the tables as filtered.
    SumarMovimientos();
    ART->setFocus();
}

void Tfr_conspro::SumarMovimientos()
{
    // The qualified name is needed because this method hides the free function of the same name.
    // On an error the labels keep their former figures.
    if (!platform::guarded([this] { sumas_ = statistics::SumarMovimientos(DvDbf1, tb_ticket, tb_albaran); })) return;
    // Here too the type is qualified, since the method Pagina hides it. Its value is the index
    // into the arrays of sumas_, so the order of these rows does not matter, but each row must
    // name the labels of its own page.
    const std::tuple<statistics::Pagina, QLabel*, QLabel*, QLabel*> etiquetas[] = {
        {kTickets, sum_c_t1, sum_n_t1, sum_i_t1},
        {kAlbaranes, sum_c_a1, sum_n_a1, sum_i_a1},
        {kCompras, sum_c_c1, sum_n_c1, sum_i_c1}};
    for (const auto& [pagina, uds, neto, total] : etiquetas) {
        const auto i = static_cast<std::size_t>(pagina);
        uds->setText(general(sumas_.unidades[i]));
        neto->setText(general(sumas_.neto[i]));
        total->setText(general(sumas_.total[i]));
    }
}

void Tfr_conspro::btn_quitar_filtroClick()
{
    // The sums keep the last filtered totals.
    for (engine::TDvDbf* t : Lineas()) {
        if (!t->Active()) continue;
        platform::guarded([t] {
            t->First();
            t->SetFilterTo("");
            // With the filter gone, the cursor goes to the first line of the whole table.
            t->First();
        });
    }
    ART->setFocus();
}

void Tfr_conspro::keyPressEvent(QKeyEvent* e)
{
    // Only the bare keys act; Shift+F8, for example, goes on to the base form.
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F7: btn_buscar_refClick(); return;
        case Qt::Key_F8: btn_filtrarClick(); return;
        case Qt::Key_F9: btn_quitar_filtroClick(); return;
        default: break;
        }
    }
    TFormBase::keyPressEvent(e);
}

}  // namespace statistics::forms
