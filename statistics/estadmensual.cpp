/*
 * Draws twelve monthly sums as bars, writes a total under them and lays out the window that
 * derived forms extend. F5 runs a fixed sequence in Btn_aceptarClick: ask PuedeSumar, call the
 * hook before, compute with Sumar, show the result, call the hook after. Derived forms supply
 * Sumar and the hooks, and place their own controls in the two layouts the constructor creates.
 */
#include "statistics/estadmensual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "cash/ticketresumen.h"
#include "datamodel/opciones.h"
#include "platform/core/exceptions.h"
#include "platform/qt/graficobarras.h"
#include "shell/fmenu.h"
#include "statistics/botonresumen.h"
#include "statistics/ventanagraficos.h"

namespace statistics::forms {

namespace {

struct Mes {
    const char* etiqueta;
    // Plain 0xRRGGBB: QColor ignores the alpha byte of a QRgb, so the bar is opaque although that
    // byte is zero.
    QRgb color;
};

// The sixteen standard colour names: red, blue, green, blue, fuchsia, green, lime, maroon,
// olive, purple, silver, teal.
constexpr Mes kMeses[12] = {{"Enero", 0xFF0000}, {"Febr.", 0x0000FF},  {"Marzo", 0x008000}, {"Abril", 0x0000FF},
                            {"Mayo", 0xFF00FF},  {"Junio", 0x008000},  {"Julio", 0x00FF00}, {"Agosto", 0x800000},
                            {"Sept.", 0x808000}, {"Octub.", 0x800080}, {"Nov.", 0xC0C0C0},  {"Dic.", 0x008080}};

}  // namespace

TEstadMensual::TEstadMensual(const QString& caption, const QString& titulo, const QString& prefijo, QWidget* parent)
    : TFormBase(parent), prefijo_(prefijo)
{
    setWindowTitle(caption);
    Chart1 = new platform::qt::TGraficoBarras(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetTitulo(titulo);
    Chart1->SetMarcas(false);
    lb_total = new QLabel(this);
    lb_total->setObjectName(QStringLiteral("lb_total"));
    lb_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = lb_total->font();
    negrita.setBold(true);
    lb_total->setFont(negrita);
    Btn_aceptar = BotonResumen(this, "Btn_aceptar", "F5", "Calcular las estadísticas");
    Btn_salir = BotonResumen(this, "Btn_salir", "Esc", "Salir");
    connect(Btn_aceptar, &QPushButton::clicked, this, [this] { Btn_aceptarClick(); });
    connect(Btn_salir, &QPushButton::clicked, this, [this] { Btn_salirClick(); });

    auto* todo = new QVBoxLayout(this);
    // Created here, so a derived constructor can already fill Cabeza() and Botones() in its body.
    cabeza_ = new QVBoxLayout;
    todo->addLayout(cabeza_);
    todo->addWidget(Chart1, 1);
    todo->addWidget(lb_total);
    botones_ = new QHBoxLayout;
    // The stretch goes in first: buttons added after it stay at the right, and one that a derived
    // form inserts at position 0 lands at the left edge.
    botones_->addStretch();
    botones_->addWidget(Btn_aceptar);
    botones_->addWidget(Btn_salir);
    todo->addLayout(botones_);
    resize(kVentanaGraficos);
}

void TEstadMensual::Btn_aceptarClick()
{
    if (!PuedeSumar()) return;
    AntesDeSumar();
    SumasMensuales s;
    // The sums go into a local, so when Sumar throws neither the bars nor the total are touched.
    // DespuesDeSumar still runs then, and can undo what AntesDeSumar did.
    const bool hecho = platform::guarded([&] { s = Sumar(); });
    if (hecho) Mostrar(s);
    DespuesDeSumar();
}

void TEstadMensual::Limpiar()
{
    Chart1->Limpiar();
    lb_total->clear();
}

void TEstadMensual::Mostrar(const SumasMensuales& s)
{
    std::vector<platform::qt::BarraGrafico> barras;
    // Index 0 is January: s.meses[3] goes with the label "Abril".
    for (std::size_t m = 0; m < 12; ++m)
        barras.push_back({QString::fromUtf8(kMeses[m].etiqueta), s.meses[m].toDouble(), QColor(kMeses[m].color)});
    Chart1->SetBarras(std::move(barras));
    std::string palabra;
    // Any other value of the option leaves the label as it was.
    if (shell::fMenu && datamodel::PalabraMoneda(shell::fMenu->OpcionesGenerales.En(datamodel::Opcion::Moneda), palabra))
        lb_total->setText(prefijo_ + cash::Importe(s.total.toDouble()) + QString::fromStdString(palabra));
}

}  // namespace statistics::forms
