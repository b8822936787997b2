#pragma once
// What the article form asks of an article's references and bar codes: where the panel on
// the references file and its rules plug in. The form calls these at fixed points; this
// default keeps the references file as it is and shows no panel.
#include <QString>

class QKeyEvent;

namespace masters::forms {

class TReferenciasArticulo {
public:
    virtual ~TReferenciasArticulo() = default;

    // The form installs its link on the article file: the references file follows it again.
    virtual void Enlazar() {}
    // The article file moved (its scroll link): bound the references file to the article.
    virtual void Seguir() {}
    // The link is taken off (edit mode, closing): the references file shows all records.
    virtual void Soltar() {}
    // F8 in browse mode: show or hide the panel.
    virtual void Alternar() {}
    // Whether the panel is shown (Esc then hides it instead of closing the form).
    virtual bool Visible() const { return false; }
    virtual void Ocultar() {}
    // A key with Alt reached the form: whether the panel took it.
    virtual bool Tecla(QKeyEvent* e)
    {
        (void)e;
        return false;
    }
    // After an article is posted: `kind` "A" or "M", and the references it had at F4
    // (empty after F2); the references file is brought up to date with the new ones.
    virtual void Aceptado(const QString& kind, const QString& principal, const QString& secundaria)
    {
        (void)kind, (void)principal, (void)secundaria;
    }
    // With several references per article, every one takes the article's description.
    virtual void CopiarDescripcion() {}
    // The in-store code of an article without reference (its own code when none is built).
    virtual QString CodigoInterno(long long codigo) const { return QString::number(codigo); }
};

}  // namespace masters::forms
