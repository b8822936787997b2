/*
 * Converts text between the OEM and ANSI code pages and UTF-8, and maps case, by indexing fixed
 * tables with the unsigned value of a byte. The byte-to-byte string forms translate a copy of
 * their input and so keep its length, while the UTF-8 forms build a new string because lengths
 * differ. The OEM and ANSI in-place forms test their table once and then take either an
 * eight-bytes-at-a-time loop or a plain one. No conversion reports an error: what has no ANSI form
 * becomes a question mark.
 */
#include "platform/core/codepage.h"

#include <cstdint>
#include <cstring>

#include "platform/core/codepage_tables.h"

namespace platform {

using namespace tables;

unsigned char oemToAnsi(unsigned char c) { return kOemToAnsi[c]; }
unsigned char ansiToOem(unsigned char c) { return kAnsiToOem[c]; }

namespace {

// Both code pages keep the first 128 characters; record text is mostly those, so eight
// bytes without a high bit are passed over at once and only the rest are looked up.
void translateInPlace(const std::uint8_t (&table)[256], char* buf, std::size_t n)
{
    // One top bit for each byte: a word ANDed with this is zero just when all eight bytes are
    // below 0x80, whatever the byte order of the machine.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since buf may start at any address and
        // an unaligned read would be undefined.
        std::memcpy(&word, buf + i, sizeof word);
        if ((word & kHighBits) == 0) continue;
        for (std::size_t j = i; j < i + 8; ++j) buf[j] = static_cast<char>(table[static_cast<unsigned char>(buf[j])]);
    }
    // The n % 8 bytes left over: for n = 11 the loop above covers 0 to 7 and this one 8 to 10.
    for (; i < n; ++i) buf[i] = static_cast<char>(table[static_cast<unsigned char>(buf[i])]);
}

// The precondition of translateInPlace: passing over a word unread is right only if the table maps
// each byte below 128 to itself.
bool keepsAscii(const std::uint8_t (&table)[256])
{
    for (int c = 0; c < 128; ++c)
        if (table[c] != c) return false;
    return true;
}

void lookUpInPlace(const std::uint8_t (&table)[256], char* buf, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) buf[i] = static_cast<char>(table[static_cast<unsigned char>(buf[i])]);
}

}  // namespace

void oemToAnsiInPlace(char* buf, std::size_t n)
{
    // Worked out on the first call and kept, so later calls do not scan the table again.
    static const bool ascii = keepsAscii(kOemToAnsi);
    if (ascii) translateInPlace(kOemToAnsi, buf, n);
    else lookUpInPlace(kOemToAnsi, buf, n);
}

void ansiToOemInPlace(char* buf, std::size_t n)
{
    static const bool ascii = keepsAscii(kAnsiToOem);
    if (ascii) translateInPlace(kAnsiToOem, buf, n);
    else lookUpInPlace(kAnsiToOem, buf, n);
}

std::string oemToAnsi(std::string_view oem)
{
    std::string s(oem);
    oemToAnsiInPlace(s.data(), s.size());
    return s;
}

std::string ansiToOem(std::string_view ansi)
{
    std::string s(ansi);
    ansiToOemInPlace(s.data(), s.size());
    return s;
}

unsigned char ansiUpper(unsigned char c) { return kAnsiUpper[c]; }
unsigned char ansiLower(unsigned char c) { return kAnsiLower[c]; }
bool ansiIsAlpha(unsigned char c) { return kAnsiAlpha[c] != 0; }

std::string ansiUpper(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(kAnsiUpper[static_cast<unsigned char>(c)]);
    return r;
}

std::string ansiLower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(kAnsiLower[static_cast<unsigned char>(c)]);
    return r;
}

static void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ansiToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (unsigned char c : ansi) appendUtf8(out, kAnsiToUnicode[c]);
    return out;
}

static int unicodeToAnsi(char32_t cp)
{
    if (cp < 0x80) return static_cast<int>(cp);
    // Small table: a linear scan of the upper half is fast enough for UI text.
    for (int b = 0x80; b < 0x100; ++b)
        if (kAnsiToUnicode[b] == cp) return b;
    return -1;
}

std::string utf8ToAnsi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A continuation byte, or one from 0xF8 up, cannot start a sequence.
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before a byte past the end is
        // read.
        bool ok = i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is passed over, so a good character behind a broken lead
            // survives: C3 41 gives "?A".
            out += '?';
            ++i;
            continue;
        }
        // A well-formed character without an ANSI byte costs one '?' for its whole sequence, not
        // one for each of its bytes.
        int b = unicodeToAnsi(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += len;
    }
    return out;
}

}  // namespace platform
