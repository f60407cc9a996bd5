// SPDX-License-Identifier: MIT
// kermacf-batch: the calculator's results for every row of a CSV settings file, computed in
// parallel and written in input order. A run reads (the coefficient table, the settings text),
// maps the header, runs the rows and reports; each step is one function below.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "code_path_report.h"
#include "columns.h"
#include "console_text.h"
#include "csv.h"
#include "data/calculation_state.h"
#include "data_location.h"
#include "error_text.h"
#include "input_text.h"
#include "message_table.h"
#include "open_file.h"
#include "options.h"
#include "path_text.h"
#include "processor_count.h"
#include "report.h"
#include "result_file.h"
#include "row_blocks.h"
#include "row_runner.h"
#include "settings_encoding.h"
#include "shipped_table.h"
#include "system_message.h"
#include "table_lookup.h"
#include "version_report.h"

namespace {

using namespace kermacf;
using namespace kermacf::batch;

constexpr int ExitAllRows = 0;
constexpr int ExitSomeRowsRefused = 1;
constexpr int ExitUsageOrFile = 2;
// Output is handed to its stream in pieces of about this size.
constexpr std::size_t FlushSize = 1 << 20;

// A step's refusal: the line for standard error; nothing when the step succeeded.
using Refusal = std::optional<std::string>;

// Returns false when the stream has failed (a full disk, a closed pipe), now or before.
bool Write(std::string_view text, std::FILE* stream)
{
    return platform::WriteUtf8(stream, text);
}

// The reason of the last failed write, in the system's words.
std::string WriteFailure()
{
    const int error = errno;
    return error != 0 ? std::generic_category().message(error) : std::string("write error");
}

int Fail(const std::string& message)
{
    Write("kermacf-batch: " + message + "\n", stderr);
    return ExitUsageOrFile;
}

// The language of the messages: --language, else the user's (the locale, or the user interface
// language on Windows).
Language WordsOf(const Options& options)
{
    return options.Words;
}

// Help and version texts fail like the results do when standard output cannot take them.
int WriteAndExit(std::string_view text, int status, Language words)
{
    errno = 0;
    if (!Write(text, stdout) || std::fflush(stdout) != 0)
        return Fail(Say(words, Message::CannotWriteStdout, {WriteFailure()}));
    return status;
}

// Started with no settings file while a person, not a CSV, is at standard input (a double-click
// of the program opens such a console): a short usage instead of waiting silently.
int ExplainUsage(Language words)
{
    const bool japanese = words == Language::Japanese;
    Write(ShortUsage(japanese), stderr);
    platform::KeepOwnConsoleOpen(KeepOpenPrompt(japanese));
    return ExitUsageOrFile;
}

// The settings as checked: how messages name them, their header and their data rows in blocks,
// and the text itself only when it is held whole (a file refused or damaged as it streamed, or
// when no scratch copy of standard input could be had); otherwise the threads read each block
// again from the source, and the text is never held whole.
struct SettingsInput
{
    std::string Text;
    SettingsSource Source;
    SourceEncoding Decoding = SourceEncoding::Utf8;
    std::string Name; // "a.csv" or "standard input", before a line number
    std::string HeaderText;
    int HeaderLine = 1;
    char Separator = ','; // a tab for tab-separated text
    std::vector<RowBlock> Blocks;
};

unsigned ThreadCount(const Options& options)
{
    return options.Jobs ? *options.Jobs : platform::UsableProcessorCount();
}

void TakeScan(SettingsScanner& scanner, SettingsInput& input)
{
    input.HeaderText = scanner.HeaderText();
    input.HeaderLine = scanner.HeaderLine();
    input.Separator = scanner.Separator();
    input.Blocks = std::move(scanner.Blocks());
}

// The line on stderr that says how an undeclared encoding was read.
void SayHowRead(bool takenAsShiftJis, const std::string& note, const std::string& described)
{
    if (takenAsShiftJis)
        Write("kermacf-batch: " + note + "\n", stderr);
    else if (!note.empty())
        Write("kermacf-batch: " + described + " " + note + "\n", stderr);
}

// 1. Reads the settings, checked whole so that damaged quoting stops the tool before any output.
// The input goes through in pieces, decoded piece by piece when it is Shift-JIS or UTF-16, so
// that memory stays flat in its length; standard input (and a pipe named as the file) is kept in
// a scratch file for that. An input that is refused, or damaged, is read whole and decoded to
// UTF-8 (with one line on stderr when an undeclared Shift-JIS was taken), which says what is wrong
// and where.
Refusal ReadSettings(const Options& options, SettingsInput& input)
{
    const Language words = WordsOf(options);
    const bool fromStandardInput = options.Input == "-";
    input.Name = fromStandardInput ? Say(words, Message::StandardInput) : options.Input;
    const std::string described = fromStandardInput
                                      ? Say(words, Message::StandardInput)
                                      : Say(words, Message::SettingsFileNamed, {options.Input});
    SettingsSource source(options.Input);
    std::size_t bytes = MaxInputBytes;
    std::optional<std::string> held;
    if (ReadsOnce(options.Input)) {
        SpooledInput spooled = SpoolInput(options.Input, words);
        if (!spooled.Ok)
            return spooled.Error;
        bytes = spooled.Bytes;
        source = std::move(spooled.Source);
        if (spooled.Held)
            held = std::move(spooled.Text);
    } else {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(options.Input), ec);
        if (!ec)
            bytes = static_cast<std::size_t>(std::min<std::uintmax_t>(size, MaxInputBytes));
    }
    const std::size_t rowsPerBlock = RowsPerBlockFor(bytes, ThreadCount(options));
    if (!held) {
        StreamedSettings streamed =
            StreamSettings(source, options.Encoding, rowsPerBlock, described, words);
        if (streamed.End == StreamEnd::Failed)
            return streamed.Error;
        if (streamed.End == StreamEnd::Done) {
            if (!streamed.Scanner->HasHeader())
                return Say(words, Message::InputEmpty, {input.Name});
            SayHowRead(streamed.TakenAsShiftJis, streamed.Note, described);
            input.Source = std::move(source);
            input.Decoding = streamed.Decoding;
            TakeScan(*streamed.Scanner, input);
            return std::nullopt;
        }
    }

    InputTextResult whole;
    if (held) {
        whole.Ok = true;
        whole.Text = std::move(*held);
    } else {
        whole = ReadWholeSource(source, described, words);
    }
    if (!whole.Ok)
        return whole.Error;
    SettingsText decoded =
        DecodeSettingsText(std::move(whole.Text), options.Encoding, described, words);
    if (!decoded.Ok)
        return decoded.Error;
    SayHowRead(decoded.TakenAsShiftJis, decoded.Note, described);
    input.Text = std::move(decoded.Text);

    SettingsScanner scanner(RowsPerBlockFor(input.Text.size(), ThreadCount(options)));
    (void)scanner.Feed(input.Text, 0, true);
    if (scanner.Failed())
        return Say(words, Message::AtLineAndColumn,
                   {input.Name, std::to_string(scanner.Error().Line),
                    std::to_string(scanner.Error().Column), Say(words, scanner.Error().Fault)});
    if (!scanner.HasHeader())
        return Say(words, Message::InputEmpty, {input.Name});
    TakeScan(scanner, input);
    return std::nullopt;
}

struct SettingsHeader
{
    std::vector<std::string> Fields;
    ColumnMap Map;
};

// 2. Maps the header row, the first record, to the known columns.
Refusal MapSettingsHeader(const SettingsInput& input, SettingsHeader& header, Language words)
{
    std::optional<CsvRecord> record =
        CsvReader(input.HeaderText, {0, input.HeaderLine}, input.Separator).Next();
    if (!record)
        return Say(words, Message::ReadAgainFailed, {input.Name});
    const std::string at = Say(words, Message::AtLine, {input.Name, std::to_string(record->Line)});
    if (record->FieldCount > MaxFieldsPerRecord)
        return at + Say(words, Message::HeaderTooWide,
                        {std::to_string(record->FieldCount), std::to_string(MaxFieldsPerRecord)});
    HeaderResult mapped = MapHeader(record->Fields, ReservedColumnNames(), words);
    if (!mapped.Ok)
        return at + mapped.Error;
    header.Fields = std::move(record->Fields);
    header.Map = mapped.Map;
    return std::nullopt;
}

// Where the results go: standard output, or the file of --output through its temporary file.
class ResultDestination
{
public:
    ResultDestination(const std::optional<std::filesystem::path>& file, Language words)
        : words_(words), name_(Say(words, Message::StandardOutput))
    {
        if (file) {
            file_ = std::make_unique<ResultFile>(*file, words);
            name_ = Say(words, Message::ResultsFileNamed, {PathToUtf8(*file)});
        }
    }

    [[nodiscard]] Refusal Open() { return file_ ? file_->Open() : std::nullopt; }
    [[nodiscard]] std::FILE* Stream() const { return file_ ? file_->Stream() : stdout; }
    [[nodiscard]] const std::string& Name() const { return name_; }

    // Delivers what was written: flushes standard output, or puts the file in place.
    [[nodiscard]] Refusal Finish()
    {
        if (file_)
            return file_->Commit();
        errno = 0;
        if (std::fflush(stdout) != 0)
            return Say(words_, Message::CannotWriteResults, {name_, WriteFailure()});
        return std::nullopt;
    }

private:
    std::unique_ptr<ResultFile> file_;
    Language words_;
    std::string name_;
};

// 3. Runs the data rows on the threads and writes the table (header first) in input order.
RowsWritten RunRows(const Options& options, const CalculationState& prototype,
                    const TableSource& table, const SettingsHeader& header, SettingsInput& input,
                    std::FILE* stream)
{
    const ColumnMap& map = header.Map;
    // The byte order mark comes with the header, so that a run stopped before it writes nothing.
    std::string out = options.Bom ? std::string(ByteOrderMark) : std::string();
    RowsJob job;
    job.Look = MakeTableLook(header.Fields, options.JapaneseHeader, options.CrLf ? "\r\n" : "\n");
    // Results of a table other than the shipped one say so on every line, in a last column.
    if (table.DiffersFromShipped)
        job.Look.ForeignTableSha256 = table.Sha256;
    AppendCsvRecord(out,
                    options.Spectrum ? SpectrumHeader(header.Fields, map, job.Look)
                                     : ResultHeader(header.Fields, map, job.Look),
                    job.Look.LineEnd);
    job.Text = input.Text;
    job.Source = input.Source;
    job.Decoding = input.Decoding;
    job.Separator = input.Separator;
    job.Blocks = std::move(input.Blocks);
    job.Map = &map;
    job.Prototype = &prototype;
    job.Spectrum = options.Spectrum;
    job.Digits = options.Digits;
    job.Words = WordsOf(options);
    const unsigned threads = ThreadCount(options);
    // A write may fail on any of the threads, whose errno is its own: the reason is carried here.
    int writeError = 0;
    RowsWritten written = WriteRows(job, threads, out, FlushSize, [&](std::string_view chunk) {
        errno = 0;
        const bool ok = Write(chunk, stream);
        writeError = ok ? 0 : errno;
        return ok;
    });
    errno = writeError;
    if (!written.WriteFailed)
        written.WriteFailed = !Write(out, stream);
    return written;
}

// 4. Reports: delivers the results and gives the exit status.
int Report(const RowsWritten& totals, ResultDestination& destination, Language words)
{
    if (!totals.InputFailure.empty())
        return Fail(totals.InputFailure);
    if (totals.WriteFailed)
        return Fail(Say(words, Message::CannotWriteResults, {destination.Name(), WriteFailure()}));
    if (const Refusal refusal = destination.Finish())
        return Fail(*refusal);
    return totals.Refused == 0 ? ExitAllRows : ExitSomeRowsRefused;
}

// 0. Refuses a results file that is the settings file itself, by another name or a link included:
// the results would replace the settings.
Refusal RefuseOutputOverInput(const Options& options)
{
    if (!options.Output)
        return std::nullopt;
    const std::optional<platform::FileIdentity> output = platform::IdentityOf(*options.Output);
    if (!output || !output->Regular)
        return std::nullopt;
    const bool fromStandardInput = options.Input == "-";
    const std::optional<platform::FileIdentity> input =
        fromStandardInput ? platform::StandardInputIdentity()
                          : platform::IdentityOf(PathFromUtf8(options.Input));
    if (!input || *input != *output)
        return std::nullopt;
    const Language words = WordsOf(options);
    const std::string settings = fromStandardInput
                                     ? Say(words, Message::WhatStandardInputReads)
                                     : Say(words, Message::SettingsFileNamed, {options.Input});
    return Say(words, Message::OutputIsInput,
               {Say(words, Message::ResultsFileNamed, {PathToUtf8(*options.Output)}), settings});
}

int Run(const Options& options)
{
    if (const Refusal refusal = RefuseOutputOverInput(options))
        return Fail(*refusal);
    CalculationState prototype;
    const TableLookup table =
        LoadTable(prototype.Table, options.Table, RunningExecutableDirectory(), WordsOf(options));
    if (!table.Ok)
        return Fail(table.Error);
    // A table of other numbers may be brought on purpose (a newer one): said, not refused.
    if (table.Source.DiffersFromShipped)
        Write("kermacf-batch: " +
                  Say(WordsOf(options), Message::ForeignTable, {table.Source.Sha256}) + "\n",
              stderr);
    SettingsInput input;
    if (const Refusal refusal = ReadSettings(options, input))
        return Fail(*refusal);
    SettingsHeader header;
    if (const Refusal refusal = MapSettingsHeader(input, header, WordsOf(options)))
        return Fail(*refusal);
    ResultDestination destination(options.Output, WordsOf(options));
    if (const Refusal refusal = destination.Open())
        return Fail(*refusal);
    const RowsWritten totals =
        RunRows(options, prototype, table.Source, header, input, destination.Stream());
    return Report(totals, destination, WordsOf(options));
}

} // namespace

int main(int argc, char** argv)
{
    // The system's error words in UTF-8 in every message (on Windows, not the ANSI code page's).
    UseErrorTextSource(platform::SystemMessage);
    // Byte streams on every system: the CSV has LF line ends on Windows as on Linux.
    platform::UseBinaryStandardStreams();
    const std::vector<std::string> utf8Arguments = platform::Utf8Arguments(argc, argv);
    const std::vector<std::string_view> arguments(utf8Arguments.begin(), utf8Arguments.end());
    const OptionsResult parsed =
        ParseOptions(arguments, UserLanguage(platform::UserLanguageIsJapanese()));
    const Language words = WordsOf(parsed.Value);
    if (const std::string warning = CodePathWarning(words); !warning.empty())
        Write("kermacf-batch: " + warning + "\n", stderr);
    if (!parsed.Ok) {
        Fail(parsed.Error);
        Write(Say(words, Message::TryHelp), stderr);
        return ExitUsageOrFile;
    }
    if (parsed.Value.Help)
        return WriteAndExit(HelpText(words), ExitAllRows, words);
    if (parsed.Value.Version) {
        const VersionReport report =
            MakeVersionReport("kermacf-batch", parsed.Value.Table, RunningExecutableDirectory());
        return WriteAndExit(report.Text, report.TableUsable ? ExitAllRows : ExitUsageOrFile, words);
    }
    if (!parsed.Value.InputNamed && platform::StandardInputIsTerminal())
        return ExplainUsage(words);
    return Run(parsed.Value);
}
