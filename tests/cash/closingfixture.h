#pragma once
// The count page, the daily cash form's tickets and its range report: cash.closing.*
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "cash/cuadrecajon.h"
#include "cash/resultado.h"
#include "shell/preferencias.h"
#include "tests/cash/cajafixture.h"

namespace cashtest {

class closing : public record {
protected:
    void SetUp() override
    {
        record::SetUp();
        menu->CodigosImpresora = {"0", "0", "0", "0", "0", "0", "0"};
        preferencias_ = std::make_unique<shell::TPreferencias>(dir.path(), "Vendaro.INI");
        antes_ = shell::Preferencias;
        shell::Preferencias = preferencias_.get();
        preferencias_->CodigoCajon = "1";
    }
    void TearDown() override
    {
        shell::Preferencias = antes_;
        record::TearDown();
    }
    std::unique_ptr<cash::forms::TF_resultado> abrir()
    {
        auto f = std::make_unique<cash::forms::TF_resultado>(shell::fMenu);
        showActive(*f);
        return f;
    }
    // The count page brought to the front, the focus in its first box.
    cash::forms::TCuadreCajon& cuadre(cash::forms::TF_resultado& f)
    {
        f.paginas->setCurrentWidget(f.TabCuadre);
        f.Cuadre->A_M()->setFocus();
        return *f.Cuadre;
    }
    static void teclear(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        QTest::keyClicks(caja, texto);
    }
    // Five days with amounts that tell them apart: each day n has CONTADO_EU 100 + n and
    // REAL 10 + n.
    void dias()
    {
        std::vector<Values> rows;
        for (int n : {-5, -1, 0, 1, 5}) {
            Values v = caja(n, 1.0, "N", 100 + n);
            v.push_back({"REAL", 10.0 + n});
            v.push_back({"CONTA_EU", 2.0});
            rows.push_back(v);
        }
        escribir(dm->TB_CAJA, rows);
    }
    std::unique_ptr<shell::TPreferencias> preferencias_;
    shell::TPreferencias* antes_ = nullptr;
};

}  // namespace cashtest
