// SPDX-License-Identifier: MIT
// The command line of kermacf-batch and its help text.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "message_table.h"
#include "settings_encoding.h"

namespace kermacf::batch {

inline constexpr int MaxDigits = 17;

struct Options
{
    bool Help = false;
    bool Version = false;
    bool Spectrum = false;       // per-bin spectra instead of the factor table
    bool Bom = false;            // a UTF-8 byte order mark before the output
    bool JapaneseHeader = false; // the copy's captions as the factor table's header
    bool CrLf = false;           // CR LF line ends, as a spreadsheet on Windows writes them
    std::optional<int> Digits;   // decimals of every number; shortest form when absent
    std::optional<std::filesystem::path> Table; // coefficient file; the fixed places when absent
    std::optional<unsigned> Jobs;               // threads; all cores when absent
    std::string Input = "-";                    // settings file, "-" for standard input
    bool InputNamed = false;                    // a settings file (or "-") was given
    InputEncoding Encoding = InputEncoding::Detect;
    std::optional<std::filesystem::path> Output; // results file; standard output when absent
    // The language of the help and the messages; the user's when absent.
    std::optional<Language> MessageLanguage;
    // The language the help and the messages are written in: --language, else the user's.
    Language Words = Language::English;
};

struct OptionsResult
{
    bool Ok = false;
    Options Value;
    std::string Error; // one line, when !Ok
};

// Reads the arguments after the program name. Options take their value as the next argument or
// after "=" (--digits=3); "--" ends the options; at most one settings file is named.
// `userLanguage`: of the messages when no --language is given.
[[nodiscard]] OptionsResult ParseOptions(const std::vector<std::string_view>& arguments,
                                         Language userLanguage = Language::English);

[[nodiscard]] std::string HelpText(Language language = Language::English);

// One option of the command line, written once: parsing and the help both read this row.
struct OptionRow
{
    std::string_view Name;  // "--digits"
    std::string_view Short; // "-o", or empty
    std::string_view Value; // what the value is called in the help ("N"), empty for a switch
    // The help, in English: one paragraph, wrapped to the help's width where it has spaces; a
    // line feed in it ends a line there.
    std::string_view Help;
    std::string_view HelpJapanese; // the same in Japanese, wrapped between any two characters
    // Sets what the option stands for from its value (empty for a switch); returns the refusal,
    // naming the option as it was written (`name`) and what is accepted, or an empty text.
    std::string (*Apply)(Options& options, std::string_view name, std::string_view value);
};

// The options in the order the help lists them.
[[nodiscard]] std::span<const OptionRow> OptionRows();

// What a person who started the tool without a settings file reads: what it does, how it is
// called and where the help is, in Japanese or English.
[[nodiscard]] std::string ShortUsage(bool japanese);

// The line shown before a console window of the tool's own waits for a key.
[[nodiscard]] std::string KeepOpenPrompt(bool japanese);

} // namespace kermacf::batch
