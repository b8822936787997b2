// The bulk tariff change typed by keys: the price rule in both price modes from a tariff
// or the cost, raised and lowered, each kind of range with its defaults, the refusals made
// before anything is opened, and a second desktop holding the article file open.
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "engine/dvcommon.h"
#include "engine/ucommon.h"
#include "masters/cambiotarifa.h"
#include "masters/mtarifa.h"
#include "masters/registro.h"
#include "shell/formregistry.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::TM_Tarifa;
using masterstest::shown;

namespace masterstest {
// Drives the tariff change form as a user would and checks the article records it leaves. A test
// builds its shop with tienda from precios rows, sets the price mode if it needs another,
// constructs the form and hands it to cambiar, which clicks, types and presses Enter. Results are
// then read back from the article table, or compared byte for byte when the change must be
// refused. The price mode has to be set before the form is constructed, because its title already
// depends on it.
class tariff : public articles {
protected:
    // A choice clicked on its circle (a wide button takes clicks on its circle and caption only).
    static void pulsar(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); }
    // What the user chooses: -1 leaves a group without choice.
    struct Eleccion {
        // Index 6 in Bases is the cost, and the lower indexes are the tariffs themselves.
        // Operation 0 raises and 1 lowers. Left as they are, the defaults raise tariff 1 to the
        // cost plus 10 %, so a cost of 10 gives 11.000.
        int tarifa = 1, base = 6, operacion = 0;
        QString valor = QStringLiteral("10");
        // 0 takes all the articles, 1 a range of families, 2 of codes, 3 of references. Unlike the
        // groups above it has no -1, as cambiar uses it as an index without checking.
        int rango = 0;
        QString desde, hasta;
    };
    // The form shown, the choices made by mouse and keys, and Enter.
    void cambiar(TM_Tarifa& form, const Eleccion& e)
    {
        showActive(form);
        if (e.tarifa >= 0) pulsar(form.Tarifas[e.tarifa]);
        if (e.base >= 0) pulsar(form.Bases[e.base]);
        if (e.operacion >= 0) pulsar(form.Operaciones[e.operacion]);
        // The percentage is typed without naming a box, so the focus has to be in Valor whatever
        // was clicked, even when no choice was made.
        EXPECT_EQ(focusName(form), "Valor");
        type(form, e.valor);
        // The range kind is clicked before its bounds are typed, since changing the kind empties
        // the boxes. With kind 0 the panel is hidden and there is nothing to type into.
        pulsar(form.Rangos[e.rango]);
        if (e.rango != 0) {
            typeIn(form, form.V_inicial, e.desde);
            typeIn(form, form.v_final, e.hasta);
        }
        key(form, Qt::Key_Return);
    }
    // The shop's articles made again from nothing.
    void tienda(const std::vector<Values>& rows)
    {
        // The loops call this once per case, so the data and index files of the previous case must
        // go first, or its changed prices would carry over. Removing a file that does not exist is
        // no error, which covers the first call.
        for (const char* f : {"datos_a.dbf", "datos_a.mdx", "datos_a.dbt", "datos_r.dbf", "datos_r.mdx"})
            std::filesystem::remove(file(f));
        articulos(rows);
    }
    // The whole article data file, header included, so that an equal copy shows a refused change
    // wrote nothing to it. The index and memo files are not part of the comparison.
    std::string bytes() const { return dir.read("Datos/datos_a.dbf"); }
    static Values precios(int code, Values extra = {})
    {
        // Tariff 0 starts at 20 and the others at 10, so a result tells which base was read.
        // Prices with and without tax start equal, which a 21 % rate cannot produce, so a
        // recalculated partner always shows: 11.000 goes with 9.091, not with 10.000.
        Values v = {{"CODIGO", code},    {"IVA", 1},        {"COSTO_EU", 10.0},
                    {"COSTOI_EU", 10.0}, {"PVP0_EU", 20.0}, {"PVP_EU", 20.0}};
        for (const char* f : {"PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU", "PVPN1_EU", "PVPN2_EU", "PVPN3_EU",
                              "PVPN4_EU", "PVPN5_EU"})
            v.push_back({f, 10.0});
        // Extras go after the defaults, so a field may stand twice in the list. The test with a
        // cost of 1.005 relies on the later value being the one stored.
        for (auto& e : extra) v.push_back(e);
        return v;
    }
};
}  // namespace masterstest

using masterstest::tariff;

// In mode C the percentage acts on the price with tax and the net one is derived from it; in mode
// S it is the other way round. Tariff 0 keeps its pair in PVP0_EU (with tax) and PVP_EU (net), the
// others in PVPn_EU and PVPNn_EU.
TEST_F(tariff, priceRuleInBothModesFromATariffOrTheCost)
{
    struct Caso {
        const char* name;
        const char* modo;
        int tarifa, base, operacion;
        const char* valor;
        // Just the fields that must change; the loop below holds the rest of the record to its
        // earlier value.
        std::map<std::string, std::string> expected;
    };
    // Traced by hand: 10 raised 30 % is 13.000, and 13 / 1.21 = 10.744 net; from the net side, 13
    // x 1.21 = 15.730. Tariff 2 less 25 % is 7.500, or 6.198 net. Lowering by 150 % gives 10 - 15
    // = -5.000, which is kept and not cut to zero. The percentage is typed once with a point and
    // once with a comma, as both must work.
    const Caso casos[] = {
        {"costPlus30WithTax", "C", 1, 6, 0, "30", {{"PVP1_EU", "13.000"}, {"PVPN1_EU", "10.744"}}},
        {"netCostPlus30", "S", 1, 6, 0, "30", {{"PVPN1_EU", "13.000"}, {"PVP1_EU", "15.730"}}},
        {"tariffTwoLess25IntoTariffZero", "C", 0, 2, 1, "25", {{"PVP0_EU", "7.500"}, {"PVP_EU", "6.198"}}},
        {"netTariffZeroFromTariffZero", "S", 0, 0, 0, "5.5", {{"PVP_EU", "21.100"}, {"PVP0_EU", "25.531"}}},
        {"lowerByAllGivesZero", "S", 0, 6, 1, "100", {{"PVP_EU", "0.000"}, {"PVP0_EU", "0.000"}}},
        {"lowerByMoreGivesANegativePrice", "C", 5, 6, 1, "150", {{"PVP5_EU", "-5.000"}, {"PVPN5_EU", "-4.132"}}},
        {"sameTariffAsBase", "S", 3, 3, 0, "10", {{"PVPN3_EU", "11.000"}, {"PVP3_EU", "13.310"}}},
        {"grossTariffFromGrossZero", "C", 4, 0, 0, "2,5", {{"PVP4_EU", "20.500"}, {"PVPN4_EU", "16.942"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        menu->ModoPrecios = c.modo;
        tienda({precios(1)});
        // Taken from the stored record and not from precios, so both sides of the comparison have
        // the table's own formatting.
        const auto before = articles_().at(0);
        {
            TM_Tarifa form;
            Eleccion e;
            e.tarifa = c.tarifa;
            e.base = c.base;
            e.operacion = c.operacion;
            e.valor = QString::fromLatin1(c.valor);
            cambiar(form, e);
            EXPECT_FALSE(form.isVisible());
            // The bar counts articles, and this shop has one.
            EXPECT_EQ(form.grealizado->maximum(), 1);
            EXPECT_EQ(form.grealizado->value(), 1);
        }
        const auto after = articles_().at(0);
        // The articles' shared rule copies the family's name and the label text while a
        // form is open, as the tariff form is.
        EXPECT_EQ(after.at("D_FAM"), "SIN DEFINIR");
        for (const auto& [field, value] : before) {
            if (field == "D_FAM") continue;
            const auto expected = c.expected.find(field);
            EXPECT_EQ(after.at(field), expected == c.expected.end() ? value : expected->second) << field;
        }
        // The form must leave the tables as it found them: closed, and with the exclusive mode off
        // again, or the next opening would shut other desktops out.
        EXPECT_FALSE(dm->TB_ARTICULOS.Active());
        EXPECT_FALSE(dm->TB_FAMILIAS.Active());
        EXPECT_FALSE(dm->TB_ARTICULOS.Exclusive());
        EXPECT_TRUE(engine::FlushOnWrite());  // each record committed again after the change
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A cost of 1,005 raised 30 % is 1,3065 (1.3064999999999998 in doubles): the three-decimal
// field keeps 1,307, away from zero as the decimal value says.
TEST_F(tariff, aHalfThousandthOfTheNewPriceGoesAwayFromZero)
{
    menu->ModoPrecios = "S";
    // COSTOI_EU stays at 10, so this also shows that the net mode starts from COSTO_EU: the other
    // cost would give 13.000.
    tienda({precios(1, {{"COSTO_EU", 1.005}})});
    {
        TM_Tarifa form;
        Eleccion e;
        e.valor = QStringLiteral("30");
        cambiar(form, e);
    }
    const auto after = articles_().at(0);
    EXPECT_EQ(after.at("PVPN1_EU"), "1.307");
    // The price with tax does not tell the two roundings apart: 1.307 x 1.21 and 1.3065 x 1.21
    // both end as 1.581. The net field above is the one that proves the rule.
    EXPECT_EQ(after.at("PVP1_EU"), "1.581");
    EXPECT_TRUE(errors.empty());
}

TEST_F(tariff, eachRangeKindWithItsBoundsAndDefaults)
{
    // Each entry is code, then family and reference. The odd ones sit at the edges: family 999 and
    // family 0 for the default family range, code 999999 for the last code, and reference "w1",
    // which sorts after the default upper bound.
    const std::vector<std::pair<int, std::pair<int, const char*>>> shop = {
        {1, {1, "A1"}},     {2, {2, "AZ"}},    {3, {3, "B"}},      {4, {4, "B1"}},
        {5, {999, "0123"}}, {20, {5, "ZZZZ"}}, {999999, {0, "w1"}}};
    struct Caso {
        const char* name;
        int rango;
        const char *desde, *hasta;
        std::vector<int> changed;
        const char *shownFrom, *shownTo;
    };
    const std::vector<int> all = {1, 2, 3, 4, 5, 20, 999999};
    // Both bounds are included. Families 3 to 10 take 3, 4 and 5, which are codes 3, 4 and 20;
    // compared as text, "3" would come after "10". References A to B take "A1", "AZ" and "B" but
    // not "B1", which sorts after "B". An empty bound is filled with its default, and the box
    // shows it afterwards.
    const Caso casos[] = {
        {"all", 0, "", "", all, "", ""},
        {"families", 1, "2", "3", {2, 3}, "2", "3"},
        {"familiesByDefault", 1, "", "", all, "0", "999"},
        {"familiesComparedAsNumbers", 1, "3", "10", {3, 4, 20}, "3", "10"},
        {"codes", 2, "2", "4", {2, 3, 4}, "2", "4"},
        {"codesByDefault", 2, "", "", all, "0", "999999"},
        {"codesOneEnd", 2, "5", "", {5, 20, 999999}, "5", "999999"},
        {"references", 3, "A", "B", {1, 2, 3}, "A", "B"},
        {"referencesByDefault", 3, "", "", {1, 2, 3, 4, 5, 20}, "0", "vvvvvvvvvvvvv"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        std::vector<Values> rows;
        for (const auto& [code, fr] : shop)
            rows.push_back(precios(code, {{"FAMILIA", fr.first}, {"REFERENCIA", std::string(fr.second)}}));
        tienda(rows);
        TM_Tarifa form;
        Eleccion e;
        e.rango = c.rango;
        e.desde = QString::fromLatin1(c.desde);
        e.hasta = QString::fromLatin1(c.hasta);
        cambiar(form, e);
        EXPECT_EQ(form.V_inicial->text(), c.shownFrom);
        EXPECT_EQ(form.v_final->text(), c.shownTo);
        // The bar reaches the 7 articles of the shop in every case, even when the range changes
        // only two of them: it counts the articles passed over, not those changed.
        EXPECT_EQ(form.grealizado->value(), 7);
        for (const auto& r : articles_()) {
            const bool in = std::count(c.changed.begin(), c.changed.end(), std::stoi(r.at("CODIGO"))) > 0;
            EXPECT_EQ(r.at("PVP1_EU"), in ? "11.000" : "10.000") << r.at("CODIGO");
            EXPECT_EQ(r.at("PVPN1_EU"), in ? "9.091" : "10.000") << r.at("CODIGO");
        }
    }
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
}

// A refusal here keeps the form open with the focus on the box to correct, and leaves both tables
// closed and the file untouched.
TEST_F(tariff, choicesAndRangeAreCheckedBeforeAnythingIsOpened)
{
    tienda({precios(10), precios(30)});
    const std::string before = bytes();
    struct Caso {
        const char* name;
        Eleccion eleccion;
        const char* message;
        const char* focus;
    };
    auto with = [](auto change) {
        Eleccion e;
        change(e);
        return e;
    };
    // The first cases leave out more than one choice to fix the order of the checks: with nothing
    // chosen the tariff is asked for first, then the base, then the operation. Only one message
    // may appear each time.
    const Caso casos[] = {
        {"noTariff", with([](Eleccion& e) { e.tarifa = e.base = e.operacion = -1; }),
         "Tarifa no seleccionada :\rDebe seleccionar la Tarifa a Modificar.", "Valor"},
        {"noBase", with([](Eleccion& e) { e.base = e.operacion = -1; }),
         "Tarifa no seleccionada :\rDebe seleccionar el Valor Inicial.", "Valor"},
        {"noOperation", with([](Eleccion& e) { e.operacion = -1; }),
         "Operación no seleccionada :\rDebe seleccionar el Tipo de Operación (Aumentar/Disminuir).", "Valor"},
        {"noPercentage", with([](Eleccion& e) { e.valor.clear(); }),
         "Porcentaje incorrecto :\rEl Porcentaje a aplicar debe ser un número.", "Valor"},
        {"percentageNotANumber", with([](Eleccion& e) { e.valor = QStringLiteral(",,"); }),
         "Porcentaje incorrecto :\rEl Porcentaje a aplicar debe ser un número.", "Valor"},
        {"codesReversed", with([](Eleccion& e) {
             e.rango = 2;
             e.desde = QStringLiteral("20");
             e.hasta = QStringLiteral("10");
         }),
         "Valor incorrecto :\rEl valor Inicial (Desde) no puede ser mayor que el Final (Hasta).", "V_inicial"},
        {"referencesReversed", with([](Eleccion& e) {
             e.rango = 3;
             e.desde = QStringLiteral("B");
             e.hasta = QStringLiteral("A");
         }),
         "Valor incorrecto :\rEl valor Inicial (Desde) no puede ser mayor que el Final (Hasta).", "V_inicial"},
        {"codesNotNumbers", with([](Eleccion& e) {
             e.rango = 2;
             e.desde = QStringLiteral(",");
             e.hasta = QStringLiteral("10");
         }),
         "Valor incorrecto :\rEl valor Inicial (Desde) y el Final (Hasta) deben ser números.", "V_inicial"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        boxes.seen.clear();
        TM_Tarifa form;
        cambiar(form, c.eleccion);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, shown(c.message));
        EXPECT_TRUE(form.isVisible());
        reactivate(form);
        EXPECT_EQ(focusName(form), c.focus);
        EXPECT_FALSE(dm->TB_ARTICULOS.Active());
        EXPECT_FALSE(dm->TB_FAMILIAS.Active());
        EXPECT_EQ(bytes(), before);
        key(form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
}

// What the boxes let through while typing: the percentage turns a point into a comma and drops
// letters, families keep 3 digits, codes 6, and references 13 characters of any of the kinds typed
// here.
TEST_F(tariff, boxesAndRangePanelFollowTheRangeKind)
{
    TM_Tarifa form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Modificación de los Precios de Venta al Público (Importes Imp. Inc.)");
    EXPECT_TRUE(form.Rangos[0]->isChecked());
    EXPECT_FALSE(form.pn_rango->isVisible());
    for (QRadioButton* r : form.Tarifas) EXPECT_FALSE(r->isChecked());
    for (QRadioButton* r : form.Bases) EXPECT_FALSE(r->isChecked());
    for (QRadioButton* r : form.Operaciones) EXPECT_FALSE(r->isChecked());
    typeIn(form, form.Valor, "1.5x");
    EXPECT_EQ(form.Valor->text(), "1,5");
    pulsar(form.Rangos[1]);
    EXPECT_TRUE(form.pn_rango->isVisible());
    typeIn(form, form.V_inicial, "12345");
    EXPECT_EQ(form.V_inicial->text(), "123");
    pulsar(form.Rangos[2]);
    // The bound typed for families must not survive as a bound for codes.
    EXPECT_EQ(form.V_inicial->text(), "");
    typeIn(form, form.V_inicial, "12345678");
    EXPECT_EQ(form.V_inicial->text(), "123456");
    pulsar(form.Rangos[3]);
    typeIn(form, form.v_final, "AB.c-12345678901");
    EXPECT_EQ(form.v_final->text(), "AB.c-12345678");
    pulsar(form.Rangos[0]);
    EXPECT_TRUE(form.Rangos[0]->isChecked());
    EXPECT_FALSE(form.pn_rango->isVisible());
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());

    menu->ModoPrecios = "S";
    // Never shown: the title is already set when the form is constructed.
    TM_Tarifa net;
    EXPECT_EQ(net.windowTitle(), "Modificación de los Precios de Venta al Público (Importes Netos)");
}

TEST_F(tariff, anotherDesktopWithTheArticlesOpenRefusesTheChange)
{
    tienda({precios(1), precios(2)});
    const std::string before = bytes();
    // A second process, so that the article file is really held open by someone else.
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_ARTICULOS 1"), "locked");
    ASSERT_EQ(other.ask("unlock"), "unlocked");  // the file stays open there

    // Switched on so that the form has a state to restore; the call returns the previous state,
    // which the check after the form uses.
    engine::EngineExceptionsOn();
    {
        TM_Tarifa form;
        cambiar(form, Eleccion{});
        // Unlike a wrong choice, a failed exclusive opening closes the form.
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(engine::EngineExceptionsOn());  // on again, as it was
    EXPECT_EQ(boxes.texts(), QStringList({shown("Error de Bloqueo :\rLos ficheros no se pueden abrir en modo exclusivo.\r"
                                                "Algún usuario esta trabajando con la aplicación.")}));
    EXPECT_TRUE(engineNotices.empty()) << engineNotices.front();  // the one message only
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_ARTICULOS.Exclusive());

    // The other desktop gone, the change runs; the setting it found is given back either way.
    EXPECT_EQ(other.finish(), 0);
    boxes.seen.clear();
    for (const bool on : {true, false}) {
        if (on) engine::EngineExceptionsOn();
        else engine::EngineExceptionsOff();
        TM_Tarifa form;
        cambiar(form, Eleccion{});
        // Reads the state the form left and switches it off in the same call.
        EXPECT_EQ(engine::EngineExceptionsOff(), on);
    }
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    // The change ran twice on the same shop, but from the cost and not from the tariff, so the
    // result is 11.000 and not 12.100.
    for (const auto& r : articles_()) EXPECT_EQ(r.at("PVP1_EU"), "11.000");  // 10 % on the cost of 10
}

TEST_F(tariff, mainWindowOpensTheChangeFromUtilities)
{
    shell::ClearForms();
    masters::RegisterForms();
    ASSERT_NE(shell::FormFor(8, 2), nullptr);
    QString name;
    // Queued before the form is opened because that call does not return until the form closes.
    // The timer fires inside the form's own event loop, notes the name and closes it, which lets
    // the call return.
    QTimer::singleShot(0, [&] {
        QWidget* form = QApplication::activeModalWidget();
        ASSERT_NE(form, nullptr);
        name = form->objectName();
        form->close();
    });
    (*shell::FormFor(8, 2))();
    EXPECT_EQ(name, "M_Tarifa");
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    // The registry is global, so it is emptied again for the tests that follow.
    shell::ClearForms();
}
