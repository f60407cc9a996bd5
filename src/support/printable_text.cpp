// SPDX-License-Identifier: MIT
#include "printable_text.h"

namespace kermacf {
namespace {

constexpr char Hex[] = "0123456789ABCDEF";

// The length of the valid UTF-8 character at the start of `text` and its code point, or 0 when
// the first byte starts none (a stray continuation byte, an overlong form, a surrogate, a code
// point above U+10FFFF, a sequence cut short).
std::size_t CharacterAt(std::string_view text, char32_t& codePoint)
{
    // The lead byte's fixed bits, its length and the smallest code point that needs that length.
    struct LeadForm
    {
        unsigned Mask;
        unsigned Pattern;
        std::size_t Length;
        char32_t Lowest;
    };
    constexpr LeadForm Forms[] = {{0x80, 0x00, 1, 0},
                                  {0xE0, 0xC0, 2, 0x80},
                                  {0xF0, 0xE0, 3, 0x800},
                                  {0xF8, 0xF0, 4, 0x10000}};
    const auto lead = static_cast<unsigned char>(text[0]);
    for (const LeadForm& form : Forms) {
        if ((lead & form.Mask) != form.Pattern)
            continue;
        if (text.size() < form.Length)
            return 0;
        char32_t value = lead & ~form.Mask & 0xFFu;
        for (std::size_t k = 1; k < form.Length; ++k) {
            const auto byte = static_cast<unsigned char>(text[k]);
            if ((byte & 0xC0u) != 0x80u)
                return 0;
            value = (value << 6) | (byte & 0x3Fu);
        }
        if (value < form.Lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        codePoint = value;
        return form.Length;
    }
    return 0;
}

// Characters that move, hide or recolour what follows: the C0 controls and DEL, the C1 controls
// (U+0080..U+009F, among them the terminal's CSI U+009B) and the line and paragraph separators.
bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void AppendByteEscape(std::string& shown, unsigned char byte)
{
    shown += "\\x";
    shown.push_back(Hex[byte >> 4]);
    shown.push_back(Hex[byte & 0xF]);
}

void AppendCodePointEscape(std::string& shown, char32_t c)
{
    shown += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        shown.push_back(Hex[(c >> shift) & 0xF]);
}

} // namespace

std::string PrintableText(std::string_view text, std::size_t maxShown)
{
    std::string shown;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = CharacterAt(text.substr(i), c);
        // Cut at a character boundary: a character that would cross the limit is left out.
        if (i + (length == 0 ? 1 : length) > maxShown)
            break;
        if (length == 0) {
            // A byte of no valid character (the FF FE of a UTF-16 file, a cut character).
            AppendByteEscape(shown, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (c < 0x80 && IsControl(c))
            AppendByteEscape(shown, static_cast<unsigned char>(c));
        else if (IsControl(c))
            AppendCodePointEscape(shown, c);
        else
            shown.append(text.substr(i, length));
        i += length;
    }
    if (i < text.size())
        shown += "...";
    return shown;
}

std::string QuotedText(std::string_view text)
{
    constexpr std::size_t MaxShown = 40;
    std::string quoted(1, '\'');
    quoted += PrintableText(text, MaxShown);
    quoted += '\'';
    return quoted;
}

} // namespace kermacf
