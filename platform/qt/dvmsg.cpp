/*
 * Shows a small text window that repaints while its caller goes on working, without a modal loop.
 * ShowText does the work: it measures the text, rebuilds the frame if the caption came or went,
 * grows and centres the window, then paints at once. TDvProgress100 feeds it a shrinking bar, and
 * QtProgressWindow wraps that for the core, which gets it through the maker set by
 * installQtProgressWindow.
 */
#include "platform/qt/dvmsg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/core/codepage.h"
#include "platform/core/progress.h"

namespace platform::qt {

TDvMsg::TDvMsg(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TDvMsg"));
    // Taken before this window shows, as the form to centre on; the QPointer turns null if that
    // form is destroyed, and the screen is used instead.
    activeForm_ = QApplication::activeWindow();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::yellow);
    setPalette(p);
    outerPanel_ = new QFrame(this);
    outerPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outerPanel_->setLineWidth(2);
    auto* outerLayout = new QVBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(outerPanel_);
    textPanel_ = new QLabel(outerPanel_);
    textPanel_->setObjectName(QStringLiteral("TextPanel"));
    textPanel_->setAlignment(Qt::AlignCenter);
    textPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* inner = new QVBoxLayout(outerPanel_);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(textPanel_);
    resize(0, 0);
}

void TDvMsg::ShowText(const QString& text)
{
    text_ = text;
    ShowText();
}

void TDvMsg::ShowText()
{
    const QFontMetrics fm(font());
    int height = fm.height() + 30;
    int width = fm.horizontalAdvance(text_) + 30;
    const bool hasCaption = !windowTitle().isEmpty();
    // setWindowFlags hides a visible window, so it is called just the first time and when a
    // caption appears or goes; `reshaped` then forces the show() below.
    bool reshaped = !shapedOnce_ || hasCaption != hadCaption_;
    if (reshaped) {
        Qt::WindowFlags f = Qt::Tool | Qt::WindowStaysOnTopHint;
        if (!hasCaption) f |= Qt::FramelessWindowHint;
        setWindowFlags(f);
        hadCaption_ = hasCaption;
        shapedOnce_ = true;
    }
    if (hasCaption) {
        height += style()->pixelMetric(QStyle::PM_TitleBarHeight);
        width = std::max(width, QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) + 30);
        outerPanel_->setFrameStyle(QFrame::NoFrame);
    } else {
        outerPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    // The window grows but does not shrink for a shorter text, so a bar losing characters keeps
    // its size and place.
    if (this->width() < width || this->height() < height || reshaped) {
        resize(width, height);
        // Centred on the form with its frame. Qt may hold a frame taken before the manager had
        // drawn it (a 1x1 one on a busy desktop), so the form's own area always counts too.
        QRect area = activeForm_ ? activeForm_->frameGeometry().united(activeForm_->geometry())
                                 : (QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry()
                                                                  : QRect(0, 0, 800, 600));
        move(area.center() - QPoint(width / 2, height / 2));
        show();
    }
    textPanel_->setText(text_);
    textPanel_->repaint();
    // Lets pending window events through while keys and clicks wait, so the user cannot start
    // something else in the middle of the caller's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TDvProgress100::TDvProgress100(QWidget* owner, const QString& caption) : TDvMsg(owner)
{
    // The caption must be set before ShowText, which then shapes the window with a title bar from
    // the start.
    setWindowTitle(caption);
    bar_ = QString(100, QLatin1Char('|'));
    ShowText(bar_);
}

void TDvProgress100::Step()
{
    // The bar empties as work advances: after 100 steps nothing is left, and step 101 starts again
    // with 100 marks.
    if (bar_.isEmpty()) bar_ = QString(100, QLatin1Char('|'));
    else bar_.remove(0, 1);
    ShowText(bar_);
}

namespace {

class QtProgressWindow : public platform::ProgressWindow {
public:
    // The core's caption is in the ANSI code page and is converted before Qt reads it as UTF-8.
    explicit QtProgressWindow(const std::string& caption)
        : bar_(nullptr, QString::fromStdString(platform::ansiToUtf8(caption)))
    {
    }
    void Step() override { bar_.Step(); }

private:
    TDvProgress100 bar_;
};

}  // namespace

void installQtProgressWindow()
{
    // Each call makes a new window, already on screen with a full bar when the maker returns.
    platform::setProgressWindowMaker([](const std::string& caption) { return std::make_unique<QtProgressWindow>(caption); });
}

}  // namespace platform::qt
