// SPDX-License-Identifier: MIT
// A settings text checked from end to end and cut into blocks of whole records, without keeping
// the text: the threads read each block again, from the file or from memory, and compute its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"

namespace kermacf::batch {

// Data rows that follow one another in the text, as whole records.
struct RowBlock
{
    std::size_t Offset = 0;   // where the reading of its first record starts, in the text's bytes
    std::size_t Length = 0;   // to the end of its last record, line end included
    std::size_t FirstRow = 0; // the number of the data rows before it
    std::uint32_t Rows = 0;   // its data rows: records that are not blank (IsBlankRecord)
    int Line = 1;             // the line at Offset
};

// The most data rows a block holds: enough that the cut costs nothing beside the rows, few enough
// that the last blocks of a run leave no thread idle for long.
inline constexpr std::size_t MostRowsPerBlock = 32;

// Rows per block for a text of `bytes` bytes run on `threads` threads: blocks of MostRowsPerBlock
// rows when there are many, down to one row per block for a short file of slow rows, so that every
// thread gets rows of its own.
[[nodiscard]] std::size_t RowsPerBlockFor(std::size_t bytes, unsigned threads);

// Where an offset of the text lies in the bytes it was decoded from, for a text that was decoded
// (Shift-JIS, UTF-16): the blocks are then placed in those bytes, which the threads read and
// decode again. Asked for offsets that only grow, each within the piece being fed and at the
// start of a character.
class SourceOffsets
{
public:
    virtual ~SourceOffsets() = default;
    [[nodiscard]] virtual std::size_t SourceOffset(std::size_t textOffset) = 0;

protected:
    SourceOffsets() = default;
    SourceOffsets(const SourceOffsets&) = default;
    SourceOffsets& operator=(const SourceOffsets&) = default;
};

// Checks a text as CsvReader reads it and cuts it into blocks, given in pieces: the separator is
// found in the first line, the header (the first record that is not blank) is kept, the data rows
// only counted and placed.
class SettingsScanner
{
public:
    // With `source`, each block's Offset and Length are in the bytes it names (see
    // SourceOffsets); without, in the text's own.
    explicit SettingsScanner(std::size_t rowsPerBlock, SourceOffsets* source = nullptr);

    // Reads the whole records of `piece`, the text from byte `base` on (each piece starts where
    // the last one stopped, the first at byte 0), and returns how many of its bytes it is done
    // with: the next piece starts there. A record that may go on past the piece is left for the
    // next one, unless `last` says that the text ends with this piece. At the end of the text, or
    // once Failed(), the blocks are complete.
    std::size_t Feed(std::string_view piece, std::size_t base, bool last);

    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const CsvError& Error() const { return error_; }
    [[nodiscard]] bool HasHeader() const { return hasHeader_; }
    // The separator of the text (DetectSeparator), known from the first Feed that holds the
    // first line that is not empty.
    [[nodiscard]] char Separator() const { return separator_; }
    // The header record's text and the line it starts on.
    [[nodiscard]] const std::string& HeaderText() const { return headerText_; }
    [[nodiscard]] int HeaderLine() const { return headerLine_; }
    [[nodiscard]] std::size_t Rows() const { return rows_; }
    [[nodiscard]] std::vector<RowBlock>& Blocks() { return blocks_; }

private:
    // The open block, placed in the source's bytes and pushed to the blocks.
    void CloseBlock();

    std::size_t rowsPerBlock_;
    SourceOffsets* source_;
    std::size_t openEnd_ = 0; // where the open block's last record ends, in the text
    bool started_ = false;    // past a byte order mark at the start, the separator known
    char separator_ = ',';
    int line_ = 1;
    bool failed_ = false;
    CsvError error_;
    bool hasHeader_ = false;
    std::string headerText_;
    int headerLine_ = 0;
    std::size_t rows_ = 0;
    std::vector<RowBlock> blocks_;
    RowBlock open_; // the block being filled, while it holds rows
};

} // namespace kermacf::batch
