// SPDX-License-Identifier: MIT
// One row of a settings file computed end to end (with the HVL fit when a measured HVL is given),
// and the rows computed side by side on several threads with their results handed on in input
// order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "columns.h"
#include "csv.h"
#include "data/calculation_state.h"
#include "model/beam_descriptors.h"
#include "model/spectrum_table.h"

namespace kermacf::batch {

struct RowOutcome
{
    bool Ok = false;   // the row computed
    std::string Error; // when !Ok: the column or limit concerned and what is accepted

    std::optional<double> FittedInherentFilterMm; // mm Al, when a measured HVL was matched
    double HvlMm = 0.0;                           // mm Al
    double EffectiveEnergyKeV = 0.0;
    MaterialFactors SpectrumFactors;
    MaterialFactors ReferenceFactors;
    BeamDescriptors Descriptors;

    // The per-bin spectra, kept only when asked for: 0 outside bins 2 to 2 * TubeVoltage. Held
    // apart (one line per bin, BinCount lines when HasSpectra), so that a row without them is
    // small: thousands of rows wait in the window of RunInOrder.
    bool HasSpectra = false;
    std::vector<SpectrumLine> Spectrum;
};

// Computes one row on a fresh copy of `prototype` (which holds the coefficient table): the
// calculator's calculate command (CalculateSpectrum, CalculateSpectrumFactors), its reference
// data command (CalculateReferenceFactors) and the descriptors. With a measured HVL the inherent
// filtration is fitted to it, and the row is the search's calculation at the fitted value (stored
// as the calculator's field would store it): the emission is computed once. A refusal goes into
// Error, naming the column or the limit concerned.
[[nodiscard]] RowOutcome ComputeRow(const CalculationState& prototype, const RowSettings& settings,
                                    bool keepSpectra);

// Rows that may be under way or finished and waiting for an earlier, slower one, per thread. On a
// host with other load a worker is now and then pre-empted for a few milliseconds while it holds
// the oldest row; the others go on with up to this many rows each (several milliseconds of work)
// before they have to wait for it. 16 rows stalled them: 15 threads reached only 3.2 times one.
inline constexpr std::size_t RowsAheadPerThread = 256;

// Computes `count` rows on `threads` threads (at least one) and hands them on in input order.
// nextRow() gives the next input record; it is called in row order, one call at a time.
// compute(record) runs on a worker thread; emit(i, record, outcome) runs on the calling thread
// for i = 0 .. count - 1 in ascending order, each as soon as that row and all rows before it are
// done. At most RowsAheadPerThread times `threads` rows are under way or waiting for their turn,
// so memory does not grow with the number of rows. An exception thrown by compute becomes that
// row's error. When emit returns false (the results can no longer be written), no further row is
// started or emitted; the rows under way finish and are dropped.
void RunInOrder(std::size_t count, unsigned threads, const std::function<CsvRecord()>& nextRow,
                const std::function<RowOutcome(const CsvRecord&)>& compute,
                const std::function<bool(std::size_t, const CsvRecord&, RowOutcome&)>& emit);

} // namespace kermacf::batch
