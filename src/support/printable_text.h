// SPDX-License-Identifier: MIT
// A piece of text from a file or a user as a message quotes it: control bytes (NUL, CR, ESC, DEL
// and the rest) and every byte that is no part of a valid UTF-8 character written as \xNN, the
// C1 controls and the line and paragraph separators as \uNNNN, so that none hides, moves or
// recolours what follows in a terminal, a CSV cell or a message box, and the text cut short at a
// character boundary when long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kermacf {

// The characters of `text` that lie within its first `maxShown` bytes, followed by "..." when
// it was longer; a character is never cut.
[[nodiscard]] std::string PrintableText(std::string_view text, std::size_t maxShown);

// A user's text as a message quotes it: PrintableText of at most 40 bytes, in single quotes.
[[nodiscard]] std::string QuotedText(std::string_view text);

} // namespace kermacf
