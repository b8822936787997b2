#pragma once
// The pattern every master-file form follows (families, payment methods, suppliers,
// clients): one data source over the form's shared table is the only mode it has (browse
// while the table browses, edit while it edits or inserts), the F-key buttons follow that
// state, and the tables are opened at creation and closed at the end unless the form runs
// nested inside another form (ContextoLlamada 999), whose tables they are.
//
// A record being modified is locked on the shared table from F4 until F5 or F6, so another
// desktop that wants to change or delete it is refused with the locked message. States:
// browse (no lock) -> editing (record lock held) -> posted or cancelled (lock released).
// A desktop that dies while editing holds its lock only as long as its process: the system
// drops the locks of its open files, and the others can change the record again.
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "platform/qt/messagebox.h"

class QLabel;
class QLineEdit;

namespace engine {
class TDvDbf;
}
namespace datamodel::forms {
class TFBusca1;
class TRecNoLabel;
}  // namespace datamodel::forms

namespace masters::forms {

// What tells one member of the pattern from another.
struct MasterMember {
    QString caption;
    QString openFailure;
    platform::qt::TMsgDlgType openFailureKind = platform::qt::mtCustom;
    QString emptySearch, emptyDelete, emptyModify, emptyPrint;
    QString deleteQuestion;  // followed by the record's describing field
    QString describingField;
    QString locked;
    QString statusPrefix, statusSuffix, recnoFormat;
    bool insertAtCurrent = false;  // payment methods insert where they stand
    bool navigation = false;       // PgUp, PgDn, End, Home move through the table
    // The search window.
    QString searchTitle, searchTable, searchIndexFile, codeField;
    QStringList searchColumns, searchFields, searchTags, searchTypes, searchWidths;
};

class TMasterForm : public platform::qt::TFormBase {
    Q_OBJECT
public:
    ~TMasterForm() override;

    // The table is editing or inserting a record.
    bool Editando() const;
    // Whether the tables were opened at creation.
    bool TablasAbiertas() const { return open_; }
    engine::TDvDbf& Tabla() const { return table_; }
    platform::DataSource& Fuente() { return source_; }
    // The text of the code box: the code of the current record (what a nested opener reads).
    QString Codigo() const;

    QPushButton *BTN_F2, *BTN_F3, *BTN_F4, *BTN_F5, *BTN_F6, *BTN_F10, *BTN_F12, *BTN_ESC;
    QLabel* StatusIzquierda;  // the record position
    QLabel* StatusDerecha;    // the mode text
    datamodel::forms::TRecNoLabel* RecNoLabel;
    datamodel::forms::TFBusca1* FBusca1;

protected:
    // `tables`: the form's own table last; every one is opened at creation, first to last.
    TMasterForm(MasterMember member, engine::TDvDbf& table, std::vector<engine::TDvDbf*> tables, QWidget* parent);

    // Called by the member at the end of its constructor, once its boxes exist: opens the
    // tables (unless nested) and shows the browse layout.
    void Iniciar();

    // The member's widgets.
    virtual QWidget* PanelDatos() const = 0;              // disabled while browsing
    virtual QWidget* PrimerCampo() const = 0;             // focused for typing
    virtual QLineEdit* CajaCodigo() const = 0;            // read-only code box
    virtual QWidget* Rejilla() const { return nullptr; }  // grid, where the form has one
    // Prints the list report of the member.
    virtual void Listar() = 0;

    // The bottom part of the form: buttons and status bar, for the member's layout.
    QWidget* PanelBotones() const { return buttons_; }
    QWidget* BarraEstado() const { return status_; }

    // Runs a step where no exception may pass; one raised is shown and false returned.
    static bool Protegido(const std::function<void()>& step);
    // The focus moves to F5: the box being typed in is left and its check runs.
    void SalirDeLaCaja();
    // Whether a box just left was left for another control of this form, the only leaving
    // that runs a box's check (not another window taking the activation, as a nested form
    // or a message box does).
    bool SalidaEnElFormulario() const;

    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onAccept() override;
    void onCancel() override;
    void onSearch() override;
    void onPrint() override {}  // F11 is not a key of these forms
    void onDrawer() override;   // F12 prints
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;
    bool recordBeingEdited() const override { return Editando(); }
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    const MasterMember& Member() const { return member_; }

private:
    void buildWidgets();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
    void mostrarConsulta();
    void mostrarEdicion();
    void estado(const QString& text);
    void actualizarPosicion();
    void seguirEstado();
    bool vacia(const QString& message);
    void soltarBloqueo();

    MasterMember member_;
    engine::TDvDbf& table_;
    std::vector<engine::TDvDbf*> tables_;
    platform::DataSource source_;
    QWidget* buttons_;
    QWidget* status_;
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace masters::forms
