// The rows of the sale ticket on a Windows ticket printer, built without a screen: the
// header captions and the five lists (four columns and a style per row) of a cash and a
// credit sale, with and without discount, tax breakdown, payment and coupon.
#include <gtest/gtest.h>

#include <vector>

#include "sales/filasticketwin.h"

using namespace sales;

namespace {

struct Fila {
    QString c1, c2, c3, c4, estilo;
    bool operator==(const Fila& o) const = default;
};
void PrintTo(const Fila& f, std::ostream* os)
{
    *os << '[' << f.c1.toStdString() << '|' << f.c2.toStdString() << '|' << f.c3.toStdString() << '|' << f.c4.toStdString()
        << '|' << f.estilo.toStdString() << ']';
}

std::vector<Fila> filas(const TFilasTicketWin& f)
{
    std::vector<Fila> r;
    EXPECT_EQ(f.columna2.size(), f.columna1.size());
    EXPECT_EQ(f.columna3.size(), f.columna1.size());
    EXPECT_EQ(f.columna4.size(), f.columna1.size());
    EXPECT_EQ(f.estilos.size(), f.columna1.size());
    for (qsizetype i = 0; i < f.columna1.size(); ++i)
        r.push_back(
            {f.columna1.value(i), f.columna2.value(i), f.columna3.value(i), f.columna4.value(i), f.estilos.value(i)});
    return r;
}

const QString B = QStringLiteral(" ");
Fila blanco() { return {B, B, B, B, QStringLiteral("0")}; }
Fila texto(const char* t, const char* estilo) { return {QString::fromUtf8(t), B, B, B, QString::fromLatin1(estilo)}; }

std::string opciones(std::initializer_list<std::pair<int, char>> pos)
{
    std::string o(30, 'N');
    for (auto [p, c] : pos) o[static_cast<std::size_t>(p - 1)] = c;
    return o;
}

// A cash sale of two lines, one discounted, on the screen with its payment; the tax block
// on with IVA, and a coupon of 5 % from 30 euros.
TDatosTicketWin ventaContado()
{
    TDatosTicketWin d;
    d.credito = false;
    d.serie = QStringLiteral("FS");
    d.opciones = opciones({{13, 'P'}, {15, 'S'}});
    d.modoPrecios = "C";
    d.modoPuntos = "D";
    d.puntosPorTramo = 50000;
    d.eurosPorTramo = 300000;
    d.diasValidezVale = QStringLiteral("30");
    d.tiposIva = {210000, 100000, 40000, 0};
    d.cabeceras = {QStringLiteral("Bienvenidos"), QString(), QStringLiteral("   "), QStringLiteral(" Ofertas")};
    d.finales = {QStringLiteral("Gracias por su visita"), QString(), QString(), QString(), QStringLiteral("Vuelva pronto")};
    d.empresa = QStringLiteral("FERRETERIA LOPEZ   ");
    d.domicilio = QStringLiteral("C/ Mayor, 5");
    d.provincia = QStringLiteral("MADRID   ");
    d.cif = QStringLiteral("B12345678 ");
    d.codPostal = 8001;
    d.telefono = 915551234;
    d.empleados[2] = QStringLiteral("Lucía   ");
    d.cAlbaran = QStringLiteral("27");
    d.fecha = QStringLiteral("14/12/2026");
    d.hora = QStringLiteral("10:30:15");
    d.operador = 3;
    d.total = 34.5;
    d.netos = {28.51, 0, 0, 0};
    d.ivas = {5.99, 0, 0, 0};
    d.lineas = {{QStringLiteral("MARTILLO"), 2, 12, 9.917, 1, 22, 18.18},
                {QStringLiteral("TORNILLO 4MM"), 1, 12.5, 10.331, 0, 12.5, 10.33}};
    d.conPago = true;
    d.entrega = {QStringLiteral(" 40 "), 0, false, QString()};
    d.entrega1 = {QString(), 0, false, QString()};
    d.cambio = QStringLiteral("5,50");
    return d;
}

}  // namespace

TEST(rows, CashSaleWithDiscountTaxesPaymentAndCoupon)
{
    const TFilasTicketWin f = FilasTicketWin(ventaContado());
    EXPECT_TRUE(f.imprimir);
    EXPECT_EQ(f.titulo, QStringLiteral("Factura Simplificada"));
    const std::array<QString, 8> cabecera = {
        QStringLiteral("FERRETERIA LOPEZ"),      QStringLiteral("C/ Mayor, 5"),
        QStringLiteral("CIF : B12345678"),       QStringLiteral("CP. : 08001 MADRID"),
        QStringLiteral("TLF.: 915551234"),       QStringLiteral("Fact. Simplificada Nº FS-27"),
        QStringLiteral("14/12/2026   10:30:15"), QString()};
    EXPECT_EQ(f.cabecera, cabecera);
    const std::vector<Fila> esperadas = {
        texto("Bienvenidos", "5"),
        texto(" Ofertas", "5"),
        blanco(),
        {QStringLiteral("MARTILLO"), QStringLiteral("   2,00"), QStringLiteral("  11,00"), QStringLiteral("  22,00"),
         QStringLiteral("0")},
        {QStringLiteral("       PRECIO SIN DTO"), QString(), QStringLiteral("  12,00"), QString(), QString()},
        {QStringLiteral("TORNILLO 4MM"), QStringLiteral("   1,00"), QStringLiteral("  12,50"), QStringLiteral("  12,50"),
         QStringLiteral("0")},
        blanco(),
        blanco(),
        texto("TOTAL  :   34,50", "2"),
        blanco(),
        texto("IMPUESTOS INCLUIDOS", "4"),
        blanco(),
        texto("EFECTIVO :              40", "3"),
        texto("DEVOLUCIÓN :            5,50", "3"),
        blanco(),
        texto("DESGLOSE", "1"),
        texto("IVA %      Base Imp.     Cuota", "1"),
        texto("21,00           28,51           5,99", "1"),
        blanco(),
        texto("Gracias por su visita", "4"),
        texto("Vuelva pronto", "4"),
        blanco(),
        texto("LE ATENDIÓ Lucía", "4"),
        texto(" ", "4"),
        texto("*************************", "4"),
        texto("5 % DTO. EN SU PROXIMA COMPRA.", "4"),
        texto("VALIDEZ 30 DIAS.", "4"),
    };
    EXPECT_EQ(filas(f), esperadas);
}

// A credit sale on net prices, no discount, no header or footer texts, paid with a method of
// the table and one that is gone, older than the screen's sale or not; the tax rows by the
// regime letter; no coupon below the threshold.
TEST(rows, CreditSaleOnNetPricesAndItsVariants)
{
    TDatosTicketWin d = ventaContado();
    d.credito = true;
    d.serie = QStringLiteral("FA");
    d.modoPrecios = "N";
    d.cabeceras = {};
    d.finales = {};
    d.cliente = QStringLiteral("  TALLERES GARCIA  ");
    d.fax = 915551235;
    d.codPostal = 28001;
    d.operador = 0;
    d.total = 29.99;
    d.lineas = {{QStringLiteral("TORNILLO 4MM"), 3, 1.21, 1.0, 0, 3.63, 3.0}};
    d.netos = {3.0, 0, 10.0, 0};
    d.ivas = {0.63, 0, 0.4, 0};
    d.entrega = {QStringLiteral("20"), 2, true, QStringLiteral("TARJETA   ")};
    d.entrega1 = {QStringLiteral("9,99"), 7, false, QString()};
    d.cambio = QStringLiteral("   ");
    TFilasTicketWin f = FilasTicketWin(d);
    EXPECT_EQ(f.titulo, QStringLiteral("Fact. Simplificada"));
    EXPECT_EQ(f.cabecera[3], QStringLiteral("CP. : 28001 MADRID"));
    EXPECT_EQ(f.cabecera[4], QStringLiteral("TLF.: 915551234 / 915551235"));
    EXPECT_EQ(f.cabecera[5], QStringLiteral("Fact. Simplificada Nº FA-27"));
    EXPECT_EQ(f.cabecera[7], QStringLiteral("CLIENTE : TALLERES GARCIA"));
    std::vector<Fila> esperadas = {
        {QStringLiteral("TORNILLO 4MM"), QStringLiteral("   3,00"), QStringLiteral("   1,000"), QStringLiteral("   3,00"),
         QStringLiteral("0")},
        blanco(),
        blanco(),
        texto("TOTAL  :   29,99", "2"),
        blanco(),
        texto("IMPUESTOS INCLUIDOS", "4"),
        blanco(),
        texto("TARJETA :              20", "3"),
        texto(" ", "3"),  // a method no longer in the table
        blanco(),
        texto("DESGLOSE", "1"),
        texto("IVA %      Base Imp.     Cuota", "1"),
        texto("21,00            3,00           0,63", "1"),
        texto("4,00           10,00           0,40", "1"),  // "%4.2n": four wide already
        blanco(),
        blanco(),
        {QString(), B, B, B, QStringLiteral("4")},  // operator 0: an empty row
    };
    EXPECT_EQ(filas(f), esperadas);

    // An older sale shown again: no tendered amounts and no change.
    d.conPago = false;
    f = FilasTicketWin(d);
    for (const QString& t : f.columna1) {
        EXPECT_FALSE(t.contains(QStringLiteral("TARJETA")));
        EXPECT_FALSE(t.contains(QStringLiteral("DEVOLUCI")));
    }
    EXPECT_EQ(f.estilos.count(QStringLiteral("3")), 0);

    // The heading of the tax rows by the regime letter; none with the tax block off.
    struct Regimen {
        char letra;
        const char* cabecera;
    };
    for (const Regimen& r :
         {Regimen{'I', "IGIC %      Base Imp.     Cuota"}, Regimen{'C', "IPSI %      Base Imp.     Cuota"},
          Regimen{'N', "           Base Imp.     Cuota"}}) {
        d.opciones = opciones({{13, r.letra}, {15, 'S'}});
        f = FilasTicketWin(d);
        const qsizetype i = f.columna1.indexOf(QStringLiteral("DESGLOSE"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(f.columna1.value(i + 1), QString::fromLatin1(r.cabecera));
    }
    d.opciones = opciones({{13, 'P'}, {15, 'N'}});
    f = FilasTicketWin(d);
    EXPECT_FALSE(f.columna1.contains(QStringLiteral("DESGLOSE")));
    EXPECT_EQ(f.estilos.count(QStringLiteral("1")), 0);
}

// The coupon at exactly the threshold and not one cent below it, only in discount mode; the
// telephone line without a fax; a sale without lines prints nothing.
TEST(rows, CouponThresholdFaxAndEmptySale)
{
    struct Caso {
        const char* modo;
        double total;
        bool cupon;
    };
    for (const Caso& c : {Caso{"D", 30.00, true}, Caso{"D", 29.99, false}, Caso{"P", 30.00, false}, Caso{"D", -5, false}}) {
        TDatosTicketWin d = ventaContado();
        d.modoPuntos = c.modo;
        d.total = c.total;
        const TFilasTicketWin f = FilasTicketWin(d);
        EXPECT_EQ(f.columna1.contains(QStringLiteral("5 % DTO. EN SU PROXIMA COMPRA.")), c.cupon) << c.modo << c.total;
        EXPECT_EQ(f.columna1.contains(QStringLiteral("*************************")), c.cupon);
    }
    TDatosTicketWin d = ventaContado();
    d.fax = 0;
    EXPECT_EQ(FilasTicketWin(d).cabecera[4], QStringLiteral("TLF.: 915551234"));
    d.codPostal = 999;
    EXPECT_EQ(FilasTicketWin(d).cabecera[3], QStringLiteral("CP. :   999 MADRID"));
    d.lineas.clear();
    const TFilasTicketWin f = FilasTicketWin(d);
    EXPECT_FALSE(f.imprimir);
}
