#pragma once
// Driving a sale to its payment panel and reading back what the finish wrote: the payment
// methods of the shop, the stored header's payment fields and the pending-collections file.
#include <optional>

#include "tests/sales/surtido.h"
#include "tests/support/ptypair.h"

namespace salestest {

// Adds the payment methods "TARJETA" (not cash) and "VALE" (voucher) to a shop whose
// control record exists; their codes by name.
inline std::map<std::string, std::int64_t> FormasDePago(Tienda& t)
{
    auto& d = t.dm();
    d.TB_CONTROL.Open();
    d.TB_FPAGOS.Open();
    std::map<std::string, std::int64_t> codigos;
    for (auto [nombre, incrementa] : {std::pair{"TARJETA", "N"}, std::pair{"VALE", "V"}}) {
        d.TB_FPAGOS.Append();
        d.TB_FPAGOS.FieldByName("FPAGO").SetAsString(nombre);
        d.TB_FPAGOS.FieldByName("INCREMENTA").SetAsString(incrementa);
        d.TB_FPAGOS.Post();
        codigos[nombre] = d.TB_FPAGOS.FieldByName("CODIGO").AsInteger();
    }
    for (engine::TDvDbf* tabla : d.Tables()) tabla->Close();
    return codigos;
}

// From browsing to the payment panel: F2, the operator (and on the credit screen the
// client `cliente`), the lines as quantity and reference, Esc and Enter on the discount.
// The new sale's number.
inline std::int64_t HastaElCobro(TfVenta& v, const std::vector<std::pair<QString, QString>>& lineas,
                                 const QString& cliente = QStringLiteral("0"))
{
    Tienda::Tecla(v, Qt::Key_F2);
    Teclear(QString());
    if (pv::cliente(v)) {
        pv::cliente(v)->selectAll();
        Teclear(cliente);
    }
    const std::int64_t venta = v.VentaEnCurso();
    for (const auto& [cantidad, referencia] : lineas) {
        pv::cantidad(v)->selectAll();
        Teclear(cantidad);
        Teclear(referencia);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return venta;
}

// Tickets printed by themselves while a sale is paid and finished, every switch on but red
// and the tax block with them, on the socat pty `ticket` as COM10.
inline void TicketAlCobrar(shell::TfMenu& m, const testsupport::PtyPair& ticket)
{
    m.OpcionesGenerales.Poner(shell::Opcion::ImpresionAutomatica, 'S');
    m.OpcionesGenerales.Poner(shell::Opcion::DesgloseIva, 'S');
    m.ConfigImpresion = "SSSSSSSSSSSSSSSSSS5NS";
    m.PtoTicket = "COM10";
    m.DispositivosPuerto = {{"COM10", ticket.device()}};
}

// Types into the focused payment box, over what it shows, and presses Enter.
inline void Pagar(const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->selectAll();
    Teclear(texto);
}

// A stored header's payment fields.
struct Pago {
    std::int64_t fcobro = -1, fcobro1 = -1;
    double entrega = -1, entrega1 = -1, total = 0;
    std::string incrementa, increment1;
    std::map<std::string, std::string> resto;  // every other field's text
};

inline Pago PagoGuardado(Tienda& t, const char* fichero, std::int64_t venta)
{
    engine::TDvDbf cab;
    cab.SetDbfFileName(t.anoDir() + "/" + fichero);
    cab.Open();
    Pago p;
    for (cab.First(); !cab.Eof(); cab.Next()) {
        if (cab.FieldByName("N_ALBARAN").AsInteger() != venta) continue;
        p.fcobro = cab.FieldByName("FCOBRO").AsInteger();
        p.fcobro1 = cab.FieldByName("FCOBRO1").AsInteger();
        p.entrega = cab.FieldByName("ENTREGA").AsFloat();
        p.entrega1 = cab.FieldByName("ENTREGA1").AsFloat();
        p.incrementa = cab.FieldByName("INCREMENTA").AsString();
        p.increment1 = cab.FieldByName("INCREMENT1").AsString();
        p.total = cab.FieldByName("TOTAL_EU").AsFloat();
        for (int i = 0; i < cab.FieldCount(); ++i) {
            const std::string n = cab.GetField(i).FieldName();
            if (n == "FCOBRO" || n == "FCOBRO1" || n == "ENTREGA" || n == "ENTREGA1" || n == "INCREMENTA" ||
                n == "INCREMENT1")
                continue;
            p.resto[n] = cab.GetField(i).AsString();
        }
    }
    cab.Close();
    return p;
}

// One record of datos_i.dbf, its fields as stored.
struct Pendiente {
    std::string tipo, numero, ano, cliente, fecha;
    double pte = 0, total = 0;
};

// The records of datos_i.dbf not marked deleted, each field's bytes as the file holds
// them (text fields with their blanks, dates as yyyymmdd, numbers right-aligned).
inline std::vector<std::map<std::string, std::string>> RegistrosCrudos(const std::string& ruta)
{
    std::vector<std::map<std::string, std::string>> r;
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return r;
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t i) {
        return std::size_t(static_cast<unsigned char>(b[i])) | std::size_t(static_cast<unsigned char>(b[i + 1])) << 8;
    };
    const std::size_t registros = std::size_t(static_cast<unsigned char>(b[4])) |
                                  std::size_t(static_cast<unsigned char>(b[5])) << 8 |
                                  std::size_t(static_cast<unsigned char>(b[6])) << 16;
    const std::size_t cabecera = u16(8), longitud = u16(10);
    std::vector<std::pair<std::string, std::size_t>> campos;
    for (std::size_t d = 32; d + 32 <= cabecera && b[d] != '\x0d'; d += 32)
        campos.emplace_back(std::string(b.c_str() + d), static_cast<unsigned char>(b[d + 16]));
    for (std::size_t n = 0; n < registros; ++n) {
        const std::size_t inicio = cabecera + n * longitud;
        if (inicio + longitud > b.size() || b[inicio] == '*') continue;
        std::map<std::string, std::string> reg;
        std::size_t pos = inicio + 1;
        for (const auto& [nombre, ancho] : campos) {
            reg[nombre] = b.substr(pos, ancho);
            pos += ancho;
        }
        r.push_back(reg);
    }
    return r;
}

inline std::vector<Pendiente> Pendientes(Tienda& t)
{
    std::vector<Pendiente> r;
    for (auto& reg : RegistrosCrudos(t.menu->DirDatos + "/datos_i.dbf"))
        r.push_back({reg["TIPO"], reg["N_ALBARAN"], reg["ANO"], reg["CLIENTE"], reg["FECHA"], std::stod(reg["PTE_EU"]),
                     std::stod(reg["TOTAL_EU"])});
    return r;
}

// A fixed-width text field's value as stored: `texto` padded with blanks.
inline std::string Relleno(const std::string& texto, std::size_t ancho)
{
    std::string s = texto;
    s.resize(ancho, ' ');
    return s;
}

}  // namespace salestest
