#pragma once
// The wholesaler review over a scratch shop: two known articles with their references and
// suppliers, and a reader standing in for a wholesaler's file (the readers come later)
// that appends given lines to the work table as a reader does.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/udvfds.h"
#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/ayala.h"
#include "purchasing/f_ayala.h"
#include "shell/formregistry.h"
#include "tests/purchasing/purchasingfixture.h"

namespace purchasingtest {

// One line of a wholesaler's delivery as a reader leaves it.
struct LineaLeida {
    std::string albaran;
    std::string referencia;
    std::string descripcio;
    double costoi = 0, costo = 0, costooi = 0, costo_o = 0, pvp_o = 0, pvp_n = 0;
    long long iva = 1;
    bool nueva = false;  // VALOR1: the reader found no article
    std::string etiqueta;
    double tara = 0;
    std::string medida;
};

class AyalaTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        purchasing::forms::Tf_ayala::OlvidarServicios();
        add(dm->TB_PROVEEDORES, {{{"CODIGO", 1LL}, {"NOMBRE", std::string("DISTRIBUCIONES NORTE")}},
                                 {{"CODIGO", 2LL}, {"NOMBRE", std::string("MAYORISTA SUR")}}});
        dm->TB_ARTICULOS.Open();
        add(dm->TB_ARTICULOS, {{{"CODIGO", 1LL},
                                {"R_CODIGO", std::string("1")},
                                {"DESCRIPCIO", std::string("ACEITE OLIVA")},
                                {"IVA", 1LL},
                                {"COSTO_EU", 8.26},
                                {"COSTOI_EU", 10.0},
                                {"PVP_EU", 10.0},
                                {"PVP0_EU", 12.10},
                                {"PROVEEDOR", 1LL},
                                {"PROVEEDOR1", 2LL},
                                {"CT_1", 8.26},
                                {"CT_1I", 10.0},
                                {"CT_2", 8.5},
                                {"CT_2I", 10.29},
                                {"ULT_C", platform::encodeDate(2024, 2, 1)},
                                {"ULT_V", platform::encodeDate(2024, 3, 1)}}});
        add(dm->TB_REFERENCIA, {{{"REFERENCIA", std::string("8410001")}}});
        add(dm->TB_ARTICULOS, {{{"CODIGO", 2LL},
                                {"R_CODIGO", std::string("2")},
                                {"DESCRIPCIO", std::string("ARROZ LARGO")},
                                {"IVA", 2LL},
                                {"COSTO_EU", 1.0},
                                {"COSTOI_EU", 1.1},
                                {"PVP0_EU", 2.2}}});
        add(dm->TB_REFERENCIA, {{{"REFERENCIA", std::string("8410002")}}});
        dm->TB_ARTICULOS.Close();
    }
    void TearDown() override
    {
        purchasing::forms::Tf_ayala::OlvidarServicios();
        shell::ClearForms();
        PurchasingTest::TearDown();
    }

    // The wholesaler entry 0 reads these lines (a reader's own steps: the table opened,
    // one post a line, the delivery list, file order); `fallo` raises after that many.
    void lector(std::vector<LineaLeida> lineas, int fallo = -1)
    {
        purchasing::forms::Tf_ayala::RegistrarLector("LeerAyala", [lineas, fallo](purchasing::forms::Tf_ayala& f) {
            f.AbrirDetalle();
            engine::TDvDbf& t = f.F_Des_det;
            int n = 0;
            for (const LineaLeida& l : lineas) {
                if (n == fallo) throw platform::Exception("El valor no se puede convertir");
                t.Append();
                t.FieldByName("N_ALBARAN").SetAsString(l.albaran);
                t.FieldByName("LINEA").SetAsInteger(++n);
                t.FieldByName("CODIGO").SetAsInteger(l.nueva ? 0 : (l.referencia == "8410001" ? 1 : 2));
                t.FieldByName("REFERENCIA").SetAsString(l.referencia);
                t.FieldByName("DESCRIPCIO").SetAsString(l.descripcio);
                t.FieldByName("CANTIDAD").SetAsInteger(6);
                const std::pair<const char*, double> valores[] = {
                    {"COSTOI_EU", l.costoi}, {"COSTO_EU", l.costo}, {"COSTOOI_EU", l.costooi}, {"COSTO_O_EU", l.costo_o},
                    {"PVP_O_EU", l.pvp_o},   {"PVP_N_EU", l.pvp_n}, {"TARA", l.tara}};
                for (const auto& [campo, valor] : valores) t.FieldByName(campo).SetAsFloat(valor);
                t.FieldByName("IVA").SetAsInteger(l.iva);
                t.FieldByName("VALOR1").SetAsString(l.nueva ? "X" : " ");
                t.FieldByName("ETIQUETA").SetAsString(l.etiqueta);
                t.FieldByName("MEDIDA").SetAsString(l.medida);
                t.Post();
            }
            f.FechaFichero = QStringLiteral("15/03/2024");
            const purchasing::ListaAlbaranes lista = purchasing::AlbaranesDe(t);
            f.MostrarAlbaranes(lista, QString::fromStdString(purchasing::TextoAlbaranes(lista.Textos().size())));
            t.CloseIndexes();
            t.First();
        });
    }

    // The grid focused on line `fila` (from 1, file order) and column `columna`.
    static void celda(purchasing::forms::Tf_ayala& f, int fila, int columna)
    {
        platform::guarded([&] { f.F_Des_det.Go(fila); });
        f.DBGrid1->SetSelectedColumn(columna);
        f.DBGrid1->setFocus();
        QApplication::processEvents();
    }
    // Typed key by key where the focus is, as it moves from the grid to its cell box.
    static void teclear(purchasing::forms::Tf_ayala& f, const QString& texto)
    {
        for (const QChar c : texto) type(f, QString(c));
        QApplication::processEvents();
    }
    static void pulsar(purchasing::forms::Tf_ayala& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        key(f, k, m);
        QApplication::processEvents();
    }

    // A file of the wholesaler's in the scratch folder; its path.
    std::string fichero(const std::string& nombre, const std::string& bytes) const
    {
        const std::string ruta = menu->DirDatos + "/../" + nombre;
        std::ofstream(ruta, std::ios::binary) << bytes;
        return ruta;
    }
    // Entry `mayorista` chosen, `ruta` named, the margin typed, "&Aceptar".
    static void leerFichero(purchasing::forms::Tf_ayala& f, int mayorista, const std::string& ruta,
                            const QString& margen = {})
    {
        f.ComboBox1->setCurrentIndex(mayorista);
        f.Edit1->setText(QString::fromStdString(ruta));
        f.beneficio->setText(margen);
        QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Every file of the shop's data folder and its year folders, byte for byte, by path.
    std::map<std::string, std::string> carpetaDatos() const
    {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(menu->DirDatos)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            m[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return m;
    }

    // Entry 0 chosen, a file named, "&Aceptar".
    static void leer(purchasing::forms::Tf_ayala& f)
    {
        f.ComboBox1->setCurrentIndex(0);
        f.Edit1->setText(QStringLiteral("/media/disco/ayala.txt"));
        QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The legend's five figures: total, new, without reference, cost, price.
    static std::vector<QString> leyenda(const purchasing::forms::Tf_ayala& f)
    {
        return {f.lb_total->text(), f.lb_rojo->text(), f.lb_amarillo->text(), f.lb_gris->text(), f.lb_azul->text()};
    }
    static QStringList albaranes(const purchasing::forms::Tf_ayala& f)
    {
        QStringList l;
        for (int i = 0; i < f.Lalbaranes->count(); ++i) l << f.Lalbaranes->item(i)->text();
        return l;
    }
    // The work table as its bytes hold it: reference, new price and the four marks ("-" a
    // blank one) a line.
    std::vector<std::string> revision() const
    {
        std::vector<std::string> v;
        for (const auto& r : table("ayala.dbf")) {
            std::string marcas;
            for (const char* c : {"VALOR1", "VALOR2", "VALOR3", "VALOR4"}) marcas += r.at(c).empty() ? "-" : r.at(c);
            v.push_back(r.at("REFERENCIA") + "|" + r.at("PVP_N_EU") + "|" + marcas);
        }
        return v;
    }
};

}  // namespace purchasingtest
