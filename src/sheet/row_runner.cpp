// SPDX-License-Identifier: MIT
#include "row_runner.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/energy_grid.h"
#include "data/status.h"
#include "factors/all_factors.h"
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
    struct RowText
    {
        std::string Text; // the row's lines of output
        bool Refused = false;
    };
    const ColumnMap& map = *job.Map;
    const NumberText number(job.Digits);
    const std::size_t rows = job.RowStarts.size();
    threads = OrderedRunner<RowText>::ThreadsFor(rows, threads);
    // One state per thread, the table copied into it once: each row starts from the prototype's
    // other members (CopyAllButTable), so that nothing of an earlier row can show.
    std::vector<std::unique_ptr<CalculationState>> states(threads);
    const auto stateOf = [&](unsigned worker) -> CalculationState& {
        std::unique_ptr<CalculationState>& state = states[worker];
        if (!state)
            state = std::make_unique<CalculationState>(*job.Prototype);
        else
            CopyAllButTable(*job.Prototype, *state);
        return *state;
    };
    const auto record = [&](std::size_t r) {
        // The text was read through once already, so every record reads again.
        std::optional<CsvRecord> read = CsvReader(job.Text, job.RowStarts[r], job.Separator).Next();
        return read ? std::move(*read) : CsvRecord{};
    };
    const auto format = [&](std::size_t r, const CsvRecord& fields, const RowOutcome& outcome,
                            RowText& row) {
        row.Refused = !outcome.Ok;
        row.Text.clear();
        if (job.Spectrum)
            AppendSpectrumRows(row.Text, r + 1, fields.Fields, map, outcome, number, job.Look);
        else
            AppendResultRow(row.Text, fields.Fields, map, outcome, number, job.Look);
    };
    // Read, computed and formatted on the thread that takes the row, so that nothing of a row but
    // its finished text passes through the one place where the rows are put in order.
    const auto compute = [&](std::size_t r, unsigned worker, RowText& row) {
        const CsvRecord fields = record(r);
        const RowReadResult read = ReadRowSettings(fields.Fields, map, fields.FieldCount);
        if (!read.Ok) {
            RowOutcome refused;
            refused.Error = read.Error;
            format(r, fields, refused, row);
            return;
        }
        format(r, fields, ComputeRowIn(stateOf(worker), read.Settings, job.Spectrum), row);
    };
    const auto failed = [&](std::size_t r, unsigned, std::string_view what, RowText& row) {
        RowOutcome outcome;
        outcome.Error = "internal error: " + std::string(what);
        format(r, record(r), outcome, row);
    };
    RowsWritten written;
    const auto emit = [&](std::size_t, RowText& row) {
        written.Refused += row.Refused ? 1 : 0;
        out += row.Text;
        if (out.size() >= flushSize) {
            // After a failed write no further row is computed: nothing could be delivered.
            written.WriteFailed = !write(out);
            out.clear();
        }
        return !written.WriteFailed;
    };
    const std::size_t perThread = job.Spectrum ? SpectrumRowsAheadPerThread : RowsAheadPerThread;
    std::size_t window = perThread * threads;
    if (job.Spectrum)
        window = std::min(window, MostSpectrumRowsAhead);
    OrderedRunner<RowText> runner(compute, failed, emit);
    (void)runner.Run(rows, threads, window);
    return written;
}

} // namespace kermacf::batch
