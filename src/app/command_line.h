// SPDX-License-Identifier: MIT
// The calculator's two options, answered before any window or display is needed: --help and
// --version (the version, the coefficient file that would be used from the current folder and
// its SHA-256). Started without arguments, the program opens its window.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kermacf {

// The exit status when the arguments asked for help or the version (after writing it), or
// nothing when the window is to open.
[[nodiscard]] std::optional<int> AnswerCommandLine(const std::vector<std::string_view>& arguments);

// For arguments left over once the toolkit took its own: a usage message; exit status 2.
[[nodiscard]] int RefuseArguments(const std::vector<std::string_view>& arguments);

} // namespace kermacf
