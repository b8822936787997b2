// The article form's connections, its "Relación", "Tallas/Colores" and "Notas/Foto" pages
// and the bulk walks behind its hidden buttons.
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "masters/ffarticulos.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "masters/referenciasarticulo.h"
#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbmemo.h"

namespace masters::forms {

using datamodel::DM_TABLAS;
using platform::Money;

namespace {
// The "Relación" order cycle: tag and the label shown beside the button.
struct Orden {
    const char* tag;
    const char* label;
};
constexpr Orden kOrdenes[] = {
    {"DATOS_A4", "[Referencia]"}, {"DATOS_A2", "[Descripción]"}, {"DATOS_A7", "[Familia]"}, {"DATOS_A1", "[Código]"}};
}  // namespace

void TF_Articulos::buildConnections()
{
    using Edit = datamodel::forms::TCDBEdit;
    auto alSalir = [this](Box* b, auto rule) { connect(b, &Edit::exit, this, rule); };
    for (Box* b : {COSTO, COSTOI, PVP0, PVP, OF_PVP, OF_PVPI}) connect(b, &Edit::enter, this, [this, b] { cajaEntrada(b); });
    alSalir(PVP0, [this] { gemelo(PVP0, "PVP0_EU", "PVP_EU", true, false, true); });
    alSalir(PVP, [this] { gemelo(PVP, "PVP_EU", "PVP0_EU", false, false, true); });
    alSalir(COSTO, [this] { gemelo(COSTO, "COSTO_EU", "COSTOI_EU", false, true, true); });
    alSalir(COSTOI, [this] { gemelo(COSTOI, "COSTOI_EU", "COSTO_EU", true, true, true); });
    alSalir(OF_PVP, [this] { gemelo(OF_PVP, "OF_PVP", "OF_PVPI", false, false, true); });
    alSalir(OF_PVPI, [this] { gemelo(OF_PVPI, "OF_PVPI", "OF_PVP", true, false, true); });
    static const char* const kBrutos[] = {"PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"};
    static const char* const kNetos[] = {"PVPN1_EU", "PVPN2_EU", "PVPN3_EU", "PVPN4_EU", "PVPN5_EU"};
    static const char* const kCostes[] = {"CT_1", "CT_2", "CT_3"};
    static const char* const kCostesI[] = {"CT_1I", "CT_2I", "CT_3I"};
    const bool c = Menu().ModoPrecios == "C";
    for (int i = 0; i < 5; ++i) {
        Box* b = PVPN[i];
        alSalir(b, [=, this] { gemelo(b, c ? kBrutos[i] : kNetos[i], c ? kNetos[i] : kBrutos[i], c, false, false); });
    }
    for (int i = 0; i < 3; ++i) {
        Box* b = CT[i];
        alSalir(b, [=, this] { gemelo(b, c ? kCostesI[i] : kCostes[i], c ? kCostes[i] : kCostesI[i], c, false, false); });
        connect(PROV[i], &Edit::enter, this, [this] { proveedorEntrada_ = PROV[0]->text(); });
    }
    alSalir(IVA, [this] { IVAExit(); });
    connect(IVA, &QLineEdit::textChanged, this, [this] { IVAChange(); });
    connect(Edit1, &datamodel::forms::TCEdit::exit, this, [this] { MargenExit(); });
    alSalir(OF_FINAL, [this] { OF_FINALExit(); });
    alSalir(PROV[0], [this] { PROVEEDORExit(); });
    alSalir(ACT_STOCK, [this] { ACT_STOCKExit(); });
    alSalir(DESCRIPCIO, [this] { DESCRIPCIOExit(); });
    alSalir(TARA, [this] { TARAExit(); });
    for (int i = 0; i < 5; ++i) {
        connect(MEDIDA[i], &QRadioButton::clicked, this, [this, i] {
            if (Editando()) Protegido([&] { Tabla().FieldByName("MEDIDA").SetAsString(std::to_string(i)); });
        });
    }

    connect(CEdit1, &datamodel::forms::TCEdit::enter, CEdit1, &QLineEdit::clear);
    connect(CEdit1, &QLineEdit::textChanged, this, [this](const QString& text) { buscarCerca(text); });
    connect(BTN_ORDEN, &QPushButton::clicked, this, [this] { cambiarOrden(); });
    DBGrid1->viewport()->installEventFilter(this);
    CEdit1->installEventFilter(this);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { paginaCambiada(index); });
    connect(btn_buscaf, &QPushButton::clicked, this, [this] { buscarFoto(); });
    connect(btn_limpiaf, &QPushButton::clicked, this, [this] { limpiarFoto(); });
    connect(btn_nuevo, &QPushButton::clicked, this, [this] { NuevoCodigoInterno(); });
    connect(btn_nuevo1, &QPushButton::clicked, this, [this] { PrecioNetoDesdeBruto(); });
    connect(btn_nuevo2, &QPushButton::clicked, this, [this] { ReferenciasSinPrefijo(); });

    vista_.SetAutoEdit(false);
    vista_.SetDataSet(&Tabla());
    vista_.OnDataChange = [this](platform::DataSource&, platform::Field* field) {
        if (!field) mostrarRegistro();
    };
    LB_RECARGO->setVisible(Menu().AplicaRecargo == "S");
}

bool TF_Articulos::eventFilter(QObject* watched, QEvent* e)
{
    if (teclaDeCaja(watched, e)) return true;
    // A click in the list gives the focus back to the search box.
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonRelease) CEdit1->setFocus();
    // The page keys reach the form before the search box takes Ctrl+A as select-all.
    if (watched == CEdit1 && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool page = k->modifiers() == Qt::ControlModifier &&
                          (k->key() == Qt::Key_A || k->key() == Qt::Key_R || k->key() == Qt::Key_N || k->key() == Qt::Key_T);
        if (page && e->type() == QEvent::ShortcutOverride) {
            e->accept();  // delivered as a key press, not as the box's shortcut
            return true;
        }
        if (page) {
            keyPressEvent(k);
            return true;
        }
    }
    return TMasterForm::eventFilter(watched, e);
}

// --- "Relación" ----------------------------------------------------------------------------

void TF_Articulos::buscarCerca(const QString& text)
{
    const QString key = text.trimmed();
    if (key.isEmpty() || !TablasAbiertas() || Editando()) return;
    Protegido([&] {
        // Descriptions and family names are kept in capitals.
        const std::string tag = Tabla().CurrentTag();
        const bool capitals = tag == "DATOS_A2" || tag == "DATOS_A7";
        Tabla().FindNear(AAnsi(capitals ? key.toUpper() : key));
    });
}

void TF_Articulos::cambiarOrden()
{
    if (!TablasAbiertas() || Editando()) return;
    const Orden& o = kOrdenes[orden_];
    if (!Protegido([&] { Tabla().SetOrderToTag(o.tag); })) return;
    LB_ORDEN->setText(QString::fromUtf8(o.label));
    orden_ = (orden_ + 1) % 4;
    CEdit1->setFocus();
}

void TF_Articulos::paginaCambiada(int index)
{
    QWidget* page = PageControl1->widget(index);
    // The label shows the order the list is in: back to the code order with each page.
    if (TablasAbiertas() && !Editando()) Protegido([this] { Tabla().SetOrderToTag("DATOS_A1"); });
    orden_ = 0;
    LB_ORDEN->setText(QStringLiteral("[Código]"));
    mostrarTallas(page == TS_Tallas && !Editando());
    if (page == TS_Relacion) CEdit1->setFocus();
}

// --- "Tallas/Colores" ----------------------------------------------------------------------

void TF_Articulos::mostrarTallas(bool on)
{
    engine::TDvDbf& temp = DM_TABLAS->TEMP_ARTICULOS;
    if (!on) {
        if (tallas_on_ && temp.Active()) platform::guarded([&] { temp.SetWhileTo(""); });
        tallas_on_ = false;
        return;
    }
    if (!Protegido([&] {
            if (!temp.Active()) {
                temp.SetHideDeletedRecs(true);
                temp.Open();
                propias_.push_back(&temp);
            }
            temp.SetOrderToTag("DATOS_A4");
        }))
        return;
    tallas_on_ = true;
    filtroTallas();
}

void TF_Articulos::filtroTallas()
{
    engine::TDvDbf& temp = DM_TABLAS->TEMP_ARTICULOS;
    if (!temp.Active() || !Tabla().Active()) return;
    Protegido([&] {
        // The first 8 characters of the field as stored, blanks included: a short
        // reference bounds the range to itself, not to every reference it begins.
        const std::string prefix = (Tabla().FieldByName("REFERENCIA").AsString() + std::string(8, ' ')).substr(0, 8);
        // The reference is written as a literal: a quote in it cannot change the range.
        const std::optional<std::string> literal = engine::FilterTextLiteral(prefix);
        temp.SetWhileTo("");
        temp.FindNear(prefix);
        temp.SetWhileTo(literal ? "REFERENCIA=" + *literal : std::string(".F."));
        temp.First();
    });
}

// --- "Notas/Foto" --------------------------------------------------------------------------

void TF_Articulos::cargarFoto()
{
    QString path;
    Protegido([&] { path = DeAnsi(Tabla().FieldByName("FOTO").AsString()).trimmed(); });
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    if (exists) IMAGEN->setPixmap(QPixmap(path));
    else IMAGEN->clear();
}

void TF_Articulos::buscarFoto()
{
    if (!Editando()) return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Fotografia del Artículo"), QString(),
                                                      QStringLiteral("All files (*.*)"));
    if (path.isEmpty()) return;
    Protegido([&] { Tabla().FieldByName("FOTO").SetAsString(AAnsi(path)); });
    cargarFoto();
}

void TF_Articulos::limpiarFoto()
{
    if (!Editando()) return;
    Protegido([this] { Tabla().FieldByName("FOTO").SetAsString(""); });
    IMAGEN->clear();
}

// --- The bulk walks ------------------------------------------------------------------------

void TF_Articulos::recorrer(const std::function<void()>& step)
{
    if (!TablasAbiertas() || Editando()) return;
    engine::TDvDbf& t = Tabla();
    // In code order, which no step changes: a step that rewrites the key of the order the
    // list was in would move its article ahead or behind the walk, done twice or never.
    std::string tag;
    Protegido([&] {
        tag = t.CurrentTag();
        t.SetOrderToTag("DATOS_A1");
        t.DisableControls();
        t.First();
        while (!t.Eof()) {
            step();
            t.Next();
        }
    });
    if (Editando()) platform::guarded([&] { t.Cancel(); });  // a step that failed half-way
    Protegido([&] {
        t.EnableControls();
        if (!tag.empty()) t.SetOrderToTag(tag);
        t.First();
    });
}

void TF_Articulos::NuevoCodigoInterno()
{
    recorrer([this] {
        engine::TDvDbf& t = Tabla();
        const QString principal = DeAnsi(t.FieldByName("REFERENCIA").AsString());
        const QString secundaria = DeAnsi(t.FieldByName("REF_SECUN").AsString());
        t.Edit();
        t.FieldByName("REFERENCIA").SetAsString("");
        t.FieldByName("REFERENCIA").SetAsString(AAnsi(referencias_->CodigoInterno(t.FieldByName("CODIGO").AsInteger())));
        t.Post();
        // The references file follows, as after an accept: the old row goes, the new code
        // gets its row.
        referencias_->Aceptado(QStringLiteral("M"), principal, secundaria);
    });
}

void TF_Articulos::PrecioNetoDesdeBruto()
{
    recorrer([this] {
        engine::TDvDbf& t = Tabla();
        t.Edit();
        poner("PVP_EU", SinImpuesto(valor("PVP0_EU"), TasaIva(t.FieldByName("IVA").AsInteger())));
        t.Post();
    });
}

void TF_Articulos::ReferenciasSinPrefijo()
{
    recorrer([this] {
        engine::TDvDbf& t = Tabla();
        const std::string ref = t.FieldByName("REFERENCIA").AsString();
        if (ref.empty() || (ref[0] != 'w' && ref[0] != 'W')) return;
        kind_ = QStringLiteral("M");
        refPrincipal_ = DeAnsi(ref);
        refSecundaria_ = DeAnsi(t.FieldByName("REF_SECUN").AsString());
        t.Edit();
        t.FieldByName("REFERENCIA").SetAsString(ref.substr(1, 12));
        // As if the box were left: completed under its option and refused when another
        // article has it (that article is left as it was).
        if (!ReglasReferencia()) {
            t.Cancel();
            kind_.clear();
            return;
        }
        completar();
        t.Post();
        referencias_->Aceptado(kind_, refPrincipal_, refSecundaria_);
        kind_.clear();
    });
    recorrer([this] {
        engine::TDvDbf& t = Tabla();
        t.Edit();
        poner("PVP0_EU", valor("PVP_EU"));
        t.Post();
    });
}

}  // namespace masters::forms
