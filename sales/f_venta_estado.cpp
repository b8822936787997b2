// Captions that follow the settings, and the status texts of the shown sale.
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/qt/dbgrid.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

// A rate held as percent x 10,000 written as a plain number: no trailing zeros, a comma
// before the decimals (21 -> "21", 10.5 -> "10,5").
QString tasa(std::int64_t porDiezMil)
{
    const bool negativa = porDiezMil < 0;
    const std::int64_t v = negativa ? -porDiezMil : porDiezMil;
    QString texto = QString::number(v / 10000);
    QString decimales = QStringLiteral("%1").arg(v % 10000, 4, 10, QLatin1Char('0'));
    while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    if (!decimales.isEmpty()) texto += QLatin1Char(',') + decimales;
    return negativa ? QLatin1Char('-') + texto : texto;
}

}  // namespace

void TfVenta::Titulo() { setWindowTitle(menu_.ModoPrecios == "C" ? tipo_.tituloIncluidos : tipo_.tituloNetos); }

void TfVenta::TitulosImpuestos()
{
    QString palabra;
    switch (menu_.OpcionesGenerales.En(shell::Opcion::Impuesto)) {
    case 'P': palabra = QStringLiteral("Iva "); break;
    case 'C': palabra = QStringLiteral("IPSI "); break;
    case 'I': palabra = QStringLiteral("IGIC "); break;
    default: break;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const QString t = tasa(menu_.TiposIva[i]) + QLatin1Char('%');
        lb_neto[i]->setText(QStringLiteral("Neto ") + t);
        // Another tax regime keeps the design captions.
        if (!palabra.isEmpty()) lb_iva[i]->setText(palabra + t);
    }
}

void TfVenta::ColumnasBuscaArticulos()
{
    const bool tallas = menu_.OpcionesGenerales.Si(shell::Opcion::TallasColores);
    const bool referencia = menu_.OpcionesGenerales.En(shell::Opcion::Busqueda) == 'R';
    const ColumnaArticulo ref{QStringLiteral("REFERENCIA"), QStringLiteral("Referencia"), QStringLiteral("R"),
                              QStringLiteral("Datos_2"), 100};
    const ColumnaArticulo desc{QStringLiteral("DESCRIPCIO"), QStringLiteral("Descripción"), QStringLiteral("C"),
                               QStringLiteral("Datos_3"), tallas ? 390 : 517};
    const ColumnaArticulo talla{QStringLiteral("TALLA"), QStringLiteral("Talla"), QStringLiteral("C"), QString(), 57};
    const ColumnaArticulo color{QStringLiteral("COLOR"), QStringLiteral("Color"), QStringLiteral("C"), QString(), 70};
    const ColumnaArticulo codigo{QStringLiteral("CODIGO"), QStringLiteral("Código"), QStringLiteral("N"),
                                 QStringLiteral("Datos_1"), 75};
    columnasArticulos_.clear();
    if (referencia) columnasArticulos_ = {ref, desc};
    else columnasArticulos_ = {desc, ref};
    if (tallas) {
        columnasArticulos_.push_back(talla);
        columnasArticulos_.push_back(color);
    }
    columnasArticulos_.push_back(codigo);
}

void TfVenta::ColumnasPrecio()
{
    const bool incluidos = menu_.ModoPrecios == "C";
    CDBEdit4->SetDataField(incluidos ? "PVP" : "PVPN");
    CDBEdit5->SetDataField(incluidos ? "IMPORTE" : "IMPORTEN");
    p_datos->SetColumns({
        {"CANTIDAD", QStringLiteral("Uds.")},
        {"REFERENCIA", QStringLiteral("Referencia")},
        {"DESCRIPCIO", QStringLiteral("Artículo")},
        {incluidos ? "PVP" : "PVPN", incluidos ? QStringLiteral("PVP") : QStringLiteral("PVP(Neto)")},
        {"DTO", QStringLiteral("Dto.")},
        {incluidos ? "IMPORTE" : "IMPORTEN", incluidos ? QStringLiteral("Total") : QStringLiteral("Total(Neto)")},
        {"OFERTA", QStringLiteral("*")},
    });
}

void TfVenta::Estado(const QString& texto) { statusp_1->setText(texto); }

void TfVenta::CabeceraCambiada()
{
    if (!tablasAbiertas_ || !cab_.Active()) return;
    statusp_0->setText(tipo_.prefijoPosicion + RecNoLabel1->text());
    if (pn_exento) pn_exento->setVisible(cab_.FieldByName("exento").AsString() == "S");
    if (ModoVenta == QLatin1String("Consulta")) {
        const std::string factura = cab_.FieldByName("FACTURA").AsString();
        btn_factura->setVisible(factura.find_first_not_of(' ') == std::string::npos);
    }
}

}  // namespace sales::forms

namespace sales::forms {

void TfVenta::ModoEdicion()
{
    ModoVenta = QStringLiteral("Edicion");
    setMode(Mode::Edicion);
    Panel2->setEnabled(true);
    pn_op1->setEnabled(true);
    Panel1->show();
    Panel1->setEnabled(true);
    pn_total->hide();
    DTO->setReadOnly(false);
    dtoPendiente_ = false;
    BTN_BORRAFAC->show();
    DT_DET.SetAutoEdit(true);
    for (QPushButton* b : {Btn_Busca, btn_insertar, btn_factura, Btn_borrar, Btn_modificar, btn_cliente, Btn_Imprimir_t,
                           Btn_Imprimir_t_copia, Btn_Imprimir_tr, btn_dev, Btn_Imprimir_A})
        b->hide();
}

void TfVenta::ModoConsulta()
{
    // The looping alert sound belongs to line entry; nothing plays while browsing.
    ModoVenta = QStringLiteral("Consulta");
    setMode(Mode::Consulta);
    pn_Ref->hide();
    Panel1->hide();
    Panel2->setEnabled(false);
    pn_op1->setEnabled(false);
    DT_DET.SetAutoEdit(false);
    BTN_BORRAFAC->hide();
    // The calendar belongs to a modification: the next sale, new or changed, starts without it.
    btn_calendario->hide();
    bsSkinMonthCalendar1->hide();
    for (QPushButton* b : {Btn_Busca, btn_insertar, btn_factura, btn_cliente, Btn_Imprimir_t, Btn_Imprimir_t_copia,
                           Btn_Imprimir_tr, btn_dev, Btn_Imprimir_A})
        b->show();
    const bool sinF3F4 = menu_.Restringido && menu_.NivelSeguridad == 5;
    Btn_borrar->setVisible(!sinF3F4);
    Btn_modificar->setVisible(!sinF3F4);
    CabeceraCambiada();
}

}  // namespace sales::forms
