// A set received and applied in shop B, then read again from the same folder: the form
// asks first, naming the copy of the set received before, and Enter answers No, so B's
// stock rises once for one set sent. Only a Yes said on purpose receives it again.
// Stock is checked against the quantities the set's own file carries.
#include <QPushButton>

#include "purchasing/ftraspaso.h"
#include "tests/purchasing/transfersfixture.h"

using purchasing::forms::TF_Traspaso;
using purchasingtest::piezasTraspaso;
using purchasingtest::shown;

class transfers_twice : public purchasingtest::transfers {
protected:
    // What the set in the drive carries of each reference.
    std::map<std::string, double> enElConjunto() const
    {
        std::map<std::string, double> q;
        for (const auto& l : masterstest::records(unidad + "/datos_tz.dbf"))
            q[l.at("REFERENCIA")] += std::stod(l.at("CANTIDAD"));
        return q;
    }
    // Shop B's stock: what it had plus `veces` the set.
    void existenciasB(const std::map<std::string, double>& inicial, int veces) const
    {
        const std::map<std::string, double> q = enElConjunto();
        const auto a = articulos();
        ASSERT_EQ(a.size(), inicial.size());
        for (const auto& [referencia, antes] : inicial) {
            ASSERT_TRUE(a.count(referencia)) << referencia;
            const double llegado = q.count(referencia) ? q.at(referencia) : 0;
            EXPECT_DOUBLE_EQ(std::stod(a.at(referencia).at("EXISTENCIA")), antes + veces * llegado) << referencia;
        }
    }
    // Shop B reads the set in a new opening of the form (F2, shops, OK, drive, Continuar,
    // the question answered as `boxes` says) and presses "Datos correctos" when offered;
    // returns whether it was.
    bool recibir()
    {
        TF_Traspaso form;
        showActive(form);
        leerConTeclas(form);
        const bool ofrecido = piezasTraspaso(form).btn_ok->isVisible();
        if (ofrecido) QTest::mouseClick(piezasTraspaso(form).btn_ok, Qt::LeftButton);
        EXPECT_EQ(form.ModoTraspaso(), "Consulta");
        return ofrecido;
    }
    const QString leer = shown("Vamos a proceder a recuperar los datos del disco.\rDesea continuar con el proceso?");
    const QString aplicado = shown(
        "Operacion finalizada!!\rLa operacion de entrada de mercancias ha finalizado.,\rHemos actualizado su fichero de "
        "articulos.");
};

TEST_F(transfers_twice, aSetReadAgainIsAskedAboutAndEnterAnswersNo)
{
    // A: 10 of R1 and 5 of R2; 3 and 2 sent.
    tiendaFormA();
    enviarConTeclas<TF_Traspaso>();
    const std::map<std::string, double> enviado = enElConjunto();
    EXPECT_EQ(enviado, (std::map<std::string, double>{{"R1", 3}, {"R2", 2}}));
    for (const auto& [referencia, antes] : std::map<std::string, double>{{"R1", 10}, {"R2", 5}})
        EXPECT_DOUBLE_EQ(std::stod(articulos().at(referencia).at("EXISTENCIA")), antes - enviado.at(referencia));

    // B: 1 of R1, no R2.
    tiendaFormB();
    const std::map<std::string, double> inicial = {{"R1", 1}, {"R2", 0}};
    EXPECT_TRUE(recibir());
    EXPECT_EQ(boxes.texts(), (QStringList{leer, aplicado}));
    existenciasB(inicial, 1);

    // The same folder again: asked, and Enter keeps the set out.
    const QString otraVez = shown("Este traspaso ya se ha recibido:\rlos datos de ") + QString::fromStdString(unidad) +
                            shown(
                                " son los de la copia E_datos_tz_2025_11_9.dbf de traspasos.\rSi lo recibe otra vez "
                                "las existencias subirán otra vez.\r¿Desea recibirlo otra vez?");
    boxes.seen.clear();
    EXPECT_FALSE(recibir());
    EXPECT_EQ(boxes.texts(), (QStringList{leer, otraVez}));
    EXPECT_TRUE(lineasTrabajo().empty());
    existenciasB(inicial, 1);

    // Received on a later day, the copy of the first day still knows it; Esc is a No too.
    menu->FechaTrabajo = platform::encodeDate(2025, 11, 10);
    boxes.seen.clear();
    boxes.answers = {Qt::Key_Return, Qt::Key_Escape};
    EXPECT_FALSE(recibir());
    EXPECT_EQ(boxes.texts(), (QStringList{leer, otraVez}));
    EXPECT_TRUE(lineasTrabajo().empty());
    existenciasB(inicial, 1);

    // Yes, said on purpose: the set is read and applied again.
    boxes.seen.clear();
    boxes.answers = {Qt::Key_Return, Qt::Key_Y};
    EXPECT_TRUE(recibir());
    EXPECT_EQ(boxes.texts(), (QStringList{leer, otraVez, aplicado}));
    existenciasB(inicial, 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Another set written into the same folder is not the one received: read without a question.
TEST_F(transfers_twice, aDifferentSetInTheSameFolderIsReadWithoutAQuestion)
{
    tiendaFormA();
    enviarConTeclas<TF_Traspaso>();
    tienda(raizB, 40);
    EXPECT_TRUE(recibir());
    // A sends again: one line of 1 of R2, typed by keys alone.
    tienda(raizA);
    {
        TF_Traspaso form;
        showActive(form);
        salidaElegida(form, 5);
        typeIn(form, piezasTraspaso(form).cantidad, QStringLiteral("1"));
        key(form, Qt::Key_Return);
        type(form, QStringLiteral("R2"));
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_F9}) {
            key(form, k);
            QApplication::processEvents();
        }
        unidadElegida(form);
    }
    tienda(raizB);
    boxes.seen.clear();
    EXPECT_TRUE(recibir());
    EXPECT_EQ(boxes.texts(), (QStringList{leer, aplicado}));
    // B had nothing: 3 of R1, and 2 and then 1 of R2.
    const auto a = articulos();
    EXPECT_EQ(a.at("R1").at("EXISTENCIA"), "3.00");
    EXPECT_EQ(a.at("R2").at("EXISTENCIA"), "3.00");
    EXPECT_TRUE(errors.empty()) << errors.front();
}
