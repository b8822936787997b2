#pragma once
// A label that shows one field's display text and follows the dataset: scrolls, edits and
// changes of the field show at once; nothing shows while the dataset is closed.
#include <QLabel>

#include "platform/qt/dbcontrol.h"

namespace platform::qt {

class TDBText : public QLabel, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    ~TDBText() override;

private:
    void showFieldText();
};

}  // namespace platform::qt
