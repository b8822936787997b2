// The labels hand-off: the review's changed prices and the goods receipt's lines (per
// article or per unit) rebuilt into "reportes.dbf" in its two layouts, read back with the
// engine's bytes and with python3-dbfread, then the label program started with "ZDR" (a
// stub script that reports through a FIFO); without the program, the receipt's button is
// not there and "Im&primir" runs the registered label form; a table that cannot be
// rebuilt is said and the program not started.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/core/faults.h"
#include "purchasing/etiquetas.h"
#include "purchasing/fcompras.h"
#include "tests/purchasing/ayalafixture.h"
#include "tests/support/escalatiempo.h"

using masterstest::records;
using purchasing::forms::Tf_ayala;
using purchasing::forms::TF_Compras;
using purchasingtest::LineaLeida;

namespace {

std::string leerTodo(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class labels : public purchasingtest::AyalaTest {
protected:
    void SetUp() override
    {
        AyalaTest::SetUp();
        tasas(21, 10, 4, 7);
        std::filesystem::create_directories(dir.path() + "/Reportes");
    }
    void TearDown() override
    {
        if (fifo_ >= 0) ::close(fifo_);
        platform::faults::disarm();
        AyalaTest::TearDown();
    }

    std::string reportes() const { return dir.path() + "/Reportes/reportes.dbf"; }
    std::string registro() const { return dir.path() + "/rotulex.log"; }

    // A stand-in label program: it adds its arguments to a log, then writes one byte into
    // a FIFO the test waits on.
    void programaEtiquetas()
    {
        const std::string fifo = dir.path() + "/rotulex.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Open before any start, so the stub's write finds a reader.
        fifo_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifo_, 0);
        const std::string stub = dir.path() + "/rotulex.exe";
        std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$#:$*\" >> '" << registro() << "'\nprintf x > '" << fifo
                            << "'\n";
        ::chmod(stub.c_str(), 0755);
    }
    // Waits for the label program's signal; what it was started with.
    std::string arrancado()
    {
        pollfd p{fifo_, POLLIN, 0};
        // Bound for a run gone wrong only: the stub signals as soon as it runs.
        if (::poll(&p, 1, testsupport::ScaledMs(60000)) != 1 || !(p.revents & POLLIN)) return "not started";
        char c = 0;
        while (::read(fifo_, &c, 1) == 1) {}
        // Opened afresh, the FIFO waits for the next start's writer again.
        ::close(fifo_);
        fifo_ = ::open((dir.path() + "/rotulex.fifo").c_str(), O_RDONLY | O_NONBLOCK);
        return leerTodo(registro());
    }

    // The labels table's fields: name, type and length each.
    static std::string estructura(const std::string& path)
    {
        const testsupport::ProgramResult r = testsupport::runProgram(
            {"/usr/bin/python3", "-c",
             "import sys, dbfread\nprint(' '.join('%s:%s:%d' % (f.name, f.type, f.length) for f in "
             "dbfread.DBF(sys.argv[1], encoding='cp850', load=False).fields))",
             path});
        return r.output;
    }

    // A review read afresh from lines and "Im&primir" clicked (`antes` runs just before).
    void imprimirRevision(const std::vector<LineaLeida>& lineas, const std::function<void()>& antes = {})
    {
        purchasing::BorrarRevision(menu->DirDatos);
        lector(lineas);
        Tf_ayala f;
        showActive(f);
        leer(f);
        if (antes) antes();
        QTest::mouseClick(f.BOTON_PREVIEW, Qt::LeftButton);
        platform::faults::disarm();
        f.close();
    }

    // The purchase "A1" of supplier 1 with lines of (article, quantity), written through the
    // data module's rules as the goods receipt leaves them.
    void compra(const std::vector<std::pair<long long, double>>& lineas)
    {
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        dm->TB_PROVEEDORES.Open();
        a.Open();
        a.SetOrderToTag("Datos_a1");
        add(dm->TB_COMPRAS_CAB, {{{"N_ALBARAN", std::string("A1")}, {"PROVEEDOR", 1LL}}});
        long long n = 0;
        for (const auto& [codigo, cantidad] : lineas)
            add(dm->TB_COMPRAS_DET, {{{"N_ALBARAN", std::string("A1")},
                                      {"LINEA", ++n},
                                      {"CODIGO", codigo},
                                      {"REFERENCIA", std::string(codigo == 1 ? "8410001" : "8410002")},
                                      {"CANTIDAD", cantidad}}});
        a.Close();
        dm->TB_PROVEEDORES.Close();
    }

    int fifo_ = -1;
};

namespace {

std::vector<LineaLeida> revisionConPrecios()
{
    return {
        {.albaran = "1",
         .referencia = "8410001",
         .descripcio = "aceite virgen",
         .costoi = 10,
         .costo = 8.26,
         .costooi = 10,
         .costo_o = 8.26,
         .pvp_o = 10,
         .pvp_n = 12.10,
         .etiqueta = "ACEITE"},
        {.albaran = "1", .referencia = "8410002", .descripcio = "ARROZ", .pvp_o = 2.2, .pvp_n = 2.2, .iva = 2},
        {.albaran = "1",
         .referencia = "5550001",
         .descripcio = "Queso",
         .pvp_n = 10.70,
         .iva = 4,
         .nueva = true,
         .etiqueta = "KILO",
         .tara = 1,
         .medida = "2"},
        {.albaran = "2",
         .referencia = "5550002",
         .descripcio = "JAMON",
         .pvp_n = 3.00,
         .nueva = true,
         .etiqueta = "JAMON",
         .tara = 0.5,
         .medida = "2"},
        {.albaran = "2",
         .referencia = "5550003",
         .descripcio = "COLONIA",
         .pvp_n = 2.50,
         .iva = 2,
         .nueva = true,
         .tara = 250,
         .medida = "4"},
        {.albaran = "2", .referencia = "5550004", .descripcio = "NUEVO SIN PRECIO", .nueva = true},
    };
}

}  // namespace

TEST_F(labels, theReviewsChangedPricesGoToTheLabelProgram)
{
    programaEtiquetas();
    imprimirRevision(revisionConPrecios());
    EXPECT_EQ(arrancado(), "1:ZDR\n");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    // One row for each line whose price changes; a 7 % line's net price is divided by 1,07.
    const auto filas = records(reportes());
    ASSERT_EQ(filas.size(), 4u);
    struct Esperada {
        const char *referencia, *descripcio, *iva, *pvp, *pvp0, *etiqueta;
    };
    const Esperada esperadas[] = {
        {"8410001", "ACEITE VIRGEN", "1", "10.00", "12.10", "ACEITE"},
        {"5550001", "QUESO", "4", "10.00", "10.70", "KILO"},
        {"5550002", "JAMON", "1", "2.48", "3.00", "6,00  el Kg."},
        {"5550003", "COLONIA", "2", "2.27", "2.50", "1,00 los 100 Ml."},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = filas[i];
        const Esperada& e = esperadas[i];
        EXPECT_EQ(r.at("REFERENCIA"), e.referencia);
        EXPECT_EQ(r.at("DESCRIPCIO"), e.descripcio);
        EXPECT_EQ(r.at("IVA"), e.iva);
        EXPECT_EQ(r.at("PVP_EU"), e.pvp) << e.referencia;
        for (const char* c : {"PVP0_EU", "PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"})
            EXPECT_EQ(r.at(c), e.pvp0) << c;
        EXPECT_EQ(r.at("ETIQUETA"), e.etiqueta);
        EXPECT_EQ(r.at("FAMILIA"), "0");
        EXPECT_EQ(r.at("EXISTENCIA"), "0.00");
    }
    EXPECT_EQ(filas[0].at("CODIGO"), "1");
    EXPECT_EQ(filas[0].at("R_CODIGO"), "1");
    EXPECT_EQ(filas[0].at("COSTOI_EU"), "10.00");
    // The unit price right-aligned in eight characters, as dbfread reads it too.
    EXPECT_EQ(purchasingtest::dbfread(reportes(), {"REFERENCIA", "PVP_EU", "PVP0_EU", "ETIQUETA"}),
              "REFERENCIA=8410001|PVP_EU=10.0|PVP0_EU=12.1|ETIQUETA=ACEITE\n"
              "REFERENCIA=5550001|PVP_EU=10.0|PVP0_EU=10.7|ETIQUETA=KILO\n"
              "REFERENCIA=5550002|PVP_EU=2.48|PVP0_EU=3.0|ETIQUETA=    6,00  el Kg.\n"
              "REFERENCIA=5550003|PVP_EU=2.27|PVP0_EU=2.5|ETIQUETA=    1,00 los 100 Ml.\n");
    const std::string campos = estructura(reportes());
    EXPECT_NE(campos.find("D_FAM:C:50"), std::string::npos) << campos;
    EXPECT_NE(campos.find("TIPO:C:2"), std::string::npos) << campos;
    EXPECT_NE(campos.find("DISENO:C:2"), std::string::npos) << campos;
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/Reportes/reportes.mdx"));
}

TEST_F(labels, netPricesDivideByEveryRate)
{
    struct Caso {
        double pvp;
        int iva;
        double neto;
    };
    // 21, 10, 4 and 7 % (IGIC); a type outside 1-4 has no tax.
    const Caso casos[] = {{12.10, 1, 10.00}, {11.00, 2, 10.00}, {10.40, 3, 10.00},
                          {10.70, 4, 10.00}, {1.00, 4, 0.93},   {5.55, 0, 5.55}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(purchasing::PrecioSinImpuesto(c.pvp, c.iva), c.neto) << c.pvp;
    EXPECT_EQ(purchasing::TextoPrecioUnidad("X", 1234.5, 0.5, "0"), "2.469,00 la Unidad.");
    EXPECT_EQ(purchasing::TextoPrecioUnidad("X", 3, 2, "1"), "    1,50  el Litro.");
    EXPECT_EQ(purchasing::TextoPrecioUnidad("X", 3, 2, "3"), "    1,50  el Metro.");
    EXPECT_EQ(purchasing::TextoPrecioUnidad("X", 3, 2, "9"), "X");
    EXPECT_EQ(purchasing::TextoPrecioUnidad("X", 3, 0, "2"), "X");
}

TEST_F(labels, theReceiptWritesOneLabelPerArticleOrPerUnit)
{
    programaEtiquetas();
    // A review's labels first: the receipt's table replaces them with its own layout.
    imprimirRevision(revisionConPrecios());
    ASSERT_EQ(arrancado(), "1:ZDR\n");
    compra({{1, 2.5}, {2, 3.5}, {1, 0.0}});
    struct Caso {
        Qt::Key respuesta;  // Yes: one per article; No: one per unit
        std::map<std::string, int> filas;
    };
    const Caso casos[] = {{Qt::Key_Escape, {{"1", 2}, {"2", 4}}}, {Qt::Key_Return, {{"1", 2}, {"2", 1}}}};
    int arranques = 1;
    for (const Caso& c : casos) {
        boxes.seen.clear();
        boxes.answers = {c.respuesta};
        TF_Compras f;
        showActive(f);
        ASSERT_TRUE(purchasingtest::hijo<QPushButton>(f, "btn_etiquetas")->isVisible());
        EXPECT_EQ(purchasingtest::hijo<QPushButton>(f, "btn_etiquetas")->text(), "F12");
        key(f, Qt::Key_F12);
        QApplication::processEvents();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, purchasingtest::shown("Imprimimos solo una etiqueta por articulo?.\rEn caso "
                                                            "contrario imprimiremos una por unidad.\rImpresión de "
                                                            "Etiquetas!"));
        ++arranques;
        std::string esperado;
        for (int i = 0; i < arranques; ++i) esperado += "1:ZDR\n";
        EXPECT_EQ(arrancado(), esperado);
        // Each row is the article as the receipt left it (its stock raised by the purchase).
        std::map<std::string, std::map<std::string, std::string>> articulos;
        for (const auto& a : table("datos_a.dbf")) articulos[a.at("CODIGO")] = a;
        std::map<std::string, int> filas;
        for (const auto& r : records(reportes())) {
            ++filas[r.at("CODIGO")];
            const auto& a = articulos.at(r.at("CODIGO"));
            for (const char* campo : {"R_CODIGO", "REFERENCIA", "DESCRIPCIO", "IVA", "ULT_C", "ETIQUETA"})
                EXPECT_EQ(r.at(campo), a.at(campo)) << campo;
            for (const char* campo : {"COSTOI_EU", "PVP_EU", "PVP0_EU", "EXISTENCIA"})
                EXPECT_DOUBLE_EQ(std::stod(r.at(campo)), std::stod(a.at(campo))) << campo;
        }
        EXPECT_DOUBLE_EQ(std::stod(articulos.at("1").at("EXISTENCIA")), 2.5);
        EXPECT_EQ(articulos.at("1").at("DESCRIPCIO"), "ACEITE OLIVA");
        EXPECT_EQ(filas, c.filas);
        f.close();
    }
    const std::string campos = estructura(reportes());
    EXPECT_EQ(campos.find("D_FAM"), std::string::npos) << campos;
    EXPECT_EQ(campos.find("ACT_STOCK"), std::string::npos) << campos;
    EXPECT_NE(campos.find("TIPO:C:1"), std::string::npos) << campos;
}

TEST_F(labels, withoutTheLabelProgramTheReceiptOffersNothingAndTheReviewUsesItsForm)
{
    compra({{1, 2.0}});
    {
        TF_Compras f;
        showActive(f);
        EXPECT_FALSE(purchasingtest::hijo<QPushButton>(f, "btn_etiquetas")->isVisible());
        key(f, Qt::Key_F12);
        f.btn_etiquetasClick();
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_FALSE(std::filesystem::exists(reportes()));
    }
    // The review's labels go to the label form registered for them, over the open table.
    lector(revisionConPrecios());
    Tf_ayala f;
    showActive(f);
    leer(f);
    QTest::mouseClick(f.BOTON_PREVIEW, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QString::fromStdString(shell::NoDisponibleText("Etiquetas de la importación")));
    int lineas = -1;
    shell::RegisterEtiquetasImportacion([&](engine::TDvDbf& detalle) {
        EXPECT_EQ(&detalle, &f.F_Des_det);
        lineas = detalle.RecordCount();
    });
    QTest::mouseClick(f.BOTON_PREVIEW, Qt::LeftButton);
    EXPECT_EQ(lineas, 6);
    EXPECT_FALSE(std::filesystem::exists(reportes()));
}

TEST_F(labels, aTableThatCannotBeRebuiltIsSaidAndTheProgramNotStarted)
{
    programaEtiquetas();
    // No Reportes folder.
    std::filesystem::remove_all(dir.path() + "/Reportes");
    imprimirRevision(revisionConPrecios());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("Reportes/reportes.dbf"))) << boxes.seen[0].text.toStdString();
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("No existe la carpeta"))) << boxes.seen[0].text.toStdString();
    // An old table that cannot be deleted (another desktop or the label program has it).
    std::filesystem::create_directories(dir.path() + "/Reportes");
    std::ofstream(reportes()) << "viejo";
    boxes.seen.clear();
    imprimirRevision(revisionConPrecios(), [] { platform::faults::arm(platform::faults::Kind::Remove, 1); });
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("No se ha podido borrar la tabla de etiquetas anterior")))
        << boxes.seen[0].text.toStdString();
    EXPECT_EQ(leerTodo(reportes()), "viejo");
    // The next print works, and it is the first start of the program.
    boxes.seen.clear();
    imprimirRevision(revisionConPrecios());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(arrancado(), "1:ZDR\n");
    EXPECT_EQ(records(reportes()).size(), 4u);
}
