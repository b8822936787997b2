#pragma once
// The parameters form over the shell's scratch program folder: the work year 2026 with its
// folder, the configuration file's preferences and settings loaded as the start-up loads
// them, and the form shown active so that key clicks and focus moves reach it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/inifile.h"
#include "shell/ajustesini.h"
#include "shell/fconta.h"
#include "shell/preferencias.h"
#include "tests/shell/shellfixture.h"

namespace shelltest {

using shell::kFicheroAjustes;
using shell::TPreferencias;
using shell::forms::TFConta;

class params : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        state.AnoTrabajo = 2026;
        state.MesTrabajo = 5;
        std::filesystem::create_directories(state.DirDatos + "/2026");
        dm->lockWait.boundMs = 300;  // a refused lock is reported soon
    }

    platform::IniFile ini() const { return platform::IniFile(program() + kFicheroAjustes); }

    // The start-up's preferences object and settings load, over the file as it is now.
    TPreferencias& preferencias()
    {
        if (!prefs) {
            prefs = std::make_unique<TPreferencias>(program(), kFicheroAjustes);
            const std::string datos = state.DirDatos, aplicacion = state.DirAplicacion;
            shell::CargarAjustesInicio(state, *prefs, program());
            state.DirDatos = datos;  // the tables stay where the fixture put them
            state.DirAplicacion = aplicacion;
        }
        return *prefs;
    }

    // Shows the form as the main window does, active, and runs `guion` on it.
    void formulario(const std::function<void(TFConta&)>& guion)
    {
        TFConta f(state, preferencias(), program());
        f.show();
        activa(f);
        guion(f);
    }
    static void activa(QWidget& w)
    {
        QApplication::processEvents();
        if (!w.isVisible()) return;
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    template <class T = QLineEdit> static T* w(TFConta& f, const char* name)
    {
        T* c = f.findChild<T*>(QLatin1String(name));
        if (!c) ADD_FAILURE() << "no control " << name;
        return c;
    }
    // Types `text` into the box in place of what it holds, then leaves it (Tab).
    static void teclear(TFConta& f, const char* name, const QString& text)
    {
        QLineEdit* e = w(f, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        salir(f, e);
    }
    // Moves the focus away from the box, as Tab does.
    static void salir(TFConta& f, QWidget* e)
    {
        w<QPushButton>(f, "btn_cancelar")->setFocus();
        if (QApplication::focusWidget() == e) ADD_FAILURE() << "the focus stayed";
    }
    static void aceptar(TFConta& f) { QTest::mouseClick(w<QPushButton>(f, "btn_aceptar"), Qt::LeftButton); }

    std::unique_ptr<TPreferencias> prefs;
};

}  // namespace shelltest
