#pragma once
// A read-only grid bound to a dataset through a data link. The grid shows only the link's
// window of records (as many rows as fit); moving through the table moves the dataset, so
// the order is the dataset's current order (index or natural) and nothing is read ahead.
#include <QFont>
#include <QHash>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/datalink.h"
#include "platform/qt/dbgridmodel.h"

class QScrollBar;

namespace platform {
class Field;
}

namespace platform::qt {

class TDBGrid : public QTableView, private TDBGridVista {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    void SetDataSource(platform::DataSource* source);
    platform::DataSource* DataSource() const;

    void SetColumns(std::vector<TDBGridColumn> columns);
    const std::vector<TDBGridColumn>& Columns() const;
    TDBGridColumn& Column(int i);
    void ColumnsChanged();  // after changing a column's title, width or style

    int SelectedColumn() const;
    void SetSelectedColumn(int i);

    // Rows that fit in the grid (the link's buffer count).
    int VisibleRows() const;

signals:
    void recordDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void doItemsLayout() override;
    // The viewport may change width without the grid changing its own (a scroll bar, a frame
    // of another style): the columns are shared out again whenever the view lays itself out.
    void updateGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;

private:
    QFont FuenteTitulos() const override;
    void Refrescar(bool afresh) override { refresh(afresh); }
    void DesplazarFilas(int desde, int hasta, int filas) override { desplazarFilas(desde, hasta, filas); }
    void FilasAnadidas(int desde, int hasta) override { filasAnadidas(desde, hasta); }
    void FilasQuitadas() override { filasQuitadas(); }
    void refresh(bool afresh);
    // Gives each column the width its title and longest value need, and the free width to
    // the column of longest text (RepartirAnchos).
    void ajustarColumnas();
    // What column i needs: its title, the longest value its field can hold when that has a
    // fixed form, and the widest value shown so far.
    int anchoNecesario(int i, platform::Field* campo);
    int anchoTexto(const QString& texto) const;
    // Pixels a cell needs to show `text` whole (its margins and the grid line included).
    int CellWidthFor(const QString& text) const;
    void move(int distance);
    void updateRows();
    void redibujarFoco();
    void redibujarFilas(int desde, int hasta);
    QRect zonaFilas(int desde, int hasta) const;
    // Moves the drawing of rows desde..hasta by `filas` rows (one up or down).
    void desplazarFilas(int desde, int hasta, int filas);
    // The model added rows desde..hasta at the end of the window, or removed some there.
    void filasAnadidas(int desde, int hasta);
    void filasQuitadas();
    std::unique_ptr<TDBGridModel> model_;
    QScrollBar* scroll_;
    bool syncing_ = false;
    // Since the last layout: whether rows were added at the end, and whether removed.
    bool filasAnadidas_ = false;
    bool filasQuitadas_ = false;
    // The widest text each column has shown since its columns were set: a column never
    // narrows as the rows go by.
    std::vector<int> vistos_;
    mutable QHash<QString, int> anchosTexto_;  // text widths in the grid's font
    mutable QFont fuenteMedida_;
};

}  // namespace platform::qt
