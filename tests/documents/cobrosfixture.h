#pragma once
// The collections form over a scratch shop (the masters' fixture: main window settings, data
// module, answered message boxes) with a work date of its own and pending sales put in.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "datamodel/qrprev.h"

#include "documents/fimpagados.h"
#include "platform/core/values.h"
#include "tests/masters/mastersfixture.h"
#include "tests/support/escalatiempo.h"

namespace cobrostest {

using masterstest::Previews;

// The text of a PDF as pdftotext reads it (with its layout: one printed line a line).
inline QString pdfTexto(const std::string& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(file), QStringLiteral("-")});
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

using documents::forms::Tf_impagados;
using masterstest::shown;

class collections : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        menu->FechaTrabajo = platform::encodeDate(2022, 3, 7);
        menu->AnoTrabajo = 2022;
    }
    // A pending sale: kind, number, client, date, sale amount, pending amount.
    void pendiente(const std::string& tipo, int numero, const std::string& cliente, platform::DateTime fecha, double total,
                   double pte)
    {
        char n[8];
        std::snprintf(n, sizeof n, "%6d", numero);
        add(dm->TB_IMPAGADOS, {{{"TIPO", tipo},
                                {"N_ALBARAN", std::string(n)},
                                {"ANO", std::string("2022")},
                                {"CLIENTE", cliente},
                                {"FECHA", fecha},
                                {"TOTAL_EU", total},
                                {"PTE_EU", pte}}});
    }
    static platform::DateTime dia(int d) { return platform::encodeDate(2022, 3, d); }

    // F9 or F8, the amount typed, Enter to leave the box and the question answered.
    void pagar(Tf_impagados& form, Qt::Key tecla, const QString& importe, Qt::Key respuesta = Qt::Key_Return)
    {
        key(form, tecla);
        ASSERT_TRUE(form.PN_PAGO->isVisible());
        ASSERT_EQ(focusName(form), "ED_IMPORTE");
        type(form, importe);
        boxes.answers.push_back(respuesta);
        key(form, Qt::Key_Return);
    }
    std::vector<std::map<std::string, std::string>> pendientes() const { return table("datos_i.dbf"); }
    std::vector<std::map<std::string, std::string>> cobrados() const { return table("datos_ip.dbf"); }
};

}  // namespace cobrostest
