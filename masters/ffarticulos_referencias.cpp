// The article form's reference boxes: a numeric reference completed into its EAN code as
// the box is left, the duplicate check against the references file, the in-store code
// button and the "Última Referencia" counter for consecutive new articles.
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/codigoean.h"
#include "masters/ffarticulos.h"
#include "masters/ficheroreferencias.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "masters/referenciasarticulo.h"
#include "platform/core/fields.h"

namespace masters::forms {

using datamodel::DM_TABLAS;
using platform::qt::MD;
using shell::Opcion;

// Builds the two helpers for the reference boxes and connects their rules. Ref_ult and REFERENCIA
// work as a chain: leaving the first moves the focus to the second, whose enter handler writes the
// number after the one typed.
void TF_Articulos::buildReferencias()
{
    REFERENCIAButton = REFERENCIA->addAction(style()->standardIcon(QStyle::SP_ArrowLeft), QLineEdit::TrailingPosition);
    REFERENCIAButton->setObjectName(QStringLiteral("REFERENCIAButton"));
    REFERENCIAButton->setToolTip(QStringLiteral("Código de la tienda"));
    IMG_REF = BotonTecla(PN_DATOS, "IMG_REF", QStringLiteral("#"), true);
    IMG_REF->setToolTip(QStringLiteral("Última Referencia"));
    BotonJuntoACaja(IMG_REF, REF_SECUN);
    pn_ref = new QWidget(PN_DATOS);
    pn_ref->setObjectName(QStringLiteral("pn_ref"));
    Ref_ult = new datamodel::forms::TCEdit(pn_ref);
    Ref_ult->setObjectName(QStringLiteral("Ref_ult"));
    auto* row = new QHBoxLayout(pn_ref);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Última Referencia"), pn_ref));
    row->addWidget(Ref_ult);
    pn_ref->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(PN_DATOS->layout())) grid->addWidget(IMG_REF, 0, 6);
    // Shown only while appending, in the row of the F9 notice below the pages, where it takes
    // no width from the boxes.
    if (QLayout* forma = layout())
        for (int i = 0; i < forma->count(); ++i)
            if (QLayout* fila = forma->itemAt(i)->layout(); fila && fila->indexOf(LB_F9) >= 0) fila->addWidget(pn_ref);
    new TFiltroTeclas(Ref_ult, TFiltroTeclas::Digitos());
    // Twelve digits at most also keep the number well within a long long when REFERENCIAEnter adds
    // one.
    new TLimiteCaracteres(Ref_ult, 12);

    using Edit = datamodel::forms::TCDBEdit;
    connect(REFERENCIA, &Edit::enter, this, [this] { REFERENCIAEnter(); });
    connect(REFERENCIA, &Edit::exit, this, [this] { REFERENCIAExit(); });
    connect(REF_SECUN, &Edit::exit, this, [this] { REF_SECUNExit(); });
    connect(REFERENCIAButton, &QAction::triggered, this, [this] { REFERENCIAButtonClick(); });
    connect(IMG_REF, &QPushButton::clicked, this, [this] { IMG_REFClick(); });
    connect(Ref_ult, &datamodel::forms::TCEdit::exit, this, [this] {
        // Without this test, leaving for somewhere outside the form would pull the focus back into
        // it.
        if (SalidaEnElFormulario()) REFERENCIA->setFocus();
    });
}

// Relies on the focus having already moved when a box's exit is handled. On the way to BTN_F6 the
// reference rules are skipped, so no duplicate notice holds up the cancel.
bool TF_Articulos::saliendoPorCancelar() const { return QApplication::focusWidget() == BTN_F6; }

// Works just while appending with the counter panel shown. With 1204 in Ref_ult, entering the box
// writes 1205 over whatever the field held. The panel is tested with isHidden, which tells whether
// it was itself hidden, not whether a parent is out of sight.
void TF_Articulos::REFERENCIAEnter()
{
    if (kind_ != QLatin1String("A") || !Editando() || pn_ref->isHidden()) return;
    const QString last = Ref_ult->text().trimmed();
    if (last.isEmpty()) return;
    const QString next = QString::number(last.toLongLong() + 1);
    Protegido([&] { Tabla().FieldByName("REFERENCIA").SetAsString(AAnsi(next)); });
}

void TF_Articulos::REFERENCIAExit()
{
    if (!regla() || saliendoPorCancelar()) return;
    ReglasReferencia();
}

// Kept apart from REFERENCIAExit so that the bulk walk in ReferenciasSinPrefijo can apply the same
// rules with no box being left. False means the reference belongs to another article and has been
// emptied; that walk then cancels its edit.
bool TF_Articulos::ReglasReferencia()
{
    Protegido([&] {
        platform::Field& f = Tabla().FieldByName("REFERENCIA");
        const std::string typed = f.AsString();
        if (QString::fromStdString(typed).trimmed().isEmpty()) {
            // A blank reference takes the article's own number as it is, without EAN completion:
            // article 57 gets "57".
            f.SetAsString(std::to_string(Tabla().FieldByName("CODIGO").AsInteger()));
            return;
        }
        f.SetAsString(CompletarEAN(typed, Menu().OpcionesGenerales.Si(Opcion::EanPrincipal)));
    });
    return referenciaLibre(REFERENCIA, "REFERENCIA");
}

void TF_Articulos::REF_SECUNExit()
{
    if (!regla() || saliendoPorCancelar()) return;
    // If the completion fails this stays true and the duplicate check is skipped. Unlike the main
    // reference, a blank secondary one is allowed and gets no default.
    bool vacia = true;
    Protegido([&] {
        platform::Field& f = Tabla().FieldByName("REF_SECUN");
        f.SetAsString(CompletarEAN(f.AsString(), Menu().OpcionesGenerales.Si(Opcion::EanSecundaria)));
        vacia = QString::fromStdString(f.AsString()).trimmed().isEmpty();
    });
    if (!vacia) referenciaLibre(REF_SECUN, "REF_SECUN");
}

// False just when another article is found to have the reference. A closed references file or a
// failed search counts as free, so neither blocks the user from going on.
bool TF_Articulos::referenciaLibre(Box* box, const char* field)
{
    engine::TDvDbf& temp = DM_TABLAS->TEMP_REFERENCIA;
    if (!temp.Active()) return true;
    std::optional<long long> otro;
    if (!Protegido([&] {
            otro = ArticuloConReferencia(temp, Tabla().FieldByName(field).AsString(),
                                         Tabla().FieldByName("CODIGO").AsInteger());
        }))
        return true;
    if (!otro) return true;
    // Set before the dialog, which runs its own event loop, so that code running meanwhile already
    // sees the refusal.
    referenciaRechazada_ = true;
    MD()->MessageDlg(QString::fromStdString(TextoReferenciaDuplicada(*otro)), platform::qt::mtInformation,
                     platform::qt::mbOK);
    Protegido([&] { Tabla().FieldByName(field).SetAsString(""); });
    box->setFocus();
    return false;
}

void TF_Articulos::REFERENCIAButtonClick()
{
    if (!Editando()) return;
    Protegido([this] {
        platform::Field& f = Tabla().FieldByName("REFERENCIA");
        // A reference already there is kept; the in-store code goes into an empty box alone. The
        // duplicate check follows when the box is left.
        if (!QString::fromStdString(f.AsString()).trimmed().isEmpty()) return;
        f.SetAsString(AAnsi(referencias_->CodigoInterno(Tabla().FieldByName("CODIGO").AsInteger())));
    });
}

void TF_Articulos::IMG_REFClick()
{
    if (kind_ != QLatin1String("A") || !Editando()) return;
    pn_ref->setVisible(pn_ref->isHidden());
}

}  // namespace masters::forms
