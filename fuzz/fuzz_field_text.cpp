// SPDX-License-Identifier: MIT
// Fuzz target for the field-text rule. ParseLeadingNumber gets every input in a heap buffer of
// exactly its size, so that AddressSanitizer sees any read past the text, and its result is
// checked against plain reference decoders:
// - on texts of digits, signs, points, exponent letters, blanks and commas (the input itself when
//   it is made of these, and the input mapped onto them) against a decoder built on strtod;
// - on "&H" and "&O" texts short enough for 64-bit integers against integer arithmetic;
// - the same text with full-width characters and ideographic spaces, and the text followed by a
//   comma and anything, must give the same double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/field_text.h"
#include "printable_text.h"

namespace {

// The characters of a plain decimal field, as the reference decoder knows them.
constexpr char Alphabet[] = "0123456789012345+-.eE \t\n,";
constexpr std::size_t AlphabetSize = sizeof(Alphabet) - 1;

bool InAlphabet(char c)
{
    return std::memchr(Alphabet, c, AlphabetSize) != nullptr;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Runs the rule on a copy of the text in a heap block of exactly its size.
double ParseExact(std::string_view text)
{
    const std::unique_ptr<char[]> copy(new char[text.size()]);
    if (!text.empty())
        std::memcpy(copy.get(), text.data(), text.size());
    return kermacf::ParseLeadingNumber(std::string_view(copy.get(), text.size()));
}

[[noreturn]] void Fail(const char* what, std::string_view text, double got, double expected)
{
    std::fprintf(stderr, "%s\ntext (%zu bytes): \"", what, text.size());
    std::fprintf(stderr, "%s\"\ngot %.17g, expected %.17g\n",
                 kermacf::PrintableText(text, text.size()).c_str(), got, expected);
    std::abort();
}

bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rule written plainly for texts over Alphabet: drop blanks, tabs and line feeds, take the
// longest sign / digits-with-one-point / exponent prefix, and let strtod (C locale: the fuzzer
// never sets one) round it. An exponent letter without digits ends the number before it.
double ReferenceDecimal(std::string_view text)
{
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s.push_back(c);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    bool point = false;
    bool digit = false;
    while (i < s.size() && (IsDigit(s[i]) || (s[i] == '.' && !point))) {
        point = point || s[i] == '.';
        digit = digit || IsDigit(s[i]);
        ++i;
    }
    if (!digit)
        return 0.0;
    std::string number = s.substr(start, i - start);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        const std::size_t firstDigit = j;
        while (j < s.size() && IsDigit(s[j]))
            ++j;
        if (j > firstDigit)
            number += exponent + s.substr(firstDigit, j - firstDigit);
    }
    const double magnitude = std::strtod(number.c_str(), nullptr);
    if (magnitude == 0.0)
        return 0.0;
    return negative ? -magnitude : magnitude;
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "&H..." or "&O..." after blanks, in ASCII, with at most 60 significant bits: the exact integer,
// rounded once to double. Returns false for any other text.
bool ReferenceRadix(std::string_view text, double& value)
{
    std::string s;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false; // full-width forms are checked through CheckDecimalText
        if (c != ' ' && c != '\t' && c != '\n')
            s.push_back(c);
    }
    if (s.size() < 2 || s[0] != '&')
        return false;
    int bitsPerDigit = 0;
    if (s[1] == 'H' || s[1] == 'h')
        bitsPerDigit = 4;
    else if (s[1] == 'O' || s[1] == 'o')
        bitsPerDigit = 3;
    else
        return false;
    std::uint64_t number = 0;
    int bits = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
        const int digit = HexDigitValue(s[i]);
        if (digit < 0 || digit >= (1 << bitsPerDigit))
            break;
        if (number != 0 || digit != 0)
            bits += bitsPerDigit;
        if (bits > 60)
            return false;
        number = (number << bitsPerDigit) | static_cast<std::uint64_t>(digit);
    }
    value = static_cast<double>(number);
    return true;
}

// The full-width form (UTF-8) of an ASCII character, the ideographic space for a blank.
std::string FullWidth(char c)
{
    if (c == ' ')
        return "\xE3\x80\x80";
    if (c < 0x21 || c > 0x7E)
        return std::string(1, c);
    const unsigned code = 0xFF01u + static_cast<unsigned>(c - 0x21);
    std::string out;
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    return out;
}

void CheckBasics(std::string_view text, double value)
{
    if (std::isnan(value))
        Fail("the rule gave NaN", text, value, 0.0);
    if (value == 0.0 && std::signbit(value))
        Fail("the rule gave a negative zero", text, value, 0.0);
}

// Properties that hold for any text.
void CheckAnyText(std::string_view text, const std::uint8_t* data, std::size_t size)
{
    const double value = ParseExact(text);
    CheckBasics(text, value);

    // A comma always ends the number, whatever follows it.
    std::string extended(text);
    extended.push_back(',');
    extended.append(reinterpret_cast<const char*>(data), size);
    const double withTail = ParseExact(extended);
    if (!SameDouble(withTail, value))
        Fail("text and text + \",\" + anything differ", extended, withTail, value);

    double radix = 0.0;
    if (ReferenceRadix(text, radix) && !SameDouble(value, radix))
        Fail("hexadecimal or octal text disagrees with integer arithmetic", text, value, radix);
}

// Properties of a text over Alphabet; `mask` says which characters go full width.
void CheckDecimalText(const std::string& text, const std::uint8_t* mask, std::size_t maskSize)
{
    const double value = ParseExact(text);
    CheckBasics(text, value);
    const double expected = ReferenceDecimal(text);
    if (!SameDouble(value, expected))
        Fail("the rule disagrees with the reference decoder", text, value, expected);

    std::string wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool makeWide = maskSize > 0 && (mask[(3 * i + 1) % maskSize] >> (i % 8) & 1) != 0;
        wide += makeWide ? FullWidth(text[i]) : std::string(1, text[i]);
    }
    const double wideValue = ParseExact(wide);
    if (!SameDouble(wideValue, value))
        Fail("full-width text differs from its ASCII form", wide, wideValue, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    CheckAnyText(raw, data, size);

    bool plain = true;
    for (const char c : raw)
        plain = plain && InAlphabet(c);
    if (plain)
        CheckDecimalText(std::string(raw), data, size);

    // The same bytes mapped onto the alphabet, so that every input also exercises the decimal
    // path; the bytes themselves decide which characters are written full width.
    std::string mapped;
    mapped.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        mapped.push_back(Alphabet[data[i] % AlphabetSize]);
    CheckDecimalText(mapped, data, size);
    return 0;
}
