/*
 * Draws a text as a bar code on the control itself, a printer page or another paint device, and
 * lets the mouse move and resize the control. The setters change state and, where the size may
 * depend on it, call refresh, which asks plan for the control's own size. Painting runs targetFor,
 * then plan, then draw: plan turns state and resolution into coloured boxes and digit labels
 * without touching a painter, so sizing and painting share the same geometry. Mouse handlers work
 * on a copied rectangle shown by an overlay, and the control's geometry changes only on release.
 */
#include "datamodel/barcd4.h"

#include "platform/core/codepage.h"
#include "platform/core/fields.h"

#include <QFont>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "datamodel/barcodeencoding.h"

namespace datamodel::forms {

namespace {

// The text as the encoders take it: one byte per character; anything outside ASCII is
// outside every symbology's set, so one stand-in byte does for all of it.
std::string encoderText(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) out += ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : '\x80';
    return out;
}

bool isPostnet(TBarCodeType t)
{
    return t == TBarCodeType::PostNet || t == TBarCodeType::PostnetZip || t == TBarCodeType::PostNetZipPlus4 ||
           t == TBarCodeType::Postnet11;
}
bool isEanFamily(TBarCodeType t) { return t == TBarCodeType::EAN || t == TBarCodeType::EAN8 || t == TBarCodeType::EAN13; }
bool isCode128Family(TBarCodeType t) { return t == TBarCodeType::Code128 || t == TBarCodeType::EAN128; }

// Round for the sizes (values here are never negative).
int roundInt(double v) { return static_cast<int>(std::lround(v)); }

// value x num / den, truncated, without overflowing on large controls.
int scaled(int value, int num, int den) { return static_cast<int>(static_cast<long long>(value) * num / den); }

// Widths in target pixels of a wide and a narrow element.
struct ModulePair {
    int wide;
    int narrow;
};
// Wide and narrow module pairs of the two-width codes, largest first.
constexpr ModulePair kModulePairs[] = {{24, 9}, {20, 8}, {16, 6}, {13, 5}, {10, 4}, {8, 3}, {6, 2}, {5, 2}, {3, 1}};

// The first pair that fits the width W; when even the largest fits, it is scaled up by
// W div `scaleDivisor`, and kept as it is when that quotient is 0 (a zero module would
// draw nothing). (2, 1) when none fits.
template <typename Fits> ModulePair chooseModules(int W, int scaleDivisor, Fits fits)
{
    // The divisor passed in is no smaller than the symbol's width with (24, 9), so scaling by the
    // quotient still fits. Code 39 with 4 characters and clear zones needs 990 pixels and has
    // divisor 1041: W = 3000 gives u = 2 and the pair (48, 18), 1980 pixels wide. Keep that
    // relation when changing either formula.
    for (const ModulePair& mp : kModulePairs) {
        if (!fits(mp)) continue;
        if (mp.wide != 24) return mp;
        const int u = std::max(1, W / scaleDivisor);
        return {24 * u, 9 * u};
    }
    return {2, 1};
}

}  // namespace

// The surface drawn on: own is true for the control's own area, hres and vres are its dots per
// inch, and screenX and screenY are those the control's pixels are measured in. deviceWidth serves
// only to place the FIM marks from the right edge.
struct TPrintBarcode::Target {
    bool own = false;
    int hres = 96;
    int vres = 96;
    int screenX = 96;
    int screenY = 96;
    int deviceWidth = 0;
};

// The finished geometry in target pixels. Boxes are painted in list order, so a background box has
// to be added before the bars that lie on it.
struct TPrintBarcode::Plan {
    struct Box {
        QRect rect;
        bool bar;
    };
    struct Label {
        QRect rect;
        QString text;
    };
    bool doesNotFit = false;
    int ownWidth = -1;  // size the control takes on its own area; -1 keeps it
    int ownHeight = -1;
    bool clearControl = false;
    std::vector<Box> boxes;
    int fontPixels = 0;
    std::vector<Label> labels;
};

TPrintBarcode::TPrintBarcode(QWidget* parent) : QWidget(parent), link_(std::make_unique<platform::FieldDataLink>())
{
    link_->OnDataChange = [this](platform::FieldDataLink& link) {
        // The field's ANSI text goes through UTF-8 to reach QString. With no field attached the
        // present text stays.
        if (platform::Field* f = link.GetField()) DataChange(QString::fromStdString(platform::ansiToUtf8(f->AsString())));
    };
    text_ = QStringLiteral("1234");
    resize(std::max(width(), 100), height());
    setMouseTracking(true);  // mouse editing: pointer shapes on the edges
}

void TPrintBarcode::SetText(const QString& text)
{
    text_ = text.left(kMaxTextLength);
    refresh();
}

void TPrintBarcode::SetBarCodeType(TBarCodeType type)
{
    // The Postnet sizes come from the resolution alone, so automatic sizing is switched on with
    // these types. Choosing another type afterwards does not switch it off.
    type_ = type;
    if (isPostnet(type)) autoSizing_ = true;
    refresh();
}

void TPrintBarcode::SetClearZone(bool on)
{
    clearZone_ = on;
    refresh();
}

void TPrintBarcode::SetAutoSizing(bool on)
{
    autoSizing_ = on;
    refresh();
}

void TPrintBarcode::SetMagnification(double value)
{
    // NaN passes through std::clamp unchanged, so it is turned away first. The range follows the
    // type in force at the call, so set the type before the magnification; types outside the two
    // families ignore the value.
    if (std::isnan(value)) return;
    if (isEanFamily(type_)) magnification_ = std::clamp(value, 0.8, 2.0);
    else if (isCode128Family(type_)) magnification_ = std::clamp(value, 0.2, 1.25);
    else return;
    refresh();
}

void TPrintBarcode::SetBarColor(const QColor& color)
{
    // Colours cannot change the size, so a repaint is enough here and in SetColor.
    barColor_ = color;
    update();
}

void TPrintBarcode::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void TPrintBarcode::SetDataField(const QString& name)
{
    dataField_ = name;
    link_->SetFieldName(name.toStdString());
}

void TPrintBarcode::DataChange(const QString& fieldText)
{
    // Restores leading zeros that a numeric field drops: for EAN13, "5012345678" becomes
    // "005012345678". Longer texts pass unchanged, and texts set through SetText are not padded.
    QString t = fieldText;
    int least = 0;
    if (type_ == TBarCodeType::EAN13 || type_ == TBarCodeType::ITF14) least = 12;
    else if (type_ == TBarCodeType::EAN8) least = 7;
    if (t.size() < least) t = QString(least - t.size(), QLatin1Char('0')) + t;
    SetText(t);
}

// --- Sizes in inches -------------------------------------------------------------------

int TPrintBarcode::ScreenResolutionX() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }
int TPrintBarcode::ScreenResolutionY() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }

namespace {
// Rounded to thousandths: 100 pixels at 96 dots per inch read as 1.042, and setting 1.042 gives
// 100 again.
double inches(int pixels, int resolution) { return std::round(static_cast<double>(pixels) / resolution * 1000.0) / 1000.0; }
std::optional<int> pixels(double inches, int resolution)
{
    // NaN, infinite, negative and oversized values give no result, and the setters below then
    // leave the geometry alone. The upper limit also keeps the rounding inside int.
    if (!std::isfinite(inches) || inches < 0 || inches * resolution > QWIDGETSIZE_MAX) return std::nullopt;
    return roundInt(inches * resolution);
}
}  // namespace

double TPrintBarcode::HeightInInches() const { return inches(height(), ScreenResolutionY()); }
double TPrintBarcode::WidthInInches() const { return inches(width(), ScreenResolutionX()); }
double TPrintBarcode::TopInInches() const { return inches(y(), ScreenResolutionY()); }
double TPrintBarcode::LeftInInches() const { return inches(x(), ScreenResolutionX()); }

void TPrintBarcode::SetHeightInInches(double value)
{
    if (auto p = pixels(value, ScreenResolutionY())) resize(width(), *p);
}
void TPrintBarcode::SetWidthInInches(double value)
{
    if (auto p = pixels(value, ScreenResolutionX())) resize(*p, height());
}
void TPrintBarcode::SetTopInInches(double value)
{
    if (auto p = pixels(value, ScreenResolutionY())) move(x(), *p);
}
void TPrintBarcode::SetLeftInInches(double value)
{
    if (auto p = pixels(value, ScreenResolutionX())) move(*p, y());
}

// --- Drawing -----------------------------------------------------------------------------

TPrintBarcode::Target TPrintBarcode::targetFor(const QPaintDevice* device, int resolution) const
{
    Target t;
    t.own = device == this;
    t.screenX = ScreenResolutionX();
    t.screenY = ScreenResolutionY();
    // Paged devices such as printers and PDF writers state their own resolution, and the argument
    // is ignored for them. For the others a value below 5 means the screen's, which is why callers
    // pass 0.
    if (dynamic_cast<const QPagedPaintDevice*>(device) != nullptr) {
        t.hres = device->logicalDpiX();
        t.vres = device->logicalDpiY();
    } else {
        t.hres = resolution < 5 ? t.screenX : resolution;
        t.vres = t.hres;
    }
    t.deviceWidth = device != nullptr ? device->width() : 0;
    return t;
}

TPrintBarcode::Plan TPrintBarcode::plan(const Target& target) const
{
    Plan p;
    const int hres = target.hres;
    const int vres = target.vres;

    // The control's own area starts at 0, 0. Elsewhere its position within the parent is used,
    // converted with autoPosition_: x = 96 at 96 dots per inch becomes 600 at 600.
    QPoint origin(0, 0);
    if (!target.own) {
        origin = pos();
        if (autoPosition_) origin = QPoint(scaled(x(), hres, target.screenX), scaled(y(), vres, target.screenY));
    }

    int W = width();
    int H = height();
    const bool twoWidth = type_ == TBarCodeType::Code39 || type_ == TBarCodeType::Interleaved2Of5 ||
                          type_ == TBarCodeType::ITF14;
    // These codes fill a given width instead of deriving one from a module size, so that width
    // must be carried to the target's resolution: 200 pixels at 96 become 1250 at 600.
    if (twoWidth && autoSizing_) {
        W = scaled(W, hres, target.screenX);
        H = scaled(H, vres, target.screenY);
    }

    const std::string text = encoderText(text_);
    int x = origin.x();
    const int y0 = origin.y();
    auto box = [&p](int left, int width, int top, int height, bool bar) {
        if (width > 0 && height > 0) p.boxes.push_back({QRect(left, top, width, height), bar});
    };
    // Called before ownWidth or ownHeight is set, so a text that cannot be drawn leaves the
    // control's size as it was.
    auto notFit = [&p]() {
        p.doesNotFit = true;
        p.boxes.clear();
        p.labels.clear();
        return p;
    };
    // Two-width elements, alternating bar and space from a bar, `height` high.
    auto elements = [&](const std::string& els, int wide, int narrow, int height) {
        bool bar = true;
        for (char e : els) {
            const int w = e == 'w' ? wide : narrow;
            box(x, w, y0, height, bar);
            x += w;
            bar = !bar;
        }
    };

    // `count` narrow spaces.
    auto margin = [&](int count, int narrow, int height) {
        if (count <= 0) return;
        box(x, count * narrow, y0, height, false);
        x += count * narrow;
    };

    switch (type_) {
    case TBarCodeType::Code39: {
        const int n = static_cast<int>(text.size());
        // n + 2 counts the start and stop characters, each character taking 3 wide and 7 narrow
        // widths, its gap included. With n = 4, W = 300 and clear zones, (8, 3) needs 330 and
        // fails, while (6, 2) needs 232 and is taken.
        if (W < 13 * n + 44) return notFit();
        const auto [wide, narrow] = chooseModules(W, 145 * n + 461 - (clearZone_ ? 0 : 171), [&](ModulePair mp) {
            const int z = clearZone_ ? (mp.wide < 4 ? 16 : 20) : 0;
            return mp.narrow * z + (3 * mp.wide + 7 * mp.narrow) * (n + 2) <= W;
        });
        // The left margin has m narrow spaces and the right one m - 1, so m solves (2m - 1) *
        // narrow = W - symbol, rounded down. In the case above, (300 - 192 + 2) / 4 gives 27 on
        // the left and 26 on the right.
        const int m = (W - (3 * wide + 7 * narrow) * (n + 2) + narrow) / (2 * narrow);
        margin(m, narrow, H);
        elements(barcode::code39Elements(text), wide, narrow, H);
        if (m > 1) margin(m - 1, narrow, H);
        break;
    }
    case TBarCodeType::Interleaved2Of5:
    case TBarCodeType::ITF14: {
        std::string t;
        if (type_ == TBarCodeType::ITF14) {
            const auto itf = barcode::itf14Text(text);
            if (!itf) return notFit();
            t = barcode::interleavedText(*itf);
        } else {
            t = barcode::interleavedText(text);
        }
        // n is the length after interleavedText, not that of the typed text. Each digit takes 2
        // wide and 3 narrow widths; start and stop together are reckoned as 8 narrow ones. Without
        // clear zones, n = 14 and W = 400 give (8, 3), a symbol of 374 and m = 4.
        const int n = static_cast<int>(t.size());
        if (W < 7 * n + 16) return notFit();
        const auto [wide, narrow] = chooseModules(W, 75 * n + 411 - (clearZone_ ? 0 : 189), [&](ModulePair mp) {
            const int z = !clearZone_ ? 0 : mp.wide >= 4 ? 21 : mp.wide < 3 ? 12 : 20;
            return mp.narrow * z + 8 * mp.narrow + (2 * mp.wide + 3 * mp.narrow) * n <= W;
        });
        const int symbol = (2 * wide + 3 * narrow) * n + 8 * narrow;
        const int m = (W - symbol + narrow) / (2 * narrow);
        margin(m, narrow, H);
        elements(barcode::interleavedElements(t), wide, narrow, H);
        if (m > 1) margin(m - 1, narrow, H);
        // Bearer bars over the symbol, at the top and the bottom of the bars.
        const int bx = origin.x() + std::max(m, 0) * narrow;
        // Added after the elements, because they must cover the spaces already boxed there.
        box(bx, symbol, y0, 2 * narrow, true);
        box(bx, symbol, y0 + H - 2 * narrow, 2 * narrow, true);
        break;
    }
    case TBarCodeType::PostNet:
    case TBarCodeType::PostnetZip:
    case TBarCodeType::PostNetZipPlus4:
    case TBarCodeType::Postnet11: {
        int mode = 5;
        // Plain PostNet picks the shortest form that holds the text; PostnetZip keeps 5.
        if (type_ == TBarCodeType::PostNetZipPlus4) mode = 9;
        else if (type_ == TBarCodeType::Postnet11) mode = 11;
        else if (type_ == TBarCodeType::PostNet) mode = text.size() <= 5 ? 5 : text.size() <= 9 ? 9 : 11;
        const std::string drawn = barcode::postnetText(text, mode);
        // Rounded from 22 bars per inch, with heights of 1/8 and 1/20 inch. At 600 dots per inch
        // the pitch is 27 (bar 13, space 14), a tall bar 75 and a short one 30.
        const int pitch = (hres + 11) / 22;
        const int barWidth = pitch / 2;
        const int spaceWidth = pitch - barWidth;
        const int tall = (vres + 4) / 8;
        const int shortBar = (vres + 10) / 20;
        // Five bars for each drawn character and two frame bars: 6 characters at pitch 4 give 32 *
        // 4 + 4 = 132 pixels.
        if (target.own) p.ownWidth = (5 * static_cast<int>(drawn.size()) + 2) * pitch + 4;
        const std::string bars = barcode::postnetBars(drawn);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const int h = bars[i] == 'T' ? tall : shortBar;
            // Both heights end on the same baseline, y0 + tall.
            box(x, barWidth, y0 + tall - h, h, true);
            x += barWidth;
            if (i + 1 < bars.size()) {
                box(x, spaceWidth, y0, tall, false);
                x += spaceWidth;
            }
        }
        break;
    }
    case TBarCodeType::FIMA:
    case TBarCodeType::FIMB:
    case TBarCodeType::FIMC: {
        // A module is 1/32 inch and the height 5/8 inch, both rounded: 19 and 375 pixels at 600
        // dots per inch. Every mark in the pattern takes two modules, the second one blank.
        const int module = (hres + 16) / 32;
        const int h = (5 * vres + 4) / 8;
        if (target.own) {
            p.ownWidth = hres / 2 + module + 2;
            p.ownHeight = h;
        } else if (autoPosition_) {
            // Two inches from the right edge of the piece being printed on.
            x = target.deviceWidth - 2 * hres - 18 * module - 2;
            origin = QPoint(x, 1);
        }
        const char which = type_ == TBarCodeType::FIMA ? 'A' : type_ == TBarCodeType::FIMB ? 'B' : 'C';
        const int top = origin.y();
        for (char m : barcode::fimPattern(which)) {
            box(x, module, top, h, m == '1');
            box(x + module, module, top, h, false);
            x += 2 * module;
        }
        break;
    }
    case TBarCodeType::EAN:
    case TBarCodeType::EAN8:
    case TBarCodeType::EAN13: {
        const auto sym = barcode::eanSymbol(text);
        if (!sym) return notFit();
        // The symbol's 95 or 67 modules plus side margins: 11 left and 7 right for EAN-13, 7 on
        // each side for EAN-8.
        const int totalModules = sym->ean13 ? 113 : 81;
        int module = 0;
        int barHeight = 0;
        if (autoSizing_) {
            if (sym->ean13)
                module = std::max(roundInt(hres * 1.23 * magnification_ / 95), static_cast<int>(hres * 1.22 * 0.7 / 95) + 1);
            else
                module = std::max(roundInt(hres * 0.87 * magnification_ / 67), static_cast<int>(hres * 0.86 * 0.7 / 67) + 1);
            barHeight = 55 * module;
            if (target.own) {
                p.ownWidth = totalModules * module;
                p.ownHeight = 66 * module;
            }
        } else {
            // Twelve modules of height are kept for the top margin and the digits: W = 300 and H =
            // 100 give module 2 and bars of 76.
            module = W / totalModules;
            barHeight = H - 12 * module;
            // No room for the bars at all is as much a misfit as no room for a module.
            if (module == 0 || barHeight < 1) return notFit();
            // The module is rounded down, so the symbol may be smaller than the control (226 of
            // 300 pixels above); the rest must be cleared too.
            if (target.own) p.clearControl = true;
        }
        // The background goes in first; bars and spaces are laid over it.
        box(origin.x(), totalModules * module, y0, barHeight + 11 * module, false);
        // A Windows font height given as a positive number is the character cell, which
        // for Arial-like faces is about 1.15 em.
        p.fontPixels = std::max(1, roundInt(14 * module / 1.15));
        // The first EAN-13 digit has no bars of its own and stands in the left margin.
        if (sym->ean13) {
            p.labels.push_back({QRect(origin.x() + 5 * module, y0 + barHeight, 7 * module, 14 * module),
                                QString(QLatin1Char(sym->digits[0]))});
        }
        x = origin.x() + (sym->ean13 ? 11 : 7) * module;
        const int barTop = y0 + module;
        for (std::size_t i = 0; i < sym->modules.size(); ++i) {
            const bool guard = sym->guards[i] == '1';
            // Guard bars reach 5 modules down between the digits.
            box(x, module, barTop, guard ? barHeight + 5 * module : barHeight, sym->modules[i] == '1');
            x += module;
        }
        // Each data digit's character under its seven modules: they begin after the
        // start guard (3 modules) and, in the right half, after the centre guard (5).
        const int half = sym->ean13 ? 6 : 4;
        const std::size_t firstDrawn = sym->ean13 ? 1 : 0;
        const int symbolLeft = origin.x() + (sym->ean13 ? 11 : 7) * module;
        for (int k = 0; k < 2 * half; ++k) {
            // In EAN-13 the seventh digit, k = 6, starts at module 3 + 42 + 5 = 50.
            const int firstModule = 3 + 7 * k + (k >= half ? 5 : 0);
            const char d = sym->digits[firstDrawn + static_cast<std::size_t>(k)];
            p.labels.push_back({QRect(symbolLeft + firstModule * module, y0 + barHeight, 7 * module, 14 * module),
                                QString(QLatin1Char(d))});
        }
        break;
    }
    case TBarCodeType::Code128:
    case TBarCodeType::EAN128: {
        const bool ean128 = type_ == TBarCodeType::EAN128;
        const auto values = barcode::code128Values(text, ean128);
        if (!values) return notFit();
        // 0.03937 inch is one millimetre, scaled by the magnification: 600 dots per inch at 0.33
        // give 8 pixels. The minimum of 1 keeps the bars visible on coarse screens.
        const int module = std::max(1, roundInt(hres * 0.03937 * magnification_));
        int barHeight;
        // EAN128 takes a computed height even without automatic sizing, with a minimum of 0.7874
        // inch: 472 pixels at 600 dots per inch, where 32 modules of 8 would give 256.
        if (autoSizing_ || ean128) {
            barHeight = 32 * module;
            if (ean128) barHeight = std::max(barHeight, roundInt(hres * 0.7874));
        } else {
            barHeight = scaled(height(), vres, target.screenY);
        }
        const int q = clearZone_ ? 10 : 0;
        // Eleven modules for each value, 13 for the stop and q on each side: 10 values with clear
        // zones make 20 + 110 + 13 = 143.
        const int widthModules = 2 * q + 11 * static_cast<int>(values->size()) + 13;
        if (target.own) {
            p.ownWidth = widthModules * module;
            p.ownHeight = barHeight;
        }
        box(origin.x(), widthModules * module, y0, barHeight, false);
        // Each character of ws is an element's width in modules. Every call starts again with a
        // bar, so ws has to describe a whole symbol.
        auto widths = [&](std::string_view ws) {
            bool bar = true;
            for (char w : ws) {
                box(x, (w - '0') * module, y0, barHeight, bar);
                x += (w - '0') * module;
                bar = !bar;
            }
        };
        x += q * module;
        for (int v : *values) widths(barcode::code128Widths(v));
        widths(barcode::code128StopWidths());
        break;
    }
    }
    return p;
}

void TPrintBarcode::draw(QPainter& painter, const Target& target) const
{
    const Plan p = plan(target);
    painter.save();  // the target's pen, brush and font come back as they were
    // A misfit shows as an empty frame on the control itself; on any other target nothing is
    // drawn.
    if (p.doesNotFit) {
        if (target.own) {
            painter.setPen(QPen(barColor_, 1));
            painter.setBrush(color_);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        painter.restore();
        return;
    }
    if (p.clearControl) painter.fillRect(rect(), color_);
    for (const Plan::Box& b : p.boxes) painter.fillRect(b.rect, b.bar ? barColor_ : color_);
    if (!p.labels.empty()) {
        QFont font;
        font.setFamilies({QStringLiteral("Ariel"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        // Pixels rather than points, because the labels must keep pace with the modules at the
        // target's resolution.
        font.setPixelSize(p.fontPixels);
        font.setBold(true);
        painter.setFont(font);
        for (const Plan::Label& l : p.labels)
            painter.drawText(l.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, l.text);
    }
    painter.restore();
}

void TPrintBarcode::DrawBarcode(QPainter& painter, int resolution)
{
    draw(painter, targetFor(painter.device(), resolution));
}

void TPrintBarcode::DrawBarcode(QPaintDevice* target, int resolution)
{
    if (target == nullptr) return;
    // Qt lets a widget be painted only from within its paint event, so drawing on the control
    // itself becomes a repaint request.
    if (target == this) {
        refresh();
        repaint();
        return;
    }
    QPainter painter;
    if (!painter.begin(target)) return;
    DrawBarcode(painter, resolution);
}

void TPrintBarcode::refresh()
{
    // The size is worked out for the control's own area at screen resolution. It is set only when
    // it differs, but the repaint is requested regardless, since the bars may change at the same
    // size.
    const Plan p = plan(targetFor(this, 0));
    const int w = p.ownWidth >= 0 ? p.ownWidth : width();
    const int h = p.ownHeight >= 0 ? p.ownHeight : height();
    if (w != width() || h != height()) resize(w, h);
    update();
}

void TPrintBarcode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBarcode(painter, 0);
}

void TPrintBarcode::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Sizes worked out before showing are recomputed with the resolution now in force.
    refresh();
}

// --- Mouse editing -------------------------------------------------------------------------

// Laid over the parent while the control is dragged; shows the new outline.
class TPrintBarcodeOverlay : public QWidget {
public:
    TPrintBarcodeOverlay(TPrintBarcode* control, QWidget* parent) : QWidget(parent), control_(control)
    {
        // Mouse events must pass through to the control below, and without a system background the
        // parent stays visible around the outline.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // dragRect_ is in the parent's coordinates, which are also the overlay's because it covers
        // the parent from 0, 0. An outline of 8 pixels or less is hidden, just as the release
        // handler refuses it.
        const QRect r = control_->dragRect_;
        if (r.width() <= 8 || r.height() <= 8) return;
        QPainter painter(this);
        painter.setPen(QPen(control_->color_, 2));
        painter.drawRect(r);
    }

private:
    TPrintBarcode* control_;
};

int TPrintBarcode::edgesAt(const QPoint& pos) const
{
    // The grip is 3 pixels at the left and top and 6 at the right and bottom: with width 100, x
    // from 94 to 99. A corner sets two bits.
    int edges = 0;
    if (pos.x() < 3) edges |= EdgeLeft;
    if (pos.y() < 3) edges |= EdgeTop;
    if (pos.x() > width() - 7) edges |= EdgeRight;
    if (pos.y() > height() - 7) edges |= EdgeBottom;
    return edges;
}

void TPrintBarcode::updateCursor(const QPoint& pos)
{
    const int e = edgesAt(pos);
    const bool horizontal = e & (EdgeLeft | EdgeRight);
    const bool vertical = e & (EdgeTop | EdgeBottom);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (horizontal && vertical) {
        const bool mainDiagonal = (e & EdgeLeft && e & EdgeTop) || (e & EdgeRight && e & EdgeBottom);
        shape = mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    } else if (horizontal) {
        shape = Qt::SizeHorCursor;
    } else if (vertical) {
        shape = Qt::SizeVerCursor;
    }
    setCursor(shape);
}

void TPrintBarcode::mousePressEvent(QMouseEvent* event)
{
    const QPoint local = event->position().toPoint();
    dragEdges_ = edgesAt(local);
    // 16 means moving the whole control and must stay distinct from the Edge bits; 0 means no drag
    // is under way.
    if (dragEdges_ == 0) dragEdges_ = 16;
    // Parent coordinates, to match geometry() and the overlay.
    dragStart_ = mapToParent(local);
    dragStartRect_ = geometry();
    dragRect_ = dragStartRect_;
    if (parentWidget() != nullptr && overlay_.isNull()) overlay_ = new TPrintBarcodeOverlay(this, parentWidget());
}

void TPrintBarcode::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint local = event->position().toPoint();
    // Mouse tracking also sends moves with no button held; those only update the pointer shape.
    if (dragEdges_ == 0 || event->buttons() == Qt::NoButton) {
        updateCursor(local);
        return;
    }
    const QPoint d = mapToParent(local) - dragStart_;
    // Each move starts from the rectangle at the press, so steps do not add up. Dragging the right
    // edge by 20 turns a width of 100 into 120 and leaves the left edge in place.
    QRect r = dragStartRect_;
    if (dragEdges_ == 16) {
        r.translate(d);
    } else {
        if (dragEdges_ & EdgeLeft) r.setLeft(r.left() + d.x());
        if (dragEdges_ & EdgeTop) r.setTop(r.top() + d.y());
        if (dragEdges_ & EdgeRight) r.setRight(r.right() + d.x());
        if (dragEdges_ & EdgeBottom) r.setBottom(r.bottom() + d.y());
    }
    dragRect_ = r;
    if (!overlay_.isNull()) overlay_->update();
}

void TPrintBarcode::mouseReleaseEvent(QMouseEvent*)
{
    if (dragEdges_ == 0) return;
    dragEdges_ = 0;
    // A rectangle of 8 pixels or less in either direction is dropped and the old geometry stays.
    if (dragRect_.width() > 8 && dragRect_.height() > 8) setGeometry(dragRect_);
    // Without a parent no overlay was made, and deleting a null pointer does nothing.
    delete overlay_.data();
}

}  // namespace datamodel::forms
