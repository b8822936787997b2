#pragma once
// TfrmVisor1: the browse window of the search component ("Visor de tablas"). A read-only
// grid over its own table, a search box that seeks as the user types on the tag of the
// active column, F10 to move to the next searchable column, F11 to filter a text column
// on the typed text, Enter to accept and Esc to cancel. It never writes to the table.
#include <QStringList>
#include <memory>

#include "engine/udvfds.h"
#include "platform/qt/formbase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace platform {
class DataSource;
}
namespace platform::qt {
class TDBGrid;
class TMessageBox;
}  // namespace platform::qt

namespace datamodel::forms {

class TRecNoLabel;

class TfrmVisor1 : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TfrmVisor1(QWidget* parent = nullptr);
    ~TfrmVisor1() override;

    // The search component's five column lists, used (not copied) while the window is shown.
    void SetColumnLists(const QStringList* tipos, const QStringList* columnas, const QStringList* longCol,
                        const QStringList* campos, const QStringList* indices);

    // Opens the table shared, deleted records hidden, with the index file `indexFile`
    // (in the table's folder unless it names another); the engine's error when it cannot.
    void OpenTable(const QString& fileName, const QString& indexFile);
    engine::TDvDbf& Table() { return *table_; }
    platform::DataSource& Source() { return *source_; }

    int ActiveColumn() const { return activeColumn_; }
    const QString& ActiveTag() const { return activeTag_; }
    bool FilterSet() const { return filterSet_; }

    // Components, named as the window's controls (objectName alike).
    QPushButton* btn_inicio;
    QPushButton* btn_repag;
    QPushButton* btn_avpag;
    QPushButton* btn_fin;
    QPushButton* btn_f9;
    QPushButton* btn_f10;
    QPushButton* btn_f11;         // "Aplicar Filtro"
    QPushButton* btn_f11_anular;  // "Anular el filtro establecido", hidden at first
    QPushButton* btn_enter;
    QPushButton* btn_esc;
    QGroupBox* gb_buscar;
    QLineEdit* ed_buscar;
    platform::qt::TDBGrid* grid;
    QStatusBar* status;
    QLabel* lb_registro;  // status panels, left to right
    QLabel* lb_indice;
    QLabel* lb_estado;
    TRecNoLabel* lb_recno;  // hidden: "%d de %d" for the record panel

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void onLeave() override;

private:
    QString column(const QStringList* list, int i) const;
    QString activeKind() const { return column(tipos_, activeColumn_); }
    QString activeTitle() const { return column(columnas_, activeColumn_); }

    void setUp();
    int columnWidth(int i) const;
    void showIndexPanel();
    void setOrderToActiveTag();
    void markActiveColumn();
    void nextColumn();
    void applyFilter();
    void clearFilter();
    void refreshSearch();
    void acceptChoice();
    void cancel();
    void seekNear();
    void previewKey(QObject* target, QKeyEvent* e);
    void typeCharacters(const QString& text);
    bool charAccepted(char ansi) const;
    void focusSearch();

    std::unique_ptr<engine::TDvDbf> table_;
    std::unique_ptr<platform::DataSource> source_;
    platform::qt::TMessageBox* box_;
    const QStringList* tipos_ = nullptr;
    const QStringList* columnas_ = nullptr;
    const QStringList* longCol_ = nullptr;
    const QStringList* campos_ = nullptr;
    const QStringList* indices_ = nullptr;
    int activeColumn_ = 0;
    QString activeTag_;
    bool filterSet_ = false;
    bool setUpDone_ = false;
};

}  // namespace datamodel::forms
