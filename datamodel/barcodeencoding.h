#pragma once
// The symbologies of the barcode control as pure logic: text -> check digit -> the
// pattern of bars and spaces, with no pixels involved. Texts are single bytes; every
// character above code 127 is outside every symbology's set.
//
// Element strings alternate bar, space, bar, ... starting with a bar, one character per
// element: 'n' narrow, 'w' wide for the two-width codes (Code 39, Interleaved 2 of 5).
// Module strings hold one character per module: '1' bar, '0' space (EAN/UPC, FIM).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace barcode {

bool isDigit(char c);
bool allDigits(std::string_view text);

// GTIN (EAN/UPC/ITF-14) check digit of a run of digits: weight 3 on the rightmost digit,
// then 1, 3, ... leftwards; 10 - sum mod 10, 0 when the sum is a multiple of 10.
// -1 when the text holds anything but digits or is empty.
int gtinCheckDigit(std::string_view digits);

// --- Code 39 ------------------------------------------------------------------------
// The 9 elements of one character; characters outside the set (digits, capital letters,
// space, - . $ / + % *) are all narrow.
std::string code39Pattern(char c);
bool code39InSet(char c);
// Start "*", the text, stop "*", each character followed by a narrow gap space.
std::string code39Elements(std::string_view text);

// --- Interleaved 2 of 5 and ITF-14 ------------------------------------------------------
// The 5 widths of one digit; a non-digit is all narrow.
std::string interleavedPattern(char c);
// The text as encoded: odd lengths get a "0" in front.
std::string interleavedText(std::string_view text);
// Start (n n n n), the digit pairs (bars from the first digit, spaces from the second),
// stop (w n n), for a text of even length.
std::string interleavedElements(std::string_view evenText);
// What ITF-14 draws as Interleaved 2 of 5: 12 digits get their check digit and a "0" in
// front, 13 digits a "0" in front, anything else as it is. Nothing for fewer than 12.
std::optional<std::string> itf14Text(std::string_view text);

// --- POSTNET ------------------------------------------------------------------------
// The 5 bars of one digit: 'T' tall, 'S' short; a non-digit gives five short bars.
std::string postnetPattern(char c);
// Check digit over the digit characters of the text (10 - sum mod 10, or 0).
int postnetCheckDigit(std::string_view text);
// The text as drawn: with its check digit appended when it has at most `mode` characters.
std::string postnetText(std::string_view text, int mode);
// Frame bar, 5 bars per character, frame bar.
std::string postnetBars(std::string_view drawnText);

// --- FIM (facing identification marks) --------------------------------------------------
// The 9 positions of FIM A, B or C ('A', 'B', 'C'); each position is followed by a space
// module when drawn.
std::string fimPattern(char which);

// --- EAN-13 / EAN-8 ----------------------------------------------------------------------
enum class EanNumberSet { A, B, C };
// The 7 modules of a digit in number set A, B or C.
std::string eanDigitModules(int digit, EanNumberSet set);
// The number sets of digits 2 to 7 of an EAN-13, from its first digit ("AABABB" ...).
std::string ean13Parity(int firstDigit);

struct EanSymbol {
    bool ean13 = true;
    std::string digits;   // 13 or 8 digits, check digit included
    std::string modules;  // 95 or 67 modules, guards included
    std::string guards;   // same length: '1' where the module belongs to a guard
};
// A text of 12 or 13 characters is an EAN-13, 7 or 8 an EAN-8; 12 (7) digits get their
// check digit; 13 (8) are taken as they are. Nothing for any other length, or for a text
// with a character that is not a digit.
std::optional<EanSymbol> eanSymbol(std::string_view text);

// --- Code 128 and EAN-128 (GS1-128) ---------------------------------------------------
constexpr int kCode128StartA = 103;
constexpr int kCode128StartB = 104;
constexpr int kCode128StartC = 105;
constexpr int kCode128CodeA = 101;
constexpr int kCode128CodeB = 100;
constexpr int kCode128CodeC = 99;
constexpr int kCode128Shift = 98;
constexpr int kCode128Fnc1 = 102;
// The 6 widths (bar first) of a symbol value 0..105.
std::string_view code128Widths(int value);
// The stop pattern's 7 widths, bar first.
std::string_view code128StopWidths();
// Start, (FNC1 for EAN-128,) data and check values. Nothing when the text holds a
// character above code 127.
std::optional<std::vector<int>> code128Values(std::string_view text, bool ean128);

}  // namespace barcode
