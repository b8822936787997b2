// The booking of a reviewed wholesaler file, driven as a person does: a file read for a
// wholesaler entry, "&Importar" pressed, and the shop's files read back as their bytes hold
// them (purchase headers and lines, articles, references). The readers come from
// elsewhere: here each stands in for one, leaving the work table, the delivery list and the
// file date as a reader leaves them.
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include "platform/core/diskfull.h"
#include "purchasing/contabilizacion.h"
#include "purchasing/trasvase_registro.h"
#include "tests/purchasing/commitsdecompra.h"
#include "tests/purchasing/importfixture.h"

using purchasing::forms::Tf_ayala;
using purchasingtest::shown;

namespace {

// One delivery line of a wholesaler's file as a reader leaves it in the work table.
struct Linea {
    std::string albaran;
    int linea = 1;
    std::string referencia;
    std::string descripcio;
    double cantidad = 1, costo = 0, costoi = 0, pvp_o = 0, pvp_n = 0;
    long long iva = 1;
};

std::string hoy() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString(); }

constexpr int kAyala = 0;
constexpr int kCovaldroper = 3;
constexpr int kPropio = 4;
constexpr int kVidal = 5;
constexpr int kAlsara = 6;

}  // namespace

class booking : public purchasingtest::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        purchasing::RegistrarContabilizacion();
    }

    // The reader of wholesaler entry `mayorista` leaves these lines, the file date `fecha`
    // and the delivery list (the own layout's holds only the first line's delivery).
    static void lector(int mayorista, std::vector<Linea> lineas, const std::string& fecha = "15/03/2024")
    {
        Tf_ayala::RegistrarLector(Tf_ayala::NombreLector(mayorista, QStringLiteral("fichero.txt")), [=](Tf_ayala& f) {
            f.AbrirDetalle();
            engine::TDvDbf& t = f.F_Des_det;
            for (const Linea& l : lineas) {
                t.Append();
                t.FieldByName("N_ALBARAN").SetAsString(l.albaran);
                t.FieldByName("LINEA").SetAsInteger(l.linea);
                t.FieldByName("REFERENCIA").SetAsString(l.referencia);
                t.FieldByName("DESCRIPCIO").SetAsString(l.descripcio);
                t.FieldByName("CANTIDAD").SetAsFloat(l.cantidad);
                t.FieldByName("COSTO_EU").SetAsFloat(l.costo);
                t.FieldByName("COSTOI_EU").SetAsFloat(l.costoi);
                t.FieldByName("PVP_O_EU").SetAsFloat(l.pvp_o);
                t.FieldByName("PVP_N_EU").SetAsFloat(l.pvp_n);
                t.FieldByName("IVA").SetAsInteger(l.iva);
                t.Post();
            }
            f.FechaFichero = QString::fromStdString(fecha);
            purchasing::ListaAlbaranes lista;
            if (mayorista == kPropio) {
                if (!lineas.empty()) lista.Anadir(lineas.front().albaran);
            } else {
                lista = purchasing::AlbaranesDe(t);
            }
            f.MostrarAlbaranes(lista, QString::fromStdString(purchasing::TextoAlbaranes(lista.Textos().size())));
            t.CloseIndexes();
            t.First();
        });
    }
    // Entry `mayorista` chosen, a file named and "&Aceptar": the review ready to book.
    void leer(Tf_ayala& f, int mayorista)
    {
        f.ComboBox1->setCurrentIndex(mayorista);
        f.Edit1->setText(QStringLiteral("/media/disco/fichero.txt"));
        QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
        ASSERT_TRUE(f.btn_importar->isVisible());
    }
    // Then "&Importar".
    void leerYContabilizar(Tf_ayala& f, int mayorista)
    {
        leer(f, mayorista);
        if (HasFatalFailure()) return;
        importar(f);
    }
    static void importar(Tf_ayala& f)
    {
        QTest::mouseClick(f.btn_importar, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::vector<std::string> cabeceras() const
    {
        return filas(year("datos_pc.dbf"), {"N_ALBARAN", "FECHA", "PROVEEDOR", "C_PROVEEDO"});
    }
    std::vector<std::string> lineasCompra() const
    {
        return filas(year("datos_pd.dbf"), {"N_ALBARAN", "LINEA", "CODIGO", "REFERENCIA", "DESCRIPCIO", "CANTIDAD",
                                            "COSTOI_EU", "VENTAF_EU", "VENTAFI_EU"});
    }
    std::vector<std::string> articulos() const
    {
        return filas(file("datos_a.dbf"), {"CODIGO", "REFERENCIA", "DESCRIPCIO", "FAMILIA", "PROVEEDOR", "PVP0_EU",
                                           "PVP5_EU", "PVP_EU", "COSTOI_EU", "EXISTENCIA"});
    }
    std::vector<std::string> referencias() const
    {
        return filas(file("datos_r.dbf"), {"CODIGO", "REFERENCIA", "DESCRIPCIO"});
    }
};

// A known article repriced (12,10 at 21 %), a new article, and two deliveries.
std::vector<Linea> dosAlbaranes(const std::string& primero, const std::string& segundo)
{
    return {{.albaran = segundo,
             .linea = 1,
             .referencia = "8410001",
             .descripcio = "Aceite oliva",
             .cantidad = 6,
             .costo = 9,
             .costoi = 10.89,
             .pvp_o = 11,
             .pvp_n = 12.10},
            {.albaran = primero,
             .linea = 2,
             .referencia = "5550001",
             .descripcio = "Galletas",
             .cantidad = 12,
             .costo = 1,
             .costoi = 1.21,
             .pvp_n = 1.815},
            {.albaran = primero,
             .linea = 3,
             .referencia = "8410002",
             .descripcio = "Arroz largo",
             .cantidad = 3,
             .costo = 1.2,
             .costoi = 1.32,
             .pvp_o = 2.2,
             .pvp_n = 2.75,
             .iva = 2}};
}

TEST_F(booking, eachNumberingBooksItsDeliveriesAsPurchases)
{
    struct Caso {
        int mayorista;
        std::string primero, segundo;  // the two deliveries of the file
        std::vector<std::string> compras;
        std::string fecha;  // of every purchase
        std::string familiaNueva;
    };
    const Caso casos[] = {
        {kAyala, "a-12", "B-7", {"a-12/1", "B-7/1"}, "20240301", "999"},
        {kVidal, "0012345-00001", "0012346-00002", {"0012345-00001", "0012346-00002"}, "20240301", "999"},
        {kCovaldroper, "881", "882", {"881/1", "882/1"}, "20240301", "1"},
        {kAlsara, "ALS-000123", "ALS-000124", {"ALS-000123/1", "ALS-000124/1"}, "20240315", "999"},
        // The own layout's file is one delivery, its first line's: its purchase holds every
        // line, in the file's order.
        {kPropio, "771", "772", {"VEN-772"}, "20240315", "999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mayorista);
        OtraTienda();
        lector(c.mayorista, dosAlbaranes(c.primero, c.segundo), "01/03/2024");
        Tf_ayala f;
        showActive(f);
        leerYContabilizar(f, c.mayorista);
        ASSERT_EQ(boxes.seen.size(), 1u) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(boxes.seen[0].text, shown("Trasvase Completado : \rEl trasvase de la factura ha finalizado."));
        EXPECT_FALSE(f.btn_importar->isVisible());
        EXPECT_TRUE(f.TrasvaseCompletado);
        EXPECT_TRUE(f.isVisible());
        if (c.mayorista == kVidal) purchasingtest::Captura(f, QStringLiteral("ayala_contabilizada"));

        std::vector<std::string> esperadas;
        for (const std::string& n : c.compras) esperadas.push_back(n + "|" + c.fecha + "|1|1");
        EXPECT_EQ(cabeceras(), esperadas);
        const std::string uno = c.compras[0];
        const std::string dos = c.mayorista == kPropio ? c.compras[0] : c.compras[1];
        // Each delivery's lines under its purchase, the deliveries in the list's order; the
        // description is the article's (the purchase-line rule), the net price the new
        // price without its tax.
        std::vector<std::string> lineas = {
            uno + "|2|3|5550001|Galletas|12.00|1.210|1.500|1.815",
            uno + "|3|2|8410002|ARROZ LARGO|3.00|1.320|2.500|2.750",
            dos + "|1|1|8410001|ACEITE OLIVA|6.00|10.890|10.000|12.100",
        };
        if (c.mayorista == kPropio) std::rotate(lineas.begin(), lineas.begin() + 2, lineas.end());
        EXPECT_EQ(lineasCompra(), lineas);
        // The known ones repriced and restocked; the new one numbered after them, with the
        // supplier box and the entry's family.
        EXPECT_EQ(articulos(), (std::vector<std::string>{
                                   "1||ACEITE OLIVA|0|1|12.100|0.000|10.000|10.890|6.00",
                                   "2||ARROZ LARGO|0|1|2.750|0.000|2.500|1.320|3.00",
                                   "3|5550001|Galletas|" + c.familiaNueva + "|1|1.815|1.815|1.500|1.210|12.00",
                               }));
        EXPECT_EQ(referencias(),
                  (std::vector<std::string>{"1|8410001|ACEITE OLIVA", "2|8410002|ARROZ LARGO", "3|5550001|Galletas"}));
        EXPECT_EQ(counter("N_ARTICULO"), "3");
        f.close();
    }
}

TEST_F(booking, aDeliveryRestoredByRecoveryIsDatedWithTheBookingsDay)
{
    lector(kVidal, dosAlbaranes("0012345-00001", "0012346-00002"), "01/03/2024");
    {
        Tf_ayala f;
        showActive(f);
        f.ComboBox1->setCurrentIndex(kVidal);
        f.Edit1->setText(QStringLiteral("/media/disco/fichero.txt"));
        QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
        QTest::mouseClick(f.btn_salir, Qt::LeftButton);
    }
    Tf_ayala f;  // "Sí" to the recovery
    showActive(f);
    f.ComboBox1->setCurrentIndex(kVidal);
    QTest::mouseClick(f.btn_recupera, Qt::LeftButton);
    QTest::mouseClick(f.btn_importar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 2u) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(boxes.seen[1].text, shown("Trasvase Completado : \rEl trasvase de la factura ha finalizado."));
    EXPECT_EQ(cabeceras(), (std::vector<std::string>{"0012345-00001|" + hoy() + "|1|1", "0012346-00002|" + hoy() + "|1|1"}));
}

// The readers refuse a file without delivery lines; a review left empty all the same is not
// booked as if it were done.
TEST_F(booking, anEmptyReviewIsRefusedAndWritesNothing)
{
    lector(kAyala, {});
    Tf_ayala f;
    showActive(f);
    leer(f, kAyala);
    const std::vector<std::string> antes = ficheros();
    importar(f);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Error de Importación : \rLa importación no tiene ninguna línea de albarán: no "
                                        "hay nada que contabilizar."));
    EXPECT_FALSE(f.TrasvaseCompletado);
    EXPECT_TRUE(ficheros() == antes);
    EXPECT_TRUE(cabeceras().empty());
    EXPECT_TRUE(lineasCompra().empty());
}

TEST_F(booking, aRefusedBookingWritesNothing)
{
    struct Caso {
        const char* que;
        int mayorista;
        std::vector<Linea> lineas;
        std::string fecha;
        std::function<void()> antes;
        std::string mensaje;
    };
    auto sinArticulo = [this] {
        // A reference row left behind by an article that is gone, written as it stands.
        dm->ReferenciasDeTraspaso = true;
        add(dm->TB_REFERENCIA, {{{"CODIGO", std::string("77")}, {"REFERENCIA", std::string("7770001")}}});
        dm->ReferenciasDeTraspaso = false;
    };
    auto compra = [this](const std::string& numero) {
        return [this, numero] { add(dm->TB_COMPRAS_CAB, {{{"N_ALBARAN", numero}}}); };
    };
    const Linea conocida{.albaran = "12", .referencia = "8410001", .cantidad = 2, .pvp_n = 12.10};
    Linea sinReferencia = conocida;
    sinReferencia.referencia = "";
    Linea comillas = conocida;
    comillas.albaran = "A'1\"";
    Linea huerfana = conocida;
    huerfana.referencia = "7770001";
    Linea larga = conocida;
    larga.referencia = "84100010000001";
    Linea mucha = conocida;
    mucha.cantidad = 12000;
    const Caso casos[] = {
        {"sin referencia",
         kAyala,
         {conocida, sinReferencia},
         "15/03/2024",
         {},
         "Error de Importación : \rHay 1 articulo/s sin referencia.\rAntes de realizar el proceso debe rellenarlas"},
        {"ya contabilizado",
         kAyala,
         {conocida},
         "15/03/2024",
         compra("12/1"),
         "Albaran Contabilizado : \rEsta compra ya ha sido contabilidad. Si desea repetir la operación\r"
         "deberá borrarla previamente."},
        {"Vidal ya contabilizado",
         kVidal,
         {conocida},
         "15/03/2024",
         compra("12"),
         "Albaran Contabilizado : \rEsta compra ya ha sido contabilidad. Si desea repetir la operación\r"
         "deberá borrarla previamente."},
        {"referencia sin artículo",
         kAyala,
         {conocida, huerfana},
         "15/03/2024",
         sinArticulo,
         "Error de Importación : \rLa referencia \"7770001\" es del artículo 77,\rque no existe en la tabla de Articulos."},
        {"comillas",
         kAyala,
         {comillas},
         "15/03/2024",
         {},
         "Error de Importación : \rEl albarán \"A'1\"\" no se puede registrar como la compra \"A'1\"/1\" :\r"
         "Texto no válido :\rNo puede contener a la vez comillas simples y dobles."},
        {"fecha",
         kAyala,
         {conocida},
         "31/02/24",
         {},
         "Error de Fecha : \rLa fecha del fichero \"31/02/24\" no es una fecha válida."},
        {"referencia larga",
         kAyala,
         {larga},
         "15/03/2024",
         {},
         "Error de Importación : \rLa referencia \"84100010000001\" tiene más de 13 caracteres."},
        {"cantidad",
         kAyala,
         {mucha},
         "15/03/2024",
         {},
         "Error de Importación : \rLa cantidad 12000 de la referencia \"8410001\" no cabe en la línea de compra."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        OtraTienda();
        if (c.antes) c.antes();
        lector(c.mayorista, c.lineas, c.fecha);
        const std::vector<std::string> antes = ficheros();
        Tf_ayala f;
        showActive(f);
        leerYContabilizar(f, c.mayorista);
        ASSERT_EQ(boxes.seen.size(), 1u) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(boxes.seen[0].text, shown(c.mensaje.c_str()));
        EXPECT_TRUE(ficheros() == antes);
        EXPECT_FALSE(f.TrasvaseCompletado);
        EXPECT_TRUE(f.btn_importar->isVisible());
        EXPECT_TRUE(f.isVisible());
        f.close();
    }
}

TEST_F(booking, aSecondBookingOfTheSameFileIsRefused)
{
    for (const int mayorista : {kAyala, kVidal}) {
        SCOPED_TRACE(mayorista);
        OtraTienda();
        lector(mayorista, dosAlbaranes("0012345-00001", "0012346-00002"));
        {
            Tf_ayala f;
            showActive(f);
            leerYContabilizar(f, mayorista);
            ASSERT_EQ(boxes.seen.size(), 1u);
            f.close();  // the work files stay, as after leaving without them deleted
        }
        purchasing::BorrarRevision(menu->DirDatos);
        boxes.seen.clear();
        const std::vector<std::string> antes = ficheros();
        Tf_ayala f;
        showActive(f);
        leerYContabilizar(f, mayorista);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, shown("Albaran Contabilizado : \rEsta compra ya ha sido contabilidad. Si desea "
                                            "repetir la operación\rdeberá borrarla previamente."));
        EXPECT_TRUE(ficheros() == antes);
    }
}

TEST_F(booking, onlyTheWholePurchaseNumberCountsAsBooked)
{
    // "12/10" and "2/1" are other purchases than "12/1"; a deleted "12/1" is gone.
    add(dm->TB_COMPRAS_CAB, {{{"N_ALBARAN", std::string("12/10")}}, {{"N_ALBARAN", std::string("2/1")}}});
    lector(kAyala, {{.albaran = "12", .referencia = "8410001", .cantidad = 2, .pvp_n = 12.10}});
    Tf_ayala f;
    showActive(f);
    leerYContabilizar(f, kAyala);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("Trasvase Completado : \rEl trasvase de la factura ha finalizado."));
    EXPECT_EQ(cabeceras(), (std::vector<std::string>{"12/10||0|0", "2/1||0|0", "12/1|20240315|1|1"}));
}

TEST_F(booking, aWorkTableWithLinesButNoDeliveryListIsRefused)
{
    // A reading that failed before its list was made, offered for booking anyway.
    lector(kAyala, {{.albaran = "12", .referencia = "8410001", .pvp_n = 12.10}});
    Tf_ayala f;
    showActive(f);
    f.ComboBox1->setCurrentIndex(kAyala);
    f.Edit1->setText(QStringLiteral("/media/disco/fichero.txt"));
    QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
    f.MostrarAlbaranes({}, {});
    const std::vector<std::string> antes = ficheros();
    QTest::mouseClick(f.btn_importar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              shown("Error de Importación : \rLa importación no tiene ningún albarán: sus líneas no se pueden "
                    "registrar.\rVuelva a leer el fichero antes de contabilizarlo."));
    EXPECT_TRUE(ficheros() == antes);
}

TEST_F(booking, aFailureMidwayNamesWhereItStoppedAndWhatWasBooked)
{
    lector(kAyala, dosAlbaranes("a-12", "B-7"));
    Tf_ayala f;
    showActive(f);
    f.ComboBox1->setCurrentIndex(kAyala);
    f.Edit1->setText(QStringLiteral("/media/disco/fichero.txt"));
    QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
    purchasing::DatosTrasvase d;
    d.mayorista = kAyala;
    d.fechaFichero = "15/03/2024";
    d.albaranes = f.Albaranes.Textos();
    d.anoTrabajo = menu->AnoTrabajo;
    d.fechaTrabajo = menu->FechaTrabajo;
    // Between the two phases another desktop deletes the known article of "B-7".
    const purchasing::ResultadoTrasvase r = purchasing::ContabilizarTrasvase(
        f.F_Des_det, d, *dm, [&](purchasing::FaseTrasvase fase) {
            if (fase != purchasing::FaseTrasvase::Compras) return;
            ASSERT_TRUE(dm->TB_ARTICULOS.FindExact("1"));
            dm->TB_ARTICULOS.Delete();
        });
    EXPECT_EQ(r.estado, purchasing::ResultadoTrasvase::Estado::Fallido);
    EXPECT_EQ(r.compras, (std::vector<std::string>{"a-12/1"}));
    EXPECT_EQ(r.mensaje,
              "Error en Trasvase : \rSe ha producido un error durante el trasvase.\rSe detuvo en el albarán B-7 "
              "(compra B-7/1) :\rla operación fue cancelada\rArtículos nuevos: 1, actualizados: 2.\r"
              "Compras registradas enteras: a-12/1.\rLa compra B-7/1 puede haber quedado a medias.");
    EXPECT_EQ(cabeceras(), (std::vector<std::string>{"a-12/1|20240315|1|1", "B-7/1|20240315|1|1"}));
    EXPECT_EQ(lineasCompra().size(), 2u);
    // Booked again, it goes on from the purchase it stopped in, leaving the one before as
    // it is, and stops there again on the same missing article: nothing written twice.
    const purchasing::ResultadoTrasvase otra = purchasing::ContabilizarTrasvase(f.F_Des_det, d, *dm);
    EXPECT_EQ(otra.estado, purchasing::ResultadoTrasvase::Estado::Fallido);
    EXPECT_TRUE(otra.compras.empty());
    EXPECT_NE(otra.mensaje.find("Se detuvo en el albarán B-7 (compra B-7/1)"), std::string::npos) << otra.mensaje;
    EXPECT_EQ(cabeceras(), (std::vector<std::string>{"a-12/1|20240315|1|1", "B-7/1|20240315|1|1"}));
    EXPECT_EQ(lineasCompra().size(), 2u);
}

namespace {

// Three deliveries of 1, 6 and 3 lines, known and new references mixed.
std::vector<Linea> tresAlbaranes()
{
    std::vector<Linea> v;
    auto linea = [&](const std::string& albaran, int n, const std::string& referencia) {
        v.push_back({.albaran = albaran,
                     .linea = n,
                     .referencia = referencia,
                     .descripcio = "Articulo " + referencia,
                     .cantidad = static_cast<double>(n),
                     .costo = 1,
                     .costoi = 1.21,
                     .pvp_o = 2,
                     .pvp_n = 2.42});
    };
    linea("A-1", 1, "8410001");
    for (int n = 1; n <= 6; ++n) linea("B-2", n, n % 2 ? "555000" + std::to_string(n) : "8410002");
    for (int n = 1; n <= 3; ++n) linea("C-3", n, n == 2 ? "8410001" : "555100" + std::to_string(n));
    return v;
}

// The purchases in the order their posts came, each a header then its lines ("C"/"L").
std::string orden(const std::vector<purchasingtest::CommitsDeCompra::Escritura>& escrituras)
{
    std::string t;
    for (const auto& e : escrituras) t += std::string(1, e.que) + e.compra + " ";
    return t;
}

}  // namespace

TEST_F(booking, eachPurchaseIsCommittedOnceWholeWhateverItsLines)
{
    lector(kAyala, tresAlbaranes());
    Tf_ayala f;
    showActive(f);
    ASSERT_NO_FATAL_FAILURE(leer(f, kAyala));
    const auto [e, total] = purchasingtest::CommitsDeCompra::Mientras(*dm, [&] {
        importar(f);
        // The program's switches are as they were once the booking ends.
        EXPECT_TRUE(engine::FlushOnWrite());
        EXPECT_TRUE(engine::IndexFlush());
    });
    ASSERT_EQ(boxes.seen.size(), 1u) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(boxes.seen[0].text, shown("Trasvase Completado : \rEl trasvase de la factura ha finalizado."));
    ASSERT_EQ(orden(e), "CA-1/1 LA-1/1 CB-2/1 LB-2/1 LB-2/1 LB-2/1 LB-2/1 LB-2/1 LB-2/1 CC-3/1 LC-3/1 LC-3/1 LC-3/1 ");
    // The articles were committed as one batch before the first purchase began.
    EXPECT_GT(e.front().commits, 0);
    // Nothing is committed while a purchase is written: each of its posts sees the commits
    // its header saw. Its commit comes once it is whole, before the next purchase begins,
    // and is the same for 1, 6 or 3 lines.
    const std::size_t cabeceras[] = {0, 2, 9, e.size()};
    std::vector<long> porCompra;
    for (std::size_t c = 0; c + 1 < std::size(cabeceras); ++c) {
        for (std::size_t i = cabeceras[c]; i < cabeceras[c + 1]; ++i)
            EXPECT_EQ(e[i].commits, e[cabeceras[c]].commits) << "post " << i << " of " << e[i].compra;
        const long despues = cabeceras[c + 1] < e.size() ? e[cabeceras[c + 1]].commits : total;
        porCompra.push_back(despues - e[cabeceras[c + 1] - 1].commits);
    }
    EXPECT_GT(porCompra[0], 0);
    EXPECT_EQ(porCompra, (std::vector<long>{porCompra[0], porCompra[0], porCompra[0]}));
    // Stock raised by the purchase rules under the deferred commits as under the others.
    EXPECT_EQ(filas(file("datos_a.dbf"), {"CODIGO", "EXISTENCIA"}).front(), "1|3.00");
}

TEST_F(booking, aPurchaseWhoseCommitTheDiskRefusesIsNamedAndTheOnesBeforeStayBooked)
{
    lector(kAyala, dosAlbaranes("a-12", "B-7"));
    Tf_ayala f;
    showActive(f);
    ASSERT_NO_FATAL_FAILURE(leer(f, kAyala));
    {
        purchasingtest::CommitsDeCompra commits(*dm);
        // The second purchase whole, the disk refuses its commit.
        commits.alEscribir = [](const purchasingtest::CommitsDeCompra::Escritura& e) {
            if (e.que == 'L' && e.compra == "B-7/1") platform::faults::arm(platform::faults::Kind::Commit, 1);
        };
        importar(f);
    }
    ASSERT_EQ(boxes.seen.size(), 1u) << boxes.texts().join(" / ").toStdString();
    // The purchases before stay booked; the one whose commit was refused is named, and the
    // refusal (the disk's write error) is told as the full disk.
    EXPECT_EQ(boxes.seen[0].text,
              shown((std::string("Error en Trasvase : \rSe ha producido un error durante el trasvase.\rSe detuvo en el "
                                 "albarán B-7 (compra B-7/1) :\r") +
                     platform::kDiskFullText +
                     "\rArtículos nuevos: 1, actualizados: 2.\rCompras registradas enteras: a-12/1.\r"
                     "La compra B-7/1 puede haber quedado a medias.")
                        .c_str()));
    EXPECT_FALSE(f.TrasvaseCompletado);
    EXPECT_EQ(cabeceras(), (std::vector<std::string>{"a-12/1|20240315|1|1", "B-7/1|20240315|1|1"}));
    EXPECT_EQ(lineasCompra().size(), 3u);
}
