/*
 * Shows the cash and credit sales of each seller between two dates, as a grid of amounts on one
 * page and as two bar charts on the other, and supplies the same figures for a ticket. The
 * constructor creates the labels once and keeps the sellers' ones in CTO and CDO, both indexed by
 * seller number minus one; Calcular only rewrites their texts and the bars. Preparar clears
 * totales_, Calcular stores the new result there, and DatosTicket builds the ticket from it.
 */
#include "statistics/fcajavm.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cash/ticketresumen.h"
#include "datamodel/udatos.h"
#include "platform/qt/graficobarras.h"
#include "statistics/tickettotales.h"

namespace statistics::forms {

namespace {

// The label belongs to its parent widget, so nothing here deletes it. The minimum width holds the
// column open while the label is empty, as it is until Calcular runs.
QLabel* importe(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(80);
    return l;
}

// Pads with a zero to two digits: 7 gives "07" and 12 gives "12". Object names, row texts and
// chart labels all use it.
QString nn(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

}  // namespace

// Takes seller numbers from 1 up, since 0 would give index -1. Seller 10 gets index 9, and seller
// 11 wraps round to index 0.
QColor Tf_cajavm::ColorVendedor(int vendedor)
{
    static const QColor kColores[10] = {QColor(0xFF0000), QColor(0x0000FF), QColor(0x008000), QColor(0x0000FF),
                                        QColor(0xFF00FF), QColor(0x008000), QColor(0x00FF00), QColor(0x800000),
                                        QColor(0x808000), QColor(0x800080)};
    return kColores[(vendedor - 1) % 10];
}

Tf_cajavm::Tf_cajavm(QWidget* parent)
    : TResumenTotales(QStringLiteral(" Información de la  Caja entre Fechas por Vendedores"), "Btn_Imprimirt", parent)
{
    setObjectName(QStringLiteral("f_cajavm"));
    Btn_Imprimirt = BotonImpresion();
    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("bsSkinPageControl1"));
    pag_resumen = new QWidget;
    pag_resumen->setObjectName(QStringLiteral("bsSkinTabSheet1"));
    pag_graficos = new QWidget;
    pag_graficos->setObjectName(QStringLiteral("bsSkinTabSheet2"));
    paginas->addTab(pag_resumen, QStringLiteral("Resumen"));
    paginas->addTab(pag_graficos, QStringLiteral("Gráficos"));

    // Row n: sellers n and n + 10, cash then credit; the row texts name 01 to 10 only.
    auto* rejilla = new QGridLayout(pag_resumen);
    const QString cabeceras[4] = {QStringLiteral("Fact.Simp."), QStringLiteral("Albaranes"), QStringLiteral("Fact.Simp."),
                                  QStringLiteral("Albaranes")};
    for (int c = 0; c < 4; ++c) {
        auto* t = new QLabel(cabeceras[c], pag_resumen);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rejilla->addWidget(t, 0, c + 1);
    }
    for (int v = 1; v <= kVendedores; ++v) {
        CTO[std::size_t(v - 1)] = importe(pag_resumen, QStringLiteral("CTO_") + nn(v));
        CDO[std::size_t(v - 1)] = importe(pag_resumen, QStringLiteral("CDO_") + nn(v));
    }
    // Ten rows of two sellers each, so this layout relies on kVendedores being 20.
    for (int n = 1; n <= 10; ++n) {
        rejilla->addWidget(new QLabel(nn(n) + QStringLiteral(" ..............."), pag_resumen), n, 0);
        rejilla->addWidget(CTO[std::size_t(n - 1)], n, 1);
        rejilla->addWidget(CDO[std::size_t(n - 1)], n, 2);
        // Index n + 9 is seller n + 10: row 1 shows index 10, seller 11, and row 10 shows index
        // 19, seller 20.
        rejilla->addWidget(CTO[std::size_t(n) + 9], n, 3);
        rejilla->addWidget(CDO[std::size_t(n) + 9], n, 4);
    }
    CTO_TT = importe(pag_resumen, QStringLiteral("CTO_TT"));
    CDO_TT = importe(pag_resumen, QStringLiteral("CDO_TT"));
    rejilla->addWidget(new QLabel(QStringLiteral("Total Ventas ..............."), pag_resumen), 11, 0);
    rejilla->addWidget(CTO_TT, 11, 3);
    rejilla->addWidget(CDO_TT, 11, 4);
    // The empty row 12 takes the spare height, which keeps the rows above packed at the top.
    rejilla->setRowStretch(12, 1);

    Chart1 = new platform::qt::TGraficoBarras(pag_graficos);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetTitulo(QStringLiteral("Fact.Simp."));
    Chart2 = new platform::qt::TGraficoBarras(pag_graficos);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->SetTitulo(QStringLiteral("Albaranes"));
    auto* graficos = new QVBoxLayout(pag_graficos);
    graficos->addWidget(Chart1);
    graficos->addWidget(Chart2);
    Cuerpo()->addWidget(paginas, 1);

    // The form is built even without the data module, but Calcular dereferences DM_TABLAS and so
    // needs it.
    if (datamodel::DM_TABLAS) {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        Tablas({&dm.TB_CTDO_CAB, &dm.TB_CDTO_CAB, &dm.TB_CONTROL});
    }
    VigilarTeclas();
}

QString Tf_cajavm::MensajeFechaMal() const
{
    return QStringLiteral("Error de Fecha :\rLa fecha inicial no puede ser mayor que la final.");
}

// Puts a fresh result in totales_, so that if CalcularVendedores then throws, the ticket cannot
// carry the sales of an earlier range.
bool Tf_cajavm::Preparar()
{
    totales_ = TotalesVendedores();
    return true;
}

bool Tf_cajavm::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    const TotalesVendedores t = CalcularVendedores(*datamodel::DM_TABLAS, desde, hasta);
    totales_ = t;
    std::vector<platform::qt::BarraGrafico> contado, credito;
    // Sellers with no sales get a bar too, so both charts have kVendedores bars and bar v is
    // seller v.
    for (int v = 1; v <= kVendedores; ++v) {
        const std::size_t i = std::size_t(v - 1);
        CTO[i]->setText(cash::Importe(t.contado[i].toDouble()));
        CDO[i]->setText(cash::Importe(t.credito[i].toDouble()));
        contado.push_back({nn(v), t.contado[i].toDouble(), ColorVendedor(v)});
        credito.push_back({nn(v), t.credito[i].toDouble(), ColorVendedor(v)});
    }
    CTO_TT->setText(cash::Importe(t.totalContado.toDouble()));
    CDO_TT->setText(cash::Importe(t.totalCredito.toDouble()));
    Chart1->SetBarras(std::move(contado));
    Chart2->SetBarras(std::move(credito));
    return true;
}

cash::MiembroTicket Tf_cajavm::Miembro() const { return cash::MiembroVendedoresFechas(); }

cash::TicketDatos Tf_cajavm::DatosTicket() const { return DatosTicketVendedores(totales_); }

}  // namespace statistics::forms
