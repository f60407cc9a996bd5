// SPDX-License-Identifier: MIT
// kermacf-batch: the calculator's results for every row of a CSV settings file, computed in
// parallel and written in input order. A run reads (the coefficient table, the settings text),
// maps the header, runs the rows and reports; each step is one function below.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "columns.h"
#include "console_text.h"
#include "csv.h"
#include "data/calculation_state.h"
#include "data_location.h"
#include "input_text.h"
#include "options.h"
#include "path_text.h"
#include "report.h"
#include "result_file.h"
#include "row_runner.h"
#include "settings_encoding.h"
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

// Help and version texts fail like the results do when standard output cannot take them.
int WriteAndExit(std::string_view text, int status)
{
    errno = 0;
    if (!Write(text, stdout) || std::fflush(stdout) != 0)
        return Fail("cannot write to standard output: " + WriteFailure());
    return status;
}

// Started with no settings file while a person, not a CSV, is at standard input (a double-click
// of the program opens such a console): a short usage instead of waiting silently.
int ExplainUsage()
{
    const bool japanese = platform::UserLanguageIsJapanese();
    Write(ShortUsage(japanese), stderr);
    platform::KeepOwnConsoleOpen(KeepOpenPrompt(japanese));
    return ExitUsageOrFile;
}

// The settings as read: UTF-8 text, how messages name it, and its records.
struct SettingsInput
{
    std::string Text;
    std::string Name;            // "a.csv" or "standard input", before a line number
    std::size_t RecordCount = 0; // records that are not blank, the header included
};

// The records of the settings text that are not blank; a row of empty fields counts as an empty
// line. The text was checked whole before, so every record reads.
class SettingsRecords
{
public:
    explicit SettingsRecords(std::string_view text) : reader_(text) {}

    std::optional<CsvRecord> Next()
    {
        while (std::optional<CsvRecord> record = reader_.Next()) {
            if (!IsBlankRecord(*record))
                return record;
        }
        return std::nullopt;
    }

private:
    CsvReader reader_;
};

// 1. Reads the settings: the bytes, decoded to UTF-8 (with one line on stderr when an
// undeclared Shift-JIS was taken), then checked whole, so that damaged quoting stops the tool
// before any output.
Refusal ReadSettings(const Options& options, SettingsInput& input)
{
    InputTextResult bytes = ReadInputText(options.Input);
    if (!bytes.Ok)
        return bytes.Error;
    const bool fromStandardInput = options.Input == "-";
    input.Name = fromStandardInput ? "standard input" : options.Input;
    const std::string described =
        fromStandardInput ? "standard input" : "the settings file " + options.Input;
    SettingsText decoded = DecodeSettingsText(std::move(bytes.Text), options.Encoding, described);
    if (!decoded.Ok)
        return decoded.Error;
    if (!decoded.Note.empty())
        Write("kermacf-batch: " + described + " " + decoded.Note + "\n", stderr);
    input.Text = std::move(decoded.Text);

    CsvReader check(input.Text);
    while (const std::optional<CsvRecord> record = check.Next()) {
        if (!IsBlankRecord(*record))
            ++input.RecordCount;
    }
    if (check.Failed())
        return input.Name + ", line " + std::to_string(check.Error().Line) + ", column " +
               std::to_string(check.Error().Column) + ": " + check.Error().Reason;
    if (input.RecordCount == 0)
        return input.Name + " is empty; it needs a header row naming target_angle_deg, "
                            "inherent_filter_mm_al, added_al_mm, added_cu_mm, tube_voltage_kv "
                            "and rectification";
    return std::nullopt;
}

struct SettingsHeader
{
    std::vector<std::string> Fields;
    ColumnMap Map;
};

// 2. Maps the header row, the first record, to the known columns.
Refusal MapSettingsHeader(const SettingsInput& input, SettingsRecords& records,
                          SettingsHeader& header)
{
    std::optional<CsvRecord> record = records.Next();
    if (!record)
        return input.Name + " could not be read again";
    const std::string at = input.Name + ", line " + std::to_string(record->Line) + ": ";
    if (record->FieldCount > MaxFieldsPerRecord)
        return at + "the header row names " + std::to_string(record->FieldCount) +
               " columns; at most " + std::to_string(MaxFieldsPerRecord) + " are read";
    HeaderResult mapped = MapHeader(record->Fields, ReservedColumnNames());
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
    explicit ResultDestination(const std::optional<std::filesystem::path>& file)
    {
        if (file) {
            file_ = std::make_unique<ResultFile>(*file);
            name_ = "the results file " + PathToUtf8(*file);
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
            return "cannot write the results to standard output: " + WriteFailure();
        return std::nullopt;
    }

private:
    std::unique_ptr<ResultFile> file_;
    std::string name_ = "standard output";
};

struct RunTotals
{
    std::size_t Refused = 0;  // rows with an error
    bool WriteFailed = false; // the stream failed; no further row was computed
};

// 3. Runs the data rows on the threads and writes the table (header first) in input order.
RunTotals RunRows(const Options& options, const CalculationState& prototype,
                  const SettingsHeader& header, SettingsRecords& records, std::size_t rowCount,
                  std::FILE* stream)
{
    const ColumnMap& map = header.Map;
    const NumberText number(options.Digits);
    // The byte order mark comes with the header, so that a run stopped before it writes nothing.
    std::string out = options.Bom ? std::string(ByteOrderMark) : std::string();
    AppendCsvRecord(out, options.Spectrum ? SpectrumHeader(header.Fields, map)
                                          : ResultHeader(header.Fields, map));

    RunTotals totals;
    const auto nextRow = [&records] {
        std::optional<CsvRecord> record = records.Next();
        return record ? std::move(*record) : CsvRecord{};
    };
    const auto compute = [&](const CsvRecord& record) {
        const RowReadResult row = ReadRowSettings(record.Fields, map, record.FieldCount);
        if (!row.Ok) {
            RowOutcome outcome;
            outcome.Error = row.Error;
            return outcome;
        }
        return ComputeRow(prototype, row.Settings, options.Spectrum);
    };
    const auto emit = [&](std::size_t r, const CsvRecord& record, RowOutcome& outcome) {
        if (!outcome.Ok)
            ++totals.Refused;
        if (options.Spectrum)
            AppendSpectrumRows(out, r + 1, record.Fields, map, outcome, number);
        else
            AppendResultRow(out, record.Fields, map, outcome, number);
        if (out.size() >= FlushSize) {
            // After a failed write no further row is computed: nothing could be delivered.
            totals.WriteFailed = !Write(out, stream);
            out.clear();
        }
        return !totals.WriteFailed;
    };
    const unsigned threads =
        options.Jobs ? *options.Jobs : std::max(1u, std::thread::hardware_concurrency());
    errno = 0;
    RunInOrder(rowCount, threads, nextRow, compute, emit);
    if (!totals.WriteFailed)
        totals.WriteFailed = !Write(out, stream);
    return totals;
}

// 4. Reports: delivers the results and gives the exit status.
int Report(const RunTotals& totals, ResultDestination& destination)
{
    if (totals.WriteFailed)
        return Fail("cannot write the results to " + destination.Name() + ": " + WriteFailure());
    if (const Refusal refusal = destination.Finish())
        return Fail(*refusal);
    return totals.Refused == 0 ? ExitAllRows : ExitSomeRowsRefused;
}

int Run(const Options& options)
{
    CalculationState prototype;
    if (const TableLookup table =
            LoadTable(prototype.Table, options.Table, RunningExecutableDirectory());
        !table.Ok)
        return Fail(table.Error);
    SettingsInput input;
    if (const Refusal refusal = ReadSettings(options, input))
        return Fail(*refusal);
    SettingsRecords records(input.Text);
    SettingsHeader header;
    if (const Refusal refusal = MapSettingsHeader(input, records, header))
        return Fail(*refusal);
    ResultDestination destination(options.Output);
    if (const Refusal refusal = destination.Open())
        return Fail(*refusal);
    const RunTotals totals =
        RunRows(options, prototype, header, records, input.RecordCount - 1, destination.Stream());
    return Report(totals, destination);
}

} // namespace

int main(int argc, char** argv)
{
    // Byte streams on every system: the CSV has LF line ends on Windows as on Linux.
    platform::UseBinaryStandardStreams();
    const std::vector<std::string> utf8Arguments = platform::Utf8Arguments(argc, argv);
    const std::vector<std::string_view> arguments(utf8Arguments.begin(), utf8Arguments.end());
    const OptionsResult parsed = ParseOptions(arguments);
    if (!parsed.Ok) {
        Fail(parsed.Error);
        Write("Try 'kermacf-batch --help' for the options and columns.\n", stderr);
        return ExitUsageOrFile;
    }
    if (parsed.Value.Help)
        return WriteAndExit(HelpText(), ExitAllRows);
    if (parsed.Value.Version) {
        const VersionReport report =
            MakeVersionReport("kermacf-batch", parsed.Value.Table, RunningExecutableDirectory());
        return WriteAndExit(report.Text, report.TableUsable ? ExitAllRows : ExitUsageOrFile);
    }
    if (!parsed.Value.InputNamed && platform::StandardInputIsTerminal())
        return ExplainUsage();
    return Run(parsed.Value);
}
