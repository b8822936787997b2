// The print-selection pattern on the client and supplier listings, driven with keys as a
// person at the counter would: defaults, range checks, filters, searches and the keys.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/fbusca1.h"

#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "reports/fimp_cli.h"
#include "reports/fimp_prv.h"
#include "reports/tiposeleccion.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::Seleccion;
using reports::TipoSeleccion;
using reports::forms::TF_IMP_CLI;
using reports::forms::TF_IMP_PRV;

// Six clients whose names try the awkward cases: an apostrophe, double quotes and a digit in first
// place. The suppliers table gets no rows here, which the empty-table test relies on.
class selection : public reportstest::ReportsTest {
protected:
    // This override replaces the base set-up, so it has to call it. The codes go in out of order
    // (3, 1, 12, 7, 5, 9), so a listing in code order cannot come from the order of insertion.
    void SetUp() override
    {
        ReportsTest::SetUp();
        add(dm->TB_CLIENTES, {tercero(3, "GARCIA LOPEZ"), tercero(1, "PEREZ"), tercero(12, "ALVAREZ"), tercero(7, "O'BRIEN"),
                              tercero(5, "BAR \"EL SOL\""), tercero(9, "1 ZAPATERIA")});
    }
    // Item `n` of "Selección" chosen with the mouse.
    static void item(reports::forms::ConsultaImpresa& form, int n)
    {
        reactivate(form);
        auto* r = form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(n));
        // A fatal check inside a helper leaves only the helper; the calling test goes on with the
        // item it had before.
        ASSERT_NE(r, nullptr);
        // On its round button, at the left.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    }
    // Both bounds typed, then Enter from the first item of "Selección".
    void imprimir(reports::forms::ConsultaImpresa& form, const QString& desde, const QString& hasta)
    {
        typeIn(form, form.EDIT1, desde);
        typeIn(form, form.EDIT2, hasta);
        // The button is looked up through form.Item(), so the print starts from whichever item the
        // test chose before. The focus must be moved there first, because Enter in a bound only
        // moves on to the next control.
        form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(form.Item()))->setFocus();
        key(form, Qt::Key_Return);
    }
    // The names listed by the last preview, in order.
    QStringList nombres() const
    {
        QStringList todos;
        if (pages.shown.empty()) return todos;
        // A page also holds texts that are not client names, so only exact matches with this list
        // are kept. A client added to the set-up must be added here too, or the listing checks
        // will not notice it.
        static const QStringList conocidos = {"GARCIA LOPEZ", "PEREZ",          "ALVAREZ",
                                              "O'BRIEN",      "BAR \"EL SOL\"", "1 ZAPATERIA"};
        for (const QString& t : pages.texts(pages.shown.size() - 1))
            if (conocidos.contains(t)) todos << t;
        return todos;
    }
};

TEST_F(selection, emptyBoundsTakeTheDefaultsAndListEveryClientInTheItemsOrder)
{
    struct Caso {
        int item;
        QString desde, hasta;
        QStringList listados;
    };
    // By code the order is 1, 3, 5, 7, 9, 12, which puts ALVAREZ last; sorting the codes as text
    // would put 12 before 3. By name the default lower bound is "A", and "1 ZAPATERIA" sorts
    // before it.
    const std::vector<Caso> casos = {
        {0, "0", "9999999", {"PEREZ", "GARCIA LOPEZ", "BAR \"EL SOL\"", "O'BRIEN", "1 ZAPATERIA", "ALVAREZ"}},
        // A name before "A" (a digit first) is left out.
        {1, "A", QString(50, 'Z'), {"ALVAREZ", "BAR \"EL SOL\"", "GARCIA LOPEZ", "O'BRIEN", "PEREZ"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        // The previews pile up over the whole test, so they are dropped here for the count of one
        // below to mean this case alone.
        pages.shown.clear();
        TF_IMP_CLI form;
        showActive(form);
        item(form, c.item);
        form.EDIT1->setFocus();
        // Enter in a bound moves on; Enter on the item prints.
        key(form, Qt::Key_Return);
        EXPECT_EQ(focusName(form), "EDIT2");
        imprimir(form, "", "");
        // The defaults are written back into the edit boxes, so the user can see which range was
        // printed.
        EXPECT_EQ(form.EDIT1->text(), c.desde);
        EXPECT_EQ(form.EDIT2->text(), c.hasta);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(nombres(), c.listados);
        // The listing closes its form, which leaves the tables closed and unfiltered.
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(dm->TB_CLIENTES.Active());
        EXPECT_FALSE(dm->TB_FPAGOS.Active());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(selection, badRangesAreToldAndPrintNothing)
{
    struct Caso {
        int item;
        QString desde, hasta, mensaje;
    };
    // The codes are compared as numbers: 20 is above 3, although as text "20" sorts before "3".
    // The names are compared letter by letter, so "B" is above the longer "AZ". The last lower
    // bound holds both kinds of quote, which leaves none to enclose it in a filter literal.
    const std::vector<Caso> casos = {
        {0, "20", "3", "El Código Inicial no puede ser mayor que el final"},
        {1, "B", "AZ", "El Cliente Inicial no puede ser mayor que el Final"},
        {0, "2X", "30", "'2X' no es un número entero válido"},
        {0, "1", "9.5", "'9.5' no es un número entero válido"},
        {1, "O'\"", "Z", QString::fromLatin1(engine::FilterTextRefusedMessage())},
    };
    // A refused range leaves the form open, so one form can take all the cases in turn.
    TF_IMP_CLI form;
    showActive(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde.toStdString());
        boxes.seen.clear();
        item(form, c.item);
        imprimir(form, c.desde, c.hasta);
        ASSERT_EQ(boxes.seen.size(), 1u);
        // The expected message has its carriage returns turned into line feeds to match the text
        // as the box recorded it.
        EXPECT_EQ(boxes.seen[0].text, QString(c.mensaje).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_TRUE(form.isVisible());
        // The bounds keep what was typed; the table is not filtered.
        EXPECT_EQ(form.EDIT1->text(), c.desde);
        // Six is every client of the set-up, so no part of the refused range has reached the table
        // as a filter.
        EXPECT_EQ(dm->TB_CLIENTES.GetFilteredCount(), 6);
        reactivate(form);
        // The focus goes back to the first bound even when the second one is at fault, as with
        // '9.5'.
        EXPECT_EQ(focusName(form), "EDIT1");
    }
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
}

TEST_F(selection, rangesSelectWhatTheyNameQuotesIncluded)
{
    struct Caso {
        int item;
        QString desde, hasta;
        QStringList listados;
    };
    // Both ends are included, so equal bounds find their one client, and leading blanks before a
    // number do not matter. An empty upper bound takes its default: from 10 up to 9999999 only
    // code 12 is left. From "X" to "Z" there is nobody.
    const std::vector<Caso> casos = {
        {0, "3", "3", {"GARCIA LOPEZ"}},    {0, "  5", "7", {"BAR \"EL SOL\"", "O'BRIEN"}},
        {0, "10", "", {"ALVAREZ"}},         {1, "PEREZ", "PEREZ", {"PEREZ"}},
        {1, "O'B", "O'BRIEN", {"O'BRIEN"}}, {1, "BAR \"", "BAR \"EL SOL\"", {"BAR \"EL SOL\""}},
        {1, "N", "", {"O'BRIEN", "PEREZ"}}, {1, "X", "Z", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde.toStdString());
        pages.shown.clear();
        TF_IMP_CLI form;
        showActive(form);
        item(form, c.item);
        imprimir(form, c.desde, c.hasta);
        // A range that selects nobody still shows a preview, one with no pages, rather than a
        // message.
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(nombres(), c.listados);
        EXPECT_EQ(pages.shown[0].pageCount(), c.listados.isEmpty() ? 0 : 1);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(selection, theSearchWritesTheRecordTheTableStandsOn)
{
    TF_IMP_CLI form;
    showActive(form);
    // Esc in the search window: the current record of the table in code order.
    form.EDIT2->setFocus();
    // Declared outside the block because the step below writes to it by reference and it is read
    // after the search is over.
    QString titulo;
    {
        // Must exist before F10 is pressed, since it catches the search window as it shows. It
        // drives only the first such window, so the second search further down needs an object of
        // its own.
        EnLaBusqueda esc([&titulo](datamodel::forms::TfrmVisor1& v) {
            titulo = v.windowTitle();
            QTest::keyClick(&v, Qt::Key_Escape);
        });
        key(form, Qt::Key_F10);
        EXPECT_TRUE(esc.visto);
    }
    EXPECT_EQ(titulo, "Busqueda en el Fichero de Clientes");
    // The search follows the chosen item: by code, the code column and its index come first; by
    // name, the columns change places, as checked further down.
    EXPECT_EQ(form.FBusca1->Campos, QStringList({"Codigo", "Nombre"}));
    EXPECT_EQ(form.FBusca1->Indices, QStringList({"Datos_C1", "Datos_c2"}));
    // Leaving with Esc does not cancel the write: the bound takes the code of the current record,
    // which is 1, the lowest code, although that client was the second one added.
    EXPECT_EQ(form.EDIT2->text(), "1");
    // By name: the client chosen goes into "Desde" and the item stays chosen.
    item(form, 1);
    // F10 fills the bound that has the focus, so this decides where the chosen name goes.
    form.EDIT1->setFocus();
    {
        EnLaBusqueda elegir([](datamodel::forms::TfrmVisor1& v) {
            QTest::keyClicks(v.ed_buscar, QStringLiteral("GAR"));
            QTest::keyClick(v.ed_buscar, Qt::Key_Return);
        });
        key(form, Qt::Key_F10);
        EXPECT_TRUE(elegir.visto);
    }
    EXPECT_EQ(form.FBusca1->Campos, QStringList({"Nombre", "Codigo"}));
    EXPECT_EQ(form.FBusca1->Columnas, QStringList({"Cliente", "Código"}));
    // The bound gets the full name from the record found, not the three letters typed.
    EXPECT_EQ(form.EDIT1->text(), "GARCIA LOPEZ");
    EXPECT_EQ(form.Item(), 1);
    EXPECT_EQ(form.Tipo(), TipoSeleccion::Nombre);
    // The box has grown to the measures of the name kind: 50 characters and a width of 416,
    // against 7 and 87 for a code.
    EXPECT_EQ(form.EDIT1->maxLength(), 50);
    EXPECT_EQ(form.EDIT1->width(), 416);
    EXPECT_TRUE(errors.empty());
}

TEST_F(selection, anEmptyTableIsNotSearched)
{
    TF_IMP_PRV form;
    showActive(form);
    form.EDIT1->setFocus();
    key(form, Qt::Key_F10);
    // The single message takes the place of the search window, and the bound stays as it was.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, masterstest::shown("Tabla de Proveedores Vacia :\rNo hay registros que buscar"));
    EXPECT_EQ(form.EDIT1->text(), "");
}

TEST_F(selection, boundsAreCapitalsAndTheSupplierCaptionNamesTheOrder)
{
    TF_IMP_PRV form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Consultas Impresas \"Fichero de Proveedores\" - Ordenados por Códigos");
    EXPECT_EQ(form.EDIT1->maxLength(), 7);
    EXPECT_EQ(form.EDIT1->width(), 87);
    item(form, 1);
    EXPECT_EQ(form.windowTitle(), "Consultas Impresas \"Fichero de Proveedores\" - Ordenados por Nombres");
    form.EDIT1->setFocus();
    type(form, QStringLiteral("pe"));
    // The letter travels as the text of the key event, with no key code of its own, and must come
    // out as a capital like the plain letters around it.
    QTest::sendKeyEvent(QTest::Click, form.EDIT1, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
    type(form, QStringLiteral("a"));
    EXPECT_EQ(form.EDIT1->text(), "PEÑA");
    captura(form, QStringLiteral("TF_IMP_PRV"));
    TF_IMP_CLI clientes;
    EXPECT_EQ(clientes.windowTitle(), "Consultas Impresas \"Fichero de Clientes");
    EXPECT_EQ(clientes.btn_salir->toolTip(), "Abandonar este módulo actual y volver al Menú Principal");
}

// The selection rule of every kind, as the filters it writes: defaults, range checks and the
// literals the bounds become (the kinds of the later listings too).
TEST_F(selection, everyKindWritesItsBoundsFromTheirValues)
{
    struct Caso {
        TipoSeleccion tipo;
        const char* campo;
        std::string desde, hasta;
        Seleccion::Estado estado;
        // Holds one of two things according to estado, and is empty for an inverted range, which
        // must give no filter at all.
        std::string filtro;  // or the message of an unusable bound
    };
    // A text bound goes between apostrophes, or between double quotes when it contains an
    // apostrophe, as O'B does. The upper bound is compared with the trimmed field, so trailing
    // blanks play no part. A blank sorts before a letter, and "AB" comes after "A". 3000000000 is
    // refused because it does not fit in a 32-bit integer, and 31/02/2026 because there is no such
    // day. In the byte strings a hex escape runs on while hex digits follow, so "\xD1U" works only
    // because U is not one.
    const std::vector<Caso> casos = {
        {TipoSeleccion::Codigo, "CODIGO", "  5", "12", Seleccion::Valida, "CODIGO>=5 .AND. CODIGO<=12"},
        {TipoSeleccion::Familia, "FAMILIA", "7", "7", Seleccion::Valida, "FAMILIA>=7 .AND. FAMILIA<=7"},
        {TipoSeleccion::Codigo, "CODIGO", "20", "3", Seleccion::Invertida, ""},
        {TipoSeleccion::Codigo, "CODIGO", "1", "3000000000", Seleccion::Erronea,
         "'3000000000' no es un n\xFAmero entero v\xE1lido"},
        {TipoSeleccion::Nombre, "NOMBRE", "O'B", "P", Seleccion::Valida, "NOMBRE>=\"O'B\" .AND. RTRIM(NOMBRE)<='P'"},
        {TipoSeleccion::Nombre, "NOMBRE", " B", "B", Seleccion::Valida, "NOMBRE>=' B' .AND. RTRIM(NOMBRE)<='B'"},
        {TipoSeleccion::Nombre, "NOMBRE", "B", "AZ", Seleccion::Invertida, ""},
        {TipoSeleccion::Nombre, "NOMBRE", "AB", "A", Seleccion::Invertida, ""},
        {TipoSeleccion::Nombre, "NOMBRE", "\xD1U", "\xC1", Seleccion::Invertida, ""},  // bytes of Windows-1252
        {TipoSeleccion::Nombre, "NOMBRE", "A'\"", "B", Seleccion::Erronea, engine::FilterTextRefusedMessage()},
        {TipoSeleccion::Referencia, "REFERENCIA", "", std::string(13, 'z'), Seleccion::Valida,
         "REFERENCIA>='' .AND. RTRIM(REFERENCIA)<='zzzzzzzzzzzzz'"},
        {TipoSeleccion::Fecha, "Fecha", "01/02/2026", "28/02/2026", Seleccion::Valida,
         "Fecha>=ctod('01/02/2026') .AND. Fecha<=ctod('28/02/2026')"},
        {TipoSeleccion::Fecha, "Fecha", "02/03/2026", "01/03/2026", Seleccion::Invertida, ""},
        {TipoSeleccion::Fecha, "Fecha", "31/02/2026", "01/03/2026", Seleccion::Erronea,
         "'31/02/2026' no es una fecha v\xE1lida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde + " .. " + c.hasta);
        const Seleccion s = reports::Seleccionar(c.tipo, c.campo, c.desde, c.hasta);
        EXPECT_EQ(s.estado, c.estado);
        EXPECT_EQ(c.estado == Seleccion::Erronea ? s.mensaje : s.filtro, c.filtro);
    }
}

TEST_F(selection, emptyBoundsBecomeTheKindsDefaults)
{
    // The day is fixed and handed in, so the date defaults do not depend on when the test runs:
    // both bounds become 07/03/2026.
    const platform::DateTime hoy = platform::encodeDate(2026, 3, 7);
    struct Caso {
        TipoSeleccion tipo;
        std::string desde, hasta;
        int ancho, longitud;
    };
    // The upper defaults are meant to sort after ordinary values: a run of capital Z for names,
    // and of small z for references, which comes after digits and capitals alike. The reference
    // default has 13 characters although its box takes 15.
    const std::vector<Caso> casos = {
        {TipoSeleccion::Codigo, "0", "9999999", 87, 7},
        {TipoSeleccion::Familia, "0", "9999999", 87, 7},
        {TipoSeleccion::Nombre, "A", std::string(50, 'Z'), 416, 50},
        {TipoSeleccion::Referencia, "", std::string(13, 'z'), 120, 15},
        {TipoSeleccion::Fecha, "07/03/2026", "07/03/2026", 87, 10},
    };
    for (const Caso& c : casos) {
        // The second argument picks the bound: false for the lower one, true for the upper.
        EXPECT_EQ(reports::Defecto(c.tipo, false, hoy), c.desde);
        EXPECT_EQ(reports::Defecto(c.tipo, true, hoy), c.hasta);
        EXPECT_EQ(reports::MedidasDe(c.tipo).ancho, c.ancho);
        EXPECT_EQ(reports::MedidasDe(c.tipo).longitud, c.longitud);
    }
}

}  // namespace
