#pragma once
// What the tests of the summaries between two dates share: no ticket port and every [ASCII]
// selector at "0" to start with, a form opened at 800x600 and made active, a computation
// between two days around the fixture's day (14 March) with Enter on the last date, and the
// ticket printer on COM1 as a socat pty named in [Puertos].
#include <QDate>
#include <QDateEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/cash/cajafixture.h"
#include "tests/support/ptypair.h"
#include "tests/support/testsupport.h"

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

    // A table's rows as python3-dbfread reads them: one line a record, the fields in file
    // order joined by "|", a blank number as "None"; the field names first.
    static std::vector<std::string> filasDbf(const std::string& ruta)
    {
        static const char* script = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp850', char_decode_errors='strict')
print('|'.join(f.name for f in t.fields))
for r in t:
    print('|'.join('None' if v is None else (('%.2f' % v) if isinstance(v, float) else str(v)) for v in r.values()))
)";
        const auto r = testsupport::runProgram({"/usr/bin/python3", "-c", script, ruta});
        std::vector<std::string> out;
        std::string linea;
        for (char c : r.output) {
            if (c == '\n') {
                out.push_back(linea);
                linea.clear();
            } else {
                linea += c;
            }
        }
        return out;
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
