/*
 * Builds the client record form on top of TTerceroForm. The constructor hands the base the texts
 * and search settings from clientes(), then creates the boxes, places them, connects them and
 * calls Iniciar; the order matters because each step uses pointers set by the one before. The
 * boxes are bound to the form's data source, so what is typed reaches the clients table through
 * it. When the focus leaves the tariff or a yes/no box, an exit handler corrects the field itself,
 * and Listar opens the report in a preview.
 */
#include "masters/ffclientes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/cdbedit.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "masters/prn_cli1.h"
#include "platform/core/fields.h"
#include "platform/qt/dbcheckbox.h"
#include "platform/qt/dbmemo.h"

namespace masters::forms {

using platform::qt::MD;

namespace {
// The five search lists run in parallel: entry 0 is the name column (NOMBRE, tag Datos_c2, type C,
// width 300) and entry 1 the code column (CODIGO, Datos_c1, N, 80). A column added, removed or
// moved has to change in all five at once.
MasterMember clientes()
{
    MasterMember s;
    s.caption = QStringLiteral(" Mantenimiento del Fichero de Clientes");
    s.openFailure = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el fichero de Clientes.");
    s.emptySearch = QStringLiteral("Tabla de Clientes vacia:\rNo hay registros que buscar.");
    s.emptyDelete = QStringLiteral("Tabla de Clientes vacia:\rNo hay registros que Borrar.");
    s.emptyModify = QStringLiteral("Tabla de Clientes vacia : :\rNo hay ningun registro que modificar.");
    s.emptyPrint = QStringLiteral("Tabla de Clientes vacia:\rNo hay registros que Imprimir.");
    s.deleteQuestion = QStringLiteral("Esta seguro de Borrar el Cliente : ");
    s.describingField = QStringLiteral("NOMBRE");
    s.locked = QStringLiteral("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    s.statusSuffix = QStringLiteral(" ");
    s.recnoFormat = QStringLiteral("%d : %d");
    s.navigation = true;
    s.searchTitle = QStringLiteral("Busqueda en el Fichero de Clientes");
    s.searchTable = QStringLiteral("DATOS_C.DBF");
    s.searchIndexFile = QStringLiteral("DATOS_C.MDX");
    s.codeField = QStringLiteral("CODIGO");
    s.searchColumns = {QStringLiteral("Cliente"), QStringLiteral("Código")};
    s.searchFields = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    s.searchTags = {QStringLiteral("Datos_c2"), QStringLiteral("Datos_c1")};
    s.searchTypes = {QStringLiteral("C"), QStringLiteral("N")};
    s.searchWidths = {QStringLiteral("300"), QStringLiteral("80")};
    return s;
}
}  // namespace

TF_Clientes::TF_Clientes(QWidget* parent) : TTerceroForm(clientes(), datamodel::DM_TABLAS->TB_CLIENTES, parent, false)
{
    setObjectName(QStringLiteral("F_Clientes"));
    buildWidgets();
    buildLayout();
    buildConnections();
    Iniciar();
}

void TF_Clientes::buildWidgets()
{
    // The field name doubles as the object name, so a box can be found by the name of the field it
    // edits. A length of 0 means that no character limit is attached.
    auto box = [this](const char* field, int length, QWidget* parent) {
        auto* e = new datamodel::forms::TCDBEdit(parent);
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(&Fuente());
        e->SetDataField(field);
        if (length > 0) new TLimiteCaracteres(e, length);
        return e;
    };
    TARIFA = box("TARIFA", 1, PN_DATOS);
    TARIFA->setToolTip(QStringLiteral("Indicar la tarifa 1-5 con la cual trabaja este cliente."));
    DTO = box("DTO", 2, PN_DATOS);
    RECARGO = box("RECARGO", 1, PN_DATOS);
    EXCENTO = box("EXCENTO", 1, PN_DATOS);
    // The filter only deals with the keys typed; a box left empty still needs SiNoExit to give it
    // a value.
    new TFiltroTeclas(RECARGO, QStringLiteral("SN"));
    new TFiltroTeclas(EXCENTO, QStringLiteral("SN"));
    // Boxes of one value, typed over rather than edited.
    for (datamodel::forms::TCDBEdit* e : {TARIFA, DTO, RECARGO, EXCENTO}) e->SetSeleccionAlEntrar(true);
    BANCO = box("BANCO", 0, PN_DATOS);
    GB_RUTAS = new QGroupBox(QStringLiteral("Rutas"), PN_DATOS);
    GB_RUTAS->setObjectName(QStringLiteral("GB_RUTAS"));
    RUTA = box("RUTA", 0, GB_RUTAS);
    const char* days[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (int i = 0; i < 7; ++i) {
        RUTA_N[i] = new platform::qt::TDBCheckBox(QString::fromLatin1(days[i]), GB_RUTAS);
        // The array counts from 0 and the fields from 1: i = 0 pairs Lunes with RUTA_1 and i = 6
        // pairs Domingo with RUTA_7.
        const std::string field = "RUTA_" + std::to_string(i + 1);
        RUTA_N[i]->setObjectName(QString::fromStdString(field));
        RUTA_N[i]->SetDataSource(&Fuente());
        RUTA_N[i]->SetDataField(field);
    }
    LB_PUNTOS = new QLabel(QStringLiteral("Puntos :"), PN_DATOS);
    LB_PUNTOS->setObjectName(QStringLiteral("LB_PUNTOS"));
    PUNTOS = box("PUNTOS", 0, PN_DATOS);
    LB_IDEM_PTOS = new QLabel(QStringLiteral("Nº Tarjeta Puntos :"), PN_DATOS);
    LB_IDEM_PTOS->setObjectName(QStringLiteral("LB_IDEM_PTOS"));
    IDEM_PTOS = box("IDEM_PTOS", 0, PN_DATOS);
    new TFiltroTeclas(IDEM_PTOS, TFiltroTeclas::Digitos());  // in every state
    BTN_CALENDARIO = new QPushButton(QStringLiteral("Activar el Calendario"), PN_DATOS);
    BTN_CALENDARIO->setObjectName(QStringLiteral("BTN_CALENDARIO"));
    BTN_CALENDARIO->setAutoDefault(false);

    // Options that are off only hide their widgets. These are still created and bound, so
    // buildLayout can place them without asking about the option.
    const bool rutas = Menu().OpcionesGenerales.Si(shell::Opcion::Rutas);
    GB_RUTAS->setVisible(rutas);
    const bool puntos = Menu().ModoPuntos == "P";
    // These four have no group box of their own, unlike the route widgets, which disappear with
    // their parent GB_RUTAS, so each one is hidden separately.
    for (QWidget* w : {static_cast<QWidget*>(LB_PUNTOS), static_cast<QWidget*>(PUNTOS), static_cast<QWidget*>(LB_IDEM_PTOS),
                       static_cast<QWidget*>(IDEM_PTOS)})
        w->setVisible(puntos);
}

void TF_Clientes::buildLayout()
{
    QGridLayout* g = Rejilla2();
    // A caption goes in column c and its box in c + 1, so calls pass 0 or 2 to get two pairs on a
    // row. This form fills rows 10 to 14 of the grid that Rejilla2 returns.
    auto row = [&](int r, int c, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, PN_DATOS), r, c);
        g->addWidget(w, r, c + 1);
    };
    row(10, 0, QStringLiteral("Tarifa :"), TARIFA);
    row(10, 2, QStringLiteral("% Descuento :"), DTO);
    row(11, 0, QStringLiteral("Rec.Equiv. :"), RECARGO);
    row(11, 2, QStringLiteral("Exento IVA :"), EXCENTO);
    row(12, 0, QStringLiteral("Nº C.C. :"), BANCO);
    g->addWidget(BTN_CALENDARIO, 12, 3);
    g->addWidget(LB_PUNTOS, 13, 0);
    g->addWidget(PUNTOS, 13, 1);
    g->addWidget(LB_IDEM_PTOS, 13, 2);
    g->addWidget(IDEM_PTOS, 13, 3);
    // The route on one line and its seven days on the next: with the loyalty boxes and the routes shown
    // the whole form still fits an 800x600 screen under a window manager's title bar.
    auto* routes = new QGridLayout(GB_RUTAS);
    routes->setContentsMargins(6, 2, 6, 2);
    routes->setVerticalSpacing(2);
    routes->addWidget(new QLabel(QStringLiteral("Ruta :"), GB_RUTAS), 0, 0);
    // The box spans columns 1 to 6, which together with the caption in column 0 matches the seven
    // day columns below.
    routes->addWidget(RUTA, 0, 1, 1, 6);
    for (int i = 0; i < 7; ++i) routes->addWidget(RUTA_N[i], 1, i);
    g->addWidget(GB_RUTAS, 14, 0, 1, 4);
    g->setVerticalSpacing(2);
    DisponerFormulario(660, 640);
    layout()->setContentsMargins(8, 4, 8, 2);
    layout()->setSpacing(2);
    // The notes keep three lines; the form as tall as it needs, never more than designed.
    NOTAS->setMinimumHeight(3 * NOTAS->fontMetrics().lineSpacing() + 8);
    // Equal minimum and maximum fix the height, so spare room in the form never goes to the notes.
    // With a line spacing of 15 it is 3 * 15 + 8 = 53 pixels.
    NOTAS->setMaximumHeight(NOTAS->minimumHeight());
    resize(660, std::min(640, minimumSizeHint().height()));
}

void TF_Clientes::buildConnections()
{
    connect(TARIFA, &datamodel::forms::TCDBEdit::exit, this, [this] { TARIFAExit(); });
    connect(RECARGO, &datamodel::forms::TCDBEdit::exit, this, [this] { SiNoExit("RECARGO"); });
    connect(EXCENTO, &datamodel::forms::TCDBEdit::exit, this, [this] { SiNoExit("EXCENTO"); });
    connect(BTN_CALENDARIO, &QPushButton::clicked, this, [this] { MostrarCalendario(); });
}

// Checks the text in the box but corrects the field, from which the bound box takes its value. "3"
// is left alone, "" quietly becomes 0, and "7" or "x" becomes 0 with a message.
void TF_Clientes::TARIFAExit()
{
    // Outside an edit there is nothing to correct, and writing to the field would be wrong then.
    // SalidaEnElFormulario stands in the way of running the rule when the exit is not one within
    // the form.
    if (!Editando() || !SalidaEnElFormulario()) return;
    const QString typed = TARIFA->text().trimmed();
    // Empty counts as acceptable here, which is what later separates the silent correction from
    // the one with a message.
    bool ok = typed.isEmpty();
    if (!ok) {
        const int n = typed.toInt(&ok);
        ok = ok && n >= 0 && n <= 5;
    }
    if (ok && !typed.isEmpty()) return;
    // Reached by both the empty and the wrong value, so the field holds 0 before the message is
    // shown.
    Protegido([&] { Tabla().FieldByName("TARIFA").SetAsInteger(0); });
    if (ok) return;  // an empty tariff becomes 0 without a word
    MD()->MessageDlg(QStringLiteral("Valor incorrecto :\rEl valor para la tarifa esta comprendido entre (0-5)."),
                     platform::qt::mtInformation, platform::qt::mbOK);
    TARIFA->setFocus();
}

// Shared by the surcharge and exemption boxes, with the field name telling them apart. It reads
// the field rather than the box: "S" and "N" stay, while anything else, including empty or a
// lower-case "s", is stored as "N".
void TF_Clientes::SiNoExit(const char* field)
{
    if (!Editando() || !SalidaEnElFormulario()) return;
    Protegido([&] {
        platform::Field& f = Tabla().FieldByName(field);
        const std::string v = f.AsString();
        if (v != "S" && v != "N") f.SetAsString("N");
    });
}

void TF_Clientes::Listar()
{
    // The report is a local of the callback, so it is built from Tabla() only when ListarFicha
    // runs it and lives until the preview call returns.
    ListarFicha([this] {
        Tprn_clientes1 report(Tabla());
        datamodel::forms::TQRStandardPreview::ShowModal(report, this);
    });
}

}  // namespace masters::forms
