/*
 * Supplies the pieces that the sales-summary forms assemble: option boxes, selection items, digit
 * boxes, bounds and searches. PonerCotas prepares the form's two edit boxes for a way of
 * selecting, replacing size, key filter and text together. BuscarEnCota runs a search built by
 * Busqueda or BusquedaClientes and copies the value chosen into one of those bounds. The work date
 * and the data folder come from the shared menu at the moment of each call.
 */
#include "reports/ventasform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "datamodel/fbusca1.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"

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
    // A line edit does not delete the validator it is replacing, so the old one is kept here and
    // deleted once the new one is in. Otherwise each change of selection would leave one more
    // child on the box. The box's validator must therefore belong to it alone.
    const QValidator* antes = e->validator();
    // The class is repeated with *, so an empty box is valid too and its last character can be
    // deleted: "0-9" becomes [0-9]*.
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
    // The braces fill Cajas in member order, so these calls must follow the order of its
    // declaration.
    Cajas c{panel, caja(panel, "desglose", textoDesglose, true),
            caja(panel, "fpagos", QStringLiteral("Desglosar por Forma de &Pago"), false),
            caja(panel, "logotipo", QStringLiteral("Sin Logotipo"), false)};
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* b : {c.desglose, c.fpagos, c.logotipo}) fila->addWidget(b);
    // The stretch takes the spare width, which keeps the boxes together at the left.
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
    // Codes, families and references all take the numeric bounds.
    default:
        desde = QStringLiteral("0");
        hasta = QStringLiteral("999999");
        break;
    }
    // Limits come before texts because a line edit cuts its text to the maximum length in force:
    // fifty Z set under a limit of 7 would leave seven. `cotas.longitud` must also hold the
    // default itself, 50 for names and 6 for numbers.
    for (QLineEdit* e : {form.EDIT1, form.EDIT2}) {
        e->setMaxLength(cotas.longitud);
        e->setFixedWidth(cotas.ancho);
        filtrarTeclas(e, cotas.teclas);
    }
    form.EDIT1->setText(desde);
    form.EDIT2->setText(hasta);
    form.EDIT1->setFocus();
}

datamodel::forms::TFBusca1* Busqueda(QObject* padre, const char* nombre, const QString& path, const char* tabla,
                                     const char* indice, const char* titulo)
{
    auto* b = new datamodel::forms::TFBusca1(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->Path = path;
    b->Tabla = QString::fromLatin1(tabla);
    b->Indice = QString::fromLatin1(indice);
    b->Titulo = QString::fromUtf8(titulo);
    return b;
}

datamodel::forms::TFBusca1* BusquedaClientes(QObject* padre)
{
    auto* b = Busqueda(padre, "FBusca_cli", QString::fromStdString(masters::Menu().DirDatos), "DATOS_C.DBF", "DATOS_C.MDX",
                       "Busqueda en el Fichero de Clientes");
    // The five lists match by position, the name first, so a change of column order has to be made
    // in all of them.
    b->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    b->Columnas = {QStringLiteral("Cliente"), QStringLiteral("Código")};
    b->Indices = {QStringLiteral("Datos_c2"), QStringLiteral("Datos_c1")};
    b->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    b->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    return b;
}

void BuscarEnCota(datamodel::forms::TFBusca1& busqueda, const QString& retorno, QLineEdit* cota, bool mayusculas)
{
    busqueda.Retorno = retorno;
    // Emptied first, so that a value left by an earlier search is not taken for a choice when this
    // one ends without any.
    busqueda.Registro.clear();
    platform::guarded([&busqueda] { busqueda.Execute(); });
    if (busqueda.Registro.isEmpty()) return;
    const QString valor = busqueda.Registro.first().trimmed();
    if (!valor.isEmpty()) cota->setText(mayusculas ? valor.toUpper() : valor);
}

}  // namespace reports::forms
