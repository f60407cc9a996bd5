// SPDX-License-Identifier: MIT
#include "row_runner.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/energy_grid.h"
#include "data/status.h"
#include "factors/all_factors.h"
#include "input_text.h"
#include "matching/hvl_match.h"
#include "model/spectrum.h"
#include "number_format.h"
#include "ordered_runner.h"
#include "report.h"

namespace kermacf::batch {
namespace {

// The input column that a refusal about a parameter concerns.
std::optional<SheetColumn> ColumnOf(Subject subject)
{
    switch (subject) {
    case Subject::TargetAngle:
        return SheetColumn::TargetAngle;
    case Subject::InherentFilter:
        return SheetColumn::InherentFilter;
    case Subject::AddedAl:
        return SheetColumn::AddedAl;
    case Subject::AddedCu:
        return SheetColumn::AddedCu;
    case Subject::TubeVoltage:
        return SheetColumn::TubeVoltage;
    default:
        return std::nullopt;
    }
}

// The column as a message names it: by its name, in Japanese by the copy's caption.
std::string_view ColumnWords(SheetColumn column, Language language)
{
    return language == Language::Japanese ? SheetColumnCaption(column) : SheetColumnName(column);
}

// Why no filtration matches a measured HVL, in words.
std::string MatchReason(const HvlMatchError& error, double measuredMm, Language language)
{
    if (language == Language::English)
        return error.Reason;
    if (!error.Reach)
        return Say(language, Message::HvlNothingMatches,
                   {FormatShortest(measuredMm), FormatShortest(MaxFittedInherentFilterMm)});
    const HvlReach& r = *error.Reach;
    const auto mm = [](double value) { return FormatFixed(value, 4, 1); };
    return Say(language, Message::HvlOutOfReach,
               {FormatShortest(measuredMm), mm(r.LowestHvlMm), mm(r.HighestHvlMm),
                mm(r.LowestAtFilterMm), mm(r.HighestAtFilterMm)});
}

// Sets the outcome's refusal and words it.
void Refuse(RowOutcome& outcome, CalculationRefusal refusal, Language language)
{
    outcome.Ok = false;
    outcome.Refusal = std::move(refusal);
    WordRefusal(outcome, language);
}

} // namespace

bool WordRefusal(RowOutcome& outcome, Language language)
{
    if (!outcome.Refusal)
        return false;
    const CalculationRefusal& refusal = *outcome.Refusal;
    const std::optional<SheetColumn> column =
        refusal.Unmatched ? SheetColumn::MeasuredHvl : ColumnOf(refusal.Limit.Subject);
    std::string reason = refusal.Unmatched
                             ? MatchReason(*refusal.Unmatched, refusal.MeasuredHvlMm, language)
                             : DescribeRefusal(refusal.Limit, language);
    outcome.Error = Say(language, Message::FaultOfColumn,
                        {column ? ColumnWords(*column, language)
                                : std::string_view(Say(language, Message::CalculationRefused)),
                         reason});
    outcome.Faults = {RowFault{column, std::move(reason)}};
    return true;
}

RowOutcome ComputeRow(const CalculationState& prototype, const RowSettings& settings,
                      bool keepSpectra, Language language)
{
    // A fresh state per row, so that nothing of an earlier row on this thread can show.
    auto state = std::make_unique<CalculationState>(prototype);
    return ComputeRowIn(*state, settings, keepSpectra, language);
}

RowOutcome ComputeRowIn(CalculationState& state, const RowSettings& settings, bool keepSpectra,
                        Language language)
{
    RowOutcome outcome;
    state.Parameters = settings.Parameters;
    if (settings.MeasuredHvlMm) {
        // The search computes the emission once and leaves the matched calculation in the
        // state, the fitted filtration stored as the calculator's field would store it.
        const HvlMatchResult match = MatchInherentFilter(state, *settings.MeasuredHvlMm);
        if (!match.Ok) {
            if (match.Error.Refusal.Ok())
                Refuse(outcome, {{}, match.Error, *settings.MeasuredHvlMm}, language);
            else
                Refuse(outcome, {match.Error.Refusal, {}, 0.0}, language);
            return outcome;
        }
        // The row is computed with the filtration as it is printed, the shortest decimal that
        // still meets the HVL tolerance, as the calculator puts it into its field: the printed
        // value typed in again gives this row's numbers to the last digit.
        outcome.FittedInherentFilterText =
            ResolvedFilterText(state, *settings.MeasuredHvlMm, match.InherentFilterMm);
        outcome.FittedInherentFilterMm = state.Parameters.InherentFilter * CentimetresToMillimetres;
    } else if (const Status status = CalculateAllFactors(state); !status.Ok()) {
        Refuse(outcome, {status, {}, 0.0}, language);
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
            Refuse(refused, {status, {}, 0.0}, language);
            return refused;
        }
        outcome.Spectrum.assign(spectrum.begin(), spectrum.end());
        outcome.HasSpectra = true;
    }
    return outcome;
}

namespace {

// The output of a block of rows.
struct BlockText
{
    std::string Text; // the rows' lines of output
    std::size_t Refused = 0;
    bool Unreadable = false; // the block did not read again as it was checked
};

// Reads, computes and formats the rows of a block on the worker thread that takes it, so that
// nothing of a row but its finished text passes through the one place where the rows are put in
// order. Each worker keeps one state, the table copied into it once: each row starts from the
// prototype's other members (CopyAllButTable), so that nothing of an earlier row can show. The
// same for the reader of the file and the buffer its blocks are read into.
class BlockComputer
{
public:
    BlockComputer(const RowsJob& job, unsigned threads)
        : job_(job), number_(job.Digits), states_(threads), readers_(threads), buffers_(threads)
    {
    }

    void Compute(std::size_t b, unsigned worker, BlockText& into)
    {
        into.Text.clear();
        into.Refused = 0;
        into.Unreadable = false;
        const RowBlock& block = job_.Blocks[b];
        const std::optional<std::string_view> text = TextOf(block, worker);
        if (!text) {
            into.Unreadable = true;
            return;
        }
        // The block starts at a record, on its line: the rows read as the check read them.
        CsvReader reader(*text, {0, block.Line}, job_.Separator);
        std::size_t r = block.FirstRow;
        const std::size_t end = block.FirstRow + block.Rows;
        while (const std::optional<CsvRecord> fields = reader.Next()) {
            if (IsBlankRecord(*fields))
                continue;
            if (r == end)
                break;
            ComputeRow(r++, worker, *fields, into);
        }
        into.Unreadable = reader.Failed() || r != end || reader.Position().Offset < text->size();
    }

private:
    CalculationState& StateOf(unsigned worker)
    {
        std::unique_ptr<CalculationState>& state = states_[worker];
        if (!state)
            state = std::make_unique<CalculationState>(*job_.Prototype);
        else
            CopyAllButTable(*job_.Prototype, *state);
        return *state;
    }

    std::optional<std::string_view> TextOf(const RowBlock& block, unsigned worker)
    {
        if (job_.Source.Empty())
            return job_.Text.substr(block.Offset, block.Length);
        std::unique_ptr<BlockTextReader>& reader = readers_[worker];
        if (!reader)
            reader = std::make_unique<BlockTextReader>(job_.Source, job_.Decoding);
        if (!reader->Read(block, buffers_[worker]))
            return std::nullopt;
        return buffers_[worker];
    }

    void ComputeRow(std::size_t r, unsigned worker, const CsvRecord& fields, BlockText& into)
    {
        const ColumnMap& map = *job_.Map;
        RowOutcome outcome;
        try {
            const RowReadResult read =
                ReadRowSettings(fields.Fields, map, fields.FieldCount, job_.Words);
            if (read.Ok) {
                outcome = ComputeRowIn(StateOf(worker), read.Settings, job_.Spectrum, job_.Words);
            } else {
                outcome.Error = read.Error;
                outcome.Faults = read.Faults;
            }
        } catch (const std::exception& e) {
            outcome = RowOutcome{};
            outcome.Error = Say(job_.Words, Message::InternalError, {e.what()});
        }
        into.Refused += outcome.Ok ? 0 : 1;
        if (job_.Spectrum)
            AppendSpectrumRows(into.Text, r + 1, fields.Fields, map, outcome, number_, job_.Look);
        else
            AppendResultRow(into.Text, fields.Fields, map, outcome, number_, job_.Look);
    }

    const RowsJob& job_;
    const NumberText number_;
    std::vector<std::unique_ptr<CalculationState>> states_;
    std::vector<std::unique_ptr<BlockTextReader>> readers_;
    std::vector<std::string> buffers_;
};

} // namespace

RowsWritten WriteRows(const RowsJob& job, unsigned threads, std::string& out, std::size_t flushSize,
                      const std::function<bool(std::string_view)>& write)
{
    const std::size_t blocks = job.Blocks.size();
    threads = OrderedRunner<BlockText>::ThreadsFor(blocks, threads);
    BlockComputer computer(job, threads);
    const auto compute = [&](std::size_t b, unsigned worker, BlockText& into) {
        computer.Compute(b, worker, into);
    };
    const auto failed = [&](std::size_t, unsigned, std::string_view, BlockText& into) {
        into.Unreadable = true;
    };
    RowsWritten written;
    const auto emit = [&](std::size_t, BlockText& block) {
        if (block.Unreadable) {
            written.InputFailure = Say(job.Words, Message::SettingsChangedWhileRead);
            return false;
        }
        written.Refused += block.Refused;
        out += block.Text;
        if (out.size() >= flushSize) {
            // After a failed write no further row is computed: nothing could be delivered.
            written.WriteFailed = !write(out);
            out.clear();
        }
        return !written.WriteFailed;
    };
    std::size_t rows = 0;
    for (const RowBlock& block : job.Blocks)
        rows += block.Rows;
    const std::size_t rowsPerBlock = blocks == 0 ? 1 : std::max<std::size_t>(rows / blocks, 1);
    const std::size_t perThread = job.Spectrum ? SpectrumRowsAheadPerThread : RowsAheadPerThread;
    std::size_t window = perThread * threads;
    if (job.Spectrum)
        window = std::min(window, MostSpectrumRowsAhead);
    OrderedRunner<BlockText> runner(compute, failed, emit);
    (void)runner.Run(blocks, threads, std::max<std::size_t>(window / rowsPerBlock, 1));
    return written;
}

} // namespace kermacf::batch
