// Esc and a click on the sale's total: what each does by the focus's role, the notice of a
// reference that does not exist, the mode and the payment panel.
#include <gtest/gtest.h>

#include "sales/gestosalida.h"

using sales::ActoSalida;
using sales::GestoSalida;
using sales::RolFoco;

namespace {

constexpr GestoSalida kEsc = GestoSalida::Escape;
constexpr GestoSalida kClic = GestoSalida::ClicTotal;

struct Caso {
    GestoSalida gesto;
    RolFoco foco;
    bool aviso, consulta, edicion, cobro;
    ActoSalida acto;
};

void Comprobar(const Caso& c)
{
    EXPECT_EQ(sales::ActoDeSalida(c.gesto, {c.foco, c.aviso, c.consulta, c.edicion, c.cobro}), c.acto)
        << (c.gesto == kEsc ? "Esc" : "click") << " focus " << static_cast<int>(c.foco) << " notice " << c.aviso
        << " browsing " << c.consulta << " entering " << c.edicion << " payment " << c.cobro;
}

}  // namespace

TEST(leavinggesture, BrowsingClosesTheScreenWhateverHasTheFocus)
{
    for (const GestoSalida g : {kEsc, kClic})
        for (const RolFoco f :
             {RolFoco::Referencia, RolFoco::Linea, RolFoco::Operador, RolFoco::DescuentoVenta, RolFoco::Otro})
            Comprobar({g, f, false, true, false, false, ActoSalida::Cerrar});
}

TEST(leavinggesture, EscInThePaymentPanelIsThePanels)
{
    for (const RolFoco f : {RolFoco::Referencia, RolFoco::Linea, RolFoco::Operador, RolFoco::DescuentoVenta, RolFoco::Otro})
        for (const bool edicion : {true, false}) Comprobar({kEsc, f, false, false, edicion, true, ActoSalida::Cobro});
    // The click reads no payment panel: it goes on by the focus.
    Comprobar({kClic, RolFoco::Otro, false, false, true, true, ActoSalida::Nada});
    Comprobar({kClic, RolFoco::Linea, false, false, false, true, ActoSalida::ACantidad});
    Comprobar({kClic, RolFoco::DescuentoVenta, false, false, true, true, ActoSalida::SalirDescuento});
}

TEST(leavinggesture, TheNoticeOnTheReference)
{
    // Esc takes the notice away; the click only silences it.
    Comprobar({kEsc, RolFoco::Referencia, true, false, true, false, ActoSalida::QuitarAviso});
    Comprobar({kClic, RolFoco::Referencia, true, false, true, false, ActoSalida::CallarAviso});
    Comprobar({kClic, RolFoco::Referencia, true, false, false, false, ActoSalida::CallarAviso});
    // With the notice up, another line box ends line entry as a box outside the line does.
    Comprobar({kEsc, RolFoco::Linea, true, false, true, false, ActoSalida::DescartarYTerminar});
    Comprobar({kClic, RolFoco::Linea, true, false, true, false, ActoSalida::CancelarYTerminar});
    Comprobar({kEsc, RolFoco::Linea, true, false, false, false, ActoSalida::Nada});
}

TEST(leavinggesture, TheLineBoxesGoBackToTheQuantity)
{
    for (const GestoSalida g : {kEsc, kClic})
        for (const RolFoco f : {RolFoco::Referencia, RolFoco::Linea})
            for (const bool edicion : {true, false}) Comprobar({g, f, false, false, edicion, false, ActoSalida::ACantidad});
}

TEST(leavinggesture, EscInTheOperatorGivesTheSaleUp)
{
    Comprobar({kEsc, RolFoco::Operador, false, false, true, false, ActoSalida::Abandonar});
    Comprobar({kEsc, RolFoco::Operador, true, false, false, false, ActoSalida::Abandonar});
    // The click there ends line entry as anywhere else.
    Comprobar({kClic, RolFoco::Operador, false, false, true, false, ActoSalida::CancelarYTerminar});
    Comprobar({kClic, RolFoco::Operador, false, false, false, false, ActoSalida::Nada});
}

TEST(leavinggesture, TheWholeSalesDiscount)
{
    // Esc there gives up the line being typed and the box keeps the focus; the click takes the
    // discount as it stands.
    Comprobar({kEsc, RolFoco::DescuentoVenta, false, false, true, false, ActoSalida::Descartar});
    Comprobar({kEsc, RolFoco::DescuentoVenta, false, false, false, false, ActoSalida::Nada});
    Comprobar({kClic, RolFoco::DescuentoVenta, false, false, true, false, ActoSalida::SalirDescuento});
    Comprobar({kClic, RolFoco::DescuentoVenta, true, false, false, false, ActoSalida::SalirDescuento});
}

TEST(leavinggesture, ElsewhereLineEntryEndsOnlyWhileASaleIsEntered)
{
    Comprobar({kEsc, RolFoco::Otro, false, false, true, false, ActoSalida::DescartarYTerminar});
    Comprobar({kClic, RolFoco::Otro, false, false, true, false, ActoSalida::CancelarYTerminar});
    Comprobar({kEsc, RolFoco::Otro, true, false, true, false, ActoSalida::DescartarYTerminar});
    // Only the payment of a stored sale: nothing.
    for (const GestoSalida g : {kEsc, kClic}) Comprobar({g, RolFoco::Otro, false, false, false, false, ActoSalida::Nada});
}
