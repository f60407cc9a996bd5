// SPDX-License-Identifier: MIT
// kermacf-batch: the calculator's results for every row of a CSV settings file, computed in
// parallel and written in input order.
#include <cerrno>
#include <cstdio>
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
#include "report.h"
#include "row_runner.h"
#include "table_lookup.h"
#include "version_report.h"

namespace {

using namespace kermacf;
using namespace kermacf::batch;

constexpr int ExitAllRows = 0;
constexpr int ExitSomeRowsRefused = 1;
constexpr int ExitUsageOrFile = 2;
// Output is handed to standard output in pieces of about this size.
constexpr std::size_t FlushSize = 1 << 20;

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

int Run(const Options& options)
{
    CalculationState prototype;
    if (const TableLookup table =
            LoadTable(prototype.Table, options.Table, RunningExecutableDirectory());
        !table.Ok)
        return Fail(table.Error);

    std::string text;
    InputTextResult input = ReadInputText(options.Input);
    if (!input.Ok)
        return Fail(input.Error);
    text = std::move(input.Text);
    const std::string inputName = options.Input == "-" ? "standard input" : options.Input;

    // The whole text is checked first, so that damaged quoting stops the tool before any
    // output; the records are then read again one at a time as the rows are computed.
    std::size_t recordCount = 0;
    {
        CsvReader check(text);
        while (const std::optional<CsvRecord> record = check.Next()) {
            if (!IsBlankRecord(*record))
                ++recordCount;
        }
        if (check.Failed())
            return Fail(inputName + ", line " + std::to_string(check.Error().Line) + ", column " +
                        std::to_string(check.Error().Column) + ": " + check.Error().Reason);
    }
    if (recordCount == 0)
        return Fail(inputName + " is empty; it needs a header row naming target_angle_deg, "
                                "inherent_filter_mm_al, added_al_mm, added_cu_mm, "
                                "tube_voltage_kv and rectification");
    CsvReader reader(text);
    // The next record that is not blank; a row of empty fields counts as an empty line.
    const auto nextRecord = [&reader]() -> std::optional<CsvRecord> {
        while (std::optional<CsvRecord> record = reader.Next()) {
            if (!IsBlankRecord(*record))
                return record;
        }
        return std::nullopt;
    };
    const std::optional<CsvRecord> headerRead = nextRecord();
    if (!headerRead)
        return Fail(inputName + " could not be read again");
    const CsvRecord& headerRecord = *headerRead;
    if (headerRecord.FieldCount > MaxFieldsPerRecord)
        return Fail(inputName + ", line " + std::to_string(headerRecord.Line) +
                    ": the header row names " + std::to_string(headerRecord.FieldCount) +
                    " columns; at most " + std::to_string(MaxFieldsPerRecord) + " are read");
    const std::vector<std::string>& header = headerRecord.Fields;
    const HeaderResult mapped = MapHeader(header, ReservedColumnNames());
    if (!mapped.Ok)
        return Fail(inputName + ", line " + std::to_string(headerRecord.Line) + ": " +
                    mapped.Error);
    const ColumnMap& map = mapped.Map;

    const NumberText number(options.Digits);
    // The byte order mark comes with the header, so that a run stopped before it writes nothing.
    std::string out = options.Bom ? std::string(ByteOrderMark) : std::string();
    AppendCsvRecord(out,
                    options.Spectrum ? SpectrumHeader(header, map) : ResultHeader(header, map));

    std::size_t refused = 0;
    const auto nextRow = [&] {
        // The text was checked above, so every record reads again.
        std::optional<CsvRecord> record = nextRecord();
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
    bool writeFailed = false;
    const auto emit = [&](std::size_t r, const CsvRecord& record, RowOutcome& outcome) {
        if (!outcome.Ok)
            ++refused;
        if (options.Spectrum)
            AppendSpectrumRows(out, r + 1, record.Fields, map, outcome, number);
        else
            AppendResultRow(out, record.Fields, map, outcome, number);
        if (out.size() >= FlushSize) {
            // After a failed write no further row is computed: nothing could be delivered.
            writeFailed = !Write(out, stdout);
            out.clear();
        }
        return !writeFailed;
    };
    const unsigned threads =
        options.Jobs ? *options.Jobs : std::max(1u, std::thread::hardware_concurrency());
    errno = 0;
    RunInOrder(recordCount - 1, threads, nextRow, compute, emit);
    if (writeFailed || !Write(out, stdout) || std::fflush(stdout) != 0)
        return Fail("cannot write the results to standard output: " + WriteFailure());
    return refused == 0 ? ExitAllRows : ExitSomeRowsRefused;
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
    return Run(parsed.Value);
}
