// SPDX-License-Identifier: MIT
#include "data/table_reader.h"

#include <cerrno>
#include <exception>
#include <fstream>
#include <istream>
#include <sstream>
#include <streambuf>

#include "data/plain_decimal.h"
#include "data/regular_file.h"
#include "data/sha256.h"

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

// Reads the stream character by character, tracking line and column, and hands out items.
class ItemReader
{
public:
    explicit ItemReader(std::streambuf& buffer) : buffer_(buffer) {}

    // Reads the next item into `value`; returns false with `error` filled on a fault. `index`
    // is the 0-based number of the item in the file.
    bool Next(int index, double& value, TableLoadError& error)
    {
        int record = index / ItemsPerRecord + 1;
        int item = index % ItemsPerRecord + 1;
        int numbersRead = index;
        auto fail = [&](TableFault fault, std::string reason, std::string found, int line,
                        int column) {
            error = TableLoadError{
                fault, numbersRead, std::move(reason), std::move(found), line, column, record,
                item,  {}};
            return false;
        };

        SkipBlanks();
        const int line = line_;
        const int column = column_;
        std::string text;
        for (int c = Peek(); c != EOF && c != ',' && !IsLineEnd(c) && !IsBlank(c); c = Peek()) {
            if (text.size() == MaxItemLength)
                return fail(TableFault::ItemTooLong,
                            "the item is longer than " + std::to_string(MaxItemLength) +
                                " characters",
                            Shorten(text), line, column);
            text.push_back(static_cast<char>(c));
            Take();
        }
        if (text.empty()) {
            if (Peek() == EOF)
                return fail(TableFault::EndsEarly,
                            "the file ends after " + std::to_string(index) + " of " +
                                std::to_string(NumberCount) + " numbers",
                            "", line, column);
            if (Peek() == ',')
                return fail(TableFault::EmptyItem, "empty item between two separators", "", line,
                            column);
            return fail(TableFault::EmptyItemAtLineEnd,
                        "empty item (a blank line or a comma at the end of a line)", "", line,
                        column);
        }
        const PlainDecimalResult number = ParsePlainDecimal(text);
        if (number.Fault == PlainDecimalFault::OutOfRange)
            return fail(TableFault::OutOfRange, "the number is out of the double range",
                        Shorten(text), line, column);
        if (!number.Ok)
            return fail(TableFault::NotANumber, "not a number", Shorten(text), line, column);
        value = number.Value;

        // The separator after the item: blanks, then a comma or a line end, or the start of the
        // next item after at least one blank. The last number needs no separator.
        if (index + 1 == NumberCount)
            return true;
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
            numbersRead = index + 1;
            record = numbersRead / ItemsPerRecord + 1;
            item = numbersRead % ItemsPerRecord + 1;
            return fail(TableFault::EndsEarly,
                        "the file ends after " + std::to_string(numbersRead) + " of " +
                            std::to_string(NumberCount) + " numbers",
                        "", line_, column_);
        } else if (!blanks) {
            return fail(TableFault::NotANumber, "not a number", Shorten(text), line, column);
        }
        return true;
    }

private:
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
        std::string shown;
        for (std::size_t i = 0; i < text.size() && i < MaxFoundLength; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x20 || byte == 0x7F) {
                constexpr char Hex[] = "0123456789ABCDEF";
                shown += "\\x";
                shown.push_back(Hex[byte >> 4]);
                shown.push_back(Hex[byte & 0xF]);
            } else {
                shown.push_back(text[i]);
            }
        }
        if (text.size() > MaxFoundLength)
            shown += "...";
        return shown;
    }

    std::streambuf& buffer_;
    int line_ = 1;
    int column_ = 1;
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

// The system's words for an exception out of a stream buffer: a read error of a file carries
// its errno (libstdc++ throws std::ios_base::failure from basic_filebuf::underflow).
std::string ReadFailureReason(const std::exception& failure)
{
    if (const auto* io = dynamic_cast<const std::ios_base::failure*>(&failure))
        if (io->code().category() == std::generic_category() ||
            io->code().category() == std::system_category())
            return io->code().message();
    return failure.what();
}

TableLoadResult ReadTable(std::streambuf& buffer, CoefficientTable& table)
{
    // Fill a scratch table, so that a fault leaves the caller's table as it was.
    CoefficientTable scratch;
    BinArray* const columns[ItemsPerRecord - 1] = {
        &scratch.MuW,      &scratch.MuAl,           &scratch.MuCu,
        &scratch.MuenAir,  &scratch.MuenSoftTissue, &scratch.MuenSkin,
        &scratch.MuenWater};

    ItemReader reader(buffer);
    TableLoadError error;
    try {
        for (int index = 0; index < NumberCount; ++index) {
            double value = 0.0;
            if (!reader.Next(index, value, error))
                return {false, error, {}};
            const int item = index % ItemsPerRecord;
            if (item == 0)
                continue; // the energy of the record: the grid fixes it
            (*columns[item - 1])[index / ItemsPerRecord + 1] = value;
        }
    } catch (const std::exception& failure) {
        return {false,
                FileError(TableFault::CannotRead, "the file cannot be read",
                          ReadFailureReason(failure)),
                {}};
    }
    table = scratch;
    return {true, {}, {}};
}

// Hands the bytes of another buffer on unchanged and adds each to a SHA-256 as it passes.
class HashingBuffer : public std::streambuf
{
public:
    HashingBuffer(std::streambuf& source, Sha256& digest) : source_(source), digest_(digest) {}

    // Reads what is left, so that the digest covers the whole file.
    void Drain()
    {
        while (underflow() != traits_type::eof())
            setg(chunk_, egptr(), egptr());
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const std::streamsize got = source_.sgetn(chunk_, sizeof chunk_);
        if (got <= 0)
            return traits_type::eof();
        digest_.Update(chunk_, static_cast<std::size_t>(got));
        setg(chunk_, chunk_, chunk_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf& source_;
    Sha256& digest_;
    char chunk_[1 << 14];
};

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
    switch (check.Kind) {
    case PathKind::RegularFile:
        break;
    case PathKind::Missing:
        return {false, FileError(TableFault::FileMissing, "the file does not exist"), {}};
    case PathKind::NotRegular:
        return {false, FileError(TableFault::NotAFile, check.Reason), {}};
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
    HashingBuffer hashing(fileBuffer, digest);
    TableLoadResult result = ReadTable(hashing, table);
    if (!result.Ok)
        return result;
    try {
        hashing.Drain();
    } catch (const std::exception& failure) {
        return {false,
                FileError(TableFault::CannotRead, "the file cannot be read",
                          ReadFailureReason(failure)),
                {}};
    }
    result.Source = {file, digest.Hex()};
    return result;
}

std::string Describe(const TableLoadError& error, const std::filesystem::path& file)
{
    std::string text = file.string() + ": ";
    if (error.Line > 0)
        text += "line " + std::to_string(error.Line) + ", column " + std::to_string(error.Column) +
                " (record " + std::to_string(error.Record) + ", item " +
                std::to_string(error.Item) + "): ";
    text += error.Reason;
    if (!error.Found.empty())
        text += ": \"" + error.Found + "\"";
    if (!error.SystemReason.empty())
        text += " (" + error.SystemReason + ")";
    return text;
}

} // namespace kermacf
