/*
 * Prints labels for the lines of the import form's work table whose VALOR4 is "X", by way of a
 * preview. The constructor builds the window and keeps a reference to the caller's table, which
 * must therefore outlive the form. The button and Enter both lead to Imprimir(), which filters the
 * table, hands it to the report made by the layout box and takes the filter off again; the
 * destructor and an accepted close take it off as well.
 */
#include "reports/fimp_art5.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

#include "datamodel/qrprev.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "reports/consultaimpresa.h"
#include "reports/modeloetiqueta.h"

namespace reports::forms {

TF_IMP_ART5::TF_IMP_ART5(engine::TDvDbf& F_Des_det, QWidget* parent) : TFormBase(parent), detalle_(F_Des_det)
{
    setObjectName(QStringLiteral("TF_IMP_ART5"));
    setWindowTitle(QStringLiteral("Importación  \"Etiquetas de Articulos\""));
    pn_etiqueta = new CajaEtiqueta(this);
    Seleccion1 = pn_etiqueta->Seleccion1;
    Label1 = new QLabel(QStringLiteral("Unicamente se imprimiran aquellos articulos cuyo precio de \n"
                                       "venta hayan sufrido alguna variación."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    std::tie(Btn_Imprimir, btn_salir) = BotonesConsulta(this, QStringLiteral("Btn_Imprimir"),
                                                        QStringLiteral("Comenzar la Consulta Impresa Fichero de Artículos"));
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });

    auto* nota = new QHBoxLayout;
    nota->addWidget(Image1);
    nota->addWidget(Label1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Btn_Imprimir);
    botones->addWidget(btn_salir);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(pn_etiqueta);
    todo->addLayout(nota);
    todo->addLayout(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    Seleccion1->setFocus();
}

TF_IMP_ART5::~TF_IMP_ART5() { quitarFiltro(); }

void TF_IMP_ART5::quitarFiltro()
{
    // Runs from the destructor too, so the work goes through guarded and a table already closed is
    // left alone.
    engine::TDvDbf& d = detalle_;
    platform::guarded([&d] {
        if (d.Active()) d.SetFilterTo("");
    });
}

bool TF_IMP_ART5::Imprimir()
{
    engine::TDvDbf& d = detalle_;
    const bool impreso = platform::guarded([this, &d] {
        d.SetFilterTo("");
        d.SetFilterTo("VALOR4==\"X\"");
        // Goes to the first line under the new filter before the test for emptiness.
        d.GoTop();
        // No changed price: nothing to print, and no empty preview either.
        if (d.IsEmpty()) return;
        std::unique_ptr<EtiquetaArticulo> r = pn_etiqueta->Crear(d);
        r->Enlazar(d, QStringLiteral("F_Des_det"), QStringLiteral("PVP_N_EU"));
        datamodel::forms::TQRStandardPreview::ShowModal(*r, this);
    });
    // Reached after success, an error and the early return alike. That return only leaves the
    // lambda, so with no marked line the result still counts as printed and the form closes with
    // Accepted.
    quitarFiltro();
    if (!impreso) return false;
    done(QDialog::Accepted);
    return true;
}

void TF_IMP_ART5::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Imprimir();
        e->accept();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TF_IMP_ART5::closeEvent(QCloseEvent* e)
{
    // The base class may refuse the close; the form then goes on and the filter is not touched.
    TFormBase::closeEvent(e);
    if (e->isAccepted()) quitarFiltro();
}

}  // namespace reports::forms
