// SPDX-License-Identifier: MIT
#include "compatibility_text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kermacf {
namespace {

constexpr char32_t CombiningVoicedMark = 0x3099;     // dakuten
constexpr char32_t CombiningSemiVoicedMark = 0x309A; // handakuten

// NFKC of U+FF61 .. U+FF9F (Unicode's compatibility decompositions of the half-width forms);
// the last two are the sound marks, which NFKC maps to the combining marks.
constexpr std::array<char16_t, 0xFFA0 - 0xFF61> HalfWidthKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x3099, 0x309A};

// Unicode's canonical compositions of a kana with a combining sound mark (the NFC pairs of
// U+3099 and U+309A in the hiragana and katakana blocks).
struct KanaComposition
{
    char16_t Base;
    char16_t Mark;
    char16_t Composed;
};
constexpr KanaComposition KanaCompositions[] = {
    {0x3046, 0x3099, 0x3094}, {0x304B, 0x3099, 0x304C}, {0x304D, 0x3099, 0x304E},
    {0x304F, 0x3099, 0x3050}, {0x3051, 0x3099, 0x3052}, {0x3053, 0x3099, 0x3054},
    {0x3055, 0x3099, 0x3056}, {0x3057, 0x3099, 0x3058}, {0x3059, 0x3099, 0x305A},
    {0x305B, 0x3099, 0x305C}, {0x305D, 0x3099, 0x305E}, {0x305F, 0x3099, 0x3060},
    {0x3061, 0x3099, 0x3062}, {0x3064, 0x3099, 0x3065}, {0x3066, 0x3099, 0x3067},
    {0x3068, 0x3099, 0x3069}, {0x306F, 0x3099, 0x3070}, {0x306F, 0x309A, 0x3071},
    {0x3072, 0x3099, 0x3073}, {0x3072, 0x309A, 0x3074}, {0x3075, 0x3099, 0x3076},
    {0x3075, 0x309A, 0x3077}, {0x3078, 0x3099, 0x3079}, {0x3078, 0x309A, 0x307A},
    {0x307B, 0x3099, 0x307C}, {0x307B, 0x309A, 0x307D}, {0x30A6, 0x3099, 0x30F4},
    {0x30AB, 0x3099, 0x30AC}, {0x30AD, 0x3099, 0x30AE}, {0x30AF, 0x3099, 0x30B0},
    {0x30B1, 0x3099, 0x30B2}, {0x30B3, 0x3099, 0x30B4}, {0x30B5, 0x3099, 0x30B6},
    {0x30B7, 0x3099, 0x30B8}, {0x30B9, 0x3099, 0x30BA}, {0x30BB, 0x3099, 0x30BC},
    {0x30BD, 0x3099, 0x30BE}, {0x30BF, 0x3099, 0x30C0}, {0x30C1, 0x3099, 0x30C2},
    {0x30C4, 0x3099, 0x30C5}, {0x30C6, 0x3099, 0x30C7}, {0x30C8, 0x3099, 0x30C9},
    {0x30CF, 0x3099, 0x30D0}, {0x30CF, 0x309A, 0x30D1}, {0x30D2, 0x3099, 0x30D3},
    {0x30D2, 0x309A, 0x30D4}, {0x30D5, 0x3099, 0x30D6}, {0x30D5, 0x309A, 0x30D7},
    {0x30D8, 0x3099, 0x30D9}, {0x30D8, 0x309A, 0x30DA}, {0x30DB, 0x3099, 0x30DC},
    {0x30DB, 0x309A, 0x30DD}, {0x30EF, 0x3099, 0x30F7}, {0x30F0, 0x3099, 0x30F8},
    {0x30F1, 0x3099, 0x30F9}, {0x30F2, 0x3099, 0x30FA}, {0x309D, 0x3099, 0x309E},
    {0x30FD, 0x3099, 0x30FE}};

struct SquaredUnit
{
    char32_t Character;
    std::string_view Letters;
};
constexpr SquaredUnit SquaredUnits[] = {
    {0x339C, "mm"}, {0x339D, "cm"}, {0x33B8, "kV"}, {0x3383, "mA"}, {0x33B3, "ms"}};

struct Decoded
{
    char32_t Code = 0;
    std::size_t Length = 0; // bytes; 0 when the bytes there are no valid UTF-8 character
};

Decoded DecodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return {};
    }
    if (at + length > text.size())
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0U) != 0x80U)
            return {};
        code = (code << 6U) | (byte(k) & 0x3FU);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are no characters.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return {};
    return {code, length};
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (code >> 6U)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (code >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((code >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    }
}

bool IsCompatibilitySpace(char32_t code)
{
    return code == 0x00A0 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
           code == 0x205F || code == 0x3000;
}

std::optional<char32_t> Composed(char32_t base, char32_t mark)
{
    for (const KanaComposition& c : KanaCompositions) {
        if (c.Base == base && c.Mark == mark)
            return c.Composed;
    }
    return std::nullopt;
}

// One character's compatibility mapping: to one character, or to ASCII letters (squared units).
struct Mapped
{
    char32_t Code = 0;
    std::string_view Letters;
};

Mapped Map(char32_t code)
{
    if (code >= 0xFF01 && code <= 0xFF5E)
        return {code - 0xFF01 + 0x21, {}};
    if (IsCompatibilitySpace(code))
        return {U' ', {}};
    if (code >= 0xFF61 && code <= 0xFF9F)
        return {HalfWidthKana[code - 0xFF61], {}};
    for (const SquaredUnit& unit : SquaredUnits) {
        if (unit.Character == code)
            return {0, unit.Letters};
    }
    return {code, {}};
}

} // namespace

std::string CompatibilityForm(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // The last character written, while a sound mark may still join it.
    std::optional<char32_t> pending;
    const auto flush = [&] {
        if (pending)
            AppendUtf8(out, *pending);
        pending.reset();
    };
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = DecodeAt(text, at);
        if (decoded.Length == 0) {
            flush();
            out.push_back(text[at]);
            ++at;
            continue;
        }
        at += decoded.Length;
        const Mapped mapped = Map(decoded.Code);
        if (!mapped.Letters.empty()) {
            flush();
            out += mapped.Letters;
            continue;
        }
        const char32_t code = mapped.Code;
        if ((code == CombiningVoicedMark || code == CombiningSemiVoicedMark) && pending) {
            if (const std::optional<char32_t> joined = Composed(*pending, code)) {
                pending = *joined;
                continue;
            }
        }
        flush();
        pending = code;
    }
    flush();
    return out;
}

std::string NameKey(std::string_view text)
{
    std::string key;
    for (const char c : CompatibilityForm(text)) {
        if (c == ' ' || c == '\t')
            continue;
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

} // namespace kermacf
