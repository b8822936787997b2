/*
 * Builds a hidden notice panel on a form and, when a typed reference is not found, shows it with
 * sound, empties the input and returns the cursor to the box.
 */
#include "documents/avisoreferencia.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "datamodel/bleeper.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"

namespace documents::forms {

QWidget* CrearAvisoReferencia(QWidget* form, const char* nombre, const char* texto)
{
    auto* panel = new QWidget(form);
    panel->setObjectName(QString::fromLatin1(nombre));
    auto* aviso = new QLabel(
        texto ? QString::fromUtf8(texto) : QStringLiteral("REFERENCIA NO ENCONTRADA\n\nPulse Esc para seguir."), panel);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold; color: #a00000;"));
    (new QVBoxLayout(panel))->addWidget(aviso);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

void MostrarAvisoReferencia(QWidget* aviso, QWidget* form)
{
    // Margins of 100 at the sides and 150 above and below: a 600 by 440 form gets a 400 by 140
    // notice.
    aviso->setGeometry(form->rect().adjusted(100, 150, -100, -150));
    aviso->raise();
    aviso->show();
    // Paints now, before the tones, without waiting for the event loop.
    aviso->repaint();
    for (int i = 0; i < 10; ++i) Bleep(900, 100);
}

void ReferenciaNoHallada(QWidget* aviso, QWidget* form, engine::TDvDbf& lineas, QLineEdit* caja)
{
    MostrarAvisoReferencia(aviso, form);
    platform::guarded([&] { lineas.FieldByName("REFERENCIA").SetAsString(""); });
    caja->clear();
    // Focus set during the leave event could be lost, so it waits for the next loop turn. With
    // caja as context, the call is dropped if the box is destroyed.
    QTimer::singleShot(0, caja, [caja] { caja->setFocus(); });
}

}  // namespace documents::forms
