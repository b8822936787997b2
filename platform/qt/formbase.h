#pragma once
// Base of every data-entry form: modal, cannot be moved, the shared key map and the
// "Consulta"/"Edicion" modes with the refusal to close while a record is being edited.
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>

#include "platform/core/formasabiertas.h"

namespace platform::qt {

class TFormBase : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Consulta, Edicion };

    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

    Mode mode() const { return mode_; }
    static QString modeText(Mode m) { return m == Mode::Consulta ? QStringLiteral("Consulta") : QStringLiteral("Edicion"); }
    // Switches the mode and swaps the visible buttons: browse widgets show in "Consulta",
    // edit widgets in "Edicion".
    void setMode(Mode m);
    void addBrowseWidget(QWidget* w);
    void addEditWidget(QWidget* w);

    static const QString& closeRefusedText();

signals:
    void modeChanged(TFormBase::Mode mode);

protected:
    // The key map. Each does nothing unless the form says otherwise; Esc leaves.
    virtual void onAdd() {}              // F2
    virtual void onDelete() {}           // F3
    virtual void onModify() {}           // F4
    virtual void onAccept() {}           // F5
    virtual void onCancel() {}           // F6
    virtual void onSearch() {}           // F9, F10
    virtual void onPrint() {}            // F11
    virtual void onDrawer() {}           // F12
    virtual void onPrior() {}            // PgUp
    virtual void onNext() {}             // PgDn
    virtual void onFirst() {}            // Home (when no edit box takes it)
    virtual void onLast() {}             // End (likewise)
    virtual void onLeave() { close(); }  // Esc

    // True while a record is being inserted or edited; the form then refuses to close.
    virtual bool recordBeingEdited() const { return mode_ == Mode::Edicion; }

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    platform::FormaAbierta abierta_;  // counted while it exists
    Mode mode_ = Mode::Consulta;
    QList<QPointer<QWidget>> browseWidgets_;
    QList<QPointer<QWidget>> editWidgets_;
    QPoint fixedPos_;       // the frame's top left, or with porArea_ the form's own area's
    bool porArea_ = false;  // placed by its own area (windows kept to an area)
    bool placed_ = false;
};

}  // namespace platform::qt
