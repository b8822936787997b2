// The article form's look-ups from its boxes: the family and supplier boxes search their
// files (F10, a double click, the button beside a supplier box) or add a record through
// their own form nested (Ins); F10 gives the calculator in an amount box and the month
// calendar in a date box.
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/botones.h"
#include "masters/ffamilias.h"
#include "masters/ffarticulos.h"
#include "masters/ffproveedores.h"
#include "masters/menu.h"
#include "platform/core/fields.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/calendario.h"

namespace masters::forms {

using datamodel::DM_TABLAS;
using platform::qt::MD;

namespace {
// What a box looks up and where the code found goes.
struct Busqueda {
    const char* titulo;
    const char* tabla;
    const char* indice;
    // Shown in place of the search when the table is closed or holds no records.
    const char* vacia;
    // The five lists run in parallel: one position across them is one column of the search, with
    // its heading, field, index tag, type and width. The code's column has to stay last, because
    // buscarEn takes the last of campos as the field to return.
    QStringList columnas, campos, tags, tipos, anchos;
};

const Busqueda& familias()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const Busqueda b{"Busqueda en el Fichero de Familias",
                            "DATOS_F.DBF",
                            "DATOS_F.MDX",
                            "Tabla de Familias Vacia:\rNo hay registros que buscar.",
                            {QStringLiteral("Familia"), QStringLiteral("Código")},
                            {QStringLiteral("FAMILIA"), QStringLiteral("CODIGO_F")},
                            {QStringLiteral("DATOS_2"), QStringLiteral("DATOS_1")},
                            {QStringLiteral("C"), QStringLiteral("N")},
                            {QStringLiteral("617"), QStringLiteral("75")}};
    return b;
}

const Busqueda& proveedores()
{
    // Read by position: NOMBRE goes with tag Datos_P2 and width 617, CODIGO with Datos_P1 and
    // width 75. CODIGO, being last, is what the search returns.
    static const Busqueda b{"Busqueda en el Fichero de Proveedores",
                            "DATOS_P.DBF",
                            "DATOS_P.MDX",
                            "Tabla de Proveedores Vacia:\rNo hay registros que buscar.",
                            {QStringLiteral("Proveedor"), QStringLiteral("Código")},
                            {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")},
                            {QStringLiteral("Datos_P2"), QStringLiteral("Datos_P1")},
                            {QStringLiteral("C"), QStringLiteral("N")},
                            {QStringLiteral("617"), QStringLiteral("75")}};
    return b;
}
}  // namespace

// Both ways of getting a code end here: buscarEn with the record picked, nuevoEn with the code its
// nested form hands back. A blank code leaves the field as it was. The edit state is tested again
// because another form has been open since the caller tested it.
void TF_Articulos::ponerCodigo(const char* field, const QString& code)
{
    if (code.trimmed().isEmpty() || !Editando()) return;
    Protegido([&] { Tabla().FieldByName(field).SetAsString(code.trimmed().toStdString()); });
}

// The table passed in is used just to test for records; the search form is told its file and index
// by name.
void TF_Articulos::buscarEn(engine::TDvDbf& table, const char* field, bool families)
{
    if (!Editando()) return;
    const Busqueda& b = families ? familias() : proveedores();
    // Starts as true so that a failure while asking the table ends in the notice, not in a search.
    bool empty = true;
    Protegido([&] { empty = !table.Active() || table.IsEmpty(); });
    if (empty) {
        MD()->MessageDlg(QString::fromUtf8(b.vacia), platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    datamodel::forms::TFBusca1* s = families ? FBusca_Fam : FBusca_prv;
    s->Titulo = QString::fromUtf8(b.titulo);
    s->Tabla = QString::fromLatin1(b.tabla);
    s->Indice = QString::fromLatin1(b.indice);
    s->Retorno = b.campos.last();
    s->Columnas = b.columnas;
    s->Campos = b.campos;
    s->Indices = b.tags;
    s->Tipos = b.tipos;
    s->LongCol = b.anchos;
    // The search form is reused between calls: a result left from the last search could otherwise
    // be written when nothing is picked this time.
    s->Registro.clear();
    Protegido([&] { s->Execute(); });
    if (!s->Registro.isEmpty()) ponerCodigo(field, s->Registro.first());
}

// The callback keeps field as a bare pointer, so callers must pass a literal or a static string,
// as teclaDeCaja does.
void TF_Articulos::nuevoEn(const char* field, bool families)
{
    if (!Editando()) return;
    Protegido([&] {
        AbrirAnidado(
            [this, families]() -> TMasterForm* {
                // The two branches give different pointer types, which is why the lambda names its
                // return type.
                if (families) return new TF_Familias(this);
                return new TF_Proveedores(this);
            },
            [this, field](const QString& code) { ponerCodigo(field, code); });
    });
}

void TF_Articulos::calculadora(Box* box)
{
    if (!Editando()) return;
    double start = 0;
    Protegido([&] { start = Tabla().FieldByName(box->DataField()).AsFloat(); });
    const std::optional<double> result = platform::qt::TCalculadora::Calcular(this, start);
    // A result of zero is dropped like a cancelled calculator, so the field keeps its amount.
    if (result && *result != 0) Protegido([&] { Tabla().FieldByName(box->DataField()).SetAsFloat(*result); });
    box->setFocus();
}

// The day comes back later through the elegido signal, so the box is remembered in fechaPedida_
// for fechaElegida to know where to write.
void TF_Articulos::calendario(Box* box)
{
    if (!Editando()) return;
    fechaPedida_ = box;
    QDate day;
    Protegido([&] {
        platform::Field& f = Tabla().FieldByName(box->DataField());
        // Leaves the lambda, not the method: the calendar still opens, with an invalid QDate
        // standing for no date.
        if (f.IsNull()) return;
        int y = 0, m = 0, d = 0;
        platform::decodeDate(f.AsDateTime(), y, m, d);
        day = QDate(y, m, d);
    });
    Calendario->Mostrar(box, day);
}

void TF_Articulos::fechaElegida(QDate day)
{
    if (!fechaPedida_) return;
    // Editing may have ended while the calendar was up; the day is then dropped, but the focus
    // still returns to the box.
    if (Editando())
        Protegido([&] {
            Tabla()
                .FieldByName(fechaPedida_->DataField())
                .SetAsDateTime(platform::encodeDate(day.year(), day.month(), day.day()));
        });
    fechaPedida_->setFocus();
}

// Called first by eventFilter; returning true swallows the event, so the box does not act on the
// key or double click as well.
bool TF_Articulos::teclaDeCaja(QObject* watched, QEvent* e)
{
    auto* box = qobject_cast<Box*>(watched);
    if (!box) return false;
    const bool dbl = e->type() == QEvent::MouseButtonDblClick;
    // Zero stands for any event that is not a key press, and matches neither key tested below.
    const int key = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0;
    if (!dbl && key != Qt::Key_F10 && key != Qt::Key_Insert) return false;
    static const char* const kProveedores[] = {"PROVEEDOR", "PROVEEDOR1", "PROVEEDOR2"};
    for (int i = 0; i < 3; ++i) {
        if (box != PROV[i]) continue;
        if (key == Qt::Key_Insert) nuevoEn(kProveedores[i], false);
        else buscarEn(DM_TABLAS->TB_PROVEEDORES, kProveedores[i], false);
        return true;
    }
    if (box == FAMILIA) {
        if (key == Qt::Key_Insert) nuevoEn("FAMILIA", true);
        else buscarEn(DM_TABLAS->TB_FAMILIAS, "FAMILIA", true);
        return true;
    }
    // Past the supplier and family boxes, Ins and the double click mean nothing special and go on
    // to the box.
    if (key != Qt::Key_F10) return false;
    if (box == ULT_C || box == ULT_V || box == OF_INICIO || box == OF_FINAL) {
        calendario(box);
        return true;
    }
    // No test for an amount box is needed: the filter is installed on a fixed list in
    // buildLookups, and the others in it were handled above. A box added to that list gets the
    // calculator unless it is given a case here.
    calculadora(box);
    return true;
}

// Needs PN_DATOS, its layout and the boxes already made, since it moves the supplier boxes and
// installs the filter on the others.
void TF_Articulos::buildLookups()
{
    FBusca_Fam = new datamodel::forms::TFBusca1(this);
    FBusca_Fam->setObjectName(QStringLiteral("FBusca_Fam"));
    FBusca_prv = new datamodel::forms::TFBusca1(this);
    FBusca_prv->setObjectName(QStringLiteral("FBusca_prv"));
    for (datamodel::forms::TFBusca1* b : {FBusca_Fam, FBusca_prv}) b->Path = QString::fromStdString(Menu().DirDatos);
    Calendario = new platform::qt::TCalendarioEmergente(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    connect(Calendario, &platform::qt::TCalendarioEmergente::elegido, this, [this](QDate day) { fechaElegida(day); });
    static const char* const kBotones[] = {"b_proveedor0", "b_proveedor1", "b_proveedor2"};
    static const char* const kProveedores[] = {"PROVEEDOR", "PROVEEDOR1", "PROVEEDOR2"};
    for (int i = 0; i < 3; ++i) {
        b_proveedor[i] = new QPushButton(QStringLiteral("..."), PN_DATOS);
        b_proveedor[i]->setObjectName(QString::fromLatin1(kBotones[i]));
        // In a dialog, an auto-default button could be pressed by Enter typed in a box.
        b_proveedor[i]->setAutoDefault(false);
        BotonJuntoACaja(b_proveedor[i], PROV[i]);
        // Beside its supplier's box, in the same cell.
        if (auto* grid = qobject_cast<QGridLayout*>(PN_DATOS->layout())) {
            // The box must leave the grid before it joins the row, as a widget belongs to one
            // layout at a time. The row then takes the supplier's cell: rows 7, 8 and 9 of column
            // 1 for i = 0, 1 and 2.
            grid->removeWidget(PROV[i]);
            auto* junto = new QHBoxLayout;
            junto->setSpacing(2);
            junto->addWidget(PROV[i], 1);
            junto->addWidget(b_proveedor[i]);
            grid->addLayout(junto, 7 + i, 1);
        }
        // Copied out of the array so that the lambda keeps this supplier's field name; the strings
        // are static and outlive the connection.
        const char* field = kProveedores[i];
        connect(b_proveedor[i], &QPushButton::clicked, this,
                [this, field] { buscarEn(DM_TABLAS->TB_PROVEEDORES, field, false); });
    }
    for (Box* b : {FAMILIA, PROV[0], PROV[1], PROV[2], ULT_C, ULT_V, OF_INICIO, OF_FINAL, COSTO, COSTOI, PVP0, PVP, OF_PVP,
                   OF_PVPI, TARA, EXISTENCIA, STOCK_M, STOCK_I})
        b->installEventFilter(this);
    for (Box* b : PVPN) b->installEventFilter(this);
    for (Box* b : CT) b->installEventFilter(this);
}

}  // namespace masters::forms
