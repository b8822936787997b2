// The barcode control drawn on images, on its own area and on a PDF page, read back
// from the pixels: by measuring the bars, and by an independent decoder (zbarimg).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "datamodel/barcd4.h"
#include "datamodel/barcodeencoding.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/memdataset.h"

using namespace datamodel::forms;

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_datamodel_barcode";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

const QColor kGrey(128, 128, 128);

QImage blankImage(int w, int h, const QColor& fill = Qt::white)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 100; }

// Runs of equal darkness along a row: (dark?, length), from x0 on.
struct BarRun {
    bool dark;
    int length;
};
std::vector<BarRun> runs(const QImage& img, int y, int x0 = 0, int x1 = -1)
{
    if (x1 < 0) x1 = img.width();
    std::vector<BarRun> out;
    for (int x = x0; x < x1; ++x) {
        const bool d = dark(img, x, y);
        if (!out.empty() && out.back().dark == d) ++out.back().length;
        else out.push_back({d, 1});
    }
    return out;
}

// The bars and spaces between the first and the last bar, as 'n'/'w' by their width.
std::string twoWidthElements(const QImage& img, int y)
{
    std::vector<BarRun> r = runs(img, y);
    while (!r.empty() && !r.front().dark) r.erase(r.begin());
    while (!r.empty() && !r.back().dark) r.pop_back();
    int narrow = 1 << 30;
    for (const BarRun& e : r) narrow = std::min(narrow, e.length);
    std::string out;
    for (const BarRun& e : r) out += e.length > narrow * 3 / 2 ? 'w' : 'n';
    return out;
}

// The narrowest and the widest element between the margins of a row.
std::pair<int, int> narrowAndWide(const QImage& img, int y)
{
    const std::vector<BarRun> r = runs(img, y);
    int narrow = 1 << 30, wide = 0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
        narrow = std::min(narrow, r[i].length);
        wide = std::max(wide, r[i].length);
    }
    return {narrow, wide};
}

// Module widths (in multiples of the narrowest run) between the first and the last bar.
std::string moduleWidths(const QImage& img, int y, int module)
{
    std::vector<BarRun> r = runs(img, y);
    while (!r.empty() && !r.front().dark) r.erase(r.begin());
    while (!r.empty() && !r.back().dark) r.pop_back();
    std::string out;
    for (const BarRun& e : r) out += char('0' + e.length / module);
    return out;
}

// Sampled in the middle of each module from `left` on.
std::string sampleModules(const QImage& img, int y, int left, int module, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += dark(img, left + i * module + module / 2, y) ? '1' : '0';
    return out;
}

QString zbarimg() { return QStandardPaths::findExecutable(QStringLiteral("zbarimg")); }

// What the independent decoder reads from an image: "TYPE:data" lines.
QString decode(const QImage& img)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    img.save(file);
    QProcess p;
    p.start(zbarimg(), {QStringLiteral("-q"), file});
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// The control drawn on an image at `resolution`, on a white page with a margin.
QImage render(TPrintBarcode& bc, int resolution, int w, int h)
{
    QImage img = blankImage(w, h);
    bc.DrawBarcode(&img, resolution);
    return img;
}

std::string code128Expected(const std::vector<int>& values)
{
    std::string out;
    for (int v : values) out += barcode::code128Widths(v);
    out += barcode::code128StopWidths();
    return out;
}

}  // namespace

// --- EAN ----------------------------------------------------------------------------------

TEST(barcode, ean13ReadBackAt300Dpi)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::EAN13);
    bc.SetText(QStringLiteral("841234567890"));
    QImage img = render(bc, 300, 600, 300);
    // Module: the larger of Round(300 x 1.23 / 95) = 4 and Trunc(300 x 1.22 x 0.7 / 95) + 1 = 3.
    const int m = 4;
    const int barHeight = 55 * m;
    const auto sym = barcode::eanSymbol("841234567890");
    // Through the data bars: all 95 modules, starting 11 modules from the origin.
    EXPECT_EQ(sampleModules(img, m + 10, 11 * m, m, 95), sym->modules);
    EXPECT_FALSE(dark(img, 11 * m - 1, m + 10));
    // Below the data bars only the guards go on (5 modules longer).
    const std::string guardsOnly = sampleModules(img, m + barHeight + 2, 11 * m, m, 95);
    std::string expected;
    for (std::size_t i = 0; i < 95; ++i) expected += sym->guards[i] == '1' && sym->modules[i] == '1' ? '1' : '0';
    EXPECT_EQ(guardsOnly, expected);
    // The end guard stops 5 modules below the data bars.
    EXPECT_TRUE(dark(img, (11 + 94) * m + 1, m + barHeight + 5 * m - 1));
    EXPECT_FALSE(dark(img, (11 + 94) * m + 1, m + barHeight + 5 * m));
    // Human-readable digits under the bars: ink under the first digit and each half.
    auto inkIn = [&img](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (dark(img, x, y)) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(5 * m, m + barHeight + 1, 6 * m, 10 * m)));
    EXPECT_TRUE(inkIn(QRect((11 + 3) * m, m + barHeight + 1, 42 * m, 10 * m)));
    EXPECT_TRUE(inkIn(QRect((11 + 50) * m, m + barHeight + 1, 42 * m, 10 * m)));
    if (!zbarimg().isEmpty()) {
        EXPECT_EQ(decode(img), QStringLiteral("EAN-13:8412345678905"));
    }
}

TEST(barcode, eanKnownCodesDecode)
{
    if (zbarimg().isEmpty()) GTEST_SKIP() << "zbarimg not installed";
    struct Case {
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        {"400638133393", "EAN-13:4006381333931"},
        {"5901234123457", "EAN-13:5901234123457"},
        {"9638507", "EAN-8:96385074"},
        {"73513537", "EAN-8:73513537"},
    };
    for (TBarCodeType type : {TBarCodeType::EAN, TBarCodeType::EAN8, TBarCodeType::EAN13}) {
        for (const Case& c : cases) {
            TPrintBarcode bc;
            bc.SetBarCodeType(type);
            bc.SetText(QString::fromLatin1(c.text));
            EXPECT_EQ(decode(render(bc, 300, 600, 300)), QString::fromLatin1(c.read)) << c.text;
        }
    }
}

TEST(barcode, ean8ReadBack)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::EAN8);
    bc.SetText(QStringLiteral("9638507"));
    QImage img = render(bc, 300, 400, 300);
    // Module: the larger of Round(300 x 0.87 / 67) = 4 and Trunc(300 x 0.86 x 0.7 / 67) + 1 = 3.
    const int m = 4;
    EXPECT_EQ(sampleModules(img, m + 10, 7 * m, m, 67), barcode::eanSymbol("96385074")->modules);
}

TEST(barcode, eanMagnificationScalesTheModule)
{
    struct Case {
        double magnification;
        int module;  // at 300 dpi
    };
    // Round(300 x 1.23 x mag / 95), never below Trunc(300 x 1.22 x 0.7 / 95) + 1 = 3.
    const Case cases[] = {{0.8, 3}, {1.0, 4}, {1.5, 6}, {2.0, 8}, {3.0, 8}, {0.1, 3}};
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(TBarCodeType::EAN13);
        bc.SetMagnification(c.magnification);
        bc.SetText(QStringLiteral("8412345678905"));
        QImage img = render(bc, 300, 1000, 700);
        const int m = c.module;
        EXPECT_EQ(sampleModules(img, m + 10, 11 * m, m, 95), barcode::eanSymbol("8412345678905")->modules)
            << c.magnification;
        EXPECT_FALSE(dark(img, (11 + 95) * m + 1, m + 10)) << c.magnification;
    }
}

TEST(barcode, articleFormSettingOnItsOwnArea)
{
    // The article form: EAN-13, no automatic size, no clear zone, magnification 1; the
    // reference comes from the field, padded with "0" to 12 characters.
    QWidget form;
    form.resize(400, 200);
    TPrintBarcode bc(&form);
    bc.SetBarCodeType(TBarCodeType::EAN13);
    bc.SetAutoSizing(false);
    bc.SetClearZone(false);
    bc.SetMagnification(1.0);
    bc.setGeometry(10, 10, 230, 100);
    bc.DataChange(QStringLiteral("12345678"));
    EXPECT_EQ(bc.Text(), QStringLiteral("000012345678"));
    const QImage img = bc.grab().toImage();
    EXPECT_EQ(bc.size(), QSize(230, 100));  // the control keeps its size
    // Module = 230 div 113 = 2; bar height = 100 - 24.
    const int m = 2;
    const std::string expected = barcode::eanSymbol("0000123456784")->modules;
    EXPECT_EQ(barcode::gtinCheckDigit("000012345678"), 4);
    EXPECT_EQ(sampleModules(img, m + 10, 11 * m, m, 95), expected);
    if (!zbarimg().isEmpty()) {
        QImage page = blankImage(400, 200);
        QPainter(&page).drawImage(60, 50, img);
        EXPECT_EQ(decode(page), QStringLiteral("EAN-13:0000123456784"));
    }
    // A 12-digit reference shows 13 digits, the last one the check digit.
    bc.DataChange(QStringLiteral("841234567890"));
    EXPECT_EQ(sampleModules(bc.grab().toImage(), m + 10, 11 * m, m, 95), barcode::eanSymbol("8412345678905")->modules);
}

TEST(barcode, eanOwnAreaTakesItsSize)
{
    TPrintBarcode bc;
    EXPECT_EQ(bc.ScreenResolutionX(), 96);
    bc.SetBarCodeType(TBarCodeType::EAN13);
    bc.SetText(QStringLiteral("841234567890"));
    EXPECT_EQ(bc.size(), QSize(113, 66));  // module 1 at 96 ppi
    bc.SetText(QStringLiteral("9638507"));
    EXPECT_EQ(bc.size(), QSize(81, 66));
    bc.SetMagnification(2.0);  // EAN-8: Round(96 x 0.87 x 2 / 67) = 2
    EXPECT_EQ(bc.size(), QSize(162, 132));
}

// --- Does-not-fit sign and wrong input ----------------------------------------------------

namespace {
// True when the control's own area shows only the sign: a BarColor outline, Color inside.
bool showsSign(TPrintBarcode& bc)
{
    const QImage img = bc.grab().toImage();
    const int w = img.width(), h = img.height();
    for (int x = 0; x < w; ++x)
        if (!dark(img, x, 0) || !dark(img, x, h - 1)) return false;
    for (int y = 0; y < h; ++y)
        if (!dark(img, 0, y) || !dark(img, w - 1, y)) return false;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (dark(img, x, y)) return false;
    return true;
}
}  // namespace

TEST(barcode, doesNotFitSignOnOwnAreaOnly)
{
    struct Case {
        const char* name;
        TBarCodeType type;
        QString text;
        bool autoSizing;
        QSize size;
    };
    const Case cases[] = {
        {"EAN of 10 characters", TBarCodeType::EAN13, QStringLiteral("1234567890"), true, {200, 80}},
        {"EAN of 14 characters", TBarCodeType::EAN, QStringLiteral("12345678901234"), true, {200, 80}},
        {"EAN with a letter", TBarCodeType::EAN13, QStringLiteral("84123456789A"), true, {200, 80}},
        {"EAN-8 with a blank", TBarCodeType::EAN8, QStringLiteral("963 507"), true, {200, 80}},
        {"EAN narrower than 113 px", TBarCodeType::EAN13, QStringLiteral("841234567890"), false, {112, 80}},
        {"EAN lower than its margins", TBarCodeType::EAN13, QStringLiteral("841234567890"), false, {230, 24}},
        {"ITF-14 of 11 digits", TBarCodeType::ITF14, QStringLiteral("84123456789"), true, {300, 80}},
        {"Code 39 too narrow", TBarCodeType::Code39, QStringLiteral("ABCDEFGHIJ"), false, {173, 80}},
        {"I2of5 too narrow", TBarCodeType::Interleaved2Of5, QStringLiteral("1234567890"), false, {85, 80}},
        {"Code 128 with an accent", TBarCodeType::Code128, QStringLiteral("caf\u00e9"), true, {300, 80}},
        {"EAN-128 with a euro sign", TBarCodeType::EAN128, QStringLiteral("10\u20ac"), true, {300, 80}},
    };
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(c.type);
        bc.SetAutoSizing(c.autoSizing);
        bc.resize(c.size);
        bc.SetText(c.text);
        EXPECT_TRUE(showsSign(bc)) << c.name;
        // On another target nothing at all is drawn.
        QImage img = blankImage(400, 200, kGrey);
        bc.DrawBarcode(&img, 96);
        bc.DrawBarcode(&img, 600);
        EXPECT_EQ(img, blankImage(400, 200, kGrey)) << c.name;
    }
}

TEST(barcode, justWideEnoughIsNotTheSign)
{
    TPrintBarcode c39;
    c39.SetBarCodeType(TBarCodeType::Code39);
    c39.SetAutoSizing(false);
    c39.resize(174, 60);  // 13 x 10 + 44
    c39.SetText(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_FALSE(showsSign(c39));
    TPrintBarcode ean;
    ean.SetBarCodeType(TBarCodeType::EAN13);
    ean.SetAutoSizing(false);
    ean.resize(113, 25);  // module 1, bar height 13
    ean.SetText(QStringLiteral("841234567890"));
    EXPECT_FALSE(showsSign(ean));
}

TEST(barcode, badCharactersNeverCrash)
{
    // Every symbology with texts that are empty, too long, full of controls and of
    // characters outside every set: each draws something or the sign, and none crashes.
    QString all;
    for (int c = 0; c < 300; ++c) all += QChar(c);
    const QString texts[] = {
        QString(),        QStringLiteral("0"), all, QString(500, QLatin1Char('9')), QStringLiteral("\u00f1\u00e1\u20ac"),
        QString(QChar(0))};
    for (int t = 0; t <= static_cast<int>(TBarCodeType::EAN128); ++t) {
        for (const QString& text : texts) {
            for (int res : {0, 5, 96, 600}) {
                TPrintBarcode bc;
                bc.SetBarCodeType(static_cast<TBarCodeType>(t));
                bc.SetText(text);
                EXPECT_LE(bc.Text().size(), 280);
                QImage img = blankImage(300, 200);
                bc.DrawBarcode(&img, res);
                bc.grab();
            }
        }
    }
}

// --- Code 39 ------------------------------------------------------------------------------

TEST(barcode, code39ReadBack)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code39);
    bc.SetAutoSizing(false);
    bc.resize(900, 80);
    bc.SetText(QStringLiteral("ABC-123"));
    const QImage img = render(bc, 96, 900, 80);
    std::string expected = barcode::code39Elements("ABC-123");
    expected.pop_back();  // the last gap is part of the margin
    EXPECT_EQ(twoWidthElements(img, 40), expected);
    if (!zbarimg().isEmpty()) {
        EXPECT_EQ(decode(img), QStringLiteral("CODE-39:ABC-123"));
    }
}

TEST(barcode, code39ScalingNeverLosesTheBars)
{
    // The largest pair fits but the scale quotient is 0: the bars are drawn with the
    // largest pair instead of a division by a zero module.
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code39);
    bc.SetAutoSizing(false);
    bc.SetClearZone(false);
    bc.resize(420, 40);  // (24, 9): 135 x 3 = 405 <= 420; quotient 420 div (145 + 290) = 0
    bc.SetText(QStringLiteral("A"));
    const QImage img = render(bc, 96, 420, 40);
    std::string expected = barcode::code39Elements("A");
    expected.pop_back();
    EXPECT_EQ(twoWidthElements(img, 20), expected);
}

TEST(barcode, code39LowerCaseIsAllNarrow)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code39);
    bc.SetAutoSizing(false);
    bc.resize(600, 40);
    bc.SetText(QStringLiteral("a1b"));
    const std::string got = twoWidthElements(render(bc, 96, 600, 40), 20);
    const std::string star = barcode::code39Pattern('*');
    EXPECT_EQ(got, star + "n" + "nnnnnnnnn" + "n" + barcode::code39Pattern('1') + "n" + "nnnnnnnnn" + "n" + star);
}

TEST(barcode, code39AutoSizingScalesToTheTarget)
{
    // With AutoSizing the control's width is scaled from screen to target resolution:
    // 300 px on a 96 ppi screen are 937 px at 300 dpi; the code is centred in them.
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code39);
    bc.resize(300, 50);
    bc.SetText(QStringLiteral("AB"));
    const QImage img = render(bc, 300, 1000, 200);
    const std::vector<BarRun> r = runs(img, 100);
    ASSERT_GE(r.size(), 3u);
    EXPECT_FALSE(r.front().dark);
    // Bars are 50 x 300 / 96 = 156 px high.
    EXPECT_TRUE(dark(img, r.front().length, 155));
    EXPECT_FALSE(dark(img, r.front().length, 156));
    const int symbolEnd = 1000 - r.back().length;
    EXPECT_LT(symbolEnd, 937);
    EXPECT_LE(std::abs(r.front().length - (937 - symbolEnd)), r[1].length * 2);
}

// --- Interleaved 2 of 5 and ITF-14 -----------------------------------------------------------

TEST(barcode, interleavedReadBackWithBearerBars)
{
    TPrintBarcode bc;
    bc.SetAutoSizing(false);
    bc.resize(400, 60);
    bc.SetText(QStringLiteral("123"));
    const QImage img = render(bc, 96, 400, 60);
    std::string expected = barcode::interleavedElements("0123");
    EXPECT_EQ(twoWidthElements(img, 30), expected);
    // Bearer bars across the symbol at the top and the bottom of the bars.
    const std::vector<BarRun> mid = runs(img, 30);
    const int left = mid.front().length;
    int narrow = 1 << 30;
    for (std::size_t i = 1; i + 1 < mid.size(); ++i) narrow = std::min(narrow, mid[i].length);
    for (int y : {0, 2 * narrow - 1, 60 - 2 * narrow, 59}) {
        const std::vector<BarRun> row = runs(img, y);
        ASSERT_EQ(row.size(), 3u) << y;
        EXPECT_TRUE(row[1].dark);
        EXPECT_EQ(row[0].length, left) << y;
    }
    EXPECT_EQ(runs(img, 2 * narrow).size(), mid.size());
}

TEST(barcode, twoWidthModuleChoice)
{
    struct Case {
        TBarCodeType type;
        int width;
        bool clearZone;
        int narrow;  // measured narrow and wide elements
        int wide;
    };
    // Code 39 "AB": n z + (3 w + 7 n) x 4 <= W picks the pair; (24, 9) scales up by
    // W div (290 + 461, less 171 without clear zone).
    // Interleaved "12": n z + 8 n + (2 w + 3 n) x 2 <= W; (24, 9) scales up by
    // W div (150 + 411, less 189 without clear zone), at least once when that is 0.
    const TBarCodeType c39 = TBarCodeType::Code39, i25 = TBarCodeType::Interleaved2Of5;
    const Case cases[] = {
        {c39, 75, true, 1, 2},       // 13 x 2 + 44 = 70 <= 75 but (3, 1) needs 16 + 64
        {c39, 80, true, 1, 3},       // (3, 1): 16 + 64 = 80
        {c39, 75, false, 1, 3},      // without clear zone (3, 1) needs 64
        {c39, 200, true, 2, 6},      // (8, 3) needs 60 + 180; (6, 2) 40 + 128 = 168
        {c39, 600, true, 6, 16},     // (24, 9) needs 720, (20, 8) 624, (16, 6) 120 + 360
        {c39, 800, true, 9, 24},     // quotient 800 div 751 = 1
        {c39, 1600, true, 18, 48},   // quotient 2
        {c39, 1200, false, 18, 48},  // quotient 1200 div 580 = 2
        {i25, 30, true, 1, 2},       // (3, 1) needs 20 + 8 + 18 = 46: fallback
        {i25, 30, false, 1, 3},      // without clear zone (3, 1) needs 26
        {i25, 60, true, 1, 3},       // (5, 2) needs 42 + 16 + 32 = 90
        {i25, 300, true, 6, 16},     // (20, 8) needs 360, (16, 6) 274
        {i25, 411, true, 9, 24},     // (24, 9) just fits; quotient 411 div 561 = 0
        {i25, 1122, true, 18, 48},   // quotient 2
        {i25, 744, false, 18, 48},   // quotient 744 div 372 = 2
    };
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(c.type);
        bc.SetAutoSizing(false);
        bc.SetClearZone(c.clearZone);
        bc.resize(c.width, 120);
        bc.SetText(c.type == c39 ? QStringLiteral("AB") : QStringLiteral("12"));
        const QImage img = render(bc, 96, c.width, 120);
        const auto [narrow, wide] = narrowAndWide(img, 60);
        EXPECT_EQ(narrow, c.narrow) << c.width << " " << c.clearZone;
        EXPECT_EQ(wide, c.wide) << c.width << " " << c.clearZone;
    }
}

TEST(barcode, interleavedDecodes)
{
    if (zbarimg().isEmpty()) GTEST_SKIP() << "zbarimg not installed";
    TPrintBarcode bc;
    bc.SetAutoSizing(false);
    bc.resize(500, 100);
    bc.SetText(QStringLiteral("1234567"));
    QImage img = blankImage(600, 140);
    bc.move(50, 20);
    bc.DrawBarcode(&img, 96);  // placed at the control's left and top
    // Module (13, 5), margin 13 narrow: the bearer bar starts at 50 + 65, 20.
    EXPECT_TRUE(dark(img, 115, 20));
    EXPECT_FALSE(dark(img, 114, 20));
    EXPECT_FALSE(dark(img, 115, 19));
    EXPECT_EQ(decode(img), QStringLiteral("I2/5:01234567"));
}

TEST(barcode, itf14DrawsTheCheckDigit)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::ITF14);
    bc.SetAutoSizing(false);
    bc.resize(700, 100);
    bc.SetText(QStringLiteral("841234567890"));
    const QImage img = render(bc, 96, 700, 100);
    EXPECT_EQ(twoWidthElements(img, 50), barcode::interleavedElements("08412345678905"));
    if (!zbarimg().isEmpty()) {
        QImage page = blankImage(800, 140);
        QPainter(&page).drawImage(50, 20, img);
        EXPECT_EQ(decode(page), QStringLiteral("I2/5:08412345678905"));
    }
}

// --- Code 128 and EAN-128 ---------------------------------------------------------------

TEST(barcode, code128ReadBack)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code128);
    bc.SetText(QStringLiteral("1234ab"));
    // Module = Round(300 x 0.03937) = 12 at magnification 1; 0.25 mm gives 3.
    bc.SetMagnification(0.25);
    const QImage img = render(bc, 300, 700, 200);
    const auto values = barcode::code128Values("1234ab", false);
    EXPECT_EQ(moduleWidths(img, 50, 3), code128Expected(*values));
    // Quiet zone of 10 modules, 32 modules high, on a Color background.
    EXPECT_FALSE(dark(img, 29, 50));
    EXPECT_TRUE(dark(img, 30, 50));
    EXPECT_TRUE(dark(img, 30, 95));
    EXPECT_FALSE(dark(img, 30, 96));
    if (!zbarimg().isEmpty()) {
        QImage page = blankImage(800, 300);
        QPainter(&page).drawImage(50, 50, img);
        EXPECT_EQ(decode(page), QStringLiteral("CODE-128:1234ab"));
    }
}

TEST(barcode, code128OwnAreaAndSizes)
{
    struct Case {
        double magnification;
        bool clearZone;
        int width;  // on the 96 ppi screen, text "1234ab" = 7 values
        int height;
    };
    // Module Round(96 x 0.03937 x mag) >= 1; width (2q + 77 + 13) modules; 32 modules high.
    const Case cases[] = {
        {1.0, true, 110 * 4, 32 * 4}, {1.0, false, 90 * 4, 32 * 4},
        {0.2, true, 110 * 1, 32 * 1}, {0.1, true, 110 * 1, 32 * 1},  // kept at 0.2
        {3.0, true, 110 * 5, 32 * 5},                                // kept at 1.25: Round(4.72) = 5
    };
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(TBarCodeType::Code128);
        bc.SetClearZone(c.clearZone);
        bc.SetMagnification(c.magnification);
        bc.SetText(QStringLiteral("1234ab"));
        EXPECT_EQ(bc.size(), QSize(c.width, c.height)) << c.magnification;
    }
    // Without AutoSizing the bars take the control's height.
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code128);
    bc.SetAutoSizing(false);
    bc.resize(100, 57);
    bc.SetText(QStringLiteral("1234ab"));
    EXPECT_EQ(bc.height(), 57);
    const QImage img = render(bc, 192, 1200, 200);
    EXPECT_TRUE(dark(img, 80, 113));  // 57 x 192 / 96 = 114 px
    EXPECT_FALSE(dark(img, 80, 114));
}

TEST(barcode, ean128ReadBack)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::EAN128);
    bc.SetMagnification(0.25);
    bc.SetAutoSizing(false);
    bc.SetText(QStringLiteral("0101234567890128"));
    const QImage img = render(bc, 300, 700, 400);
    const auto values = barcode::code128Values("0101234567890128", true);
    ASSERT_EQ((*values)[1], barcode::kCode128Fnc1);
    EXPECT_EQ(moduleWidths(img, 50, 3), code128Expected(*values));
    // At least 20 mm high: Round(300 x 0.7874) = 236 > 32 modules.
    EXPECT_TRUE(dark(img, 30, 235));
    EXPECT_FALSE(dark(img, 30, 236));
}

// --- POSTNET and FIM ---------------------------------------------------------------------

TEST(barcode, postnetZipReadBack)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::PostnetZip);
    bc.SetText(QStringLiteral("12345"));
    // On the screen: pitch (96 + 11) div 22 = 4; 6 digits give (5 x 6 + 2) x 4 + 4.
    EXPECT_EQ(bc.width(), 132);
    const QImage img = render(bc, 300, 600, 200);
    // At 300 dpi: pitch 14, bar 7, tall (300 + 4) div 8 = 38, short (300 + 10) div 20 = 15.
    std::string bars;
    for (int x = 3; x < 600; x += 14) {
        if (!dark(img, x, 37)) break;
        bars += dark(img, x, 37 - 15) ? 'T' : 'S';
        EXPECT_FALSE(dark(img, x + 7, 37));
        EXPECT_FALSE(dark(img, x, 38));
    }
    EXPECT_EQ(bars.size(), 32u);
    EXPECT_EQ(bars, barcode::postnetBars("123455"));
}

TEST(barcode, postnetModesAndAutoSizing)
{
    struct Case {
        TBarCodeType type;
        const char* text;
        int bars;
    };
    const Case cases[] = {
        {TBarCodeType::PostNet, "12345", 32},         // check digit added
        {TBarCodeType::PostNet, "123456789", 52},     // 9-digit mode
        {TBarCodeType::PostNet, "12345678901", 62},   // 11-digit mode
        {TBarCodeType::PostNet, "123456789012", 62},  // longer: no check digit
        {TBarCodeType::PostNetZipPlus4, "12345", 32},
        {TBarCodeType::PostNetZipPlus4, "1234567890", 52},
        {TBarCodeType::Postnet11, "12345678901", 62},
        {TBarCodeType::PostnetZip, "1234-", 32},  // a non-digit gives short bars
    };
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetAutoSizing(false);
        bc.SetBarCodeType(c.type);
        EXPECT_TRUE(bc.AutoSizing());
        bc.SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(bc.width(), c.bars * 4 + 4) << c.text;  // (5 x digits + 2) x pitch + 4
        const QImage img = render(bc, 96, 400, 40);
        int count = 0;
        for (const BarRun& r : runs(img, 11))  // tall (96 + 4) div 8 = 12: baseline row 11
            if (r.dark) ++count;
        EXPECT_EQ(count, c.bars) << c.text;
    }
}

TEST(barcode, fimPatternsAndPlace)
{
    struct Case {
        TBarCodeType type;
        const char* pattern;
    };
    const Case cases[] = {
        {TBarCodeType::FIMA, "110010011"}, {TBarCodeType::FIMB, "101101101"}, {TBarCodeType::FIMC, "110101011"}};
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(c.type);
        // On the screen: module (96 + 16) div 32 = 3; 48 + 3 + 2 wide, (480 + 4) div 8 high.
        EXPECT_EQ(bc.size(), QSize(53, 60));
        const QImage img = render(bc, 300, 400, 300);
        // At 300 dpi: module 9, (1500 + 4) div 8 = 188 high.
        std::string got;
        for (int i = 0; i < 9; ++i) {
            got += dark(img, i * 18 + 4, 100) ? '1' : '0';
            EXPECT_FALSE(dark(img, i * 18 + 13, 100));
        }
        EXPECT_EQ(got, c.pattern);
        EXPECT_TRUE(dark(img, 4, 187));
        EXPECT_FALSE(dark(img, 4, 188));
    }
    // With AutoPosition on another target: 2 inches and 18 modules from its right edge.
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::FIMA);
    bc.SetAutoPosition(true);
    const QImage img = render(bc, 100, 500, 100);  // module 3, x = 500 - 200 - 54 - 2
    EXPECT_FALSE(dark(img, 243, 50));
    EXPECT_TRUE(dark(img, 244, 50));
    EXPECT_FALSE(dark(img, 244, 0));
    EXPECT_TRUE(dark(img, 244, 1));
}

// --- Common frame --------------------------------------------------------------------------

TEST(barcode, autoPositionScalesTheControlsPlace)
{
    QWidget form;
    TPrintBarcode bc(&form);
    bc.SetBarCodeType(TBarCodeType::Code128);
    bc.SetClearZone(false);
    bc.SetMagnification(0.25);
    bc.SetText(QStringLiteral("AB"));
    bc.move(10, 20);
    QImage plain = render(bc, 192, 600, 300);
    EXPECT_TRUE(dark(plain, 10, 25));  // at the control's place as it is
    EXPECT_FALSE(dark(plain, 9, 25));
    EXPECT_FALSE(dark(plain, 10, 19));
    bc.SetAutoPosition(true);
    QImage scaled = render(bc, 192, 600, 300);
    EXPECT_TRUE(dark(scaled, 20, 45));  // scaled by 192 / 96
    EXPECT_FALSE(dark(scaled, 19, 45));
    EXPECT_FALSE(dark(scaled, 20, 39));
    EXPECT_TRUE(dark(scaled, 20, 40));
}

TEST(barcode, painterStateIsRestored)
{
    QImage img = blankImage(400, 300);
    QPainter painter(&img);
    const QPen pen(Qt::red, 3);
    const QBrush brush(Qt::green);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(9);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.setFont(font);
    for (TBarCodeType t : {TBarCodeType::EAN13, TBarCodeType::Code39, TBarCodeType::EAN13}) {
        TPrintBarcode bc;
        bc.SetBarCodeType(t);
        bc.SetText(QStringLiteral("841234567890"));
        bc.DrawBarcode(painter, 96);
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.brush(), brush);
        EXPECT_EQ(painter.font(), font);
    }
}

TEST(barcode, colours)
{
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::Code128);
    bc.SetMagnification(0.25);
    bc.SetBarColor(Qt::blue);
    bc.SetColor(Qt::yellow);
    bc.SetText(QStringLiteral("AB"));
    const QImage img = render(bc, 96, 200, 60);
    EXPECT_EQ(QColor(img.pixel(0, 5)), QColor(Qt::yellow));   // quiet zone
    EXPECT_EQ(QColor(img.pixel(10, 5)), QColor(Qt::blue));    // first bar
    EXPECT_EQ(QColor(img.pixel(199, 5)), QColor(Qt::white));  // outside: untouched
}

TEST(barcode, reportPageAtThePrintersResolution)
{
    // A PDF page at 600 dpi: the code is laid out at the page's resolution whatever
    // resolution is asked for, then read back from the page rasterised at 600 dpi.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty() || zbarimg().isEmpty()) GTEST_SKIP() << "pdftoppm or zbarimg missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TPrintBarcode bc;
        bc.SetBarCodeType(TBarCodeType::EAN13);
        bc.SetText(QStringLiteral("841234567890"));
        QPainter painter(&writer);
        painter.translate(300, 300);
        bc.DrawBarcode(painter, 96);
    }
    QProcess p;
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(testsupport::ScaledMs(60000)));
    QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // Module at 600 dpi: Round(600 x 1.23 / 95) = 8; the symbol begins 11 modules in.
    const int m = 8;
    EXPECT_EQ(sampleModules(page, 300 + m + 40, 300 + 11 * m, m, 95), barcode::eanSymbol("841234567890")->modules);
    EXPECT_EQ(decode(page), QStringLiteral("EAN-13:8412345678905"));
}

// --- Properties ------------------------------------------------------------------------------

TEST(barcode, defaults)
{
    TPrintBarcode bc;
    EXPECT_EQ(bc.Text(), QStringLiteral("1234"));
    EXPECT_EQ(bc.BarCodeType(), TBarCodeType::Interleaved2Of5);
    EXPECT_TRUE(bc.ClearZone());
    EXPECT_TRUE(bc.AutoSizing());
    EXPECT_FALSE(bc.AutoPosition());
    EXPECT_EQ(bc.Magnification(), 1.0);
    EXPECT_EQ(bc.BarColor(), QColor(Qt::black));
    EXPECT_EQ(bc.Color(), QColor(Qt::white));
    EXPECT_GE(bc.width(), 100);
    EXPECT_TRUE(bc.hasMouseTracking());
}

TEST(barcode, magnificationLimits)
{
    struct Case {
        TBarCodeType type;
        double written;
        double read;
    };
    const Case cases[] = {
        {TBarCodeType::EAN13, 3.0, 2.0},
        {TBarCodeType::EAN, 0.5, 0.8},
        {TBarCodeType::EAN8, 1.5, 1.5},
        {TBarCodeType::EAN13, 2.0, 2.0},
        {TBarCodeType::EAN13, 0.8, 0.8},
        {TBarCodeType::Code128, 3.0, 1.25},
        {TBarCodeType::EAN128, 0.0, 0.2},
        {TBarCodeType::Code128, -1.0, 0.2},
        {TBarCodeType::Code128, 0.33, 0.33},
        {TBarCodeType::Code39, 3.0, 1.0},
        {TBarCodeType::Interleaved2Of5, 1.5, 1.0},
        {TBarCodeType::ITF14, 1.5, 1.0},
        {TBarCodeType::PostNet, 0.5, 1.0},
        {TBarCodeType::FIMA, 1.5, 1.0},
        {TBarCodeType::EAN13, std::nan(""), 1.0},
        {TBarCodeType::EAN13, HUGE_VAL, 2.0},
    };
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(c.type);
        bc.SetMagnification(c.written);
        EXPECT_DOUBLE_EQ(bc.Magnification(), c.read) << static_cast<int>(c.type) << " " << c.written;
    }
}

TEST(barcode, sizesInInches)
{
    QWidget form;
    TPrintBarcode bc(&form);
    bc.setGeometry(0, 0, 118, 50);
    EXPECT_DOUBLE_EQ(bc.WidthInInches(), 1.229);  // 118 / 96
    EXPECT_DOUBLE_EQ(bc.HeightInInches(), 0.521);
    bc.SetWidthInInches(1.5);
    EXPECT_EQ(bc.width(), 144);
    bc.SetHeightInInches(0.25);
    EXPECT_EQ(bc.height(), 24);
    bc.SetLeftInInches(0.5);
    bc.SetTopInInches(1.0);
    EXPECT_EQ(bc.pos(), QPoint(48, 96));
    EXPECT_DOUBLE_EQ(bc.LeftInInches(), 0.5);
    EXPECT_DOUBLE_EQ(bc.TopInInches(), 1.0);
    bc.SetWidthInInches(0);
    EXPECT_EQ(bc.width(), 0);
    EXPECT_DOUBLE_EQ(bc.WidthInInches(), 0.0);
    // Negative, not-a-number and absurd values change nothing.
    bc.SetWidthInInches(2.0);
    for (double bad : {-1.0, std::nan(""), HUGE_VAL, 1e12}) {
        bc.SetWidthInInches(bad);
        bc.SetHeightInInches(bad);
        bc.SetLeftInInches(bad);
        EXPECT_EQ(bc.width(), 192);
        EXPECT_EQ(bc.height(), 24);
        EXPECT_EQ(bc.x(), 48);
    }
}

TEST(barcode, textIsCutAt280)
{
    TPrintBarcode bc;
    bc.SetText(QString(300, QLatin1Char('7')));
    EXPECT_EQ(bc.Text(), QString(280, QLatin1Char('7')));
}

TEST(barcode, dataLinkPadding)
{
    struct Case {
        TBarCodeType type;
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {TBarCodeType::EAN13, "12345678", "000012345678"},
        {TBarCodeType::EAN13, "841234567890", "841234567890"},
        {TBarCodeType::EAN13, "8412345678905", "8412345678905"},
        {TBarCodeType::EAN13, "", "000000000000"},
        {TBarCodeType::ITF14, "123", "000000000123"},
        {TBarCodeType::EAN8, "123", "0000123"},
        {TBarCodeType::EAN8, "96385074", "96385074"},
        {TBarCodeType::EAN, "123", "123"},
        {TBarCodeType::Code39, "ab", "ab"},
        {TBarCodeType::Code128, "", ""},
    };
    for (const Case& c : cases) {
        TPrintBarcode bc;
        bc.SetBarCodeType(c.type);
        bc.SetDataField(QStringLiteral("REFERENCIA"));
        bc.DataChange(QString::fromLatin1(c.field));
        EXPECT_EQ(bc.Text(), QString::fromLatin1(c.text)) << c.field;
        EXPECT_EQ(bc.DataField(), QStringLiteral("REFERENCIA"));
    }
}

// Bound to a field, the control follows the record and pads EAN texts as the article
// form relies on.
TEST(barcode, DataLinkFollowsTheBoundField)
{
    using testsupport::MemDataSet;
    MemDataSet ds("TB_ARTICULOS", {{"REFERENCIA", platform::FieldType::String, 13}});
    ds.AddRow({std::string("84123456")});
    ds.AddRow({std::string("841234567890")});
    platform::DataSource source(&ds);
    TPrintBarcode bc;
    bc.SetBarCodeType(TBarCodeType::EAN13);
    bc.SetDataField(QStringLiteral("REFERENCIA"));
    bc.SetDataSource(&source);
    ds.Open();
    EXPECT_EQ(bc.Text(), QStringLiteral("000084123456"));
    ds.Next();
    EXPECT_EQ(bc.Text(), QStringLiteral("841234567890"));
    ds.Close();
    EXPECT_EQ(bc.Text(), QStringLiteral("841234567890"));  // no field: the text stays
}
