// SPDX-License-Identifier: MIT
#include "data/field_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace kermacf {
namespace {

constexpr int EndOfText = -1;

// Walks the text as a stream of significant ASCII characters: blanks, tabs, line feeds and the
// ideographic space are skipped, and the full-width forms U+FF01..U+FF5E (UTF-8 EF BC 81 ..
// EF BD 9E) are read as ASCII 0x21..0x7E. Every other byte is passed on as it is; such a byte
// cannot continue a number, so invalid UTF-8 simply ends the number.
class FieldScanner
{
public:
    explicit FieldScanner(std::string_view text) : text_(text) {}

    [[nodiscard]] int Peek() const
    {
        std::size_t pos = pos_;
        return Decode(pos);
    }

    void Advance() { Decode(pos_); }

    [[nodiscard]] std::size_t Position() const { return pos_; }
    void Rewind(std::size_t pos) { pos_ = pos; }

private:
    // Reads the next significant character at pos and moves pos past it.
    int Decode(std::size_t& pos) const
    {
        while (pos < text_.size()) {
            const auto byte = static_cast<unsigned char>(text_[pos]);
            if (byte == ' ' || byte == '\t' || byte == '\n') {
                ++pos;
                continue;
            }
            if (byte == 0xE3 && Follows(pos, 0x80, 0x80)) { // U+3000 ideographic space
                pos += 3;
                continue;
            }
            if (byte == 0xEF && pos + 2 < text_.size()) {
                const auto second = static_cast<unsigned char>(text_[pos + 1]);
                const auto third = static_cast<unsigned char>(text_[pos + 2]);
                if (second == 0xBC && third >= 0x81 && third <= 0xBF) { // U+FF01..U+FF3F
                    pos += 3;
                    return 0x21 + (third - 0x81);
                }
                if (second == 0xBD && third >= 0x80 && third <= 0x9E) { // U+FF40..U+FF5E
                    pos += 3;
                    return 0x60 + (third - 0x80);
                }
            }
            ++pos;
            return byte;
        }
        return EndOfText;
    }

    [[nodiscard]] bool Follows(std::size_t pos, unsigned char second, unsigned char third) const
    {
        return pos + 2 < text_.size() && static_cast<unsigned char>(text_[pos + 1]) == second &&
               static_cast<unsigned char>(text_[pos + 2]) == third;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}
bool IsOctalDigit(int c)
{
    return c >= '0' && c <= '7';
}
bool IsHexDigit(int c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Collects the run of characters accepted by `accept` from the scanner.
template <typename Predicate> std::string ReadRun(FieldScanner& scanner, Predicate accept)
{
    std::string run;
    while (accept(scanner.Peek())) {
        run.push_back(static_cast<char>(scanner.Peek()));
        scanner.Advance();
    }
    return run;
}

// Hexadecimal digits as a correctly rounded double; beyond the double range, infinity.
double HexToDouble(const std::string& digits)
{
    if (digits.empty())
        return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::hex);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return ec == std::errc{} ? value : 0.0;
}

// Octal digits regrouped bit for bit into hexadecimal ones, so that the conversion is exact and
// correctly rounded however long the number is.
double OctalToDouble(const std::string& digits)
{
    std::string bits;
    bits.reserve(digits.size() * 3);
    for (const char digit : digits) {
        const int value = digit - '0';
        bits.push_back(static_cast<char>('0' + ((value >> 2) & 1)));
        bits.push_back(static_cast<char>('0' + ((value >> 1) & 1)));
        bits.push_back(static_cast<char>('0' + (value & 1)));
    }
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    hex.reserve(bits.size() / 4);
    constexpr char HexDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                           (bits[i + 3] - '0');
        hex.push_back(HexDigits[nibble]);
    }
    return HexToDouble(hex);
}

// Whether a number that the conversion reports out of range is too large (rather than too small):
// the decimal exponent of its first significant digit, counted from the point, plus the written
// exponent, is then positive.
bool IsOverflow(const std::string& mantissa, long long exponent)
{
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string::npos)
        return false; // all zeros: never out of range, but certainly not an overflow
    const long long position = first < point ? static_cast<long long>(point - first)
                                             : -static_cast<long long>(first - point - 1);
    return exponent + position > 0;
}

double DecimalToDouble(const std::string& mantissa, const std::string& exponentDigits,
                       bool negativeExponent)
{
    std::string number = mantissa;
    if (!exponentDigits.empty()) {
        number.push_back('e');
        if (negativeExponent)
            number.push_back('-');
        number += exponentDigits;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc{})
        return value;
    if (ec != std::errc::result_out_of_range)
        return 0.0;
    // Saturate the exponent: only its sign and rough size matter here.
    long long exponent = 0;
    for (const char digit : exponentDigits) {
        exponent = exponent * 10 + (digit - '0');
        if (exponent > 1'000'000'000)
            break;
    }
    if (negativeExponent)
        exponent = -exponent;
    return IsOverflow(mantissa, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

double ParseLeadingNumber(std::string_view text) noexcept
{
    try {
        FieldScanner scanner(text);

        if (scanner.Peek() == '&') {
            scanner.Advance();
            const int radix = scanner.Peek();
            if (radix == 'H' || radix == 'h') {
                scanner.Advance();
                return HexToDouble(ReadRun(scanner, IsHexDigit));
            }
            if (radix == 'O' || radix == 'o') {
                scanner.Advance();
                return OctalToDouble(ReadRun(scanner, IsOctalDigit));
            }
            return 0.0;
        }

        bool negative = false;
        if (scanner.Peek() == '+' || scanner.Peek() == '-') {
            negative = scanner.Peek() == '-';
            scanner.Advance();
        }

        // Digits with at most one full stop among them.
        std::string mantissa;
        bool seenPoint = false;
        bool seenDigit = false;
        for (int c = scanner.Peek(); IsDigit(c) || (c == '.' && !seenPoint); c = scanner.Peek()) {
            seenPoint = seenPoint || c == '.';
            seenDigit = seenDigit || IsDigit(c);
            mantissa.push_back(static_cast<char>(c));
            scanner.Advance();
        }
        if (!seenDigit)
            return 0.0;

        // An exponent counts only when digits follow the letter and its sign; otherwise the
        // number ends before the letter.
        std::string exponentDigits;
        bool negativeExponent = false;
        if (scanner.Peek() == 'E' || scanner.Peek() == 'e') {
            const std::size_t beforeExponent = scanner.Position();
            scanner.Advance();
            if (scanner.Peek() == '+' || scanner.Peek() == '-') {
                negativeExponent = scanner.Peek() == '-';
                scanner.Advance();
            }
            exponentDigits = ReadRun(scanner, IsDigit);
            if (exponentDigits.empty())
                scanner.Rewind(beforeExponent);
        }

        const double magnitude = DecimalToDouble(mantissa, exponentDigits, negativeExponent);
        if (magnitude == 0.0)
            return 0.0; // no negative zero
        return negative ? -magnitude : magnitude;
    } catch (...) {
        // Only an allocation failure on an enormous text can get here; NaN makes every limit
        // check refuse the value rather than let it pass as a number.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace kermacf
