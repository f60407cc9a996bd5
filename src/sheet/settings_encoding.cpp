// SPDX-License-Identifier: MIT
#include "settings_encoding.h"

#include <algorithm>

#include "text_encoding.h"

namespace kermacf::batch {
namespace {

using platform::TextEncoding;

constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

const char* EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932:
        return "Shift-JIS (CP932)";
    case TextEncoding::Utf16Le:
        return "UTF-16 LE";
    case TextEncoding::Utf16Be:
        return "UTF-16 BE";
    }
    return "";
}

unsigned Unit(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    if (width == 1)
        return byte(0);
    return bigEndian ? (byte(0) << 8U) | byte(1) : (byte(1) << 8U) | byte(0);
}

// "line 3, byte 7 (0x82 0x20)": where `offset` lies, counting line ends (CRLF, LF or a lone CR,
// as the CSV reader counts them) in units of `width` bytes, and the bytes found there.
std::string Where(std::string_view bytes, std::size_t offset, std::size_t width = 1,
                  bool bigEndian = false)
{
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at + width <= offset; at += width) {
        const unsigned unit = Unit(bytes, at, width, bigEndian);
        const bool crlf = unit == '\r' && at + 2 * width <= offset &&
                          Unit(bytes, at + width, width, bigEndian) == '\n';
        if (unit == '\n' || (unit == '\r' && !crlf)) {
            ++line;
            lineStart = at + width;
        }
    }
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string found;
    for (std::size_t k = offset; k < bytes.size() && k < offset + 2; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        found += (found.empty() ? "0x" : " 0x") + std::string{Hex[byte >> 4U], Hex[byte & 0xFU]};
    }
    std::string where =
        "line " + std::to_string(line) + ", byte " + std::to_string(offset - lineStart + 1);
    return offset < bytes.size() ? where + " (" + found + ")" : where + " (the end of the file)";
}

// The sequence length that a UTF-8 lead byte announces, and the lowest value of its second byte
// and the highest, which exclude overlong forms, surrogates and values above U+10FFFF.
struct Utf8Lead
{
    std::size_t Length = 0; // 0: not a lead byte
    unsigned char SecondLow = 0x80;
    unsigned char SecondHigh = 0xBF;
};

Utf8Lead LeadOf(unsigned char byte)
{
    if (byte < 0x80)
        return {1};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

// The file from `skip` on (after a byte order mark) converted; a refusal names the position in
// the whole file.
SettingsText Converted(std::string_view file, std::size_t skip, TextEncoding encoding,
                       std::string_view inputName)
{
    SettingsText result;
    platform::Utf8Conversion converted = platform::ConvertToUtf8(file.substr(skip), encoding);
    if (converted.NoConverter) {
        result.Error = "cannot read " + std::string(inputName) + " as " + EncodingName(encoding) +
                       ": the system has no converter for it";
    } else if (!converted.Ok) {
        const std::size_t width = encoding == TextEncoding::Cp932 ? 1 : 2;
        result.Error =
            std::string(inputName) + " is not valid " + EncodingName(encoding) + " at " +
            Where(file, skip + converted.BadOffset, width, encoding == TextEncoding::Utf16Be);
    } else {
        result.Ok = true;
        result.Text = std::move(converted.Text);
    }
    return result;
}

// A quarter or more of the first bytes are NUL.
bool LooksLikeUtf16(std::string_view bytes)
{
    const std::string_view start = bytes.substr(0, 256);
    const auto nuls = static_cast<std::size_t>(std::count(start.begin(), start.end(), '\0'));
    return !start.empty() && 4 * nuls >= start.size();
}

} // namespace

std::size_t FirstInvalidUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
        if (lead.Length == 0 || at + lead.Length > text.size())
            return at;
        for (std::size_t k = 1; k < lead.Length; ++k) {
            const auto byte = static_cast<unsigned char>(text[at + k]);
            const unsigned char low = k == 1 ? lead.SecondLow : 0x80;
            const unsigned char high = k == 1 ? lead.SecondHigh : 0xBF;
            if (byte < low || byte > high)
                return at;
        }
        at += lead.Length;
    }
    return text.size();
}

SettingsText DecodeSettingsText(std::string bytes, InputEncoding encoding,
                                std::string_view inputName)
{
    const std::string_view view = bytes;
    if (view.substr(0, 2) == Utf16LeMark)
        return Converted(view, 2, TextEncoding::Utf16Le, inputName);
    if (view.substr(0, 2) == Utf16BeMark)
        return Converted(view, 2, TextEncoding::Utf16Be, inputName);
    if (encoding == InputEncoding::Cp932)
        return Converted(view, 0, TextEncoding::Cp932, inputName);

    SettingsText result;
    // UTF-16 without its mark shows in the header, whose names are ASCII: a NUL byte beside
    // almost every character, where CSV text has none.
    if (encoding == InputEncoding::Detect && LooksLikeUtf16(view)) {
        result.Error = std::string(inputName) +
                       " looks like UTF-16 without a byte order mark (NUL bytes between the "
                       "characters); save it as CSV UTF-8, or as UTF-16 with its byte order mark";
        return result;
    }
    const std::size_t invalid = FirstInvalidUtf8(view);
    if (invalid == view.size()) {
        result.Ok = true;
        result.Text = std::move(bytes);
        return result;
    }
    if (encoding == InputEncoding::Utf8) {
        result.Error = std::string(inputName) + " is not valid UTF-8 at " + Where(view, invalid) +
                       "; without --encoding utf-8, Shift-JIS (CP932) is tried too";
        return result;
    }
    const platform::Utf8Conversion legacy = platform::ConvertToUtf8(view, TextEncoding::Cp932);
    if (legacy.Ok) {
        result.Ok = true;
        result.Text = legacy.Text;
        result.Note = "read as Shift-JIS (CP932)";
        return result;
    }
    if (legacy.NoConverter)
        return Converted(view, 0, TextEncoding::Cp932, inputName);
    result.Error = std::string(inputName) +
                   " is neither UTF-8 nor Shift-JIS (CP932): UTF-8 fails at " +
                   Where(view, invalid) + ", CP932 at " + Where(view, legacy.BadOffset) +
                   "; save it as CSV UTF-8 or as CSV (comma delimited), or name its encoding "
                   "with --encoding utf-8 or --encoding cp932";
    return result;
}

} // namespace kermacf::batch
