// SPDX-License-Identifier: MIT
// Rows computed side by side on several threads and handed on one at a time in input order,
// with a bounded number of rows under way or waiting for their turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace kermacf::batch {

// Computes rows 0 .. count - 1 and hands each on in ascending order as soon as it and every row
// before it are done.
//
// No thread is set aside for the output: the calling thread computes rows as the others do, and
// whichever thread finishes the next row to be handed on hands it on, with every row after it
// that is done. A row is claimed by an atomic counter and its result published by an atomic
// flag, so that no lock is taken per row: with rows of ten microseconds on fifteen cores, one
// mutex held per row made the threads queue on it and sleep.
//
// Row r may start only when fewer than `window` rows before it wait to be handed on, so at most
// `window` results are held at once, in a ring of that many slots (row r in slot r % window). A
// row is computed straight into its slot, and the slot keeps what it holds once the row has been
// handed on, so that the buffers of a result (its text) are reused by the rows after it instead
// of being allocated on one thread and freed on another: glibc's allocator then takes the lock of
// the thread that allocated, and on a loaded host such frees made the threads sleep on each other.
//
// A thread that reaches the end of the window first waits a little while awake (a row that is
// nearly done, or a thread that is pre-empted for a moment, frees the slot within microseconds),
// yielding its processor to any thread that waits for one, and only then sleeps until its row's
// slot is free. Waking every sleeper whenever the window moved cost more than the rows themselves
// on a loaded host, so each slot has its own sleepers.
template <class Row> class OrderedRunner
{
public:
    // compute(r, worker, result) computes row r into `result`; it runs on any of the threads,
    // several at once. `worker` (0 up to the number of threads) names the thread, so that each
    // can keep scratch space of its own. `result` holds what an earlier row left in the slot (for
    // its buffers' sake): compute sets every part of it.
    using Compute = std::function<void(std::size_t, unsigned, Row&)>;
    // failed(r, worker, what, result) sets `result` in place of a row whose compute threw `what`.
    using Failed = std::function<void(std::size_t, unsigned, std::string_view, Row&)>;
    // emit(r, row) hands row r on; calls come one at a time, r in ascending order, from any of
    // the threads. False stops the run: no further row is started or handed on, and the rows
    // under way are finished and dropped.
    using Emit = std::function<bool(std::size_t, Row&)>;

    OrderedRunner(Compute compute, Failed failed, Emit emit)
        : compute_(std::move(compute)), failed_(std::move(failed)), emit_(std::move(emit))
    {
    }

    // Rows given by value, for a caller that keeps no scratch and no buffers worth reusing:
    // compute(r) gives row r, failed(r, what) the row in place of one whose compute threw.
    OrderedRunner(std::function<Row(std::size_t)> compute,
                  std::function<Row(std::size_t, std::string_view)> failed, Emit emit)
        : OrderedRunner([compute = std::move(compute)](std::size_t r, unsigned,
                                                       Row& result) { result = compute(r); },
                        [failed = std::move(failed)](std::size_t r, unsigned, std::string_view what,
                                                     Row& result) { result = failed(r, what); },
                        std::move(emit))
    {
    }

    // The threads that Run(count, threads, ...) uses: as asked (at least one, the calling
    // thread), but no more than there are rows.
    [[nodiscard]] static unsigned ThreadsFor(std::size_t count, unsigned threads)
    {
        return static_cast<unsigned>(
            std::clamp<std::size_t>(count, 1, std::max<std::size_t>(threads, 1)));
    }

    // Runs on ThreadsFor(count, threads) threads, at most `window` rows (at least one) ahead of
    // the next one to hand on. Returns the number of rows handed on: `count`, or fewer when emit
    // stopped the run (the row it refused counted). An exception thrown by emit stops the run and
    // is thrown again here once every thread is done.
    std::size_t Run(std::size_t count, unsigned threads, std::size_t window)
    {
        count_ = count;
        const std::size_t slotCount =
            std::clamp<std::size_t>(window, 1, std::max<std::size_t>(count, 1));
        if (slots_.size() != slotCount)
            slots_ = std::vector<Slot>(slotCount);
        for (std::size_t k = 0; k < slots_.size(); ++k) {
            slots_[k].Ready = false;
            slots_[k].FreeFor = k;
        }
        nextToStart_ = 0;
        nextToEmit_ = 0;
        stopped_ = false;
        emitting_ = false;
        emitFailure_ = nullptr;

        const unsigned helpers = ThreadsFor(count, threads) - 1;
        std::vector<std::thread> pool;
        pool.reserve(helpers);
        for (unsigned k = 0; k < helpers; ++k) {
            try {
                pool.emplace_back([this, k] { Work(k + 1); });
            } catch (const std::system_error&) {
                break; // the system gives no more threads: the ones started do the work
            }
        }
        Work(0);
        for (std::thread& thread : pool)
            thread.join();
        if (emitFailure_)
            std::rethrow_exception(emitFailure_);
        return nextToEmit_.load();
    }

private:
    struct Slot
    {
        Row Result{};
        std::atomic<bool> Ready{false};   // Result is set and not yet handed on
        std::atomic<std::size_t> FreeFor; // the row that may use the slot next
        // Only for threads that have taken a row due here while the slot is still held.
        std::atomic<unsigned> Sleepers{0};
        std::mutex Mutex;
        std::condition_variable Freed;
    };

    // How long a thread at the end of the window stays awake before it sleeps: a few rows of
    // the lightest kind.
    static constexpr std::chrono::microseconds AwakeWait{50};

    void Work(unsigned worker)
    {
        for (;;) {
            const std::size_t row = nextToStart_.fetch_add(1);
            if (row >= count_ || !WaitForWindow(row))
                return;
            Slot& slot = slots_[row % slots_.size()];
            try {
                compute_(row, worker, slot.Result);
            } catch (const std::exception& e) {
                failed_(row, worker, e.what(), slot.Result);
            } catch (...) {
                failed_(row, worker, "unknown exception", slot.Result);
            }
            slot.Ready.store(true);
            EmitWhatIsDone();
        }
    }

    // Waits until the slot of `row` is free, that is until the row `window` before it has been
    // handed on; false when the run has stopped. Each slot has its own sleepers (the thread that
    // took the row due there next; with fewer slots than threads, also rows due there later), so
    // handing a row on wakes no thread whose row is elsewhere.
    bool WaitForWindow(std::size_t row)
    {
        Slot& slot = slots_[row % slots_.size()];
        const auto free = [&] { return stopped_.load() || slot.FreeFor.load() == row; };
        if (!free()) {
            const auto until = std::chrono::steady_clock::now() + AwakeWait;
            do
                std::this_thread::yield();
            while (!free() && std::chrono::steady_clock::now() < until);
        }
        if (!free()) {
            std::unique_lock lock(slot.Mutex);
            // Said before the slot is looked at again, so that the thread that frees it either
            // is seen to have freed it or sees this one sleeping.
            ++slot.Sleepers;
            slot.Freed.wait(lock, free);
            --slot.Sleepers;
        }
        return !stopped_.load();
    }

    static void Wake(Slot& slot)
    {
        if (slot.Sleepers.load() == 0)
            return;
        // Taken and let go, so that the sleeper is either still before its look at the slot
        // (and will see it free) or already waiting (and is woken).
        {
            const std::lock_guard lock(slot.Mutex);
        }
        slot.Freed.notify_all();
    }

    [[nodiscard]] bool NextIsReady() const
    {
        const std::size_t next = nextToEmit_.load();
        return next < count_ && !stopped_.load() && slots_[next % slots_.size()].Ready.load();
    }

    // Hands on the next row and every one after it that is done, unless another thread is doing
    // so. That thread looks again once it has stopped handing on, so a row published while it
    // was busy is not left behind.
    void EmitWhatIsDone()
    {
        while (NextIsReady()) {
            if (emitting_.exchange(true))
                return;
            while (NextIsReady()) {
                const std::size_t next = nextToEmit_.load();
                Slot& slot = slots_[next % slots_.size()];
                bool more = false;
                try {
                    more = emit_(next, slot.Result);
                } catch (...) {
                    emitFailure_ = std::current_exception();
                }
                slot.Ready.store(false);
                nextToEmit_.store(next + 1);
                if (!more) {
                    stopped_.store(true);
                    for (Slot& each : slots_)
                        Wake(each);
                    break;
                }
                slot.FreeFor.store(next + slots_.size());
                Wake(slot);
            }
            emitting_.store(false);
        }
    }

    Compute compute_;
    Failed failed_;
    Emit emit_;

    std::size_t count_ = 0;
    std::vector<Slot> slots_;
    std::atomic<std::size_t> nextToStart_{0};
    std::atomic<std::size_t> nextToEmit_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> emitting_{false}; // a thread is handing rows on
    std::exception_ptr emitFailure_;    // written by the emitting thread only
};

} // namespace kermacf::batch
