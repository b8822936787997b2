/*
 * Lays buttons out in one tight row; the list overload only copies into a vector for the other.
 */
#include "platform/qt/filabotones.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace platform::qt {

namespace {
constexpr int kEspacio = 2;
}  // namespace

QHBoxLayout* FilaBotones(std::initializer_list<QPushButton*> botones)
{
    return FilaBotones(std::vector<QPushButton*>(botones));
}

QHBoxLayout* FilaBotones(const std::vector<QPushButton*>& botones)
{
    // It has no parent yet: the caller must place it in a widget or layout.
    auto* fila = new QHBoxLayout;
    fila->setSpacing(kEspacio);
    for (QPushButton* b : botones) {
        b->setStyleSheet(QStringLiteral("padding-left: 4px; padding-right: 4px;"));
        fila->addWidget(b);
    }
    return fila;
}

}  // namespace platform::qt
