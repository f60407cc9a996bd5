// SPDX-License-Identifier: MIT
#include "row_blocks.h"

#include <algorithm>

namespace kermacf::batch {

std::size_t RowsPerBlockFor(std::size_t bytes, unsigned threads)
{
    // A data row takes about 20 bytes at the least ("12,2.5,1.0,0,75,1" and its line end); at
    // least 16 blocks a thread, so that a slow block at the end is a small part of the run.
    constexpr std::size_t LeastRowBytes = 20;
    constexpr std::size_t BlocksPerThread = 16;
    const std::size_t rows = bytes / LeastRowBytes;
    return std::clamp<std::size_t>(rows / (BlocksPerThread * std::max(threads, 1U)), 1,
                                   MostRowsPerBlock);
}

SettingsScanner::SettingsScanner(std::size_t rowsPerBlock, SourceOffsets* source)
    : rowsPerBlock_(std::max<std::size_t>(rowsPerBlock, 1)), source_(source)
{
}

void SettingsScanner::CloseBlock()
{
    if (source_ != nullptr)
        open_.Length = source_->SourceOffset(openEnd_) - open_.Offset;
    else
        open_.Length = openEnd_ - open_.Offset;
    blocks_.push_back(open_);
    open_ = RowBlock{};
}

std::size_t SettingsScanner::Feed(std::string_view piece, std::size_t base, bool last)
{
    std::size_t pos = 0;
    if (!started_) {
        // The first line that is not empty decides the separator: it must be whole.
        const std::size_t first = piece.find_first_not_of("\r\n\xEF\xBB\xBF");
        if (!last && (first == std::string_view::npos ||
                      piece.find_first_of("\r\n", first) == std::string_view::npos))
            return 0;
        separator_ = DetectSeparator(piece);
        if (piece.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            pos = ByteOrderMark.size();
        started_ = true;
    }
    while (!failed_) {
        CsvReader reader(piece, {pos, line_}, separator_);
        bool blank = false;
        const bool found = reader.Skip(blank);
        const CsvPosition after = reader.Position();
        // A record that ends with the piece may go on in the next one (a CR of a CRLF, a quoted
        // field), and an error there may be only the piece's end.
        if (!last && after.Offset >= piece.size())
            return pos;
        if (reader.Failed()) {
            failed_ = true;
            error_ = reader.Error();
            break;
        }
        if (!found) {
            pos = after.Offset;
            break;
        }
        if (!blank && !hasHeader_) {
            hasHeader_ = true;
            headerText_.assign(piece.substr(pos, after.Offset - pos));
            headerLine_ = line_;
        } else if (!blank || open_.Rows > 0) {
            if (open_.Rows == 0) {
                open_.Offset = source_ != nullptr ? source_->SourceOffset(base + pos) : base + pos;
                open_.Line = line_;
                open_.FirstRow = rows_;
            }
            openEnd_ = base + after.Offset;
            if (!blank) {
                ++open_.Rows;
                ++rows_;
            }
            if (open_.Rows == rowsPerBlock_)
                CloseBlock();
        }
        pos = after.Offset;
        line_ = after.Line;
    }
    if (open_.Rows > 0)
        CloseBlock();
    return pos;
}

} // namespace kermacf::batch
