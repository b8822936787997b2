// The transfer form driven by keys and clicks as a person at the counter does: lines typed
// and sent from shop A, the set read and applied in shop B, incoming lines left for a
// later opening, and the refusals of incomplete choices.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "platform/core/diskfull.h"
#include "platform/core/faults.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/ftraspaso.h"
#include "purchasing/registro.h"
#include "shell/formregistry.h"
#include "tests/purchasing/transfersfixture.h"

using purchasing::forms::TF_Traspaso;
using purchasingtest::Articulo;
using purchasingtest::piezasTraspaso;
using purchasingtest::shown;
using purchasingtest::transfers;

// Drives the transfer form through keys and clicks against temporary shops and checks the focus,
// buttons, message boxes, working lines and files on disk that result. A shop is prepared first,
// then a form is opened on it; the set that shop A writes to `unidad` is what shop B reads later,
// so sending has to come before reading. Message texts collect in `boxes` and reported errors in
// `errors`, and both are cleared between phases so that each check sees only its own step. Stock
// is read from the shop's own article file and compared with the starting amount less or plus what
// the set carried.
TEST_F(transfers, linesTypedAndSentLeaveTheSetAndTakeTheStockOut)
{
    tiendaFormA();
    enviarConTeclas<TF_Traspaso>();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(
        purchasingtest::dbfread(unidad + "/datos_tz.dbf", {"REFERENCIA", "CANTIDAD", "PVP_EU", "PVP0_EU", "COSTO_EU",
                                                           "TIENDA_O", "TIENDA_D", "FECHA", "DISCO", "DISCO1", "OF_FINAL"}),
        "REFERENCIA=R1|CANTIDAD=3.0|PVP_EU=4.3|PVP0_EU=7.0|COSTO_EU=0.0|TIENDA_O=TIENDA 01|TIENDA_D=TIENDA 20|"
        "FECHA=2025-11-09|DISCO=5|DISCO1=0|OF_FINAL=None\n"
        "REFERENCIA=R2|CANTIDAD=2.0|PVP_EU=2.5|PVP0_EU=3.0|COSTO_EU=0.0|TIENDA_O=TIENDA 01|TIENDA_D=TIENDA 20|"
        "FECHA=2025-11-09|DISCO=5|DISCO1=0|OF_FINAL=None\n");
    // R1 started with 10 and sent 3, R2 started with 5 and sent 2, so 7.00 and 3.00 remain.
    EXPECT_EQ(articulos().at("R1").at("EXISTENCIA"), "7.00");
    EXPECT_EQ(articulos().at("R2").at("EXISTENCIA"), "3.00");
    // The copy's name ends in the destination's index counted from zero, so TIENDA 20 gives 19;
    // day and month carry no leading zeros.
    EXPECT_TRUE(std::filesystem::exists(raizA + "/traspasos/S_datos_tz_2025_11_9_19.dbf"));
    EXPECT_TRUE(lineasTrabajo().empty());
    // Sending ends with the working tables closed again, so whatever runs next in the program has
    // to open them for itself.
    EXPECT_FALSE(dm->TB_TRASPASO.Active());
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
}

TEST_F(transfers, theSetIsReadShownAndAppliedInTheOtherShop)
{
    tiendaFormA();
    enviarConTeclas<TF_Traspaso>();
    tiendaFormB();
    TF_Traspaso form;
    showActive(form);
    leerConTeclas(form);
    // Reading a set that was not received before asks this one question and reports nothing else;
    // a second text here would mean an error or a warning.
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("Vamos a proceder a recuperar los datos del disco.\rDesea continuar con el proceso?")});
    boxes.seen.clear();
    // With incoming lines loaded the form offers applying and emptying but hides the button that
    // writes a set, since these lines must not go out again.
    EXPECT_TRUE(piezasTraspaso(form).btn_ok->isVisible());
    EXPECT_FALSE(piezasTraspaso(form).btn_disco->isVisible());
    EXPECT_TRUE(piezasTraspaso(form).btn_borrar->isVisible());
    EXPECT_EQ(piezasTraspaso(form).DBGrid1->model()->rowCount(), 2);
    purchasingtest::Captura(form, QStringLiteral("tf_traspaso_entrada"));
    QTest::mouseClick(piezasTraspaso(form).btn_ok, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Operacion finalizada!!\rLa operacion de entrada de mercancias ha "
                                               "finalizado.,\rHemos actualizado su fichero de articulos.")});
    // Once applied there is nothing left to apply or empty, so both buttons go. The form itself
    // stays open here, whereas a successful sending closes it.
    EXPECT_FALSE(piezasTraspaso(form).btn_ok->isVisible());
    EXPECT_FALSE(piezasTraspaso(form).btn_borrar->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto a = articulos();
    // Shop B held 1 of R1 and receives 3, which makes 4.00.
    EXPECT_EQ(a.at("R1").at("EXISTENCIA"), "4.00");
    EXPECT_EQ(a.at("R2").at("CODIGO"), "42");
    EXPECT_EQ(a.at("R2").at("EXISTENCIA"), "2.00");
    // Received copies take the prefix E_ and, unlike the S_ copies of a sending, carry no shop
    // index after the date.
    EXPECT_TRUE(std::filesystem::exists(raizB + "/traspasos/E_datos_tz_2025_11_9.dbf"));
}

// Lines typed by keys alone: the quantity, Enter, the reference, then Enter or Tab takes
// the line and the next one starts. Shop A's stock falls by what the set carries, and
// shop B's rises by it, once.
TEST_F(transfers, outgoingLinesAreTakenByEnterOrTabAfterTheirReference)
{
    tiendaFormA();
    const std::map<std::string, double> inicialA = {{"R1", 10}, {"R2", 5}};
    {
        // This form lives in its own block so that it is destroyed before shop B is set up and a
        // second form opened.
        TF_Traspaso form;
        showActive(form);
        salidaElegida(form, 5);
        struct Case {
            const char* cantidad;
            const char* referencia;
            Qt::Key tecla;
        } const cases[] = {{"3", "S1", Qt::Key_Return}, {"2", "R2", Qt::Key_Tab}};
        // S1 is R1's secondary reference and R2 a main one, so the two passes cover both kinds of
        // reference as well as both keys that take a line.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.referencia);
            // On the second pass this also proves that taking the first line started a new one
            // with the focus back in the quantity.
            ASSERT_EQ(focusName(form), "CDBEdit1");
            typeIn(form, piezasTraspaso(form).cantidad, QString::fromLatin1(c.cantidad));
            key(form, Qt::Key_Return);
            ASSERT_EQ(focusName(form), "CDBEdit2");
            type(form, QString::fromLatin1(c.referencia));
            key(form, c.tecla);
            // Lets queued events run before the focus is read, because the move to the next line
            // may not have finished when the key call returns.
            QApplication::processEvents();
            EXPECT_EQ(focusName(form), "CDBEdit1");
        }
        ASSERT_EQ(lineasTrabajo().size(), 2u);
        EXPECT_EQ(lineasTrabajo()[0].at("REFERENCIA"), "R1");  // typed as S1: the main reference
        EXPECT_EQ(lineasTrabajo()[1].at("CANTIDAD"), "2.00");
        key(form, Qt::Key_Escape);  // the new empty line is given up
        EXPECT_EQ(form.ModoTraspaso(), "Consulta");
        key(form, Qt::Key_F9);
        unidadElegida(form);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // What the set carries, read from its own file.
    std::map<std::string, double> enviado;
    // Quantities are summed by reference, so the comparison below would still hold if one article
    // were sent on several lines.
    for (const auto& l : masterstest::records(unidad + "/datos_tz.dbf"))
        enviado[l.at("REFERENCIA")] += std::stod(l.at("CANTIDAD"));
    EXPECT_EQ(enviado, (std::map<std::string, double>{{"R1", 3}, {"R2", 2}}));
    for (const auto& [referencia, inicial] : inicialA)
        EXPECT_DOUBLE_EQ(std::stod(articulos().at(referencia).at("EXISTENCIA")), inicial - enviado[referencia])
            << referencia;

    tiendaFormB();
    // R2 counts as 0 in shop B, so its final stock must equal exactly what was sent.
    const std::map<std::string, double> inicialB = {{"R1", 1}, {"R2", 0}};
    TF_Traspaso form;
    showActive(form);
    leerConTeclas(form);
    QTest::mouseClick(piezasTraspaso(form).btn_ok, Qt::LeftButton);
    EXPECT_TRUE(lineasTrabajo().empty());
    const auto b = articulos();
    // Checked before the loop because `at` would throw on a missing article, and because a third
    // article would mean that a line had created something unexpected.
    ASSERT_EQ(b.size(), 2u);
    for (const auto& [referencia, inicial] : inicialB)
        EXPECT_DOUBLE_EQ(std::stod(b.at(referencia).at("EXISTENCIA")), inicial + enviado[referencia]) << referencia;
}

// A line whose post the disk refuses, its reference left by a click on the grid, stays on
// screen as typed with the focus back in the reference; with room again Enter takes it.
TEST_F(transfers, aRefusedLineStaysOnScreenWithTheFocusInTheReference)
{
    namespace pf = platform::faults;
    tiendaFormA();
    TF_Traspaso form;
    showActive(form);
    salidaElegida(form, 0);
    // Armed only after the form is open and the choices are made, so the refusal falls on the
    // line's post and not on the preparation.
    pf::armFull(1);
    teclear(form, "3", "R2");
    const long refusadas = pf::failed();
    pf::disarm();
    // Without at least one refused write the test would exercise an ordinary post, so it stops
    // here if the fault was not reached.
    ASSERT_GT(refusadas, 0);
    EXPECT_EQ(errors, std::vector<std::string>{platform::kDiskFullText});
    // Cleared so that the last check of the test covers only what happens once there is room
    // again.
    errors.clear();
    EXPECT_TRUE(lineasTrabajo().empty());
    EXPECT_EQ(focusName(form), "CDBEdit2");
    EXPECT_EQ(piezasTraspaso(form).referencia->text().trimmed(), "R2");
    EXPECT_EQ(piezasTraspaso(form).cantidad->text().trimmed(), "3");
    // Nothing is typed again before this Enter: the line that gets stored can only come from the
    // text that stayed in the boxes.
    key(form, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(focusName(form), "CDBEdit1");
    ASSERT_EQ(lineasTrabajo().size(), 1u);
    EXPECT_EQ(lineasTrabajo()[0].at("REFERENCIA"), "R2");
    EXPECT_EQ(lineasTrabajo()[0].at("CANTIDAD"), "3.00");
    key(form, Qt::Key_Escape);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Up moves to the line before, giving up the empty line being typed; Ctrl+Del, answered Yes,
// deletes the line shown and no stock moves.
TEST_F(transfers, upAndCtrlDelDeleteTheLineShown)
{
    tiendaFormA();
    TF_Traspaso form;
    showActive(form);
    salidaElegida(form, 0);
    teclear(form, "3", "R1");
    teclear(form, "2", "R2");
    ASSERT_EQ(lineasTrabajo().size(), 2u);
    QTest::keyClick(piezasTraspaso(form).cantidad, Qt::Key_Up);
    // The reference is read from the screen instead of assumed, so the test does not depend on
    // which line Up lands on; the surviving line must then be the other one.
    const QString borrada = piezasTraspaso(form).referencia->text().trimmed();
    ASSERT_FALSE(borrada.isEmpty());
    QTest::keyClick(piezasTraspaso(form).cantidad, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.texts().size(), 1);
    // Only the beginning is compared because the question goes on with details of the line.
    EXPECT_TRUE(boxes.texts().front().startsWith(shown("Esta seguro de Borrar el Articulo : \r")));
    ASSERT_EQ(lineasTrabajo().size(), 1u);
    EXPECT_NE(QString::fromStdString(lineasTrabajo()[0].at("REFERENCIA")), borrada);
    EXPECT_EQ(focusName(form), "CDBEdit1");
    // Typing and deleting lines leaves the article file alone; stock goes out when the set is
    // written. R1 therefore still has its 10.
    EXPECT_EQ(articulos().at("R1").at("EXISTENCIA"), "10.00");
    EXPECT_TRUE(errors.empty()) << errors.front();
    key(form, Qt::Key_Escape);
}

// F12 previews the lines whenever none is in edit, between typed lines too: not while one is
// being typed, but once the line shown is deleted by Ctrl+Del, still typing.
TEST_F(transfers, f12PreviewsTheLinesWhenNoneIsInEdit)
{
    tiendaFormA();
    TF_Traspaso form;
    showActive(form);
    salidaElegida(form, 0);
    teclear(form, "3", "R1");
    teclear(form, "2", "R2");
    masterstest::Previews previews;
    // At this moment the empty third line is being typed, so F12 must do nothing.
    key(form, Qt::Key_F12);
    EXPECT_TRUE(previews.shown.empty());
    QTest::keyClick(piezasTraspaso(form).cantidad, Qt::Key_Up);
    QTest::keyClick(piezasTraspaso(form).cantidad, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(lineasTrabajo().size(), 1u);
    // The mode still says entry although no line is in edit. F12 therefore has to depend on the
    // state of the line and not on this mode, or the preview below would not appear.
    EXPECT_EQ(form.ModoTraspaso(), "Edicion");
    key(form, Qt::Key_F12);
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.shown.front().contains(QStringLiteral("Movimientos de Artículos entre tiendas")));
    EXPECT_TRUE(errors.empty()) << errors.front();
    key(form, Qt::Key_Escape);
}

// The chooser of another folder says what the folder is for.
TEST_F(transfers, theFolderChooserIsTitledForTheTransferFiles)
{
    tiendaFormA();
    TF_Traspaso form;
    showActive(form);
    key(form, Qt::Key_F2);
    // Two shops are enough to reach the location panel in the incoming direction; no tariff is
    // chosen here, while the outgoing direction refuses to go on without one.
    elegir(form, piezasTraspaso(form).tienda_o, 0);
    elegir(form, piezasTraspaso(form).tienda_D, 1);
    QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
    ASSERT_TRUE(piezasTraspaso(form).pn_ubicacion->isVisible());
    QString titulo;
    // The handler must be in place before the entry is picked, since picking it opens the dialog;
    // rejecting it stands for a person who cancels.
    masterstest::whenShown<QFileDialog>([&](QFileDialog& d) {
        titulo = d.windowTitle();
        d.reject();
    });
    // The list: the program's copy folder, the drive, "Otra carpeta...".
    ASSERT_EQ(piezasTraspaso(form).soporte->count(), 3);
    elegir(form, piezasTraspaso(form).soporte, 2);
    EXPECT_EQ(titulo, "Carpeta de los ficheros de Movimientos de Artículos entre tiendas");
    EXPECT_EQ(piezasTraspaso(form).soporte->currentIndex(), -1);  // nothing chosen
}

// Incoming lines read but not applied are offered "Datos correctos" and F8 at the next
// opening, never F9; F2 and F3 are refused; F8 empties them and moves no stock.
TEST_F(transfers, incomingLinesLeftForLaterAreNeverSent)
{
    tiendaFormA();
    enviarConTeclas<TF_Traspaso>();
    tienda(raizB, 40);
    {
        TF_Traspaso form;
        showActive(form);
        leerConTeclas(form);
        // Closing the form keeps the lines that were read but not applied, which is the state the
        // next opening starts from.
        key(form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    boxes.seen.clear();
    TF_Traspaso form;
    showActive(form);
    // A fresh form works out its buttons from the direction of the lines left in the working
    // table, with no reading done in this opening.
    EXPECT_TRUE(piezasTraspaso(form).btn_ok->isVisible());
    EXPECT_TRUE(piezasTraspaso(form).btn_borrar->isVisible());
    EXPECT_FALSE(piezasTraspaso(form).btn_disco->isVisible());
    key(form, Qt::Key_F9);
    // The location panel staying hidden shows that F9 did not start a sending.
    EXPECT_FALSE(piezasTraspaso(form).pn_ubicacion->isVisible());
    key(form, Qt::Key_F2);
    key(form, Qt::Key_F3);
    const QString pendientes = shown(
        "Error en la operación!!\rHay mercancias pendientes de entrar,\rFinalice primero la entrada de mercancias.");
    // The same text appears twice, once for each key: pending incoming lines block a new reading
    // as well as a sending.
    EXPECT_EQ(boxes.texts(), (QStringList{pendientes, pendientes}));
    boxes.seen.clear();
    key(form, Qt::Key_F8);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Borrado de los datos actuales.\rVamos a proceder a borrar los datos que "
                                               "tiene actualmente en pantalla.\rDesea continuar con el proceso?")});
    EXPECT_FALSE(piezasTraspaso(form).btn_ok->isVisible());
    EXPECT_FALSE(piezasTraspaso(form).btn_borrar->isVisible());
    EXPECT_TRUE(lineasTrabajo().empty());
    // Shop B began without articles, so an empty file proves that emptying the lines created none.
    EXPECT_TRUE(articulos().empty());
    // The references received with the set must go together with its lines, or they would be left
    // with nothing to belong to.
    EXPECT_FALSE(std::filesystem::exists(year("datos_tr.dbf")));
}

// Outgoing lines pending: F2 is refused until they are sent or emptied.
TEST_F(transfers, incompleteChoicesAndUnknownReferencesAreRefused)
{
    tiendaFormA();
    TF_Traspaso form;
    showActive(form);
    EXPECT_EQ(form.objectName(), "F_Traspaso");
    EXPECT_EQ(form.windowTitle(), "Movimiento de Artículos entre tiendas");
    EXPECT_FALSE(piezasTraspaso(form).btn_disco->isVisible());
    EXPECT_EQ(piezasTraspaso(form).tarifa->currentIndex(), -1);
    key(form, Qt::Key_F3);
    EXPECT_EQ(piezasTraspaso(form).StatusSentido->text(), " Salida de Mercancias.");
    // Three clicks with one more choice made each time: no shop, origin only, then both shops
    // without a tariff. The first two give the same message and the third asks for the tariff.
    QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
    elegir(form, piezasTraspaso(form).tienda_o, 0);
    QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
    elegir(form, piezasTraspaso(form).tienda_D, 2);
    QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(),
              (QStringList{shown("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar la tienda "
                                 "origen y destino."),
                           shown("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar la tienda "
                                 "origen y destino."),
                           shown("Datos Incompletos!! \rAntes de seguir con la operacion\rdebe seleccionar la tarifa a "
                                 "traspazar.")}));
    boxes.seen.clear();
    elegir(form, piezasTraspaso(form).tarifa, 0);
    QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
    teclear(form, "1", "NOEXISTE");
    EXPECT_TRUE(piezasTraspaso(form).pn_Ref->isVisible());
    const QLabel* aviso = piezasTraspaso(form).pn_Ref->findChild<QLabel*>();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->text(), QStringLiteral("¡NO EXISTE ESA REFERENCIA!\n\nPulse ESCAPE para continuar"));
    // Built with the count-and-value constructor: ten identical entries, all from the single
    // unknown reference.
    EXPECT_EQ(tonos, (std::vector<std::pair<unsigned, int>>(10, {900, 100})));
    purchasingtest::Captura(form, QStringLiteral("tf_traspaso_aviso"));
    // This Escape only dismisses the notice; the entry goes on, as the mode shows, and the next
    // line can be typed straight away.
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(piezasTraspaso(form).pn_Ref->isVisible());
    EXPECT_EQ(form.ModoTraspaso(), "Edicion");
    teclear(form, "2", "R1");
    key(form, Qt::Key_Escape);  // from the quantity box: the entry ends
    EXPECT_EQ(form.ModoTraspaso(), "Consulta");
    key(form, Qt::Key_F2);
    EXPECT_EQ(boxes.texts(), QStringList{shown("Error en la operación!!\rHay mercancias pendientes de salir,\rFinalice "
                                               "primero la salida de mercancias.")});
    boxes.seen.clear();
    // F12 previews the lines.
    masterstest::Previews previews;
    key(form, Qt::Key_F12);
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.shown.front().contains(QStringLiteral("Movimientos de Artículos entre tiendas")));
    // The destination was picked at index 2, which is the third shop, TIENDA 03.
    EXPECT_TRUE(previews.shown.front().contains(QStringLiteral("TIENDA 03")));
    EXPECT_TRUE(previews.shown.front().contains(QStringLiteral("TORNILLO DE ACERO")));
    key(form, Qt::Key_F8);  // emptied: no stock moves
    EXPECT_TRUE(lineasTrabajo().empty());
    EXPECT_EQ(articulos().at("R1").at("EXISTENCIA"), "10.00");
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(transfers, theMainWindowOpensItUnderUtilidades)
{
    // The registry is shared by the whole program, so it is emptied first to make sure that the
    // form found comes from this registration, and emptied again at the end for the tests that
    // follow.
    shell::ClearForms();
    purchasing::RegisterForms();
    ASSERT_NE(shell::FormFor(8, 4), nullptr);
    bool abierta = false;
    // Set up before the entry is launched; closing the form from inside the handler lets the
    // launching call return.
    masterstest::whenShown<TF_Traspaso>([&](TF_Traspaso& f) {
        abierta = f.objectName() == QLatin1String("F_Traspaso");
        f.close();
    });
    (*shell::FormFor(8, 4))();
    EXPECT_TRUE(abierta);
    shell::ClearForms();
}

// Lines typed at an earlier opening are sent to the shop they were typed for.
TEST_F(transfers, linesLeftFromAnEarlierOpeningGoToTheirShop)
{
    tiendaFormA();
    {
        TF_Traspaso form;
        showActive(form);
        salidaElegida(form, 0);
        teclear(form, "1", "R2");
        // The first Escape gives up the empty line that follows R2, the second closes the form.
        key(form, Qt::Key_Escape);
        key(form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    TF_Traspaso form;
    showActive(form);
    EXPECT_TRUE(piezasTraspaso(form).btn_disco->isVisible());
    // No shop has been chosen in this opening, so the destination can only come from the stored
    // line; the copy's ending 19 confirms TIENDA 20.
    key(form, Qt::Key_F9);
    unidadElegida(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(std::filesystem::exists(raizA + "/traspasos/S_datos_tz_2025_11_9_19.dbf"));
    // One of the five R2 was sent, leaving 4.00.
    EXPECT_EQ(articulos().at("R2").at("EXISTENCIA"), "4.00");
}

// A damaged set read through the form: the reading's error naming the line, and nothing
// to apply.
TEST_F(transfers, aDamagedSetReadThroughTheFormOffersNothingToApply)
{
    tiendaFormA();
    enviarConTeclas<TF_Traspaso>();
    {
        // Opened for reading and writing together so that one byte is changed in place without
        // truncating the file; the block closes it before the form reads the set.
        std::fstream f(unidad + "/datos_tz.dbf", std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(8);
        unsigned char cabecera[2];
        f.read(reinterpret_cast<char*>(cabecera), 2);
        // Bytes 8 and 9 of a .dbf hold the header's length, low byte first, and the records start
        // right after it. Bytes 0x21 and 0x04, for instance, give 0x0421, or 1057.
        f.seekp(cabecera[0] | (cabecera[1] << 8));
        f.put('?');  // the first record's delete flag
    }
    tienda(raizB, 40);
    TF_Traspaso form;
    showActive(form);
    leerConTeclas(form);
    // The first box is the usual question before reading and the second the failure, so the size
    // is checked before the second is taken.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().at(1),
              shown("Proceso de Entrada CON ERRORES!!\rSe ha producido un error en la recuperacion de datos.\rEl disco "
                    "parece estar defectuoso!\rEl fichero datos_tz.dbf : el registro 1 está dañado."));
    EXPECT_FALSE(piezasTraspaso(form).btn_ok->isVisible());
    EXPECT_FALSE(piezasTraspaso(form).btn_borrar->isVisible());
    EXPECT_TRUE(lineasTrabajo().empty());
}
