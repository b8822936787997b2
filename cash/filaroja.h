#pragma once
// TFilaRoja: draws in red the rows of a sales grid whose sale was paid less than its
// total (TOTAL_EU above ENTREGA + ENTREGA1), read from the texts the grid shows.
#include <QStyledItemDelegate>

namespace cash::forms {

class TFilaRoja : public QStyledItemDelegate {
    Q_OBJECT
public:
    TFilaRoja(int total, int entrega, int entrega1, QObject* parent = nullptr);

    // Whether the grid's row shows a sale paid less than its total.
    bool EnRojo(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int total_, entrega_, entrega1_;
};

}  // namespace cash::forms
