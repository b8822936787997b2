#pragma once
// The engine's own small windows: a yellow always-on-top box with one text while long
// work runs, and the progress bar of 100 "|" shown while an index file is built.
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QFrame;

namespace platform::qt {

class TDvMsg : public QWidget {
    Q_OBJECT
public:
    explicit TDvMsg(QWidget* owner = nullptr);
    // Stores the text when one is given and shows the window sized to it; the window
    // repaints at once, while the caller goes on working.
    void ShowText(const QString& text);
    void ShowText();  // shows the stored text again
    QString text() const { return text_; }
    QLabel* textPanel() const { return textPanel_; }

private:
    QFrame* outerPanel_;
    QLabel* textPanel_;
    QString text_;
    QPointer<QWidget> activeForm_;
    bool hadCaption_ = false;
    bool shapedOnce_ = false;
};

class TDvProgress100 : public TDvMsg {
    Q_OBJECT
public:
    explicit TDvProgress100(QWidget* owner = nullptr, const QString& caption = QStringLiteral("Progress"));
    void Step();
    const QString& bar() const { return bar_; }

private:
    QString bar_;
};

// Makes the engine's index-building progress window a TDvProgress100 (start-up).
void installQtProgressWindow();

}  // namespace platform::qt
