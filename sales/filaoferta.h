#pragma once
// The drawing of a sale's line grid: a line sold at its offer price (its "*" column
// reads "S") is drawn in red, any other line as the grid draws it.
#include "platform/qt/dbgriddelegate.h"

namespace sales::forms {

class TFilaOferta : public platform::qt::TDBGridDelegate {
    Q_OBJECT
public:
    // The grid column that shows OFERTA.
    explicit TFilaOferta(int columnaOferta, QObject* parent = nullptr)
        : platform::qt::TDBGridDelegate(parent), columna_(columnaOferta)
    {
    }

    // The text colour of a cell: red on an offer line, invalid (the grid's own) otherwise.
    QColor ColorTexto(const QModelIndex& celda) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int columna_;
};

}  // namespace sales::forms
