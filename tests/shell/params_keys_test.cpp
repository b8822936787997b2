// The parameters form from the keyboard: Enter walks the boxes and never accepts, Aceptar's
// key (F5) or the focused Aceptar button accept, Ctrl+Tab and Ctrl+Shift+Tab change pages
// from any control. (That the form fits an 800x600 screen is shell.fit's, on a real one.)
#include <QComboBox>
#include <QTabWidget>

#include "shell/entertab.h"
#include "tests/shell/paramsfixture.h"

namespace shelltest {

class keys : public params {
protected:
    void SetUp() override
    {
        params::SetUp();
        shell::InstalarEnterATab();  // as the start-up does
    }
    static QTabWidget* paginas(TFConta& f) { return f.findChild<QTabWidget*>(QStringLiteral("PageControl1")); }
    static QString pagina(TFConta& f) { return paginas(f)->tabText(paginas(f)->currentIndex()); }
    static QString foco()
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
};

TEST_F(keys, enterWalksTheWholeOptionsPageThroughItsListAndNeverAccepts)
{
    controlRecord("2026", {{"EMPRESA", "TIENDA"}});
    formulario([&](TFConta& f) {
        paginas(f)->setCurrentIndex(1);
        ASSERT_EQ(pagina(f), "Opciones");
        w(f, "MODO")->setFocus();
        QStringList recorrido{foco()};
        const QWidget* opciones = f.findChild<QWidget*>(QStringLiteral("Opciones"));
        for (int i = 0; i < 40 && opciones->isAncestorOf(QApplication::focusWidget()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(f.isVisible()) << "Enter in " << recorrido.last().toStdString() << " closed the form";
            recorrido << foco();
        }
        const std::string pasos = recorrido.join(QLatin1Char(' ')).toStdString();
        for (const char* caja : {"OPERADOR", "c_barcode", "pantalla", "dto", "Bascula", "Fcobrov"})
            EXPECT_TRUE(recorrido.contains(QLatin1String(caja))) << caja << " not reached: " << pasos;
        // The list is followed by the box below it, and the last box is the page's last stop.
        EXPECT_EQ(recorrido.indexOf(QStringLiteral("pantalla")), recorrido.indexOf(QStringLiteral("c_barcode")) + 1)
            << pasos;
        EXPECT_EQ(recorrido.at(recorrido.size() - 2), "Fcobrov") << pasos;
        f.close();
    });
    // Nothing was accepted: the record is as it was.
    EXPECT_EQ(records({"EMPRESA"}).find("2026")->second.at("EMPRESA"), "TIENDA");
}

TEST_F(keys, aceptarsKeyAndEnterOnTheFocusedButtonAccept)
{
    for (const bool porTecla : {true, false}) {
        controlRecord("2026", {{"EMPRESA", "TIENDA"}});
        formulario([&](TFConta& f) {
            teclear(f, "EMPRESA", porTecla ? "POR TECLA" : "POR BOTON");
            if (porTecla) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            } else {
                w<QPushButton>(f, "btn_aceptar")->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(records({"EMPRESA"}).find("2026")->second.at("EMPRESA"), porTecla ? "POR TECLA" : "POR BOTON");
    }
}

TEST_F(keys, ctrlTabChangesPagesFromAListAndReachesPuertos)
{
    controlRecord("2026", {});
    formulario([&](TFConta& f) {
        paginas(f)->setCurrentIndex(6);
        ASSERT_EQ(pagina(f), "Tickets 2");
        w<QComboBox>(f, "p_corte")->setFocus();
        ASSERT_EQ(foco(), "p_corte");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pagina(f), "Puertos");
        w<QComboBox>(f, "imp_port")->setFocus();
        // X11 sends Ctrl+Shift+Tab as Backtab; either form goes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pagina(f), "Tickets 2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pagina(f), "Tickets 1");
        f.close();
    });
}

}  // namespace shelltest
