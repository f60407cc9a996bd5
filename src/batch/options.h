// SPDX-License-Identifier: MIT
// The command line of kermacf-batch and its help text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

} // namespace kermacf::batch
