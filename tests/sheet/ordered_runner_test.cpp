// SPDX-License-Identifier: MIT
// The ordered runner on its own: rows handed on in input order, each once, whatever order the
// threads finish them in; never more than the window held; a row that throws, an emit that
// refuses or throws; no rows; one thread.
#include "ordered_runner.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kermacf::batch {
namespace {

struct Row
{
    std::size_t Index = 0;
    std::string Failure; // what compute threw, when it did
};

// A few rows take much longer than the others, so that later rows finish before earlier ones
// and the window fills behind a slow row.
void WorkOn(std::size_t r)
{
    if (r % 97 == 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void Computed(std::size_t r, unsigned, Row& row)
{
    WorkOn(r);
    row = {r, {}};
}

void Failed(std::size_t r, unsigned, std::string_view what, Row& row)
{
    row = {r, std::string(what)};
}

void RaiseTo(std::atomic<std::size_t>& most, std::size_t value)
{
    std::size_t seen = most.load();
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
}

struct Shape
{
    std::size_t Rows;
    unsigned Threads;
    std::size_t Window;
};

std::string ShapeName(const testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.Rows) + "Rows" + std::to_string(info.param.Threads) +
           "Threads" + "Window" + std::to_string(info.param.Window);
}

class OrderedRunnerShapes : public testing::TestWithParam<Shape>
{
};

TEST_P(OrderedRunnerShapes, HandsOnEveryRowOnceInOrderOneAtATimeWithinTheWindow)
{
    const Shape shape = GetParam();
    std::atomic<std::size_t> emitted{0};
    std::atomic<std::size_t> held{0}; // computed and not yet handed on
    std::atomic<std::size_t> mostHeld{0};
    std::atomic<std::size_t> furthestAhead{0}; // a row's start beyond the next one to hand on
    std::atomic<bool> emitting{false};
    std::atomic<bool> overlapped{false};
    std::vector<std::size_t> order;

    const auto compute = [&](std::size_t r, unsigned worker, Row& row) {
        const std::size_t next = emitted.load();
        if (r >= next)
            RaiseTo(furthestAhead, r - next);
        Computed(r, worker, row);
        RaiseTo(mostHeld, ++held);
    };
    const auto emit = [&](std::size_t r, Row& row) {
        if (emitting.exchange(true))
            overlapped = true;
        EXPECT_EQ(row.Index, r);
        order.push_back(r);
        --held;
        ++emitted;
        emitting = false;
        return true;
    };
    OrderedRunner<Row> runner(compute, Failed, emit);
    EXPECT_EQ(runner.Run(shape.Rows, shape.Threads, shape.Window), shape.Rows);

    std::vector<std::size_t> expected(shape.Rows);
    for (std::size_t r = 0; r < shape.Rows; ++r)
        expected[r] = r;
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped.load()) << "two emits ran at once";
    EXPECT_LE(mostHeld.load(), shape.Window);
    EXPECT_LT(furthestAhead.load(), shape.Window);
}

INSTANTIATE_TEST_SUITE_P(, OrderedRunnerShapes,
                         testing::Values(Shape{0, 4, 8}, Shape{1, 1, 1}, Shape{1, 8, 256},
                                         Shape{500, 1, 1}, Shape{500, 8, 1}, Shape{2000, 8, 3},
                                         Shape{2000, 4, 64}, Shape{5000, 15, 256}),
                         ShapeName);

TEST(OrderedRunner, ARowThatThrowsIsHandedOnInItsPlaceAsItsFailure)
{
    const auto compute = [](std::size_t r, unsigned worker, Row& row) {
        if (r == 5)
            throw std::runtime_error("no table");
        if (r == 7)
            throw 42;
        Computed(r, worker, row);
    };
    std::vector<Row> rows;
    OrderedRunner<Row> runner(compute, Failed, [&](std::size_t, Row& row) {
        rows.push_back(row);
        return true;
    });
    ASSERT_EQ(runner.Run(10, 4, 4), 10u);
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].Index, r);
        EXPECT_EQ(rows[r].Failure, r == 5 ? "no table" : r == 7 ? "unknown exception" : "") << r;
    }
}

TEST(OrderedRunner, NoRowIsStartedOnceEmitRefusesOne)
{
    // As when the results can no longer be written: only the rows under way when the refusal
    // came are computed, at most a window ahead of it.
    constexpr std::size_t Rows = 100000;
    constexpr std::size_t Window = 64;
    std::atomic<std::size_t> computed{0};
    std::size_t calls = 0;
    OrderedRunner<Row> runner(
        [&](std::size_t r, unsigned, Row& row) {
            ++computed;
            row = {r, {}};
        },
        Failed, [&](std::size_t, Row&) { return ++calls < 3; });
    EXPECT_EQ(runner.Run(Rows, 4, Window), 3u);
    EXPECT_EQ(calls, 3u);
    EXPECT_LE(computed.load(), 3 + Window);
}

TEST(OrderedRunner, AnExceptionFromEmitStopsTheRunAndIsThrownByRun)
{
    std::size_t calls = 0;
    OrderedRunner<Row> runner(Computed, Failed, [&](std::size_t r, Row&) {
        ++calls;
        if (r == 10)
            throw std::runtime_error("disk full");
        return true;
    });
    EXPECT_THROW((void)runner.Run(1000, 4, 16), std::runtime_error);
    EXPECT_EQ(calls, 11u);
}

TEST(OrderedRunner, OneThreadComputesEveryRowOnTheCallingThreadAndNoRowsComputeNothing)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::size_t computedElsewhere = 0;
    std::size_t calls = 0;
    OrderedRunner<Row> runner(
        [&](std::size_t r, unsigned worker, Row& row) {
            computedElsewhere += std::this_thread::get_id() != caller || worker != 0 ? 1 : 0;
            ++calls;
            row = {r, {}};
        },
        Failed, [&](std::size_t, Row&) { return true; });
    EXPECT_EQ(runner.Run(300, 1, 256), 300u);
    EXPECT_EQ(calls, 300u);
    EXPECT_EQ(computedElsewhere, 0u);
    // The same runner again, with no rows: nothing computed, nothing handed on.
    calls = 0;
    EXPECT_EQ(runner.Run(0, 8, 256), 0u);
    EXPECT_EQ(calls, 0u);
}

TEST(OrderedRunner, EachWorkerNumberBelongsToOneThreadAndNoMoreThreadsStartThanRows)
{
    // The number is what a row's scratch space is chosen by: two threads with one number would
    // compute in the same space at once.
    struct Case
    {
        std::size_t Rows;
        unsigned Threads;
        unsigned Expected;
    };
    for (const Case c : {Case{3, 8, 3}, Case{2000, 6, 6}, Case{1, 15, 1}, Case{0, 4, 1}}) {
        EXPECT_EQ(OrderedRunner<Row>::ThreadsFor(c.Rows, c.Threads), c.Expected) << c.Rows;
        std::mutex mutex;
        std::vector<std::thread::id> owner(16);
        bool shared = false;
        bool outside = false;
        OrderedRunner<Row> runner(
            [&](std::size_t r, unsigned worker, Row& row) {
                WorkOn(r);
                const std::lock_guard lock(mutex);
                if (worker >= c.Expected) {
                    outside = true;
                    return;
                }
                if (owner[worker] == std::thread::id())
                    owner[worker] = std::this_thread::get_id();
                shared = shared || owner[worker] != std::this_thread::get_id();
                row = {r, {}};
            },
            Failed, [&](std::size_t, Row&) { return true; });
        EXPECT_EQ(runner.Run(c.Rows, c.Threads, 16), c.Rows);
        EXPECT_FALSE(shared) << c.Rows << " rows: one worker number on two threads";
        EXPECT_FALSE(outside) << c.Rows << " rows: a worker number beyond the threads";
    }
}

TEST(OrderedRunner, RowsGivenByValueAreHandedOnInOrder)
{
    std::vector<std::size_t> order;
    OrderedRunner<Row> runner(
        [](std::size_t r) {
            if (r == 4)
                throw 1;
            return Row{r, {}};
        },
        [](std::size_t r, std::string_view what) {
            return Row{r, std::string(what)};
        },
        [&](std::size_t r, Row& row) {
            EXPECT_EQ(row.Index, r);
            EXPECT_EQ(row.Failure, r == 4 ? "unknown exception" : "");
            order.push_back(r);
            return true;
        });
    EXPECT_EQ(runner.Run(9, 3, 2), 9u);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
} // namespace kermacf::batch
