// The statistics chooser driven with keys: Enter on each entry opens its summary (its
// caption), Esc there comes back to the chooser with entry 0 selected again, Esc leaves;
// the per-family work files removed when it is created (missing ones skipped silently);
// opened from the main window's ESTADISTICAS section with its caption, the statistics
// context set while it shows and cleared after.
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "shell/formregistry.h"
#include "statistics/fgesta.h"
#include "statistics/registro.h"
#include "tests/statistics/fechasfixture.h"

using statistics::forms::TF_G_Esta;

namespace statstest {

namespace {

// The tests of the statistics chooser: statistics.chooser.*
class chooser : public ResumenTest {
protected:
    std::string yearFile(const QString& name) const
    {
        return menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/" + name.toStdString();
    }
    void crearFichero(const QString& name) { std::ofstream(yearFile(name)) << "x"; }
};

}  // namespace

TEST_F(chooser, enter_opens_the_summary_of_each_entry)
{
    const char* captions[] = {" Información de la  Caja entre dos fechas ",
                              " Información de la  Caja entre Fechas por Vendedores",
                              " Caja entre fechas (....por Familias)",
                              "Resumen de Ventas ( Z) Entre Fechas",
                              " Información de la  Caja entre Fechas por Impuestos",
                              "Resumen de Devoluciones entre Fechas",
                              "Resumen de Regalos (PVP = 0)  entre Fechas",
                              "Resumen de Ventas ( Z) Entre Fechas por Clientes - Albaranes de Ventas",
                              "Resumen de Articulos comprados por Cliente",
                              "Reposicion Artículos por Familias"};
    auto f = abrir<TF_G_Esta>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Estadísticas Varias"));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(f->Entrada(0)->isChecked());
        EXPECT_EQ(f->Entrada(i)->text(), TF_G_Esta::Entradas().at(i));
        f->Entrada(0)->setFocus();
        for (int paso = 0; paso < i; ++paso) key(*f, Qt::Key_Down);
        ASSERT_EQ(f->Indice(), i);
        QString visto;
        masterstest::whenShown<platform::qt::TFormBase>([&visto](platform::qt::TFormBase& resumen) {
            visto = resumen.windowTitle();
            QTest::keyClick(&resumen, Qt::Key_Escape);
        });
        key(*f, Qt::Key_Return);
        EXPECT_EQ(visto, QString::fromUtf8(captions[i]));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Indice(), 0);
    }
    EXPECT_EQ(f->Entradas().size(), 10);
    key(*f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_F(chooser, the_per_family_files_go_when_it_is_created)
{
    for (const QString& n : TF_G_Esta::FicherosFamilias()) crearFichero(n);
    crearFichero(QStringLiteral("datos_z.dbf"));
    {
        TF_G_Esta f(menu.get());
        for (const QString& n : TF_G_Esta::FicherosFamilias())
            EXPECT_FALSE(std::filesystem::exists(yearFile(n))) << n.toStdString();
        EXPECT_TRUE(std::filesystem::exists(yearFile(QStringLiteral("datos_z.dbf"))));
    }
    // Two of six there: those go, the missing ones are skipped without a word.
    crearFichero(QStringLiteral("v_ctdo.mdx"));
    crearFichero(QStringLiteral("v_cdto.@S@"));
    TF_G_Esta f(menu.get());
    EXPECT_FALSE(std::filesystem::exists(yearFile(QStringLiteral("v_ctdo.mdx"))));
    EXPECT_FALSE(std::filesystem::exists(yearFile(QStringLiteral("v_cdto.@S@"))));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(chooser, from_the_main_window_in_the_statistics_context)
{
    shell::ClearForms();
    statistics::RegisterForms();
    ASSERT_NE(shell::FormFor(6, 1), nullptr);
    QString caption;
    int contexto = -1;
    masterstest::whenShown<TF_G_Esta>([&](TF_G_Esta& f) {
        caption = f.windowTitle();
        contexto = menu->ContextoLlamada;
        QTest::keyClick(f.Entrada(0), Qt::Key_Escape);
    });
    menu->BTN_1Click(6);
    menu->SBTN_Click(1);
    EXPECT_EQ(caption, QStringLiteral("Estadísticas entre Fechas"));
    EXPECT_EQ(contexto, 1);
    EXPECT_EQ(menu->ContextoLlamada, 0);
    shell::ClearForms();
}

TEST_F(chooser, the_form_as_the_cashier_sees_it)
{
    auto f = abrir<TF_G_Esta>();
    f->resize(800, 600);
    const QImage imagen = f->grab().toImage();
    EXPECT_EQ(imagen.size(), QSize(800, 600));
    if (const char* carpeta = std::getenv("VENDARO_CAPTURAS"))
        imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/elegir.png"));
}

}  // namespace statstest
