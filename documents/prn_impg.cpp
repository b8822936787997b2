/*
 * Configures two variants of one collections listing, each with its own table, date field, amount
 * columns and sum, and hands the finished report to the caller, who owns it.
 */
#include "documents/prn_impg.h"

namespace documents::forms {

std::unique_ptr<TListadoCobros> Tprn_impagados(engine::TDvDbf& pendientes)
{
    ColumnasCobros c;
    c.tabla = QStringLiteral("TB_IMPAGADOS");
    c.titulo = QStringLiteral("Relación de Ventas  Pendientes de Cobro");
    c.fecha = QStringLiteral("FECHA");
    c.tituloFecha = QStringLiteral("Fecha");
    c.importe1 = QStringLiteral("TOTAL_EU");
    c.titulo1 = QStringLiteral("Imp.Total");
    c.importe2 = QStringLiteral("PTE_EU");
    c.titulo2 = QStringLiteral("Pte.Pago");
    // The sum uses the field of the second amount column: a sale of 100 with 40 pending adds 40,
    // not 100.
    c.suma = QStringLiteral("SUM(TB_IMPAGADOS.PTE_eu)");
    c.sumaEnQuinta = true;
    return std::make_unique<TListadoCobros>(pendientes, QStringLiteral("Relación de Impagados"), c);
}

std::unique_ptr<TListadoCobros> Tprn_pagados(engine::TDvDbf& cobrados)
{
    ColumnasCobros c;
    c.tabla = QStringLiteral("TB_PAGADOS");
    c.titulo = QStringLiteral("Relación Pendientes  Cobrados");
    c.fecha = QStringLiteral("FECHA_C");
    c.tituloFecha = QStringLiteral("Fecha");
    // The amounts swap places against the pending list, so the collected figure is again the
    // second column and the one summed.
    c.importe1 = QStringLiteral("PTE_EU");
    c.titulo1 = QStringLiteral("Pendiente");
    c.importe2 = QStringLiteral("TOTAL_EU");
    c.titulo2 = QStringLiteral("Cobrado");
    c.suma = QStringLiteral("SUM(TB_PAGADOS.Total_eu)");
    c.sumaEnQuinta = true;
    return std::make_unique<TListadoCobros>(cobrados, QStringLiteral("Relación de Cobros realizados"), c);
}

}  // namespace documents::forms
