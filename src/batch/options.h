// SPDX-License-Identifier: MIT
// The command line of kermacf-batch and its help text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings_encoding.h"

namespace kermacf::batch {

inline constexpr int MaxDigits = 17;

struct Options
{
    bool Help = false;
    bool Version = false;
    bool Spectrum = false;     // per-bin spectra instead of the factor table
    bool Bom = false;          // a UTF-8 byte order mark before the output
    std::optional<int> Digits; // decimals of every number; shortest form when absent
    std::optional<std::filesystem::path> Table; // coefficient file; the fixed places when absent
    std::optional<unsigned> Jobs;               // threads; all cores when absent
    std::string Input = "-";                    // settings file, "-" for standard input
    bool InputNamed = false;                    // a settings file (or "-") was given
    InputEncoding Encoding = InputEncoding::Detect;
    std::optional<std::filesystem::path> Output; // results file; standard output when absent
};

struct OptionsResult
{
    bool Ok = false;
    Options Value;
    std::string Error; // one line, when !Ok
};

// Reads the arguments after the program name. Options take their value as the next argument or
// after "=" (--digits=3); "--" ends the options; at most one settings file is named.
[[nodiscard]] OptionsResult ParseOptions(const std::vector<std::string_view>& arguments);

[[nodiscard]] std::string HelpText();

// What a person who started the tool without a settings file reads: what it does, how it is
// called and where the help is, in Japanese or English.
[[nodiscard]] std::string ShortUsage(bool japanese);

// The line shown before a console window of the tool's own waits for a key.
[[nodiscard]] std::string KeepOpenPrompt(bool japanese);

} // namespace kermacf::batch
