#pragma once
// The loyalty points' tests (masters.points.*): a shop whose clients carry cards and
// balances, and the steps a person takes on the points forms.
#include <QAbstractItemModel>
#include <QLineEdit>

#include "masters/feclientes1.h"
#include "masters/ffapuntos.h"
#include "masters/ffpuntos.h"
#include "platform/qt/dbgrid.h"
#include "tests/masters/mastersfixture.h"

namespace masterstest {

inline constexpr const char* kTarjeta = "1000000000001";

class points : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        add(dm->TB_CLIENTES, {{{"CODIGO", 5},
                               {"NOMBRE", "LUIS"},
                               {"NIF", "12345678Z"},
                               {"LOCALIDAD", "CADIZ"},
                               {"IDEM_PTOS", kTarjeta},
                               {"PUNTOS", 100}},
                              {{"CODIGO", 6}, {"NOMBRE", "ANA"}, {"IDEM_PTOS", "1000000000002"}, {"PUNTOS", 2000}},
                              {{"CODIGO", 7}, {"NOMBRE", "PEDRO"}, {"IDEM_PTOS", "1000000000003"}, {"PUNTOS", 2500}},
                              {{"CODIGO", 8}, {"NOMBRE", "MARIA"}, {"PUNTOS", 3100}},
                              {{"CODIGO", 9}, {"NOMBRE", "JUAN"}, {"PUNTOS", 1999}}});
    }
    std::string balance(const std::string& codigo) const
    {
        for (const auto& r : table("datos_c.dbf"))
            if (r.at("CODIGO") == codigo) return r.at("PUNTOS");
        return "<none>";
    }

    // The points a sale earns, as the sale screen sets the form: amounts in ten-thousandths.
    static void sale(masters::forms::TF_APuntos& form, std::int64_t importe, std::int64_t euros, std::int64_t puntos)
    {
        form.Importe = importe;
        form.EurosPorTramo = euros;
        form.PuntosPorTramo = puntos;
    }
    static void card(masters::forms::TF_APuntos& form, const QString& tarjeta)
    {
        type(form, tarjeta);
        key(form, Qt::Key_Return);
    }
    static void plus(masters::forms::TF_APuntos& form) { key(form, Qt::Key_Plus, Qt::KeypadModifier); }
    static QStringList pointBoxes(const masters::forms::TF_APuntos& form)
    {
        return {form.ED_PUNTOS->text(), form.ED_ANADIR->text(), form.ED_RESTANTES->text()};
    }

    // Spending: the client chosen in the search window by its card (none: Esc there).
    static void pick(masters::forms::TF_Puntos& form, const QString& card);
    // The codes of the clients the list's grid shows, in its order.
    static QStringList gridCodes(masters::forms::TFE_Clientes1& form)
    {
        QStringList codes;
        QAbstractItemModel* m = form.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) codes << m->index(r, 1).data().toString().trimmed();
        return codes;
    }
};

}  // namespace masterstest
