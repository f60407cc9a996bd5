// SPDX-License-Identifier: MIT
#include "settings_encoding.h"

#include <algorithm>
#include <optional>

#include "text_encoding.h"

namespace kermacf::batch {
namespace {

using platform::TextEncoding;

constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";
using namespace std::string_view_literals;
constexpr std::string_view Utf32LeMark = "\xFF\xFE\0\0"sv;
constexpr std::string_view Utf32BeMark = "\0\0\xFE\xFF"sv;
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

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
std::string Where(Language language, std::string_view bytes, std::size_t offset,
                  std::size_t width = 1, bool bigEndian = false)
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
    const std::string where = Say(language, Message::PositionInLine,
                                  {std::to_string(line), std::to_string(offset - lineStart + 1)});
    return offset < bytes.size() ? where + " (" + found + ")"
                                 : where + Say(language, Message::PositionAtEnd);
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
                       std::string_view inputName, Language language)
{
    SettingsText result;
    platform::Utf8Conversion converted = platform::ConvertToUtf8(file.substr(skip), encoding);
    if (converted.NoConverter) {
        result.Error = Say(language, Message::NoConverter, {inputName, EncodingName(encoding)});
    } else if (!converted.Ok) {
        const std::size_t width = encoding == TextEncoding::Cp932 ? 1 : 2;
        result.Error = Say(language, Message::NotValidIn,
                           {inputName, EncodingName(encoding),
                            Where(language, file, skip + converted.BadOffset, width,
                                  encoding == TextEncoding::Utf16Be)});
    } else {
        result.Ok = true;
        result.Text = std::move(converted.Text);
    }
    return result;
}

// EUC-JP, the encoding of older Unix mail and web pages, by its form: every byte above 0x7F in a
// pair of 0xA1-0xFE (JIS X 0208), after 0x8E (half-width katakana) or in 0x8F and a pair (JIS X
// 0212). Its kana and most of its kanji reach 0xE0-0xFE, which Shift-JIS's half-width katakana
// (0xA1-0xDF, the only bytes both share alone) never do; without such a byte the text may as well
// be Shift-JIS, and one that fails as Shift-JIS is EUC-JP all the same. Where it is, the offset
// of the first character that told.
std::optional<std::size_t> EucJpEvidence(std::string_view bytes, bool shiftJisFails)
{
    const EucJpReading reading = ReadAsEucJp(bytes);
    if (!reading.Form)
        return std::nullopt;
    if (reading.Telling)
        return reading.Telling;
    return shiftJisFails ? reading.First : std::nullopt;
}

// How the first non-ASCII characters of a text that is valid UTF-8 read as Shift-JIS too:
// "'ý' would be 'ﾃｽ'"; nothing when the piece does not convert on its own.
std::string BothReadings(std::string_view text, Language language)
{
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) < 0x80)
        ++start;
    std::size_t end = start;
    for (int characters = 0; characters < 8 && end < text.size(); ++characters) {
        const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[end]));
        if (lead.Length < 2)
            break;
        end += lead.Length;
    }
    for (; end > start; --end) {
        const platform::Utf8Conversion other =
            platform::ConvertToUtf8(text.substr(start, end - start), TextEncoding::Cp932);
        if (other.Ok)
            return Say(language, Message::ShiftJisReading,
                       {text.substr(start, end - start), other.Text});
    }
    return {};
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

EucJpReading ReadAsEucJp(std::string_view bytes)
{
    const auto in = [&](std::size_t at, unsigned low, unsigned high) {
        const auto byte = at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0U;
        return byte >= low && byte <= high;
    };
    EucJpReading reading;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = 1;
        if (in(at, 0x80, 0xFF)) {
            const bool jisX0208 = in(at, 0xA1, 0xFE) && in(at + 1, 0xA1, 0xFE);
            if (jisX0208 || (in(at, 0x8E, 0x8E) && in(at + 1, 0xA1, 0xDF)))
                length = 2;
            else if (in(at, 0x8F, 0x8F) && in(at + 1, 0xA1, 0xFE) && in(at + 2, 0xA1, 0xFE))
                length = 3;
            else
                return {};
            if (!reading.First)
                reading.First = at;
            bool high = false;
            for (std::size_t k = 0; k < length; ++k)
                high = high || in(at + k, 0xE0, 0xFE) || in(at + k, 0x8E, 0x8F);
            if (high && !reading.Telling)
                reading.Telling = at;
        }
        at += length;
    }
    reading.Form = true;
    return reading;
}

bool LooksLikeUtf16(std::string_view bytes)
{
    const std::string_view start = bytes.substr(0, 256);
    const auto nuls = static_cast<std::size_t>(std::count(start.begin(), start.end(), '\0'));
    return !start.empty() && 4 * nuls >= start.size();
}

std::string Utf8ThoughShiftJisNote(std::string_view text, Language language)
{
    return Say(language, Message::Utf8ThoughShiftJisNote, {BothReadings(text, language)});
}

SettingsText DecodeSettingsText(std::string bytes, InputEncoding encoding,
                                std::string_view inputName, Language language)
{
    const std::string_view view = bytes;
    SettingsText result;
    // UTF-32's little-endian mark starts with UTF-16's: it is looked for first.
    if (view.substr(0, 4) == Utf32LeMark || view.substr(0, 4) == Utf32BeMark) {
        result.Error = Say(language, Message::IsUtf32,
                           {inputName, view[0] == '\0' ? "00 00 FE FF" : "FF FE 00 00"});
        return result;
    }
    const bool utf16Le = view.substr(0, 2) == Utf16LeMark;
    if (utf16Le || view.substr(0, 2) == Utf16BeMark) {
        if (encoding != InputEncoding::Detect) {
            result.Error = Say(language, Message::Utf16MarkAgainstEncoding,
                               {inputName, utf16Le ? "LE" : "BE",
                                encoding == InputEncoding::Utf8 ? "UTF-8" : "Shift-JIS (CP932)"});
            return result;
        }
        return Converted(view, 2, utf16Le ? TextEncoding::Utf16Le : TextEncoding::Utf16Be,
                         inputName, language);
    }
    if (encoding == InputEncoding::Cp932)
        return Converted(view, 0, TextEncoding::Cp932, inputName, language);

    // UTF-16 without its mark shows in the header, whose names are ASCII: a NUL byte beside
    // almost every character, where CSV text has none.
    if (encoding == InputEncoding::Detect && LooksLikeUtf16(view)) {
        result.Error = Say(language, Message::Utf16WithoutMark, {inputName});
        return result;
    }
    const std::size_t invalid = FirstInvalidUtf8(view);
    if (invalid == view.size()) {
        // Half-width katakana in Shift-JIS are often valid UTF-8 too (ﾃｽ is C3 BD, ý): UTF-8 is
        // taken, and said, when both read the non-ASCII bytes and nothing declared the file.
        const bool nonAscii = std::any_of(
            view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (encoding == InputEncoding::Detect && nonAscii && view.substr(0, 3) != Utf8Mark &&
            platform::ConvertToUtf8(view, TextEncoding::Cp932).Ok)
            result.Note = Utf8ThoughShiftJisNote(view, language);
        result.Ok = true;
        result.Text = std::move(bytes);
        return result;
    }
    if (encoding == InputEncoding::Utf8) {
        result.Error =
            Say(language, Message::NotUtf8AsNamed, {inputName, Where(language, view, invalid)});
        return result;
    }
    const platform::Utf8Conversion legacy = platform::ConvertToUtf8(view, TextEncoding::Cp932);
    if (const std::optional<std::size_t> euc = EucJpEvidence(view, !legacy.Ok)) {
        result.Error =
            Say(language, Message::LooksLikeEucJp, {inputName, Where(language, view, *euc)});
        return result;
    }
    if (legacy.Ok) {
        result.Ok = true;
        result.Text = legacy.Text;
        result.Note = Say(language, Message::ReadAsShiftJis, {inputName});
        result.TakenAsShiftJis = true;
        return result;
    }
    if (legacy.NoConverter)
        return Converted(view, 0, TextEncoding::Cp932, inputName, language);
    result.Error =
        Say(language, Message::NeitherUtf8NorShiftJis,
            {inputName, Where(language, view, invalid), Where(language, view, legacy.BadOffset)});
    return result;
}

} // namespace kermacf::batch
