// SPDX-License-Identifier: MIT
#include "row_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "data/energy_grid.h"
#include "data/status.h"
#include "factors/all_factors.h"
#include "matching/hvl_match.h"
#include "model/spectrum.h"

namespace kermacf::batch {
namespace {

// Finished rows that may wait for an earlier, slower one, per thread.
constexpr std::size_t RowsAheadPerThread = 16;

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
    RowOutcome outcome;
    BeamParameters parameters = settings.Parameters;
    if (settings.MeasuredHvlMm) {
        CalculationState search = prototype;
        search.Parameters = parameters;
        const HvlMatchResult match = MatchInherentFilter(search, *settings.MeasuredHvlMm);
        if (!match.Ok) {
            outcome.Error = match.Error.Refusal.Ok()
                                ? std::string(MeasuredHvlColumnName) + ": " + match.Error.Reason
                                : RefusalText(match.Error.Refusal);
            return outcome;
        }
        outcome.FittedInherentFilterMm = match.InherentFilterMm;
        parameters.InherentFilter = FilterCmFromMm(match.InherentFilterMm);
    }

    // A fresh state per row, so that nothing of an earlier row on this thread can show.
    CalculationState state = prototype;
    state.Parameters = parameters;
    if (const Status status = CalculateAllFactors(state); !status.Ok()) {
        outcome.Error = RefusalText(status);
        outcome.FittedInherentFilterMm.reset();
        return outcome;
    }
    outcome.Ok = true;
    outcome.HvlMm = state.Hvl * CentimetresToMillimetres;
    outcome.EffectiveEnergyKeV = state.EffectiveEnergy;
    outcome.SpectrumFactors = state.SpectrumFactors;
    outcome.ReferenceFactors = state.ReferenceFactors;
    outcome.Descriptors = DescribeBeam(state);
    if (keepSpectra) {
        if (const Status status = TabulateSpectrum(state, outcome.Spectrum); !status.Ok()) {
            RowOutcome refused;
            refused.Error = RefusalText(status);
            return refused;
        }
        outcome.HasSpectra = true;
    }
    return outcome;
}

void RunInOrder(std::size_t count, unsigned threads, const std::function<CsvRecord()>& nextRow,
                const std::function<RowOutcome(const CsvRecord&)>& compute,
                const std::function<bool(std::size_t, const CsvRecord&, RowOutcome&)>& emit)
{
    const std::size_t workerCount =
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    // Rows may start at most `window` ahead of the next one to emit, so that many slots, reused
    // in turn (row r in slot r % window), hold the rows under way.
    const std::size_t window =
        std::min(RowsAheadPerThread * workerCount, std::max<std::size_t>(count, 1));

    struct Slot
    {
        CsvRecord Record;
        std::optional<RowOutcome> Outcome; // set when the row is done
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextToStart = 0;
    std::size_t nextToEmit = 0;
    bool stopped = false; // emit asked for no more rows
    std::vector<Slot> slots(window);

    auto work = [&] {
        for (;;) {
            std::size_t row = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] {
                    return stopped || nextToStart >= count || nextToStart < nextToEmit + window;
                });
                if (stopped || nextToStart >= count)
                    return;
                row = nextToStart++;
                slots[row % window].Record = nextRow();
            }
            // The slot's record stays untouched until the row is emitted.
            const CsvRecord& record = slots[row % window].Record;
            RowOutcome outcome;
            try {
                outcome = compute(record);
            } catch (const std::exception& e) {
                outcome = RowOutcome{};
                outcome.Error = std::string("internal error: ") + e.what();
            }
            {
                std::lock_guard lock(mutex);
                slots[row % window].Outcome = std::move(outcome);
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    for (std::size_t k = 0; k < workerCount; ++k)
        workers.emplace_back(work);

    while (nextToEmit < count) {
        Slot& slot = slots[nextToEmit % window];
        RowOutcome outcome;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot.Outcome.has_value(); });
            outcome = std::move(*slot.Outcome);
            slot.Outcome.reset();
        }
        const bool more = emit(nextToEmit, slot.Record, outcome);
        {
            std::lock_guard lock(mutex);
            ++nextToEmit;
            stopped = !more;
        }
        changed.notify_all();
        if (!more)
            break;
    }
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace kermacf::batch
