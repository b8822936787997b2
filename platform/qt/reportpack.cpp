// Packed pages: a long run's pages held as bytes instead of items. A listing of a year's
// sales runs to thousands of pages of a few hundred items each; as items (rectangles,
// fonts, colours, strings) they took over a gigabyte, as bytes about a tenth of that.
#include <QtEndian>
#include <cstring>

#include "platform/qt/reportpage.h"

namespace report {

namespace {

// The first byte of a packed record, which fixes the fields that follow and their order. After
// RKept comes an index into the items the page still holds.
enum Record : quint8 { RText, RRichText, RRect, RLine, REllipse, RKept };
// Flags of a text record in one byte: clip with a background is 1 + 4 = 5. BBackground also tells
// the reader that a colour follows.
enum TextBits : quint8 { BClip = 1, BPageCount = 2, BBackground = 4 };

// Appends fields with no tags or padding between them, so they can be told apart only by reading
// them back in the same order and widths. A change here or in pack() needs its counterpart in
// Reader or unpackItems().
class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    void u8(quint8 v) { out_.append(static_cast<char>(v)); }
    void u16(quint16 v) { raw(qToLittleEndian(v)); }
    void u32(quint32 v) { raw(qToLittleEndian(v)); }
    // Stored as a four-byte float, which keeps about seven significant digits of a measure.
    void f32(double v) { raw(static_cast<float>(v)); }
    void rect(const QRectF& r)
    {
        f32(r.x());
        f32(r.y());
        f32(r.width());
        f32(r.height());
    }
    // Latin-1 when every character fits, which is nearly every text of the program's pages.
    void text(const QString& s)
    {
        bool latin1 = true;
        for (QChar c : s)
            if (c.unicode() > 0xff) {
                latin1 = false;
                break;
            }
        // A text is a width flag, a character count and the characters: "Total" takes 1 + 4 + 5 =
        // 10 bytes, while a text with one character above 0xff takes two bytes for each of its
        // characters.
        u8(latin1 ? 0 : 1);
        u32(static_cast<quint32>(s.size()));
        if (latin1) out_.append(s.toLatin1());
        else out_.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    }

private:
    template <class T> void raw(T v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    QByteArray& out_;
};

class Reader {
public:
    // Keeps bare pointers into `in`, which must outlive the reader and stay unchanged.
    explicit Reader(const QByteArray& in) : p_(in.constData()), end_(in.constData() + in.size()) {}
    bool atEnd() const { return p_ >= end_; }
    quint8 u8() { return static_cast<quint8>(*p_++); }
    quint16 u16() { return qFromLittleEndian(raw<quint16>()); }
    quint32 u32() { return qFromLittleEndian(raw<quint32>()); }
    double f32() { return raw<float>(); }
    QRectF rect()
    {
        const double x = f32(), y = f32(), w = f32(), h = f32();
        return {x, y, w, h};
    }
    QString text()
    {
        const bool latin1 = u8() == 0;
        const auto n = static_cast<qsizetype>(u32());
        QString s;
        if (latin1) {
            s = QString::fromLatin1(p_, n);
            p_ += n;
        } else {
            // n counts UTF-16 units, not bytes, hence the doubled length in the copy and the step.
            s.resize(n);
            std::memcpy(s.data(), p_, static_cast<std::size_t>(n) * 2);
            p_ += n * 2;
        }
        return s;
    }

private:
    template <class T> T raw()
    {
        T v;
        // Copied rather than read through a cast pointer, since one-byte fields leave the wider
        // ones at unaligned addresses.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    const char* p_;
    const char* end_;
};

// The colour is part of the match, so one typeface in two colours takes two entries of the font
// table.
bool sameFont(const Font& a, const Font& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.color == b.color && a.family == b.family;
}

QColor colour(quint32 rgba) { return QColor::fromRgba(rgba); }

// Reads one packed page, handing each item (or kept item's index) to `take`.
template <class Take> void unpackItems(const Page& page, const std::vector<Font>* fonts, Take take)
{
    // Held in a named local because the reader points into it for the whole loop.
    const QByteArray bytes = qUncompress(page.packed);
    Reader in(bytes);
    const Font none;
    // Without a table, as when texts() calls, or with an index outside it, the item gets a default
    // font.
    auto font = [&](quint16 i) -> const Font& { return fonts && i < fonts->size() ? (*fonts)[i] : none; };
    while (!in.atEnd()) {
        const quint8 kind = in.u8();
        if (kind == RKept) {
            // A null item tells `take` that the second argument is an index; for unpacked items
            // that argument is 0 and means nothing.
            take(nullptr, in.u32());
            continue;
        }
        PageItem it;
        it.rect = in.rect();
        switch (kind) {
        case RText: {
            it.kind = PageItem::Text;
            it.font = font(in.u16());
            it.flags = static_cast<int>(in.u32());
            const quint8 bits = in.u8();
            it.clip = bits & BClip;
            it.pageCount = bits & BPageCount;
            if (bits & BBackground) it.background = colour(in.u32());
            it.text = in.text();
            // The packed text still holds the mark, so the total can be set after the page was
            // packed without touching its bytes. While packedPageCount is 0, the mark stays in the
            // text.
            if (it.pageCount && page.packedPageCount > 0)
                it.text.replace(kPageCountMark, QString::number(page.packedPageCount));
            break;
        }
        case RRichText:
            it.kind = PageItem::RichText;
            it.font = font(in.u16());
            it.text = in.text();
            it.html = in.text();
            break;
        default:
            // The three shapes share one layout: rectangle, pen colour, pen width, then a byte
            // telling whether a brush colour follows.
            it.kind = kind == RRect ? PageItem::Rect : kind == RLine ? PageItem::Line : PageItem::Ellipse;
            it.pen = colour(in.u32());
            it.penWidth = in.f32();
            if (in.u8()) it.brush = colour(in.u32());
            break;
        }
        // The item lives just for this call, so `take` must copy it or move from it.
        take(&it, 0);
    }
}

}  // namespace

QStringList Page::texts() const
{
    QStringList out;
    auto add = [&out](const PageItem& it) {
        if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.isEmpty()) out << it.text;
    };
    if (packed.isEmpty()) {
        for (const PageItem& it : items) add(it);
        return out;
    }
    unpackItems(*this, nullptr, [&](const PageItem* it, quint32) {
        // Kept items come as null and are skipped; pack() keeps only pictures and painted
        // elements, which add() would leave out anyway.
        if (it) add(*it);
    });
    return out;
}

// Returns a copy with its items in full, whether the page is packed or not; an index out of range
// gives an empty page. The stored page stays packed, so each call on it decompresses again.
Page PreparedReport::page(int index) const
{
    if (index < 0 || index >= pageCount()) return {};
    const Page& p = pages[index];
    if (p.packed.isEmpty()) return p;
    Page out;
    out.width = p.width;
    out.height = p.height;
    unpackItems(p, fonts_.get(), [&](PageItem* it, quint32 kept) {
        if (!it) {
            // Copied, not moved, because the stored page needs the item for later calls. Its
            // record stands where the item stood, so the drawing order is preserved.
            if (kept < p.items.size()) out.items.push_back(p.items[kept]);
        } else {
            out.items.push_back(std::move(*it));
        }
    });
    return out;
}

void PreparedReport::pack(int index)
{
    // A second packing must not happen: the page's items then hold just the kept ones, and the new
    // bytes would replace the texts and shapes.
    if (index < 0 || index >= pageCount() || !pages[index].packed.isEmpty()) return;
    if (!fonts_) fonts_ = std::make_shared<std::vector<Font>>();
    Page& p = pages[index];
    auto fontIndex = [this](const Font& f) -> quint16 {
        for (std::size_t i = 0; i < fonts_->size(); ++i)
            if (sameFont((*fonts_)[i], f)) return static_cast<quint16>(i);
        // The table is shared by the packed pages and only grows at its end, so indices already
        // written into earlier pages stay right.
        fonts_->push_back(f);
        return static_cast<quint16>(fonts_->size() - 1);
    };
    QByteArray bytes;
    Writer out(bytes);
    std::vector<PageItem> kept;
    for (PageItem& it : p.items) {
        switch (it.kind) {
        case PageItem::Text: {
            out.u8(RText);
            out.rect(it.rect);
            out.u16(fontIndex(it.font));
            out.u32(static_cast<quint32>(it.flags));
            const bool bg = it.background.isValid();
            out.u8((it.clip ? BClip : 0) | (it.pageCount ? BPageCount : 0) | (bg ? BBackground : 0));
            if (bg) out.u32(it.background.rgba());
            out.text(it.text);
            break;
        }
        case PageItem::RichText:
            out.u8(RRichText);
            out.rect(it.rect);
            out.u16(fontIndex(it.font));
            out.text(it.text);
            out.text(it.html);
            break;
        case PageItem::Rect:
        case PageItem::Line:
        case PageItem::Ellipse:
            out.u8(it.kind == PageItem::Rect ? RRect : it.kind == PageItem::Line ? RLine : REllipse);
            out.rect(it.rect);
            out.u32(it.pen.rgba());
            out.f32(it.penWidth);
            out.u8(it.brush.isValid() ? 1 : 0);
            if (it.brush.isValid()) out.u32(it.brush.rgba());
            break;
        case PageItem::Image:
        case PageItem::Painted:
            // Pictures share their pixels between pages already; drawn elements keep code.
            out.u8(RKept);
            // The size before the push is the item's index. A text, a picture and a text become
            // RText, RKept with 0, and RText.
            out.u32(static_cast<quint32>(kept.size()));
            kept.push_back(std::move(it));
            break;
        }
    }
    // Listing pages repeat their fonts, positions and words: the fastest deflate takes them
    // to about a fifth again, for a few hundredths of a millisecond a page each way.
    p.packed = qCompress(bytes, 1);
    kept.shrink_to_fit();
    // Replacing the list frees the items that now exist as bytes.
    p.items = std::move(kept);
}

// Builds a report whose pages hold plain items, so it needs no font table. All pages are in memory
// as items at once, which is the cost that packing avoids.
PreparedReport PreparedReport::unpacked() const
{
    PreparedReport out;
    out.title = title;
    out.setup = setup;
    out.pages.reserve(pages.size());
    for (int i = 0; i < pageCount(); ++i) out.pages.push_back(page(i));
    return out;
}

}  // namespace report
