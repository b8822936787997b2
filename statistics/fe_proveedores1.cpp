/*
 * Adds up the payments table by month for the shared monthly form. Around the sum, one override
 * swaps the warning note for a busy panel and another takes the panel away again.
 */
#include "statistics/fe_proveedores1.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"

namespace statistics::forms {

TFE_Proveedores1::TFE_Proveedores1(QWidget* parent)
    : TEstadMensual(QStringLiteral(" Estadísticas General de Compras de Proveedores"),
                    QStringLiteral("Resumen General de Compras por Meses"), QStringLiteral("Compra Total : "), parent)
{
    setObjectName(QStringLiteral("FE_Proveedores1"));
    lb_nota = new QLabel(QStringLiteral("Este  proceso  puede  durar   bastante  tiempo   dependiendo  de  la \n"
                                        "cantidad de información que tenemos en las tablas. Recomendamos\n"
                                        "realizarlo fuera del horario comercial para no entorpecer las ventas."),
                         this);
    lb_nota->setObjectName(QStringLiteral("lb_nota"));
    lb_nota->setAlignment(Qt::AlignCenter);
    pn_proceso = new QWidget(this);
    pn_proceso->setObjectName(QStringLiteral("pn_proceso"));
    auto* proceso = new QHBoxLayout(pn_proceso);
    auto* imagen = new QLabel(pn_proceso);
    imagen->setPixmap(style()->standardPixmap(QStyle::SP_BrowserReload));
    proceso->addStretch();
    proceso->addWidget(imagen);
    proceso->addWidget(new QLabel(QStringLiteral("Procesando..."), pn_proceso));
    proceso->addStretch();
    // The panel is in the head layout from the start, but takes no room there until it is shown.
    pn_proceso->hide();
    Cabeza()->addWidget(lb_nota);
    Cabeza()->addWidget(pn_proceso);
    Btn_aceptar->setFocus();
}

TFE_Proveedores1::~TFE_Proveedores1()
{
    // The data module may be gone before the form, hence the test. Close() runs inside guarded
    // because an exception that leaves a destructor ends the program.
    if (datamodel::DM_TABLAS) platform::guarded([] { datamodel::DM_TABLAS->TB_PAGOS.Close(); });
}

void TFE_Proveedores1::AntesDeSumar()
{
    // The note and "F5" stay hidden from now on; the key F5 still computes.
    pn_proceso->show();
    lb_nota->hide();
    Btn_aceptar->hide();
    // The sum blocks the event loop, so pending paint events are handled now or the panel would
    // not appear in time. User input is held back so that a key or click cannot start a second sum
    // from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFE_Proveedores1::DespuesDeSumar() { pn_proceso->hide(); }

SumasMensuales TFE_Proveedores1::Sumar() { return SumarTodo(datamodel::DM_TABLAS->TB_PAGOS, "Datos_1", "IMPORTE_EU"); }

}  // namespace statistics::forms
