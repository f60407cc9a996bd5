// SPDX-License-Identifier: MIT
// The batch window's rows computed off the window's thread: each job runs the settings sheet's row
// runner on worker threads, and the window collects the finished rows while it goes on drawing
// and taking keys. A cancel makes the rows not yet begun come back as cancelled, none left out.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/calculation_state.h"
#include "row_runner.h"

namespace kermacf {

class BatchComputer
{
public:
    // One row to compute: where it stands, its edit count and its fields (BatchInputMap).
    struct Item
    {
        std::size_t Row = 0;
        unsigned Generation = 0;
        std::vector<std::string> Fields;
    };
    struct Done
    {
        std::size_t Row = 0;
        unsigned Generation = 0;
        unsigned Epoch = 0;
        bool Cancelled = false;
        Language Words = Language::Japanese; // of the outcome's refusal
        batch::RowOutcome Outcome;
        BeamParameters Parameters; // as computed, with the fitted filtration
    };

    // `prototype` holds the coefficient table; `threads` is at least 1.
    BatchComputer(const CalculationState& prototype, unsigned threads);
    // Cancels what is under way and waits for the threads.
    ~BatchComputer();
    BatchComputer(const BatchComputer&) = delete;
    BatchComputer& operator=(const BatchComputer&) = delete;

    // Starts computing `items` (rows of the table as of `epoch`) beside any job under way, the
    // refusals worded in `language`.
    void Start(unsigned epoch, std::vector<Item> items, Language language);
    // The rows finished since the last call, in no particular order between jobs.
    [[nodiscard]] std::vector<Done> TakeDone();
    // Every row of the jobs under way that has not begun comes back cancelled.
    void CancelAll();
    // Whether a job is under way or a finished row has not been taken.
    [[nodiscard]] bool Busy();

private:
    struct Job;
    void Reap();

    std::shared_ptr<const CalculationState> prototype_;
    unsigned threads_;
    std::mutex mutex_;
    std::vector<Done> done_;
    std::vector<std::unique_ptr<Job>> jobs_;
};

} // namespace kermacf
