// SPDX-License-Identifier: MIT
// The batch window with a long table, timed in the process: from the paste of N rows to the last
// row's results in the table, the paste itself (the text read and the table filled, before the
// event loop turns again), and then the longest time the window's event loop went without running
// while the rows were computed (a 2 ms timer's largest gap): how long a key or a scroll waited.
//
//   batch_window_bench [--rows N] [--runs R] [--fit]
//
// Runs on any Qt platform (QT_QPA_PLATFORM=offscreen needs no display). --fit gives every row a
// measured HVL, so that its inherent filtration is fitted (a slower row). Prints each run and the
// medians.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "data/calculation_state.h"
#include "data/table_reader.h"
#include "look/look.h"
#include "windows/batch_window.h"

namespace {

struct Run
{
    double TotalMs = 0.0;
    double PasteMs = 0.0;    // reading the text and filling the table, before the loop turns
    double WorstGapMs = 0.0; // after the paste
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

Run TimeOne(const kermacf::CalculationState& prototype, const QString& rows)
{
    kermacf::BatchWindowDialogs dialogs;
    dialogs.Presenter = [](QWidget*, const QString& title, const QString& text) {
        std::fprintf(stderr, "batch_window_bench: %s: %s\n", qPrintable(title), qPrintable(text));
    };
    kermacf::BatchWindow window(prototype, {}, {}, dialogs, kermacf::Language::Japanese);
    window.show();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
        if (!window.Busy())
            QCoreApplication::exit(0);
    });
    clock.start();
    if (!window.PasteText(rows))
        std::exit(2);
    const qint64 pasted = clock.nsecsElapsed();
    last = pasted;
    tick.start();
    QCoreApplication::exec();
    return {static_cast<double>(clock.nsecsElapsed()) / 1e6, static_cast<double>(pasted) / 1e6,
            static_cast<double>(worst) / 1e6};
}

} // namespace

int main(int argc, char** argv)
{
    int rowCount = 10000;
    int runs = 5;
    bool fit = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--rows") == 0 && k + 1 < argc)
            rowCount = std::atoi(argv[++k]);
        else if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc)
            runs = std::atoi(argv[++k]);
        else if (std::strcmp(argv[k], "--fit") == 0)
            fit = true;
        else {
            std::fprintf(stderr, "usage: batch_window_bench [--rows N] [--runs R] [--fit]\n");
            return 2;
        }
    }
    if (rowCount < 1 || runs < 1) {
        std::fprintf(stderr, "batch_window_bench: --rows and --runs take a number above 0\n");
        return 2;
    }
    QApplication app(argc, argv);
    kermacf::PrepareApplicationLook();
    kermacf::CalculationState prototype;
    if (!kermacf::LoadCoefficientTable(prototype.Table, KERMACF_TABLE_BESIDE_PROGRAMS).Ok) {
        std::fprintf(stderr, "batch_window_bench: cannot read %s\n", KERMACF_TABLE_BESIDE_PROGRAMS);
        return 2;
    }
    // Voltages from 40 to 139 kV and the three waveforms, as a sheet of many rooms varies them.
    QString rows;
    for (int r = 0; r < rowCount; ++r)
        rows += fit ? QStringLiteral("12\t\t1\t0\t%1\t%2\t%3\n")
                          .arg(40 + r % 100)
                          .arg(1 + r % 3)
                          .arg(2.5 + 0.001 * (r % 500))
                    : QStringLiteral("12\t2.5\t1\t0\t%1\t%2\n").arg(40 + r % 100).arg(1 + r % 3);
    std::vector<double> totals;
    std::vector<double> pastes;
    std::vector<double> gaps;
    for (int k = 1; k <= runs; ++k) {
        const Run run = TimeOne(prototype, rows);
        std::printf("run %d: %d rows in %.1f ms (the paste %.1f ms), then the event loop at most "
                    "%.1f ms without a turn\n",
                    k, rowCount, run.TotalMs, run.PasteMs, run.WorstGapMs);
        totals.push_back(run.TotalMs);
        pastes.push_back(run.PasteMs);
        gaps.push_back(run.WorstGapMs);
    }
    std::printf("median: %.1f ms, the paste %.1f ms, then the longest wait of the event loop "
                "%.1f ms\n",
                Median(totals), Median(pastes), Median(gaps));
    return 0;
}
