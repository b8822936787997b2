#pragma once
// The column titles of a summary grid: centred, bold and navy on the colour C1FFFF, the
// title last clicked in white. It stands between the grid's model and its title row.
#include <QColor>
#include <QIdentityProxyModel>
#include <initializer_list>

class QWidget;

namespace platform::qt {
class TDBGrid;
}

namespace statistics::forms {

// One column of a summary grid: field, title, width in pixels.
struct ColumnaResumen {
    const char* campo;
    const char* titulo;
    int ancho;
};
// A summary's read grid named `nombre` with these columns, its titles clickable.
platform::qt::TDBGrid* RejillaResumen(QWidget* padre, const char* nombre, std::initializer_list<ColumnaResumen> columnas);

class TitulosResumen : public QIdentityProxyModel {
    Q_OBJECT
public:
    // Takes the grid's title row over.
    explicit TitulosResumen(platform::qt::TDBGrid& grid);

    static QColor Fondo() { return QColor(0xC1, 0xFF, 0xFF); }
    // Every title back to its colour and `columna` white (none when -1).
    void Resaltar(int columna);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int resaltada_ = -1;
};

}  // namespace statistics::forms
