#pragma once
// What the tests of the summaries between two dates share: no ticket port and every [ASCII]
// selector at "0" to start with, a form opened at 800x600 and made active, a computation
// between two days around the fixture's day (14 March) with Enter on the last date, and the
// ticket printer on COM1 as a socat pty named in [Puertos].
#include <QDate>
#include <QDateEdit>
#include <QtTest>
#include <memory>

#include "tests/cash/cajafixture.h"
#include "tests/support/ptypair.h"

namespace statstest {

class ResumenTest : public cashtest::CajaTest {
protected:
    void SetUp() override
    {
        CajaTest::SetUp();
        menu->PtoTicket = "Nada";
        menu->CodigosImpresora = {"0", "0", "0", "0", "0", "0", "0"};
    }

    // The company head of the tickets: the work year's control record given these values.
    void empresa(const Values& campos)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        c.Open();
        ASSERT_TRUE(c.FindExact(std::to_string(menu->AnoTrabajo)));
        c.Edit();
        for (const auto& [campo, valor] : campos) c.FieldByName(campo).SetValue(valor);
        c.Post();
        c.Close();
    }

    // A computation from day `desde` to day `hasta` on the pickers and Enter pressed.
    template <class F> void calcular(F& f, int desde, int hasta)
    {
        f.Fecha_i->setDate(QDate(menu->AnoTrabajo, 3, 14).addDays(desde));
        f.Fecha_f->setDate(QDate(menu->AnoTrabajo, 3, 14).addDays(hasta));
        f.Fecha_f->setFocus();
        QTest::keyClick(f.Fecha_f, Qt::Key_Return);
    }

    template <class F> std::unique_ptr<F> abrir()
    {
        auto f = std::make_unique<F>(shell::fMenu);
        f->resize(800, 600);
        showActive(*f);
        return f;
    }

    void impresora()
    {
        pty_ = std::make_unique<testsupport::PtyPair>(dir.path());
        menu->DispositivosPuerto["COM1"] = pty_->device();
        menu->PtoTicket = "COM1";
    }
    std::unique_ptr<testsupport::PtyPair> pty_;
};

}  // namespace statstest
