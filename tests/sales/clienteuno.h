#pragma once
// The credit screen's client box as a new sale reaches it: "0" selected, so the client's
// number typed next replaces it.
#include <functional>

#include "tests/sales/tienda.h"

namespace salestest {

// With the box holding "0" selected, `teclear` types 1 and Enter into it: client 1 of the
// shop ("CLIENTE N") is taken without a word (no "Cliente no encontrado" as for 10) and the
// cashier goes on to the quantity.
inline void ClienteUnoSobreElCero(Tienda& t, TfVenta& v, const std::function<void()>& teclear)
{
    QCOMPARE(pv::cliente(v)->text().trimmed(), QStringLiteral("0"));
    QCOMPARE(pv::cliente(v)->selectedText().trimmed(), QStringLiteral("0"));
    QString caja;
    const auto visto = Tienda::CuandoAparezca<QMessageBox>([&caja](QMessageBox& box) {
        caja = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    teclear();
    QCOMPARE(caja, QString());
    QCOMPARE(t.dm().TB_CDTO_CAB.FieldByName("CLIENTE").AsInteger(), std::int64_t(1));
    QCOMPARE(pv::nombreCliente(v)->text().trimmed(), QStringLiteral("CLIENTE N"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
}

}  // namespace salestest
