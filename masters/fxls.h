#pragma once
// Tfxls: the article import from a spreadsheet (Ctrl+Alt+I on the main window). The one
// modeless form of the program: at most one instance, beside the other windows, freed when
// closed. The file box with its button chooses and shows a workbook's first sheet in the
// grid; "Comenzar Importación" reads and checks the whole sheet again and imports it with
// the operation chosen (importacionxls.h).
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "platform/qt/formbase.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableView;
class QToolButton;

namespace masters::forms {

class TModeloHojaXls;

class Tfxls : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tfxls(QWidget* parent = nullptr);
    ~Tfxls() override;

    // Sheet column n (from 0) as the grid's header writes it.
    static QString LetraColumna(int n);
    // The help panel's lines, as it shows them.
    static QStringList LineasAyuda();

    QLineEdit* edFilename;
    QToolButton* btn_fichero;
    std::array<QRadioButton*, 2> opcion;  // "Añadir ...", "Actualzar ..."
    QTableView* Grid;
    QTabBar* Pestanas;
    QPushButton *btn_importar, *btn_ayuda, *btn_salir, *btn_cerrar_ayuda;
    QFrame *pn_ayuda, *pn_trabajo;
    QPlainTextEdit* Ayuda;
    TModeloHojaXls* Modelo;

    // The file dialog (replaced by tests): the chosen file, empty when none, from `inicio`.
    std::function<QString(QWidget* parent, const QString& inicio)> elegirFichero;

    void LeerLibro();
    void ImportarHoja();
    // The last used row of the sheet shown.
    int UltimaFilaHoja() const { return ultimaFila_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void mensaje(const QString& text, int tipo);
    void trabajando(bool si);
    void ajustarColumnas();

    int ultimaFila_ = 0;
    bool importando_ = false;
};

}  // namespace masters::forms
