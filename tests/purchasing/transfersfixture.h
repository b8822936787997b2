#pragma once
// Two shops and a "drive" between them: shop A in the scratch folder's own shop, shop B in
// its folder "B", the drive a folder "unidad" the backups' media list offers. A test works
// in one shop at a time (the data module is made again on the other's folders), writes
// articles with their prices and references, and reads what the files hold. Besides: the
// lines typed, sent and read through the transfer form by keys.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "datamodel/cdbedit.h"
#include "platform/core/events.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/traspasoaplicacion.h"
#include "purchasing/traspasolectura.h"
#include "purchasing/traspasolineas.h"
#include "purchasing/traspasosalida.h"
#include "shell/copias_soportes.h"
#include "tests/purchasing/purchasingfixture.h"

namespace purchasingtest {

using masterstest::records;

// The transfer form's widgets a test drives, found by their names (the form keeps them to
// itself).
struct PiezasTraspaso {
    explicit PiezasTraspaso(const QWidget& f)
        : cantidad(hijo<datamodel::forms::TCDBEdit>(f, "CDBEdit1")),
          referencia(hijo<datamodel::forms::TCDBEdit>(f, "CDBEdit2")),
          tienda_o(hijo<QComboBox>(f, "tienda_o")),
          tienda_D(hijo<QComboBox>(f, "tienda_D")),
          tarifa(hijo<QComboBox>(f, "bsSkinComboBox1")),
          soporte(hijo<QComboBox>(f, "bsSkinDriveComboBox1")),
          btn_seguir(hijo<QPushButton>(f, "btn_seguir")),
          btn_borrar(hijo<QPushButton>(f, "btn_borrar")),
          btn_disco(hijo<QPushButton>(f, "btn_disco")),
          btn_ok(hijo<QPushButton>(f, "btn_ok")),
          btn_continuar(hijo<QPushButton>(f, "bsSkinButton1")),
          pn_ubicacion(hijo<QGroupBox>(f, "pn_ubicacion")),
          pn_Ref(hijo<QWidget>(f, "pn_Ref")),
          StatusSentido(hijo<QLabel>(f, "StatusSentido")),
          DBGrid1(hijo<platform::qt::TDBGrid>(f, "DBGrid1"))
    {
    }
    datamodel::forms::TCDBEdit *cantidad, *referencia;
    QComboBox *tienda_o, *tienda_D, *tarifa, *soporte;
    QPushButton *btn_seguir, *btn_borrar, *btn_disco, *btn_ok, *btn_continuar;
    QGroupBox* pn_ubicacion;
    QWidget* pn_Ref;
    QLabel* StatusSentido;
    platform::qt::TDBGrid* DBGrid1;
};
inline PiezasTraspaso piezasTraspaso(const QWidget& f) { return PiezasTraspaso(f); }

// An article of a shop, as a test writes it.
struct Articulo {
    std::string referencia, secundaria;
    std::vector<std::string> otras;  // further reference rows
    std::string descripcion;
    double existencia = 0;
    double costo = 0, costoi = 0, pvp = 0, pvp0 = 0;
    double tarifa[5] = {0, 0, 0, 0, 0};  // PVP1_EU..PVP5_EU
    double neto[5] = {0, 0, 0, 0, 0};    // PVPN1_EU..PVPN5_EU
    long long proveedor = 0, familia = 1, iva = 1;
    bool oferta = false;
};

class TransfersTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        platform::setBeepHook([this](unsigned frequency, int ms) { tonos.emplace_back(frequency, ms); });
        unidad = dir.path() + "/unidad";
        std::filesystem::create_directories(unidad);
        shell::FijarSoportes({unidad});
        raizA = dir.path();
        raizB = dir.path() + "/B";
        std::filesystem::create_directories(raizA + "/traspasos");
        menu->FechaTrabajo = platform::encodeDate(2025, 11, 9);
    }
    void TearDown() override
    {
        shell::FijarSoportes({});
        platform::setBeepHook(nullptr);
        PurchasingTest::TearDown();
    }

    // The program runs now on the shop in `raiz` (its data module made again there); a new
    // shop gets its year folder, its "traspasos" folder and its control record.
    void tienda(const std::string& raiz, long long ultimoArticulo = 0)
    {
        datamodel::DM_TABLAS = nullptr;
        dm.reset();
        menu->DirAplicacion = raiz + "/";
        menu->DirDatos = raiz + "/Datos";
        const bool nueva = !std::filesystem::exists(menu->DirDatos);
        std::filesystem::create_directories(menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo));
        std::filesystem::create_directories(raiz + "/traspasos");
        dm = std::make_unique<datamodel::TDM_TABLAS>();
        datamodel::DM_TABLAS = dm.get();
        if (nueva) control({{"N_ARTICULO", ultimoArticulo}});
    }

    // An article of the current shop with its reference rows (main, secondary, others);
    // returns its code.
    long long articulo(const Articulo& x)
    {
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        const bool abiertas = a.Active();
        if (!abiertas) {
            a.Open();
            r.Open();
        }
        a.Append();
        a.FieldByName("REFERENCIA").SetAsString(x.referencia);
        a.FieldByName("REF_SECUN").SetAsString(x.secundaria);
        a.FieldByName("DESCRIPCIO").SetAsString(x.descripcion);
        a.FieldByName("EXISTENCIA").SetAsFloat(x.existencia);
        a.FieldByName("COSTO_EU").SetAsFloat(x.costo);
        a.FieldByName("COSTOI_EU").SetAsFloat(x.costoi);
        a.FieldByName("PVP_EU").SetAsFloat(x.pvp);
        a.FieldByName("PVP0_EU").SetAsFloat(x.pvp0);
        for (int k = 0; k < 5; ++k) {
            a.FieldByName("PVP" + std::to_string(k + 1) + "_EU").SetAsFloat(x.tarifa[k]);
            a.FieldByName("PVPN" + std::to_string(k + 1) + "_EU").SetAsFloat(x.neto[k]);
        }
        a.FieldByName("PROVEEDOR").SetAsInteger(x.proveedor);
        a.FieldByName("FAMILIA").SetAsInteger(x.familia);
        a.FieldByName("IVA").SetAsInteger(x.iva);
        if (x.oferta) {
            a.FieldByName("OF_INICIO").SetAsDateTime(platform::encodeDate(2025, 11, 1));
            a.FieldByName("OF_FINAL").SetAsDateTime(platform::encodeDate(2025, 11, 30));
            a.FieldByName("OF_PVP").SetAsFloat(5);
            a.FieldByName("OF_PVPI").SetAsFloat(6.05);
        }
        a.Post();
        const long long codigo = a.FieldByName("CODIGO").AsInteger();
        std::vector<std::string> refs{x.referencia};
        if (!x.secundaria.empty()) refs.push_back(x.secundaria);
        refs.insert(refs.end(), x.otras.begin(), x.otras.end());
        for (const std::string& ref : refs) {
            r.Append();
            r.FieldByName("REFERENCIA").SetAsString(ref);
            r.Post();
        }
        if (!abiertas) {
            r.Close();
            a.Close();
        }
        return codigo;
    }

    // The articles of the current shop by their main reference, as the file holds them.
    std::map<std::string, std::map<std::string, std::string>> articulos() const
    {
        std::map<std::string, std::map<std::string, std::string>> m;
        for (const auto& row : table("datos_a.dbf")) m[row.at("REFERENCIA")] = row;
        return m;
    }
    // reference -> article code, as the references file holds them.
    std::multimap<std::string, std::string> referencias() const
    {
        std::multimap<std::string, std::string> m;
        for (const auto& row : table("datos_r.dbf")) m.emplace(row.at("REFERENCIA"), row.at("CODIGO"));
        return m;
    }
    std::vector<std::map<std::string, std::string>> lineasTrabajo() const { return records(year("datos_tz.dbf")); }

    // Every file under a folder with its bytes.
    static std::map<std::string, std::string> bytes(const std::string& carpeta)
    {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            m[e.path().string()] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return m;
    }

    // A line typed as the form posts it: the reference found, the article's data, then the
    // data module's rule prices it by `disco`.
    void linea(const std::string& referencia, double cantidad, const std::string& disco, bool ofertas = false,
               const std::string& destino = "TIENDA 20")
    {
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& t = dm->TB_TRASPASO;
        ASSERT_TRUE(r.SetOrderToTag("Datos_2"));
        ASSERT_TRUE(a.SetOrderToTag("Datos_a1"));
        ASSERT_TRUE(r.FindExact(referencia + std::string(13 - referencia.size(), ' ')));
        ASSERT_TRUE(a.FindExact(r.FieldByName("CODIGO").AsString()));
        t.Append();
        t.FieldByName("CANTIDAD").SetAsFloat(cantidad);
        t.FieldByName("DISCO").SetAsString(disco);
        t.FieldByName("DISCO1").SetAsString(ofertas ? "1" : "0");
        for (const char* f : {"CODIGO", "FAMILIA", "REFERENCIA", "REF_SECUN", "DESCRIPCIO", "IVA", "TALLA", "COLOR",
                              "MEDIDA", "TARA", "ETIQUETA"})
            t.FieldByName(f).SetValue(a.FieldByName(f).Value());
        t.FieldByName("TIENDA_O").SetAsString("TIENDA 01");
        t.FieldByName("TIENDA_D").SetAsString(destino);
        t.FieldByName("FECHA").SetAsDateTime(menu->FechaTrabajo);
        t.Post();
    }

    // The transfer's tables as the form opens them.
    void abrir()
    {
        for (engine::TDvDbf* t :
             {&dm->TB_FAMILIAS, &dm->TB_REFERENCIA, &dm->TB_ARTICULOS, &dm->TB_PROVEEDORES, &dm->TB_TRASPASO}) {
            t->SetHideDeletedRecs(true);
            t->Open();
            ASSERT_TRUE(t->Active());
        }
        dm->TB_REFERENCIA.SetOrderToTag("Datos_2");
        dm->TB_ARTICULOS.SetOrderToTag("Datos_a1");
    }
    void cerrar()
    {
        for (engine::TDvDbf* t : {&dm->TB_FAMILIAS, &dm->TB_REFERENCIA, &dm->TB_ARTICULOS, &dm->TB_PROVEEDORES,
                                  &dm->TB_TRASPASO, &dm->TB_CONTROL, &dm->TEMP_ARTICULOS, &dm->TEMP_REFERENCIA})
            t->Close();
    }

    std::string unidad, raizA, raizB;
    std::vector<std::pair<unsigned, int>> tonos;
};

// Two articles of shop A: 1 with three references and an offer, 2 with one.
inline Articulo primero()
{
    Articulo x;
    x.referencia = "R1";
    x.secundaria = "S1";
    x.otras = {"X1"};
    x.descripcion = "TORNILLO DE ACERO";
    x.existencia = 10;
    x.costo = 2;
    x.costoi = 2.42;
    x.pvp = 4;
    x.pvp0 = 4.84;
    for (int k = 0; k < 5; ++k) {
        x.tarifa[k] = 5 + k;
        x.neto[k] = 4.1 + k / 10.0;
    }
    x.proveedor = 7;
    x.oferta = true;
    return x;
}

inline Articulo segundo()
{
    Articulo x;
    x.referencia = "R2";
    x.descripcion = "TUERCA";
    x.existencia = 5;
    x.pvp = 1;
    x.pvp0 = 1.21;
    x.tarifa[2] = 3;
    x.neto[2] = 2.5;
    x.proveedor = 8;
    return x;
}

// The transfers' tests: purchasing.transfers.*
class transfers : public TransfersTest {
protected:
    // Shop A with its two articles and two lines sent with "Pasa solo Tarifa 3", offers not
    // ticked: 3 of article 1, 2 of article 2.
    void prepararA()
    {
        tienda(raizA);
        articulo(primero());
        articulo(segundo());
        abrir();
        linea("S1", 3, "5");  // typed by its secondary reference: the line carries the main one
        linea("R2", 2, "5");
    }
    purchasing::DatosSalida salida() const
    {
        purchasing::DatosSalida d;
        d.carpeta = unidad;
        d.dirAplicacion = menu->DirAplicacion;
        d.fechaTrabajo = menu->FechaTrabajo;
        d.tiendaDestino = 19;
        return d;
    }
    std::map<std::string, std::string> existencias() const
    {
        std::map<std::string, std::string> e;
        for (const auto& row : table("datos_a.dbf")) e[row.at("REFERENCIA")] = row.at("EXISTENCIA");
        return e;
    }
    // A sends three lines: 3 of R1 (typed as S1), 2 of R2, 6 of R3 (unknown in B).
    void enviar()
    {
        prepararA();
        Articulo x;
        x.referencia = "R3";
        x.secundaria = "S3";
        x.otras = {"X3"};
        x.descripcion = "ARANDELA";
        x.existencia = 20;
        x.tarifa[2] = 9;
        x.neto[2] = 7.44;
        x.proveedor = 12;
        articulo(x);
        linea("R3", 6, "5");
        ASSERT_TRUE(purchasing::GenerarDisco(*dm, salida()).hecho);
        cerrar();
        // B: R1 under its main reference, R2 as some article's secondary one.
        tienda(raizB, 40);
        Articulo a;
        a.referencia = "R1";
        a.descripcion = "DESCRIPCION ANTIGUA DE MAS DE CINCUENTA CARACTERES PARA QUE SE CORTE AL LLEGAR";
        a.existencia = 1;
        a.costo = 9;
        a.pvp = 9;
        a.tarifa[0] = 9;
        a.proveedor = 3;
        a.oferta = true;
        articulo(a);
        Articulo b;
        b.referencia = "Z2";
        b.secundaria = "R2";
        b.descripcion = "TUERCA VIEJA";
        b.existencia = 4;
        articulo(b);
        abrir();
    }
    purchasing::DatosEntrada entrada() const
    {
        purchasing::DatosEntrada d;
        d.carpeta = unidad;
        d.dirAplicacion = menu->DirAplicacion;
        d.fechaTrabajo = menu->FechaTrabajo;
        return d;
    }
    // Shop A of the form's tests: R1 (secondary S1, on offer) and R2, priced in tariff 3.
    void tiendaFormA()
    {
        tienda(raizA);
        Articulo uno;
        uno.referencia = "R1";
        uno.secundaria = "S1";
        uno.descripcion = "TORNILLO DE ACERO";
        uno.existencia = 10;
        uno.tarifa[2] = 7;
        uno.neto[2] = 4.3;
        uno.oferta = true;
        articulo(uno);
        Articulo dos;
        dos.referencia = "R2";
        dos.descripcion = "TUERCA";
        dos.existencia = 5;
        dos.tarifa[2] = 3;
        dos.neto[2] = 2.5;
        articulo(dos);
    }

    // Shop B of the form's tests: R1 with a stock of 1.
    void tiendaFormB()
    {
        tienda(raizB, 40);
        Articulo uno;
        uno.referencia = "R1";
        uno.existencia = 1;
        articulo(uno);
    }

    // A choice from a list by keys: Down from nothing chosen to the entry at `posicion`.
    static void elegir(QWidget& form, QComboBox* lista, int posicion)
    {
        reactivate(form);
        lista->setFocus();
        for (int i = 0; i <= posicion; ++i) QTest::keyClick(lista, Qt::Key_Down);
    }
    // A line typed: the quantity, the reader's "W" to the reference box, the reference,
    // then a click on the grid leaves the box.
    // (The form is a parameter so that the routines' tests need no form.)
    template <class Form> static void teclear(Form& f, const QString& cantidad, const QString& referencia)
    {
        typeIn(f, piezasTraspaso(f).cantidad, cantidad);
        QTest::keyClick(piezasTraspaso(f).cantidad, Qt::Key_W);
        QTest::keyClicks(piezasTraspaso(f).referencia, referencia);
        QTest::mouseClick(piezasTraspaso(f).DBGrid1->viewport(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The drive chosen in the chooser and Continuar pressed.
    template <class Form> static void unidadElegida(Form& f)
    {
        ASSERT_TRUE(piezasTraspaso(f).pn_ubicacion->isVisible());
        elegir(f, piezasTraspaso(f).soporte, 1);
        QTest::mouseClick(piezasTraspaso(f).btn_continuar, Qt::LeftButton);
        QApplication::processEvents();
    }
    // F3, from "TIENDA 01" to "TIENDA 20" with the tariff option at `tarifa`, and OK.
    template <class Form> static void salidaElegida(Form& form, int tarifa)
    {
        key(form, Qt::Key_F3);
        elegir(form, piezasTraspaso(form).tienda_o, 0);
        elegir(form, piezasTraspaso(form).tienda_D, 19);
        elegir(form, piezasTraspaso(form).tarifa, tarifa);
        QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
    }
    // Shop A sends 3 of S1 and 2 of R2 to "TIENDA 20" with "Pasa solo Tarifa 3".
    template <class Form> void enviarConTeclas()
    {
        Form form;
        showActive(form);
        salidaElegida(form, 5);
        EXPECT_EQ(form.ModoTraspaso(), "Edicion");
        EXPECT_EQ(focusName(form), "CDBEdit1");
        teclear(form, "3", "S1");
        teclear(form, "2", "R2");
        purchasingtest::Captura(form, QStringLiteral("tf_traspaso_salida"));
        key(form, Qt::Key_Escape);  // the empty line is given up; browse mode
        EXPECT_EQ(form.ModoTraspaso(), "Consulta");
        EXPECT_TRUE(piezasTraspaso(form).btn_disco->isVisible());
        EXPECT_TRUE(piezasTraspaso(form).btn_borrar->isVisible());
        key(form, Qt::Key_F9);
        unidadElegida(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(boxes.texts(),
                  (QStringList{shown("Vamos a proceder al trasvase de los datos al disco.\rPor favor ... Introduzca el "
                                     "disco en la unidad.\rDesea continuar con el proceso?"),
                               shown("Proceso concluido!!\rHa finalizado el proceso de generacion del disco")}));
        boxes.seen.clear();
    }
    // Shop B reads the set through the form (F2, shops, OK, drive, Continuar, Yes).
    template <class Form> static void leerConTeclas(Form& form)
    {
        key(form, Qt::Key_F2);
        elegir(form, piezasTraspaso(form).tienda_o, 0);
        elegir(form, piezasTraspaso(form).tienda_D, 1);
        QTest::mouseClick(piezasTraspaso(form).btn_seguir, Qt::LeftButton);
        unidadElegida(form);
    }
};

}  // namespace purchasingtest
