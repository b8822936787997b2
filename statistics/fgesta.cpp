/*
 * Runs the ten summaries behind a radio list, where the position of the chosen entry decides which
 * dialog opens. Entradas gives the captions and creadores the matching constructors, so the two
 * must keep the same order and length. FormActivate makes the radio buttons on its first call and
 * later only resets them; the constructor, showEvent and the return from a summary all go through
 * it. Enter and Esc are caught by the event filter on each control and handed to keyPressEvent,
 * which accepts or leaves.
 */
#include "statistics/fgesta.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "shell/fmenu.h"
#include "statistics/botonresumen.h"
#include "statistics/fcajaf.h"
#include "statistics/fcajaffm.h"
#include "statistics/fcajaif.h"
#include "statistics/fcajarepo.h"
#include "statistics/fcajavm.h"
#include "statistics/fcajazf.h"
#include "statistics/fcajazf_dev.h"
#include "statistics/fcajazf_reg.h"
#include "statistics/fcajazfc.h"
#include "statistics/fcajazfc1.h"

namespace statistics::forms {

namespace {

using Creador = std::function<std::unique_ptr<QDialog>()>;

// The dialog is built when the returned function is called, not when the table is filled. It gets
// no parent, so the unique_ptr is its sole owner.
template <class F> Creador crear()
{
    return [] { return std::unique_ptr<QDialog>(new F(nullptr)); };
}

// The form of each entry, by index: the list's order, not the order the summaries were
// written in.
const std::vector<Creador>& creadores()
{
    // Entry 2, "Por &Familias", must meet Tf_cajaffm here, and entry 5, "&Devoluciones",
    // Tf_cajazf_dev. Moving one without the other opens the wrong summary.
    static const std::vector<Creador> c = {
        crear<Tf_cajaf>(),      crear<Tf_cajavm>(),     crear<Tf_cajaffm>(), crear<Tf_cajazf>(),   crear<Tf_cajaif>(),
        crear<Tf_cajazf_dev>(), crear<Tf_cajazf_reg>(), crear<Tf_cajazfc>(), crear<Tf_cajazfc1>(), crear<Tf_cajarepo>()};
    return c;
}

}  // namespace

QStringList TF_G_Esta::Entradas()
{
    return {QStringLiteral("&Totales"),
            QStringLiteral("Por &Vendedores"),
            QStringLiteral("Por &Familias"),
            QStringLiteral("(&Z) entre Fechas"),
            QStringLiteral("Por &Impuestos"),
            QStringLiteral("&Devoluciones"),
            QStringLiteral("&Regalos"),
            QStringLiteral("(&Z) Fechas/Clientes"),
            QStringLiteral("Articulos / Clientes"),
            QStringLiteral("Reposición Proveedor")};
}

QStringList TF_G_Esta::FicherosFamilias()
{
    return {QStringLiteral("v_ctdo.dbf"), QStringLiteral("v_ctdo.@S@"), QStringLiteral("v_ctdo.mdx"),
            QStringLiteral("v_cdto.dbf"), QStringLiteral("v_cdto.mdx"), QStringLiteral("v_cdto.@S@")};
}

TF_G_Esta::TF_G_Esta(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_G_Esta"));
    setWindowTitle(QStringLiteral("Estadísticas Varias"));

    // The per-family work files go without a lock: the last computation wins, and a file
    // another desktop holds open is removed all the same. A missing or stubborn one stays.
    if (shell::fMenu) {
        const std::string carpeta = shell::fMenu->DirDatos + "/" + std::to_string(shell::fMenu->AnoTrabajo) + "/";
        for (const QString& f : FicherosFamilias()) {
            const std::string ruta = carpeta + f.toStdString();
            if (platform::fileExists(ruta)) platform::deleteFile(ruta);
        }
    }

    seleccion = new QGroupBox(QStringLiteral("seleccion"), this);
    seleccion->setObjectName(QStringLiteral("seleccion"));
    lista_ = new QVBoxLayout(seleccion);
    btn_aceptar = BotonResumen(this, "btn_aceptar", "Aceptar", "Procedemos al módulo de Estadisticas seleccionado");
    btn_cancelar = BotonResumen(this, "btn_cancelar", "Cancelar", "Abandonar el Módulo actual y volver al Menú principal");
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btn_aceptar);
    botones->addWidget(btn_cancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(seleccion, 1);
    v->addLayout(botones);
    connect(btn_aceptar, &QPushButton::clicked, this, [this] { btn_aceptarClick(); });
    connect(btn_cancelar, &QPushButton::clicked, this, [this] { btn_cancelarClick(); });
    // Needs seleccion and lista_, which receive the radio buttons. The form is still hidden, so no
    // focus is set yet.
    FormActivate();
    // The radio buttons get the same filter in FormActivate. With it, Enter on btn_cancelar opens
    // the chosen summary instead of cancelling.
    for (QPushButton* b : {btn_aceptar, btn_cancelar}) b->installEventFilter(this);
}

void TF_G_Esta::FormActivate()
{
    // The list is written anew each time: the same ten entries, the first one chosen.
    const QStringList textos = Entradas();
    // Created once only; otherwise each return from a summary would add ten more buttons.
    if (entradas_.empty())
        for (int i = 0; i < textos.size(); ++i) {
            auto* r = new QRadioButton(seleccion);
            r->setObjectName(QStringLiteral("seleccion_%1").arg(i));
            r->installEventFilter(this);
            lista_->addWidget(r);
            entradas_.push_back(r);
        }
    for (std::size_t i = 0; i < entradas_.size(); ++i) entradas_[i]->setText(textos.at(static_cast<int>(i)));
    // Radio buttons under one parent exclude each other, so checking the first unchecks the
    // previous choice.
    entradas_.front()->setChecked(true);
    if (isVisible()) entradas_.front()->setFocus();
}

int TF_G_Esta::Indice() const
{
    for (std::size_t i = 0; i < entradas_.size(); ++i)
        if (entradas_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

QRadioButton* TF_G_Esta::Entrada(int indice) const
{
    // An index out of range, such as the -1 of Indice, gives null.
    return indice >= 0 && indice < static_cast<int>(entradas_.size()) ? entradas_[indice] : nullptr;
}

void TF_G_Esta::btn_aceptarClick()
{
    const int i = Indice();
    if (i < 0 || i >= static_cast<int>(creadores().size())) return;
    // The summary is freed however it ends; what it raises is reported as any error is.
    platform::guarded([i] {
        // The dialog dies at the end of this lambda, before FormActivate resets the list. exec()
        // blocks until the summary closes.
        std::unique_ptr<QDialog> f = creadores()[i]();
        f->exec();
    });
    // Back from the summary the chooser is active again: the list starts over.
    FormActivate();
}

void TF_G_Esta::btn_cancelarClick() { accept(); }

void TF_G_Esta::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // The form already counts as visible here, so the first entry also gets the focus.
    FormActivate();
}

void TF_G_Esta::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    // Key_Enter is the keypad's key. Returning without the base call keeps the dialog's own Enter
    // and Esc handling out.
    case Qt::Key_Enter: btn_aceptarClick(); return;
    case Qt::Key_Escape: btn_cancelarClick(); return;
    default: TFormBase::keyPressEvent(e);
    }
}

bool TF_G_Esta::eventFilter(QObject* watched, QEvent* e)
{
    // The form sees Enter and Esc before its controls.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            // Consumed, so the focused control does not act on the same key again.
            return true;
        }
    }
    return TFormBase::eventFilter(watched, e);
}

}  // namespace statistics::forms
