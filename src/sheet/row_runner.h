// SPDX-License-Identifier: MIT
// One row of a settings file computed end to end (with the HVL fit when a measured HVL is given),
// and the rows of a file computed side by side on several threads and written in input order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "columns.h"
#include "csv.h"
#include "data/calculation_state.h"
#include "data/status.h"
#include "input_text.h"
#include "matching/hvl_match.h"
#include "model/beam_descriptors.h"
#include "model/spectrum_table.h"
#include "row_blocks.h"
#include "table_look.h"

namespace kermacf::batch {

// What refused a row whose fields were read: kept with the refusal, so that its words can be put
// in another language without computing the row again (WordRefusal).
struct CalculationRefusal
{
    Status Limit; // the calculation's limit; Ok when no filtration matched the measured HVL
    std::optional<HvlMatchError> Unmatched; // when Limit is Ok
    double MeasuredHvlMm = 0.0;             // mm Al, with Unmatched
};

struct RowOutcome
{
    bool Ok = false;   // the row computed
    std::string Error; // when !Ok: the column or limit concerned and what is accepted
    // When !Ok: each fault with the column at fault (none for a limit of the calculation that
    // no one column holds), as the error column words them.
    std::vector<RowFault> Faults;
    // When !Ok and the calculation refused the row; none when its fields were refused (read them
    // again in another language: ReadRowSettings words them).
    std::optional<CalculationRefusal> Refusal;

    std::optional<double> FittedInherentFilterMm; // mm Al, when a measured HVL was matched
    std::optional<double> MeasuredHvl2Mm;         // mm Al, as the row gives it
    // The fitted filtration as the row was computed with it and as it is printed, whatever the
    // number of decimals of the results: a setting, not a result (empty without a match).
    std::string FittedInherentFilterText;
    double HvlMm = 0.0; // mm Al
    double EffectiveEnergyKeV = 0.0;
    MaterialFactors SpectrumFactors;
    MaterialFactors ReferenceFactors;
    BeamDescriptors Descriptors;

    // The per-bin spectra, kept only when asked for: 0 outside bins 2 to 2 * TubeVoltage (one line
    // per bin, BinCount lines when HasSpectra).
    bool HasSpectra = false;
    std::vector<SpectrumLine> Spectrum;
};

// Computes one row on a fresh copy of `prototype` (which holds the coefficient table): the
// calculator's calculate command (CalculateSpectrum, CalculateSpectrumFactors), its reference
// data command (CalculateReferenceFactors) and the descriptors. With a measured HVL the inherent
// filtration is fitted to it as the calculator fits it, and the row is computed with the fitted
// value's shortest decimal that still matches (ResolvedFilterText), stored as the calculator's
// field stores that text: the emission is computed once. A refusal goes into
// Error, naming the column or the limit concerned.
[[nodiscard]] RowOutcome ComputeRow(const CalculationState& prototype, const RowSettings& settings,
                                    bool keepSpectra, Language language = Language::English);
// The same in `state`, which holds the table and whose other members are as a fresh copy of the
// prototype has them (CopyAllButTable): a thread computing many rows copies the table once.
[[nodiscard]] RowOutcome ComputeRowIn(CalculationState& state, const RowSettings& settings,
                                      bool keepSpectra, Language language = Language::English);

// Words the refusal of `outcome` anew in `language` (Error and Faults) from its Refusal; false,
// leaving it as it is, when it has none.
bool WordRefusal(RowOutcome& outcome, Language language);

// The rows of a settings file, computed side by side and written in input order.
struct RowsJob
{
    // The settings text when it is held whole; otherwise the source whose blocks each thread
    // reads again, decoded from Decoding when it is not UTF-8.
    std::string_view Text;
    SettingsSource Source;
    SourceEncoding Decoding = SourceEncoding::Utf8;
    char Separator = ',';           // between fields: a comma, or a tab (DetectSeparator)
    std::vector<RowBlock> Blocks;   // the data rows, as SettingsScanner cut the text
    const ColumnMap* Map = nullptr; // the header's columns
    const CalculationState* Prototype = nullptr; // holds the coefficient table
    bool Spectrum = false;                       // the per-bin lines instead of the factor table
    std::optional<int> Digits;          // decimals of every number; shortest form when absent
    TableLook Look;                     // the header's names and the line ends
    Language Words = Language::English; // the language of the error column
};

struct RowsWritten
{
    std::size_t Refused = 0;  // rows with an error
    bool WriteFailed = false; // write() refused text; no row was started after that
    // When not empty, the run stopped here: the settings file no longer reads as it was checked
    // (it changed or went away meanwhile).
    std::string InputFailure;
};

// Rows that may be under way or done and waiting for an earlier, slower one, per thread. On a host
// with other load a thread is now and then pre-empted for several milliseconds while it holds the
// oldest row; the others go on with up to this many rows each (about 10 ms of the lightest rows)
// before they have to wait for it. With 256 rows per thread, on a loaded host 15 threads waited
// so often (8,000 to 23,000 times in 100,000 light rows) that the run took 1.3 to 1.5 times as
// long; with 16, 15 threads reached only 3.2 times one. A row waiting holds its output text
// (about 300 bytes), so 1024 rows take 0.3 MB per thread.
inline constexpr std::size_t RowsAheadPerThread = 1024;
// The same for --spectrum, whose rows hold 300 lines of text (about 22 KB and more with labels)
// each and take several times as long to format: 64 rows are still milliseconds of work (32 were
// 1.1 to 1.2 times slower on 8 cores of a loaded host), and at most 1024 rows in all wait.
inline constexpr std::size_t SpectrumRowsAheadPerThread = 64;
inline constexpr std::size_t MostSpectrumRowsAhead = 1024;

// Computes the rows of `job` on `threads` threads (at least one, the calling one) and formats each
// on the thread that computed it; their lines are appended to `out` in input order, and `out` is
// handed to write() and emptied whenever it holds `flushSize` bytes or more. What remains in `out`
// at the end is for the caller to write. A row whose computation throws gets "internal error: "
// and the exception's text as its error.
[[nodiscard]] RowsWritten WriteRows(const RowsJob& job, unsigned threads, std::string& out,
                                    std::size_t flushSize,
                                    const std::function<bool(std::string_view)>& write);

} // namespace kermacf::batch
