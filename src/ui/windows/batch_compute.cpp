// SPDX-License-Identifier: MIT
#include "windows/batch_compute.h"

#include <algorithm>

#include "ordered_runner.h"
#include "windows/batch_rows.h"

namespace kermacf {

struct BatchComputer::Job
{
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Finished{false};
    std::thread Thread;
};

BatchComputer::BatchComputer(const CalculationState& prototype, unsigned threads)
    : threads_(std::max(threads, 1u))
{
    // Only the table is taken: every row starts from a fresh state, as in the batch tool.
    auto state = std::make_shared<CalculationState>();
    state->Table = prototype.Table;
    prototype_ = std::move(state);
}

BatchComputer::~BatchComputer()
{
    CancelAll();
    for (const std::unique_ptr<Job>& job : jobs_)
        job->Thread.join();
}

void BatchComputer::Start(unsigned epoch, std::vector<Item> items, Language language)
{
    Reap();
    if (items.empty())
        return;
    auto job = std::make_unique<Job>();
    Job* running = job.get();
    job->Thread = std::thread([this, running, epoch, language, items = std::move(items)] {
        const std::shared_ptr<const CalculationState> prototype = prototype_;
        using Runner = batch::OrderedRunner<Done>;
        const unsigned threads = Runner::ThreadsFor(items.size(), threads_);
        // One state per thread, the table copied into it once, every row from the prototype's
        // other members, as the batch tool computes its rows.
        std::vector<std::unique_ptr<CalculationState>> states(threads);
        const auto stateOf = [&](unsigned worker) -> CalculationState& {
            std::unique_ptr<CalculationState>& state = states[worker];
            if (!state)
                state = std::make_unique<CalculationState>(*prototype);
            else
                CopyAllButTable(*prototype, *state);
            return *state;
        };
        // Read and computed as the batch tool reads and computes a row of its file.
        const auto compute = [&](std::size_t k, unsigned worker, Done& done) {
            done = Done{items[k].Row, items[k].Generation, epoch, false, language, {}, {}};
            if (running->Cancel.load()) {
                done.Cancelled = true;
                return;
            }
            batch::RowReadResult read =
                batch::ReadRowSettings(items[k].Fields, BatchInputMap(), 0, language);
            if (!read.Ok) {
                done.Outcome.Error = std::move(read.Error);
                done.Outcome.Faults = std::move(read.Faults);
                return;
            }
            CalculationState& state = stateOf(worker);
            done.Outcome = batch::ComputeRowIn(state, read.Settings, false, language);
            done.Parameters = state.Parameters;
        };
        const auto failed = [&](std::size_t k, unsigned, std::string_view what, Done& done) {
            done = Done{items[k].Row, items[k].Generation, epoch, false, language, {}, {}};
            done.Outcome.Error = Say(language, Message::InternalError, {what});
        };
        // Handed on in order, a few at a time, so that the window's lock is seldom taken.
        std::vector<Done> finished;
        const auto handOn = [&](std::size_t k, Done& done) {
            finished.push_back(std::move(done));
            if (finished.size() >= 16 || k + 1 == items.size()) {
                const std::lock_guard lock(mutex_);
                std::move(finished.begin(), finished.end(), std::back_inserter(done_));
                finished.clear();
            }
            return true;
        };
        Runner runner(compute, failed, handOn);
        (void)runner.Run(items.size(), threads, batch::RowsAheadPerThread * threads);
        running->Finished.store(true);
    });
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

std::vector<BatchComputer::Done> BatchComputer::TakeDone()
{
    std::vector<Done> taken;
    {
        const std::lock_guard lock(mutex_);
        taken.swap(done_);
    }
    Reap();
    return taken;
}

void BatchComputer::CancelAll()
{
    const std::lock_guard lock(mutex_);
    for (const std::unique_ptr<Job>& job : jobs_)
        job->Cancel.store(true);
}

bool BatchComputer::Busy()
{
    Reap();
    const std::lock_guard lock(mutex_);
    return !jobs_.empty() || !done_.empty();
}

void BatchComputer::Reap()
{
    std::vector<std::unique_ptr<Job>> finished;
    {
        const std::lock_guard lock(mutex_);
        const auto end = std::partition(jobs_.begin(), jobs_.end(),
                                        [](const auto& job) { return !job->Finished.load(); });
        std::move(end, jobs_.end(), std::back_inserter(finished));
        jobs_.erase(end, jobs_.end());
    }
    for (const std::unique_ptr<Job>& job : finished)
        job->Thread.join();
}

} // namespace kermacf
