#include "reports/ventasform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "masters/menu.h"

namespace reports::forms {

namespace {

QCheckBox* caja(QWidget* padre, const char* nombre, const QString& texto, bool marcada)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setChecked(marcada);
    return c;
}

void filtrarTeclas(QLineEdit* e, const QString& teclas)
{
    const QValidator* antes = e->validator();
    e->setValidator(teclas.isEmpty() ? nullptr
                                     : new QRegularExpressionValidator(
                                           QRegularExpression(QLatin1Char('[') + teclas + QStringLiteral("]*")), e));
    delete antes;
}

}  // namespace

Cajas CajasVentas(QWidget* padre, const QString& textoDesglose)
{
    auto* panel = new QWidget(padre);
    panel->setObjectName(QStringLiteral("pn_opciones"));
    Cajas c{panel, caja(panel, "desglose", textoDesglose, true),
            caja(panel, "fpagos", QStringLiteral("Desglosar por Forma de &Pago"), false),
            caja(panel, "logotipo", QStringLiteral("Sin Logotipo"), false)};
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* b : {c.desglose, c.fpagos, c.logotipo}) fila->addWidget(b);
    fila->addStretch(1);
    return c;
}

ItemSeleccion ItemVentas(const char* texto, const char* tag, TipoSeleccion tipo, const char* campo, const char* invertido)
{
    ItemSeleccion it{.texto = QString::fromUtf8(texto),
                     .tag = QString::fromLatin1(tag),
                     .tipo = tipo,
                     .campo = QString::fromLatin1(campo),
                     .invertido = QString::fromUtf8(invertido)};
    it.sinBusqueda = true;
    return it;
}

QLineEdit* CajaDigitos(QWidget* padre, const QString& nombre, int longitud)
{
    QLineEdit* e = CajaMayusculas(padre, nombre, longitud);
    filtrarTeclas(e, QStringLiteral("0-9"));
    return e;
}

void PonerCotas(ConsultaImpresa& form, TipoSeleccion tipo, const Cotas& cotas)
{
    QString desde, hasta;
    switch (tipo) {
    case TipoSeleccion::Fecha:
        desde = hasta = QString::fromStdString(platform::dateToStr(masters::Menu().FechaTrabajo));
        break;
    case TipoSeleccion::Nombre:
        desde = QStringLiteral("A") + QString(49, QLatin1Char(' '));
        hasta = QString(50, QLatin1Char('Z'));
        break;
    default:
        desde = QStringLiteral("0");
        hasta = QStringLiteral("999999");
        break;
    }
    for (QLineEdit* e : {form.EDIT1, form.EDIT2}) {
        e->setMaxLength(cotas.longitud);
        e->setFixedWidth(cotas.ancho);
        filtrarTeclas(e, cotas.teclas);
    }
    form.EDIT1->setText(desde);
    form.EDIT2->setText(hasta);
    form.EDIT1->setFocus();
}

}  // namespace reports::forms
