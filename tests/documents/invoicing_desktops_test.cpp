// Invoices of delivery notes made on two desktops at once: the numbers proposed may be the
// same, the numbers stored never are, a note stamped on one desktop is refused on the
// other, and every note ends with the number its invoice was stored with. A post refused
// by the control record's lock writes nothing and leaves the invoice being made.
#include <set>

#include "tests/documents/facturafixture.h"

namespace facturatest {

namespace {

std::string otro(const std::string& respuesta, const std::string& prefijo)
{
    return respuesta.rfind(prefijo, 0) == 0 ? respuesta.substr(prefijo.size()) : "<" + respuesta + ">";
}

}  // namespace

TEST_F(invoicing, twoDesktopsStoreDifferentNumbersAndRestampTheirNotes)
{
    notas({{101, 2, 10, 2.1}, {102, 2, 20, 4.2}, {103, 1, 30, 6.3}, {104, 1, 40, 8.4}});
    testsupport::ProgramSession other({VENDARO_FACTURAPROBE, menu->DirDatos, std::to_string(kAno)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("new"), "proposed 16");
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("2"), {QStringLiteral("101"), QStringLiteral("102")});
    EXPECT_EQ(form.FACTURA->text(), "16");  // the same proposal on both desktops
    ASSERT_EQ(other.ask("add 103"), "marked");
    // Each desktop refuses what the other stamped.
    type(form, QStringLiteral("103"));
    key(form, Qt::Key_Return);
    EXPECT_EQ(boxes.texts().back(), shown("Albarán Facturado :\rEste albaran ya ha sido facturado."));
    EXPECT_EQ(other.ask("add 101"), "invoiced");
    ASSERT_EQ(other.ask("accept"), "stored 16");
    key(form, Qt::Key_F5);
    EXPECT_EQ(form.ModoFactura, "Consulta");
    EXPECT_EQ(form.FACTURA->text(), "17");
    std::map<std::string, std::string> porNumero;
    for (const Row& f : facturas()) porNumero[f.at("FACTURA")] = f.at("C_CLIENTE") + " " + f.at("IMPORTE_EU");
    EXPECT_EQ(porNumero, (std::map<std::string, std::string>{{"16", "0 30.00"}, {"17", "2 30.00"}}));
    // The form's notes, stamped with the proposal 16, now carry the number stored, 17.
    EXPECT_EQ(enlaces(),
              (std::map<std::string, std::string>{{"101", "17/S"}, {"102", "17/S"}, {"103", "16/S"}, {"104", "/N"}}));
    EXPECT_EQ(counter("N_FACT_CR"), "17");
}

TEST_F(invoicing, desktopsPostingTogetherNeverShareANumber)
{
    constexpr int kRondas = 3;
    std::vector<Nota> todas;
    for (int n = 1; n <= 4 * kRondas; ++n) todas.push_back({100 + n, 1, 10.0 * n, 2.1 * n});
    notas(todas);
    testsupport::ProgramSession a({VENDARO_FACTURAPROBE, menu->DirDatos, std::to_string(kAno)});
    testsupport::ProgramSession b({VENDARO_FACTURAPROBE, menu->DirDatos, std::to_string(kAno)});
    ASSERT_EQ(a.next(), "ready");
    ASSERT_EQ(b.next(), "ready");
    std::map<std::string, std::string> esperado;  // note -> the number its invoice was stored with
    std::set<std::string> guardados;
    int nota = 101;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE(ronda);
        const std::string propuestaA = otro(a.ask("new"), "proposed ");
        const std::string propuestaB = otro(b.ask("new"), "proposed ");
        EXPECT_EQ(propuestaA, propuestaB);
        const int a1 = nota++, a2 = nota++, b1 = nota++, b2 = nota++;
        for (int n : {a1, a2}) ASSERT_EQ(a.ask("add " + std::to_string(n)), "marked");
        for (int n : {b1, b2}) ASSERT_EQ(b.ask("add " + std::to_string(n)), "marked");
        // Both are held at the release byte and then accept at once.
        a.tell("waitaccept");
        b.tell("waitaccept");
        a.release();
        b.release();
        const std::string guardadoA = otro(a.next(), "stored ");
        const std::string guardadoB = otro(b.next(), "stored ");
        EXPECT_NE(guardadoA, guardadoB);
        guardados.insert(guardadoA);
        guardados.insert(guardadoB);
        for (int n : {a1, a2}) esperado[std::to_string(n)] = guardadoA + "/S";
        for (int n : {b1, b2}) esperado[std::to_string(n)] = guardadoB + "/S";
    }
    EXPECT_EQ(guardados.size(), static_cast<std::size_t>(2 * kRondas));
    EXPECT_EQ(enlaces(), esperado);
    std::set<std::string> enTabla;
    for (const Row& f : facturas()) enTabla.insert(f.at("FACTURA"));
    EXPECT_EQ(enTabla, guardados);
    EXPECT_EQ(counter("N_FACT_CR"), std::to_string(15 + 2 * kRondas));
}

TEST_F(invoicing, aPostRefusedByTheControlRecordsLockLeavesTheInvoiceBeingMade)
{
    notas({{103, 1, 30, 6.3}});
    testsupport::ProgramSession other({VENDARO_FACTURAPROBE, menu->DirDatos, std::to_string(kAno)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lockcontrol"), "locked");
    TF_FCDTO form;
    showActive(form);
    nuevaCon(form, QStringLiteral("1"), {QStringLiteral("103")});
    key(form, Qt::Key_F5);
    ASSERT_FALSE(engineNotices.empty());
    EXPECT_NE(engineNotices.back().find("Lock failed"), std::string::npos) << engineNotices.back();
    EXPECT_EQ(boxes.texts().back(),
              shown("Factura no grabada :\rOtro puesto tiene bloqueado un registro que necesita.\rPulse F5 para "
                    "intentarlo de nuevo o F6 para cancelarla."));
    // Nothing written, nothing taken: still editing with its note.
    EXPECT_EQ(form.ModoFactura, "Edicion");
    EXPECT_EQ(lista(form.seleccion), QStringList{"103"});
    EXPECT_TRUE(facturas().empty());
    EXPECT_EQ(counter("N_FACT_CR"), "15");
    EXPECT_EQ(enlaces()["103"], "16/S");
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    key(form, Qt::Key_F5);
    EXPECT_EQ(form.ModoFactura, "Consulta");
    ASSERT_EQ(facturas().size(), 1u);
    EXPECT_EQ(facturas()[0].at("FACTURA"), "16");
    EXPECT_EQ(enlaces()["103"], "16/S");
}

}  // namespace facturatest
