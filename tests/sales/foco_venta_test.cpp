/*
 * Checks the two focus rules of the sale's boxes by plain calls, without a window: EntraEnCaja for
 * gaining the focus and SaleDeCaja for losing it. Both are tried with every combination of their
 * flags, over two groups of focus reasons.
 */
#include <gtest/gtest.h>

#include "sales/focoventa.h"

namespace {

constexpr Qt::FocusReason kMovidas[] = {Qt::MouseFocusReason,    Qt::TabFocusReason,     Qt::BacktabFocusReason,
                                        Qt::ShortcutFocusReason, Qt::MenuBarFocusReason, Qt::OtherFocusReason};
// Reasons Qt gives when a window or popup changes, not when the user picks another box.
constexpr Qt::FocusReason kVueltas[] = {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason};

}  // namespace

TEST(saleFocus, aBoxTheCashierMovesToIsAlwaysEntered)
{
    for (Qt::FocusReason r : kMovidas)
        for (bool enManejador : {false, true})
            for (bool yaEntrada : {false, true}) EXPECT_TRUE(sales::EntraEnCaja(r, enManejador, yaEntrada)) << r;
}

TEST(saleFocus, theWindowComingBackEntersOnlyAnotherBoxOutsideAHandler)
{
    // Of the four combinations just one enters: no handler running and the box not yet entered.
    const struct {
        bool enManejador, yaEntrada, entra;
    } casos[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    for (Qt::FocusReason r : kVueltas)
        for (const auto& c : casos)
            EXPECT_EQ(sales::EntraEnCaja(r, c.enManejador, c.yaEntrada), c.entra)
                << r << " " << c.enManejador << " " << c.yaEntrada;
}

TEST(saleFocus, onlyTheBoxEnteredIsLeftAndNotForAnotherWindow)
{
    for (Qt::FocusReason r : kMovidas) {
        EXPECT_TRUE(sales::SaleDeCaja(r, true)) << r;
        EXPECT_FALSE(sales::SaleDeCaja(r, false)) << r;
    }
    for (Qt::FocusReason r : kVueltas)
        for (bool entrada : {false, true}) EXPECT_FALSE(sales::SaleDeCaja(r, entrada)) << r;
}
