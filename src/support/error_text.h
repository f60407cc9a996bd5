// SPDX-License-Identifier: MIT
// The words for a system error in a message, in UTF-8. The standard library's message() is the
// system's own text, which on Windows comes in the ANSI code page (CP932 under a Japanese
// Windows) and ends in a line break; a program sets the source that gives it as UTF-8 (the
// platform layer's), and every layer below takes its words from here.
#pragma once

#include <string>
#include <system_error>

namespace kermacf {

using ErrorTextSource = std::string (*)(const std::error_code& error);

// Sets where the words come from; nullptr goes back to the standard library's message().
void UseErrorTextSource(ErrorTextSource source);

// The error's words, without a line break at the end.
[[nodiscard]] std::string ErrorText(const std::error_code& error);

} // namespace kermacf
