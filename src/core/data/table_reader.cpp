// SPDX-License-Identifier: MIT
#include "data/table_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <fstream>
#include <istream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "error_text.h"
#include "hashing_buffer.h"
#include "number_format.h"
#include "path_text.h"
#include "plain_decimal.h"
#include "portable_math.h"
#include "printable_text.h"
#include "regular_file.h"
#include "sha256.h"

namespace kermacf {
namespace {

constexpr int RecordCount = BinCount;
constexpr int NumberCount = RecordCount * ItemsPerRecord;
// No plain decimal number of a coefficient needs more characters; a longer item is refused
// rather than collected without bound.
constexpr std::size_t MaxItemLength = 200;
constexpr std::size_t MaxFoundLength = 40;

bool IsBlank(int c)
{
    return c == ' ' || c == '\t';
}
bool IsLineEnd(int c)
{
    return c == '\r' || c == '\n';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static_assert(CoefficientColumns.size() == ItemsPerRecord - 1);

// Whether the energy item (a plain decimal `text` of value `energyKeV`) can be the grid energy
// 0.5 * record keV written with the digits it has: "1.5", "1.50" and "1.5E0" for 1.5 keV, and
// "1E2" for 100 keV; but not "2" or "1.4" for 1.5 keV, since neither is a rounding of it to the
// last written digit. An exact tie ("2" for 1.5) is no rounding either way, since that would let
// a whole-number energy column pass a record repeated or swapped with its neighbour.
bool EnergyMatchesGrid(std::string_view text, double energyKeV, int record)
{
    int fractionDigits = 0;
    int exponent = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '.' && text[i] != 'e' && text[i] != 'E')
        ++i;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++fractionDigits;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // The exponent of a number that from_chars accepted; bounded so that it cannot overflow.
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 100000);
        if (negative)
            exponent = -exponent;
    }
    const double gridKeV = BinWidth * record;
    const double halfLastDigit = 0.5 * math::PowerOfTen(exponent - fractionDigits);
    // The double nearest the written number differs from it by far less than a relative 1e-12.
    return std::fabs(energyKeV - gridKeV) < halfLastDigit * (1.0 - 1e-9) + 1e-12 * gridKeV;
}

// Reads the stream character by character, tracking line and column, and hands out items.
class ItemReader
{
public:
    explicit ItemReader(std::streambuf& buffer) : buffer_(buffer) {}

    // Reads the next item into `value`; returns false with `error` filled on a fault. `index`
    // is the 0-based number of the item in the file.
    bool Next(int index, double& value, TableLoadError& error)
    {
        SkipBlanks();
        const int line = pending_.empty() ? line_ : 1;
        const int column = pending_.empty() ? column_ : 1;
        std::string text = std::move(pending_);
        pending_.clear();
        if (!ReadItemText(index, text, line, column, error))
            return false;
        const PlainDecimalResult number = ParsePlainDecimal(text);
        if (number.Fault == PlainDecimalFault::OutOfRange)
            return Fail(error, index, TableFault::OutOfRange,
                        "the number is out of the double range", Shorten(text), line, column);
        if (!number.Ok)
            return Fail(error, index, TableFault::NotANumber, "not a number", Shorten(text), line,
                        column);
        value = number.Value;
        lastLine_ = line;
        lastColumn_ = column;
        lastText_ = text;
        // The last number needs no separator.
        return index + 1 == NumberCount || TakeSeparator(index, text, line, column, error);
    }

    // A UTF-8 byte order mark at the start of the file is no part of the first number; an editor
    // may write one unasked. The bytes of a broken one stay, and the first item is refused with
    // them.
    void SkipByteOrderMark()
    {
        for (const unsigned char byte : {0xEFu, 0xBBu, 0xBFu}) {
            if (Peek() != byte)
                return;
            pending_.push_back(static_cast<char>(byte));
            Take(); // columns count bytes, the mark's too
        }
        pending_.clear();
    }

    // A fault of the value of the item just read, which Next accepted as a number.
    [[nodiscard]] TableLoadError FaultOfLastItem(int index, TableFault fault,
                                                 std::string reason) const
    {
        return TableLoadError{fault,
                              index,
                              std::move(reason),
                              Shorten(lastText_),
                              lastLine_,
                              lastColumn_,
                              index / ItemsPerRecord + 1,
                              index % ItemsPerRecord + 1,
                              {},
                              {},
                              {},
                              {},
                              {}};
    }

    [[nodiscard]] const std::string& LastText() const { return lastText_; }
    [[nodiscard]] int LastLine() const { return lastLine_; }
    [[nodiscard]] int LastColumn() const { return lastColumn_; }

private:
    // Fills `error` with a fault of item `index` (0-based, so also the count of the numbers read
    // before it) that starts at `line` and `column`; returns false.
    static bool Fail(TableLoadError& error, int index, TableFault fault, std::string reason,
                     std::string found, int line, int column)
    {
        error = TableLoadError{fault,
                               index,
                               std::move(reason),
                               std::move(found),
                               line,
                               column,
                               index / ItemsPerRecord + 1,
                               index % ItemsPerRecord + 1,
                               {},
                               {},
                               {},
                               {},
                               {}};
        return false;
    }

    // Appends the characters of item `index` to `text` (which may hold the bytes of a broken byte
    // order mark) up to a separator; refuses an item that is too long or empty.
    bool ReadItemText(int index, std::string& text, int line, int column, TableLoadError& error)
    {
        for (int c = Peek(); c != EOF && c != ',' && !IsLineEnd(c) && !IsBlank(c); c = Peek()) {
            if (text.size() == MaxItemLength)
                return Fail(error, index, TableFault::ItemTooLong,
                            "the item is longer than " + std::to_string(MaxItemLength) +
                                " characters",
                            Shorten(text), line, column);
            text.push_back(static_cast<char>(c));
            Take();
        }
        if (!text.empty())
            return true;
        if (Peek() == EOF)
            return Fail(error, index, TableFault::EndsEarly,
                        "the file ends after " + std::to_string(index) + " of " +
                            std::to_string(NumberCount) + " numbers",
                        "", line, column);
        if (Peek() == ',')
            return Fail(error, index, TableFault::EmptyItem, "empty item between two separators",
                        "", line, column);
        return Fail(error, index, TableFault::EmptyItemAtLineEnd,
                    "empty item (a blank line or a comma at the end of a line)", "", line, column);
    }

    // The separator after item `index`, read as `text` at `line` and `column`: blanks, then a
    // comma or a line end, or the start of the next item after at least one blank.
    bool TakeSeparator(int index, const std::string& text, int line, int column,
                       TableLoadError& error)
    {
        const bool blanks = SkipBlanks();
        const int c = Peek();
        if (c == ',' || c == '\n') {
            Take();
        } else if (c == '\r') {
            Take();
            if (Peek() == '\n')
                Take(); // CR LF is one line end
        } else if (c == EOF) {
            // The number just read is complete; the one missing is the next.
            return Fail(error, index + 1, TableFault::EndsEarly,
                        "the file ends after " + std::to_string(index + 1) + " of " +
                            std::to_string(NumberCount) + " numbers",
                        "", line_, column_);
        } else if (!blanks) {
            return Fail(error, index, TableFault::NotANumber, "not a number", Shorten(text), line,
                        column);
        }
        return true;
    }

    int Peek() { return buffer_.sgetc(); }

    void Take()
    {
        const int c = buffer_.sbumpc();
        if (c == '\n' || (c == '\r' && Peek() != '\n')) {
            ++line_;
            column_ = 1;
        } else if (c != '\r') {
            ++column_;
        }
    }

    // Returns whether any blank was skipped.
    bool SkipBlanks()
    {
        bool any = false;
        while (IsBlank(Peek())) {
            Take();
            any = true;
        }
        return any;
    }

    // The offending text, cut short and with control characters written as \xNN, so that a
    // damaged file cannot put raw control codes into a terminal or a message box.
    static std::string Shorten(const std::string& text)
    {
        return PrintableText(text, MaxFoundLength);
    }

    std::streambuf& buffer_;
    int line_ = 1;
    int column_ = 1;
    std::string pending_; // bytes of a broken byte order mark, the start of the first item
    std::string lastText_;
    int lastLine_ = 1;
    int lastColumn_ = 1;
};

// A fault of the file as a whole, not at a position in it.
TableLoadError FileError(TableFault fault, std::string reason, std::string systemReason = {})
{
    TableLoadError error;
    error.Fault = fault;
    error.Reason = std::move(reason);
    error.SystemReason = std::move(systemReason);
    return error;
}

TableLoadError TooLargeError(std::uintmax_t bytes)
{
    TableLoadError error = FileError(
        TableFault::TooLarge, "the file is " + std::to_string(bytes) + " bytes, more than the " +
                                  std::to_string(MaxCoefficientFileBytes) + " (" +
                                  std::to_string(MaxCoefficientFileMiB) +
                                  " MiB) a coefficient file may have; the table "
                                  "takes about 24 KB");
    error.FileSize = bytes;
    return error;
}

// The system's words for an exception out of a stream buffer: a read error of a file carries
// its errno (libstdc++ throws std::ios_base::failure from basic_filebuf::underflow).
std::string ReadFailureReason(const std::exception& failure)
{
    if (const auto* io = dynamic_cast<const std::ios_base::failure*>(&failure))
        if (io->code().category() == std::generic_category() ||
            io->code().category() == std::system_category())
            return ErrorText(io->code());
    return failure.what();
}

// Where a number of the file stood, and its text.
struct ItemPlace
{
    int Line = 0;
    int Column = 0;
    std::string Text;
};

// A broken physical rule as a fault at the number it names, quoted as the file wrote it.
TableLoadError RuleError(const TableRuleBreach& breach, const std::vector<ItemPlace>& places)
{
    const ItemPlace& place = places[(breach.Record - 1) * ItemsPerRecord + breach.Item - 1];
    TableLoadError error;
    error.Fault = TableFault::BreaksPhysicalRule;
    error.NumbersRead = NumberCount;
    error.Reason = breach.Reason;
    error.Found = PrintableText(place.Text, MaxFoundLength);
    error.Line = place.Line;
    error.Column = place.Column;
    error.Record = breach.Record;
    error.Item = breach.Item;
    error.Breach = breach;
    return error;
}

TableLoadResult ReadTable(std::streambuf& buffer, CoefficientTable& table)
{
    // Fill a scratch table, so that a fault leaves the caller's table as it was.
    CoefficientTable scratch;

    ItemReader reader(buffer);
    TableLoadError error;
    // Where each number stood and how it was written, for a rule the table as a whole breaks.
    std::vector<ItemPlace> places(NumberCount);
    try {
        reader.SkipByteOrderMark();
        for (int index = 0; index < NumberCount; ++index) {
            double value = 0.0;
            if (!reader.Next(index, value, error))
                return {false, error, {}};
            places[index] = {reader.LastLine(), reader.LastColumn(), reader.LastText()};
            const int record = index / ItemsPerRecord + 1;
            const int item = index % ItemsPerRecord;
            if (item == 0) {
                // The grid alone fixes the energy of each row; the energy item only tells a
                // sound file from one whose records are shifted, repeated or out of order.
                if (!EnergyMatchesGrid(reader.LastText(), value, record))
                    return {false,
                            reader.FaultOfLastItem(
                                index, TableFault::EnergyOffGrid,
                                "the energy of record " + std::to_string(record) + " reads " +
                                    FormatShortest(value) + " keV where the grid has " +
                                    FormatShortest(BinWidth * record) +
                                    " keV (a record missing, repeated or out of order, or a "
                                    "number split or joined before it)"),
                            {}};
                continue;
            }
            // Every coefficient is a physical quantity above zero: a zero or a minus sign
            // would compute, and show a plausible wrong number.
            if (!(value > 0.0))
                return {false,
                        reader.FaultOfLastItem(index, TableFault::NotPositive,
                                               std::string(CoefficientColumns[item - 1].Name) +
                                                   " of record " + std::to_string(record) + " is " +
                                                   FormatShortest(value) +
                                                   "; every coefficient must be above zero"),
                        {}};
            (scratch.*CoefficientColumns[item - 1].Values)[record] = value;
        }
    } catch (const std::exception& failure) {
        return {false,
                FileError(TableFault::CannotRead, "the file cannot be read",
                          ReadFailureReason(failure)),
                {}};
    }
    if (const TableRuleBreach breach = CheckPhysicalRules(scratch); breach.Rule != TableRule::None)
        return {false, RuleError(breach, places), {}};
    table = scratch;
    return {true, {}, {}};
}

} // namespace

TableLoadResult ReadCoefficientTable(std::istream& in, CoefficientTable& table)
{
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr)
        return {false, FileError(TableFault::CannotRead, "the stream has no data"), {}};
    return ReadTable(*buffer, table);
}

TableLoadResult ParseCoefficientTable(std::string_view text, CoefficientTable& table)
{
    std::istringstream in{std::string(text)};
    return ReadCoefficientTable(in, table);
}

TableLoadResult LoadCoefficientTable(CoefficientTable& table, const std::filesystem::path& file)
{
    // Looked at before opening: a FIFO would block the open and the read, a device would feed
    // the reader without end.
    const PathCheck check = CheckPath(file);
    std::error_code sizeError;
    std::uintmax_t reportedBytes = std::filesystem::file_size(file, sizeError);
    if (sizeError)
        reportedBytes = 0;
    switch (check.Kind) {
    case PathKind::RegularFile:
        if (reportedBytes > MaxCoefficientFileBytes)
            return {false, TooLargeError(reportedBytes), {}};
        break;
    case PathKind::Missing:
        return {false, FileError(TableFault::FileMissing, "the file does not exist"), {}};
    case PathKind::NotRegular: {
        TableLoadError error = FileError(TableFault::NotAFile, check.Reason);
        error.FileType = check.Type;
        return {false, error, {}};
    }
    case PathKind::Unreachable:
        return {false,
                FileError(TableFault::CannotOpen, "the file cannot be opened", check.Reason),
                {}};
    }
    errno = 0;
    std::filebuf fileBuffer;
    if (fileBuffer.open(file, std::ios::in | std::ios::binary) == nullptr) {
        const int openErrno = errno;
        return {
            false,
            FileError(TableFault::CannotOpen, "the file cannot be opened for reading",
                      openErrno != 0 ? std::generic_category().message(openErrno) : std::string()),
            {}};
    }
    Sha256 digest;
    HashingBuffer hashing(fileBuffer, digest, MaxCoefficientFileBytes);
    TableLoadResult result = ReadTable(hashing, table);
    try {
        // A refused file that held more than it reported (a /proc file reports 0) is read on up
        // to the limit, so that it is refused as too large as --version refuses it; a sound one is
        // read to its end for the digest.
        if (result.Ok ||
            (hashing.Passed() > reportedBytes && result.Error.Fault != TableFault::CannotRead))
            hashing.Drain();
    } catch (const std::exception& failure) {
        return {false,
                FileError(TableFault::CannotRead, "the file cannot be read",
                          ReadFailureReason(failure)),
                {}};
    }
    // The limit ended the read: the file is no table, whatever it reported.
    if (hashing.Exceeded())
        return {false, BeyondLimitError(reportedBytes), {}};
    if (!result.Ok)
        return result;
    result.Source = {file, digest.Hex()};
    return result;
}

TableLoadError BeyondLimitError(std::uintmax_t reportedBytes)
{
    TableLoadError error =
        FileError(TableFault::TooLarge,
                  "the file holds more than the " + std::to_string(MaxCoefficientFileBytes) +
                      " bytes (" + std::to_string(MaxCoefficientFileMiB) +
                      " MiB) a coefficient file may have, though its size "
                      "was given as " +
                      std::to_string(reportedBytes) +
                      " bytes (a file of the system, or one that grew while it was "
                      "read); it was read no further; the table takes about 24 KB");
    error.FileSize = reportedBytes;
    error.ReadPastReportedSize = true;
    return error;
}

const char* TableItemName(int item)
{
    if (item == 1)
        return "energy";
    if (item >= 2 && item <= ItemsPerRecord)
        return CoefficientColumns[item - 2].Name.data();
    return "?";
}

std::string Describe(const TableLoadError& error, const std::filesystem::path& file)
{
    std::string text = PathToUtf8(file) + ": ";
    if (error.Line > 0)
        text += "line " + std::to_string(error.Line) + ", column " + std::to_string(error.Column) +
                " (record " + std::to_string(error.Record) + ", item " +
                std::to_string(error.Item) + "): ";
    text += error.Reason;
    // A broken rule names its value in its reason.
    if (!error.Found.empty() && error.Fault != TableFault::BreaksPhysicalRule)
        text += ": \"" + error.Found + "\"";
    if (!error.SystemReason.empty())
        text += " (" + error.SystemReason + ")";
    if (error.Fault == TableFault::BreaksPhysicalRule)
        text += " (source: " + std::string(TableRuleSource(error.Breach.Rule)) + ")";
    return text;
}

} // namespace kermacf
