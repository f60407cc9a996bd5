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
#include "ordered_runner.h"
#include "report.h"

namespace kermacf::batch {
namespace {

// The input column that a refusal about a parameter concerns.
std::string_view ColumnOf(Subject subject)
{
    switch (subject) {
    case Subject::TargetAngle:
        return SettingColumnNames[static_cast<std::size_t>(SettingColumn::TargetAngle)];
    case Subject::InherentFilter:
        return SettingColumnNames[static_cast<std::size_t>(SettingColumn::InherentFilter)];
    case Subject::AddedAl:
        return SettingColumnNames[static_cast<std::size_t>(SettingColumn::AddedAl)];
    case Subject::AddedCu:
        return SettingColumnNames[static_cast<std::size_t>(SettingColumn::AddedCu)];
    case Subject::TubeVoltage:
        return SettingColumnNames[static_cast<std::size_t>(SettingColumn::TubeVoltage)];
    default:
        return {};
    }
}

std::string RefusalText(const Status& status)
{
    const std::string_view column = ColumnOf(status.Subject);
    const std::string prefix =
        column.empty() ? std::string("calculation refused") : std::string(column);
    return prefix + ": " + Describe(status);
}

} // namespace

RowOutcome ComputeRow(const CalculationState& prototype, const RowSettings& settings,
                      bool keepSpectra)
{
    // A fresh state per row, so that nothing of an earlier row on this thread can show.
    auto state = std::make_unique<CalculationState>(prototype);
    return ComputeRowIn(*state, settings, keepSpectra);
}

RowOutcome ComputeRowIn(CalculationState& state, const RowSettings& settings, bool keepSpectra)
{
    RowOutcome outcome;
    state.Parameters = settings.Parameters;
    if (settings.MeasuredHvlMm) {
        // The search computes the emission once and leaves the matched calculation in the
        // state, the fitted filtration stored as the calculator's field would store it.
        const HvlMatchResult match = MatchInherentFilter(state, *settings.MeasuredHvlMm);
        if (!match.Ok) {
            outcome.Error = match.Error.Refusal.Ok()
                                ? std::string(MeasuredHvlColumnName) + ": " + match.Error.Reason
                                : RefusalText(match.Error.Refusal);
            return outcome;
        }
        // The row is computed with the filtration as it is printed, the shortest decimal that
        // still meets the HVL tolerance, as the calculator puts it into its field: the printed
        // value typed in again gives this row's numbers to the last digit.
        outcome.FittedInherentFilterText =
            ResolvedFilterText(state, *settings.MeasuredHvlMm, match.InherentFilterMm);
        outcome.FittedInherentFilterMm = state.Parameters.InherentFilter * CentimetresToMillimetres;
    } else if (const Status status = CalculateAllFactors(state); !status.Ok()) {
        outcome.Error = RefusalText(status);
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
            refused.Error = RefusalText(status);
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
            const RowReadResult read = ReadRowSettings(fields.Fields, map, fields.FieldCount);
            if (read.Ok)
                outcome = ComputeRowIn(stateOf(worker), read.Settings, job.Spectrum);
            else
                outcome.Error = read.Error;
        } catch (const std::exception& e) {
            outcome = RowOutcome{};
            outcome.Error = "internal error: " + std::string(e.what());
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
