#pragma once
// TCEdit: an edit box whose background marks the field being typed in.
#include <QColor>
#include <QLineEdit>

namespace datamodel::forms {

using TColor = unsigned;  // 24-bit $BBGGRR, blue in the high byte
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clLightYellow = 0xCEFFFF;

QColor colorFromTColor(TColor c);

// The two focus colours and their switching, shared by the plain and data-aware boxes.
// The box's style sheet names both colours with the focus as its state, so a focus change
// only repaints the box: the sheet is set again only when the colours themselves change
// (setting a sheet polishes and lays out the box again, which a till pays at every scan).
class FocusColours {
public:
    TColor Con_foco = clLightYellow;  // background while focused
    TColor Sin_foco = clWhite;        // background while not focused

    // Applies colours as a saved form restores them: a colour equal to its declared
    // default (white for Con_foco, light yellow for Sin_foco) was never saved, so the
    // box keeps the constructor's value for it.
    void LoadColours(TColor conFoco, TColor sinFoco);

    // Shows the colours now rather than at the next focus change (after they were set).
    void AplicarColores();

    // The text's own colour (red for an article on offer), kept with the background
    // colours; an invalid colour gives the text back its default.
    void SetColorTexto(const QColor& color);
    QColor ColorTexto() const { return texto_; }

protected:
    explicit FocusColours(QLineEdit* box) : box_(box) {}
    void applyFocusColour(bool focused);

private:
    QString hoja() const;

    QLineEdit* box_;
    QColor texto_;
};

class TCEdit : public QLineEdit, public FocusColours {
    Q_OBJECT
public:
    explicit TCEdit(QWidget* parent = nullptr);

signals:
    void enter();  // after the colour changes on gaining the focus
    void exit();   // after the colour changes on losing the focus

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace datamodel::forms
