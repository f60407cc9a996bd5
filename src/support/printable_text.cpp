// SPDX-License-Identifier: MIT
#include "printable_text.h"

namespace kermacf {

std::string PrintableText(std::string_view text, std::size_t maxShown)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < maxShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown.push_back(Hex[byte >> 4]);
            shown.push_back(Hex[byte & 0xF]);
        } else {
            shown.push_back(text[i]);
        }
    }
    if (text.size() > maxShown)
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
