#pragma once
// The information note of the main window's status pictures: the daily copy made, not
// made, or the network desktop. The caller sets ModoInfo and the caption before showing
// it; a click anywhere on it or Esc closes it, and it cannot be moved.
#include <QDialog>

class QLabel;

namespace shell::forms {

class TFMENUINFO : public QDialog {
    Q_OBJECT
public:
    explicit TFMENUINFO(QWidget* parent = nullptr);
    int ModoInfo = 0;  // 0 copy made, 1 not made, 2 network

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QLabel* lb_si = nullptr;
    QLabel* lb_no = nullptr;
    QLabel* LB_RED = nullptr;
};

}  // namespace shell::forms
