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
    // A fresh state per row, so that nothing of an earlier row on this thread can show.
    CalculationState state = prototype;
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
        outcome.FittedInherentFilterMm = match.InherentFilterMm;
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
    // Each side is woken only when it can go on: the writer when rows it waits for are done, a
    // worker when the window has moved on while it waited. Waking everyone at every row costs
    // two context switches per row, which weighs when a row takes a few microseconds.
    std::condition_variable rowDone;
    std::condition_variable windowMoved;
    std::size_t nextToStart = 0;
    std::size_t nextToEmit = 0;
    bool stopped = false; // emit asked for no more rows
    std::size_t workersWaiting = 0;
    std::vector<Slot> slots(window);

    // The writer is woken once a batch of rows in a row is done from the next one to emit on (or
    // all that remain), not for every row: each wake-up costs it a core that a worker could use.
    // The completion that fills the batch sees it full, so the writer is never left waiting on a
    // batch that is done. Called with the mutex held, for a row just done.
    constexpr std::size_t WriterBatch = 16;
    auto WriterHasABatch = [&](std::size_t row) {
        const std::size_t batch = std::min(WriterBatch, count - nextToEmit);
        if (row < nextToEmit || row >= nextToEmit + batch)
            return false;
        for (std::size_t r = nextToEmit; r < nextToEmit + batch; ++r)
            if (!slots[r % window].Outcome)
                return false;
        return true;
    };

    auto work = [&] {
        for (;;) {
            std::size_t row = 0;
            {
                std::unique_lock lock(mutex);
                ++workersWaiting;
                windowMoved.wait(lock, [&] {
                    return stopped || nextToStart >= count || nextToStart < nextToEmit + window;
                });
                --workersWaiting;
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
            bool wakeWriter = false;
            {
                std::lock_guard lock(mutex);
                slots[row % window].Outcome = std::move(outcome);
                wakeWriter = WriterHasABatch(row);
            }
            if (wakeWriter)
                rowDone.notify_one();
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
            rowDone.wait(lock, [&] { return slot.Outcome.has_value(); });
            outcome = std::move(*slot.Outcome);
            slot.Outcome.reset();
        }
        const bool more = emit(nextToEmit, slot.Record, outcome);
        bool workerWaits = false;
        {
            std::lock_guard lock(mutex);
            ++nextToEmit;
            stopped = !more;
            workerWaits = workersWaiting > 0;
        }
        if (!more)
            break;
        // One more row may start: one waiting worker is enough.
        if (workerWaits)
            windowMoved.notify_one();
    }
    // Workers that still wait find every row started (or the rows stopped) and leave.
    windowMoved.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace kermacf::batch
