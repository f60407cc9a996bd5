// SPDX-License-Identifier: MIT
// The calculator's options: --help and --version (the version, the coefficient file that would be
// used from the current folder and its SHA-256), answered before any window or display is
// needed, and --language, the language of the windows. Started without arguments, the program
// opens its window in Japanese (or in the language KERMACF_LANGUAGE names).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kermacf {

// The exit status when the arguments asked for help or the version (after writing it), or
// nothing when the window is to open.
[[nodiscard]] std::optional<int> AnswerCommandLine(const std::vector<std::string_view>& arguments);

// What the arguments left over once the toolkit took its own ask of the windows: the language
// named by --language NAME or --language=NAME (the last one given), or the exit status 2 after
// a usage message for anything else (an unknown argument, a missing or unknown language).
struct WindowArguments
{
    std::optional<std::string> Language; // "ja" or "en" as given; nothing when not asked for
    std::optional<int> ExitStatus;       // set when the arguments are refused
};
[[nodiscard]] WindowArguments ReadWindowArguments(const std::vector<std::string_view>& arguments);

// The language KERMACF_LANGUAGE asks for, checked as --language's value is; a value that names
// no language is reported on standard error and the windows stay Japanese.
[[nodiscard]] std::optional<std::string> LanguageFromEnvironment();

// For arguments left over once the toolkit took its own: a usage message; exit status 2.
[[nodiscard]] int RefuseArguments(const std::vector<std::string_view>& arguments);

} // namespace kermacf
