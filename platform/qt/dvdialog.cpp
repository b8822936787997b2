/*
 * Builds a modal message box at each call, runs it and turns the button pressed into a letter.
 * ShowDialogBox first normalises buttons and text, then measures them, sizes the window from those
 * measures and only then creates the label, icon and buttons at fixed places. A button ends the
 * dialog with its position counted from 1, and that number picks the caption whose hotKey is
 * returned. TDialogForm adds letter keys, which click the button and so end the same way.
 */
#include "platform/qt/dvdialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include "platform/core/events.h"

namespace platform::qt {

namespace {

// The letter after the first "&", in upper case: "&No" gives N. Without one, or with "&" as the
// last character, the caption's first character serves; an empty caption gives a null QChar.
QChar hotKey(const QString& caption)
{
    int amp = caption.indexOf(QLatin1Char('&'));
    QChar c = amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1) : (caption.isEmpty() ? QChar() : caption.at(0));
    return c.toUpper();
}

QString withoutAmpersand(QString s) { return s.remove(QLatin1Char('&')); }

// As in any message dialog, the hot-key letter of a button presses it, with or without Alt.
class TDialogForm : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Ctrl and Meta combinations go on to QDialog; Alt is left out of the mask so that it does
        // not stop the letter.
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::MetaModifier;
        if (!(e->modifiers() & chord) && !e->text().isEmpty() && e->text().at(0).isLetterOrNumber()) {
            const QChar letter = e->text().at(0).toUpper();
            for (QPushButton* b : findChildren<QPushButton*>()) {
                // Only a caption with "&" answers to its letter here, although hotKey would give a
                // first letter for the others too. With two equal letters the first button created
                // wins.
                if (b->text().contains(QLatin1Char('&')) && hotKey(b->text()) == letter) {
                    e->accept();
                    b->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(e);
    }
};

}  // namespace

QChar ShowDialogBox(const QString& caption, const QString& kind, const QString& text, const QString& buttons)
{
    // Trailing blanks go first, so a list made only of blanks also becomes "&OK".
    QString list = buttons;
    while (list.endsWith(QLatin1Char(' '))) list.chop(1);
    if (list.isEmpty()) list = QStringLiteral("&OK");

    QString message = text;
    // The first " CENTERTEXT", in upper or lower case, is a mark and not text to show; 11 is its
    // length with the leading blank.
    int ct = message.indexOf(QLatin1String(" CENTERTEXT"), 0, Qt::CaseInsensitive);
    if (ct >= 0) message.remove(ct, 11);
    // The two-character breaks come first in the pattern, so CR LF makes one new line and not two.
    message.replace(QRegularExpression(QStringLiteral("\r\n|\n\r|\n|\r")), QStringLiteral(";"));

    TDialogForm dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("TDialogForm"));
    QString title = caption;
    while (title.startsWith(QLatin1Char(' '))) title.remove(0, 1);
    dlg.setWindowTitle(title);
    // CustomizeWindowHint turns off Qt's default title bar hints, leaving just the ones added
    // here.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (title.isEmpty()) flags |= Qt::FramelessWindowHint;  // no caption bar
    else flags |= Qt::WindowTitleHint;
    dlg.setWindowFlags(flags);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    dlg.setFont(f);
    QPalette pal = dlg.palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    dlg.setPalette(pal);
    dlg.setAutoFillBackground(true);

    // `a` is the icon's side in pixels and also the flag for having one: it stays 0 for an unknown
    // or empty kind, and then neither icon nor its room is added.
    const QChar k = kind.isEmpty() ? QChar() : kind.at(0).toUpper();
    QStyle::StandardPixmap iconKind = QStyle::SP_MessageBoxInformation;
    int a = 0;
    if (k == QLatin1Char('!')) {
        a = 32;
        iconKind = QStyle::SP_MessageBoxWarning;
    } else if (k == QLatin1Char('?')) {
        a = 32;
        iconKind = QStyle::SP_MessageBoxQuestion;
    } else if (k == QLatin1Char('A')) {
        a = 32;
        iconKind = QStyle::SP_DesktopIcon;
    } else if (k == QLatin1Char('H')) {
        a = 32;
        iconKind = QStyle::SP_MessageBoxCritical;
    } else if (k == QLatin1Char('I')) {
        a = 32;
        iconKind = QStyle::SP_MessageBoxInformation;
    }

    const QFontMetrics fm(f);
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 800, 600);
    const QStringList lines = message.split(QLatin1Char(';'));
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(QStringLiteral("  ") + line + QStringLiteral("  ")));
    // Width taken by everything beside the text: 62 with an icon, 20 without. The text gets at
    // most what the screen leaves after it.
    int e = (a ? a + 20 : 10) + 10;
    if (screen.width() < e) e = screen.width();
    w = std::min(w, screen.width() - e);
    const int h = static_cast<int>(lines.size()) * fm.height();

    QStringList captions = list.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Buttons share one width, that of the widest caption with a "W" of room at each side.
    int bw = 0;
    for (const QString& c : captions)
        bw = std::max(bw, fm.horizontalAdvance(QStringLiteral("W") + withoutAmpersand(c) + QStringLiteral("W")));
    const int bh = fm.height() + 10;
    // Buttons stand 10 pixels apart with no gap after the last: two of 50 make 110.
    const int rowWidth = (bw + 10) * static_cast<int>(captions.size()) - 10;

    // With an icon and a text 200 wide this gives 242, and 262 with the margins; the label then
    // starts at 52 and leaves 10 pixels on its right.
    int clientWidth = std::max(a ? a + w + 10 : w, fm.horizontalAdvance(title));
    clientWidth = std::min(std::max(clientWidth, rowWidth) + 20, screen.width());
    // The 30 are three gaps of 10: above the text, between it and the buttons, and below them.
    int clientHeight = std::min(std::max(h, a) + bh + 30, screen.height());
    dlg.resize(clientWidth, clientHeight);
    dlg.move(screen.center() - QPoint(clientWidth / 2, clientHeight / 2));

    auto* label = new QLabel(&dlg);
    label->setObjectName(QStringLiteral("Message"));
    label->setWordWrap(true);
    label->setText(lines.join(QLatin1Char('\n')));
    label->setGeometry(std::max(a + 20, (clientWidth - w) / 2), 10, w, h);
    if (a) {
        auto* icon = new QLabel(&dlg);
        icon->setObjectName(QStringLiteral("Icon"));
        icon->setPixmap(dlg.style()->standardIcon(iconKind).pixmap(32, 32));
        icon->setGeometry(10, 10, 32, 32);
    }
    int left = (clientWidth - rowWidth) / 2;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], &dlg);
        b->setObjectName(QStringLiteral("button%1").arg(i + 1));
        b->setGeometry(left, clientHeight - bh - 10, bw, bh);
        // Enter goes to the first button; in a dialog push buttons are auto-default unless told
        // otherwise, so it is turned off for the rest.
        b->setAutoDefault(i == 0);
        // Counting from 1 keeps the results apart from QDialog::Rejected, which is 0. `i` is
        // captured by value because the loop goes on changing it.
        QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, i] { dlg.done(i + 1); });
        left += bw + 10;
    }

    platform::playSystemSound(a ? k.toLatin1() : ' ');
    // The caller may have set a busy cursor; the arrow covers it while the dialog waits, and the
    // restore after exec() must stay paired with this call.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    int result = dlg.exec();
    QApplication::restoreOverrideCursor();
    // Closed without a button: the cancel value names the second button; a dialog with a
    // single button is answered by it.
    if (result == QDialog::Rejected) result = captions.size() >= 2 ? 2 : 1;
    // Keeps the index below within the captions whatever number exec() gave.
    if (result < 1 || result > captions.size()) result = 1;
    return hotKey(captions[result - 1]);
}

}  // namespace platform::qt
