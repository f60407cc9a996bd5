// SPDX-License-Identifier: MIT
// The programs' messages in each language they speak, each written once per language in one
// table: the batch tool's help, usage, messages on standard error and the reasons in its error
// column, the refusals of the calculation in Japanese, and the coefficient table's rules, which
// the calculator's windows say in the same words. A message's arguments stand in its text as
// {1}, {2}, ... in the order the words of each language need them.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "data/status.h"
#include "data/table_reader.h"

namespace kermacf {

enum class Language
{
    English,
    Japanese,
};

// "ja" or "en" (any case, also "japanese" and "english"), as --language takes it.
[[nodiscard]] std::optional<Language> ParseLanguage(std::string_view text);

// The language of a user interface that is Japanese when `japanese` (the platform's answer to
// the locale or the user interface language) and English otherwise.
[[nodiscard]] constexpr Language UserLanguage(bool japanese)
{
    return japanese ? Language::Japanese : Language::English;
}

enum class Message
{
    // The error column: one fault of a row's field, and how the faults of a row are joined.
    FaultJoin,
    FaultOfColumn,         // {1} the column, {2} the reason
    RowTooManyFields,      // {1} fields in the row, {2} columns of the header
    MeasuredHvlNotAbove0,  // {1} the quoted text
    MeasuredHvl2NotAbove0, // {1} the quoted text
    TargetAngleOutside,    // {1} the quoted text, {2} the largest angle
    FilterNegative,        // {1} the quoted text
    FieldEmpty,            // {1} what is needed
    FieldWithoutValue,     // {1} what is needed
    NeedWaveform,
    NeedDecimal,
    WaveformUnknown,   // {1} the quoted text
    DecimalOutOfRange, // {1} the quoted text
    DecimalNotPlain,   // {1} the quoted text
    DecimalFullWidth,  // appended to DecimalNotPlain
    CalculationRefused,
    InternalError,     // {1} what went wrong
    HvlOutOfReach,     // {1} measured, {2}..{3} reachable HVLs, {4}..{5} their filtrations
    HvlNothingMatches, // {1} measured, {2} the largest filtration sought

    // The header row.
    HeaderReservedName, // {1} the column, {2} the quoted name
    HeaderAmbiguous,    // {1} the column, {2} the quoted name, {3} the columns it could mean
    HeaderRepeats, // {1} column, {2} quoted name, {3} earlier column, {4} its other name, {5} name
    HeaderLacks,   // {1} the missing columns, {2} a hint or nothing, {3} names, {4} captions
    HeaderHintMixed,     // the header mixes tabs and commas
    HeaderHintSemicolon, // a semicolon-separated header
    HeaderHintLowerCase, // {1} the quoted name, {2} the column it resembles
    HeaderTooWide,       // {1} columns named, {2} columns read
    MeaningsOr,          // between the last two of a list of columns

    // The settings input and the results.
    ReadAsShiftJis,           // {1} the input, read as Shift-JIS without --encoding
                              // The settings file's encoding.
    PositionInLine,           // {1} the line, {2} the byte in it
    PositionAtEnd,            // after PositionInLine, where the file ends
    NoConverter,              // {1} the input, {2} the encoding
    NotValidIn,               // {1} the input, {2} the encoding, {3} where
    IsUtf32,                  // {1} the input, {2} its byte order mark
    Utf16MarkAgainstEncoding, // {1} the input, {2} LE or BE, {3} the encoding named
    Utf16WithoutMark,         // {1} the input
    Utf8ThoughShiftJisNote,   // {1} a word in both readings; after the input's name
    ShiftJisReading,          // {1} the bytes as UTF-8, {2} as Shift-JIS
    NotUtf8AsNamed,           // {1} the input, {2} where
    LooksLikeEucJp,           // {1} the input, {2} where
    NeitherUtf8NorShiftJis,   // {1} the input, {2} where UTF-8 fails, {3} where CP932 fails
    InputTooLong,             // {1} the input, {2} the most read, MiB
    CannotReadInput,          // {1} the input, {2} the system's reason
    InputIsDirectory,         // {1} the input
    CannotOpenInput,          // {1} the input, {2} the system's reason
    CsvQuoteInsideField,      // a quote inside an unquoted field
    CsvQuoteNeverClosed,      // the text ends inside a quoted field
    CsvTextAfterClosingQuote, // a quoted field goes on after its closing quote
    AtLine,                   // {1} the input, {2} the line
    AtLineAndColumn,          // {1} the input, {2} the line, {3} the byte in the line, {4} reason
    InputEmpty,               // {1} the input
    StandardInput,            // how messages name standard input
    SettingsFileNamed,        // {1} the path
    ReadAgainFailed,          // {1} the input
    SettingsChangedWhileRead, // the settings file's blocks no longer read as they were checked
    CannotWriteStdout,        // {1} the system's reason
    CannotWriteResults,       // {1} where, {2} the system's reason
    StandardOutput,           // how messages name standard output
    ResultsFileNamed,         // {1} the path
    TryHelp,                  // after a usage error
             // The results file of --output: {1} the file, {2} the system's reason.
    ResultsIsFolder,
    CannotOpenForResults,
    ResultsReadOnly,
    CannotCreateResults,
    CannotWriteResultsFile,
    CannotPutResultsInPlace,
    OutputIsInput,           // {1} the results file, {2} the settings it would replace
    WhatStandardInputReads,  // the settings, when they come from standard input
    LanguageUnknown,         // {1} the option, {2} the quoted value
                             // The command line.
    MoreThanOneFile,         // {1} and {2} the files named
    UnknownOption,           // {1} the quoted argument
    OptionTakesNoValue,      // {1} the option
    OptionNeedsValue,        // {1} the option
    OptionNeedsResultsPath,  // {1} the option
    OptionNeedsTablePath,    // {1} the option
    EncodingUnknown,         // {1} the option, {2} the quoted value
    NotWholeNumber,          // {1} the option, {2} the quoted value, {3} to {4} the range
                             // The coefficient file and the code path.
    CoefficientFileNotFound, // {1} the file's name, {2} the places looked in
    StartedInsideZip,        // appended to CoefficientFileNotFound
    CodePathCannotRun,       // {1} the quoted value, {2} the path taken
    CodePathUnknown,         // {1} the quoted value, {2} the known paths, {3} the path taken

    // The batch tool's help: what the tool does; after the options the input columns ({1} the
    // largest target angle, {2} and {3} the voltages, {4} the largest fitted filtration, {5} the
    // HVL tolerance, {6} the factor from mm to cm), then the output columns and the exit status
    // ({1} the transmission curve's end in mm Al, {2} the bins, {3} and {4} their energies).
    HelpIntro,
    HelpInput,
    HelpOutput,
    // Started without a settings file at a terminal: {1} the program, {2} where it is run.
    ShortUsage,
    FromTerminal,
    FromCommandPrompt,
    KeepOpenPrompt, // before a console window of the tool's own closes

    // The coefficient table.
    ForeignTable,     // {1} the SHA-256 of a table other than the shipped one
    TableAtPosition,  // {1} the file, {2} line, {3} column, {4} record, {5} item, {6} reason
    TableRuleBroken,  // {1} record, {2} energy, {3} column, {4} value as written, {5} rule,
                      // {6} what it measured and accepts, {7} its source
    TableBeyondLimit, // {1} the size the file gave, {2} the limit in MiB
                      // Why a coefficient file was refused, after its name or its place in it (the
                      // calculator's words, and the batch tool's Japanese; its English is the
                      // reader's own Describe).
    TableFileMissing,
    TableIsFolder,
    TableIsFifo,
    TableIsDevice,
    TableIsSocket,
    TableNotRegular,
    TableCannotOpen, // before the system's reason in brackets
    TableCannotRead, // likewise
    TableEndsEarly,  // {1} the numbers of a table, {2} those read
    TableEmptyItem,
    TableEmptyItemAtLineEnd,
    TableNotANumber,
    TableOutOfRange,
    TableItemTooLong,
    TableEnergyOffGrid, // {1} the record, {2} its energy as written, {3} the grid's
    TableNotPositive,   // {1} the record, {2} the column, {3} the value as written
    TableTooLarge,      // {1} the file's size in bytes, {2} the limit in MiB
    TableItemFound,     // {1} the item as written, after the reason of a value fault
    TableFileReason,    // {1} the file, {2} the reason
};

// How many messages there are: each has its row in the table, in the order above.
inline constexpr int MessageCount = static_cast<int>(Message::TableFileReason) + 1;

// The message in `language`, its {n} replaced by the n-th argument.
[[nodiscard]] std::string Say(Language language, Message message,
                              std::initializer_list<std::string_view> arguments = {});

// A refusal of the calculation in words: in English the core's own Describe, in Japanese from
// this table.
[[nodiscard]] std::string DescribeRefusal(const Status& status, Language language);

// A refused coefficient file in words: a broken physical rule from this table in either language,
// in the calculator's words for it; the other faults in Japanese from this table too, in English
// in the reader's own words (Describe).
[[nodiscard]] std::string DescribeTableRefusal(const TableLoadError& error,
                                               const std::filesystem::path& file,
                                               Language language);

// Why a coefficient file was refused, in `language`, without the file or the place in it: the
// words of the calculator's message and of the batch tool's Japanese one.
[[nodiscard]] std::string TableReasonIn(const TableLoadError& error, Language language);
// TableReasonIn followed, for a fault of a value that the reason does not quote itself, by the
// value as written (「2,5」): the reason as both programs give it.
[[nodiscard]] std::string TableReasonWithValueIn(const TableLoadError& error, Language language);

// The name of a physical rule of the coefficient table (in English the core's TableRuleName), and
// what a broken one measured and accepts, in `language`: the words of the calculator's message
// and of the batch tool's.
[[nodiscard]] std::string TableRuleNameIn(TableRule rule, Language language);
[[nodiscard]] std::string TableRuleDetailIn(const TableRuleBreach& breach, Language language);

// Where a rule of the coefficient table comes from, in `language`: in English the core's own
// TableRuleSource.
[[nodiscard]] std::string TableRuleSourceIn(TableRule rule, Language language);

} // namespace kermacf
