// SPDX-License-Identifier: MIT
#include "row_runner.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/energy_grid.h"
#include "data/status.h"
#include "factors/all_factors.h"
#include "input_text.h"
#include "matching/hvl_match.h"
#include "model/spectrum.h"
#include "number_format.h"
#include "ordered_runner.h"
#include "report.h"

namespace kermacf::batch {
namespace {

// The input column that a refusal about a parameter concerns.
std::optional<SheetColumn> ColumnOf(Subject subject)
{
    switch (subject) {
    case Subject::TargetAngle:
        return SheetColumn::TargetAngle;
    case Subject::InherentFilter:
        return SheetColumn::InherentFilter;
    case Subject::AddedAl:
        return SheetColumn::AddedAl;
    case Subject::AddedCu:
        return SheetColumn::AddedCu;
    case Subject::TubeVoltage:
        return SheetColumn::TubeVoltage;
    default:
        return std::nullopt;
    }
}

// The column as a message names it: by its name, in Japanese by the copy's caption.
std::string_view ColumnWords(SheetColumn column, Language language)
{
    return language == Language::Japanese ? SheetColumnCaption(column) : SheetColumnName(column);
}

// Sets the outcome's refusal: the fault with its column, and the text of the error column.
void Refuse(RowOutcome& outcome, std::optional<SheetColumn> column, std::string reason,
            Language language)
{
    outcome.Ok = false;
    outcome.Error = Say(language, Message::FaultOfColumn,
                        {column ? ColumnWords(*column, language)
                                : std::string_view(Say(language, Message::CalculationRefused)),
                         reason});
    outcome.Faults = {RowFault{column, std::move(reason)}};
}

void RefuseFor(RowOutcome& outcome, const Status& status, Language language)
{
    Refuse(outcome, ColumnOf(status.Subject), DescribeRefusal(status, language), language);
}

// Why no filtration matches a measured HVL, in words.
std::string MatchReason(const HvlMatchError& error, double measuredMm, Language language)
{
    if (language == Language::English)
        return error.Reason;
    if (!error.Reach)
        return Say(language, Message::HvlNothingMatches,
                   {FormatShortest(measuredMm), FormatShortest(MaxFittedInherentFilterMm)});
    const HvlReach& r = *error.Reach;
    const auto mm = [](double value) { return FormatFixed(value, 4, 1); };
    return Say(language, Message::HvlOutOfReach,
               {FormatShortest(measuredMm), mm(r.LowestHvlMm), mm(r.HighestHvlMm),
                mm(r.LowestAtFilterMm), mm(r.HighestAtFilterMm)});
}

} // namespace

RowOutcome ComputeRow(const CalculationState& prototype, const RowSettings& settings,
                      bool keepSpectra, Language language)
{
    // A fresh state per row, so that nothing of an earlier row on this thread can show.
    auto state = std::make_unique<CalculationState>(prototype);
    return ComputeRowIn(*state, settings, keepSpectra, language);
}

RowOutcome ComputeRowIn(CalculationState& state, const RowSettings& settings, bool keepSpectra,
                        Language language)
{
    RowOutcome outcome;
    state.Parameters = settings.Parameters;
    if (settings.MeasuredHvlMm) {
        // The search computes the emission once and leaves the matched calculation in the
        // state, the fitted filtration stored as the calculator's field would store it.
        const HvlMatchResult match = MatchInherentFilter(state, *settings.MeasuredHvlMm);
        if (!match.Ok) {
            if (match.Error.Refusal.Ok())
                Refuse(outcome, SheetColumn::MeasuredHvl,
                       MatchReason(match.Error, *settings.MeasuredHvlMm, language), language);
            else
                RefuseFor(outcome, match.Error.Refusal, language);
            return outcome;
        }
        // The row is computed with the filtration as it is printed, the shortest decimal that
        // still meets the HVL tolerance, as the calculator puts it into its field: the printed
        // value typed in again gives this row's numbers to the last digit.
        outcome.FittedInherentFilterText =
            ResolvedFilterText(state, *settings.MeasuredHvlMm, match.InherentFilterMm);
        outcome.FittedInherentFilterMm = state.Parameters.InherentFilter * CentimetresToMillimetres;
    } else if (const Status status = CalculateAllFactors(state); !status.Ok()) {
        RefuseFor(outcome, status, language);
        return outcome;
    }
    outcome.Ok = true;
    outcome.HvlMm = state.Hvl * CentimetresToMillimetres;
    outcome.EffectiveEnergyKeV = state.EffectiveEnergy;
    outcome.SpectrumFactors = state.SpectrumFactors;
    outcome.ReferenceFactors = state.ReferenceFactors;
    outcome.Descriptors = DescribeBeam(state);
    outcome.MeasuredHvl2Mm = settings.MeasuredHvl2Mm;
    if (keepSpectra) {
        SpectrumTable spectrum;
        if (const Status status = TabulateSpectrum(state, spectrum); !status.Ok()) {
            RowOutcome refused;
            RefuseFor(refused, status, language);
            return refused;
        }
        outcome.Spectrum.assign(spectrum.begin(), spectrum.end());
        outcome.HasSpectra = true;
    }
    return outcome;
}

RowsWritten WriteRows(const RowsJob& job, unsigned threads, std::string& out, std::size_t flushSize,
                      const std::function<bool(std::string_view)>& write)
{
    // The output of a block of rows.
    struct BlockText
    {
        std::string Text; // the rows' lines of output
        std::size_t Refused = 0;
        bool Unreadable = false; // the block did not read again as it was checked
    };
    const ColumnMap& map = *job.Map;
    const NumberText number(job.Digits);
    const std::size_t blocks = job.Blocks.size();
    threads = OrderedRunner<BlockText>::ThreadsFor(blocks, threads);
    // One state per thread, the table copied into it once: each row starts from the prototype's
    // other members (CopyAllButTable), so that nothing of an earlier row can show. The same for
    // the reader of the file and the buffer its blocks are read into.
    std::vector<std::unique_ptr<CalculationState>> states(threads);
    std::vector<std::unique_ptr<FileBlockReader>> readers(threads);
    std::vector<std::string> buffers(threads);
    const auto stateOf = [&](unsigned worker) -> CalculationState& {
        std::unique_ptr<CalculationState>& state = states[worker];
        if (!state)
            state = std::make_unique<CalculationState>(*job.Prototype);
        else
            CopyAllButTable(*job.Prototype, *state);
        return *state;
    };
    const auto textOf = [&](const RowBlock& block,
                            unsigned worker) -> std::optional<std::string_view> {
        if (job.File.empty())
            return job.Text.substr(block.Offset, block.Length);
        std::unique_ptr<FileBlockReader>& reader = readers[worker];
        if (!reader)
            reader = std::make_unique<FileBlockReader>(job.File);
        if (!reader->Read(block.Offset, block.Length, buffers[worker]))
            return std::nullopt;
        return buffers[worker];
    };
    const auto format = [&](std::size_t r, const CsvRecord& fields, const RowOutcome& outcome,
                            BlockText& into) {
        into.Refused += outcome.Ok ? 0 : 1;
        if (job.Spectrum)
            AppendSpectrumRows(into.Text, r + 1, fields.Fields, map, outcome, number, job.Look);
        else
            AppendResultRow(into.Text, fields.Fields, map, outcome, number, job.Look);
    };
    // Read, computed and formatted on the thread that takes the row, so that nothing of a row but
    // its finished text passes through the one place where the rows are put in order.
    const auto computeRow = [&](std::size_t r, unsigned worker, const CsvRecord& fields,
                                BlockText& into) {
        RowOutcome outcome;
        try {
            const RowReadResult read =
                ReadRowSettings(fields.Fields, map, fields.FieldCount, job.Words);
            if (read.Ok) {
                outcome = ComputeRowIn(stateOf(worker), read.Settings, job.Spectrum, job.Words);
            } else {
                outcome.Error = read.Error;
                outcome.Faults = read.Faults;
            }
        } catch (const std::exception& e) {
            outcome = RowOutcome{};
            outcome.Error = Say(job.Words, Message::InternalError, {e.what()});
        }
        format(r, fields, outcome, into);
    };
    const auto compute = [&](std::size_t b, unsigned worker, BlockText& into) {
        into.Text.clear();
        into.Refused = 0;
        into.Unreadable = false;
        const RowBlock& block = job.Blocks[b];
        const std::optional<std::string_view> text = textOf(block, worker);
        if (!text) {
            into.Unreadable = true;
            return;
        }
        // The block starts at a record, on its line: the rows read as the check read them.
        CsvReader reader(*text, {0, block.Line}, job.Separator);
        std::size_t r = block.FirstRow;
        const std::size_t end = block.FirstRow + block.Rows;
        while (const std::optional<CsvRecord> fields = reader.Next()) {
            if (IsBlankRecord(*fields))
                continue;
            if (r == end)
                break;
            computeRow(r++, worker, *fields, into);
        }
        into.Unreadable = reader.Failed() || r != end || reader.Position().Offset < text->size();
    };
    const auto failed = [&](std::size_t, unsigned, std::string_view, BlockText& into) {
        into.Unreadable = true;
    };
    RowsWritten written;
    const auto emit = [&](std::size_t, BlockText& block) {
        if (block.Unreadable) {
            written.InputFailure = "the settings file changed while it was read; run again on a "
                                   "copy that is not being written to";
            return false;
        }
        written.Refused += block.Refused;
        out += block.Text;
        if (out.size() >= flushSize) {
            // After a failed write no further row is computed: nothing could be delivered.
            written.WriteFailed = !write(out);
            out.clear();
        }
        return !written.WriteFailed;
    };
    std::size_t rows = 0;
    for (const RowBlock& block : job.Blocks)
        rows += block.Rows;
    const std::size_t rowsPerBlock = blocks == 0 ? 1 : std::max<std::size_t>(rows / blocks, 1);
    const std::size_t perThread = job.Spectrum ? SpectrumRowsAheadPerThread : RowsAheadPerThread;
    std::size_t window = perThread * threads;
    if (job.Spectrum)
        window = std::min(window, MostSpectrumRowsAhead);
    OrderedRunner<BlockText> runner(compute, failed, emit);
    (void)runner.Run(blocks, threads, std::max<std::size_t>(window / rowsPerBlock, 1));
    return written;
}

} // namespace kermacf::batch
