// SPDX-License-Identifier: MIT
// Fuzz target for the coefficient-file reader, in two halves (an input starting with byte FF
// goes to the second):
// - the input as a file: the reader gives a complete table or an error whose position lies in
//   the text (and whose quoted item stands there), leaves the caller's table alone on an error,
//   and gives the same outcome when every line end is made a comma and every comma a line end;
// - 2,400 numbers drawn from the input (coefficients of a physically sound table, the grid's
//   energies) and written in a layout drawn from the input (number forms, commas, LF, CR LF,
//   CR, blanks, arbitrary text after the last number): the table must hold exactly those numbers
//   and equal the table of the plain layout; the same file with two separators in a row before one
//   item, with one coefficient zero or negative, with one energy off the grid, or cut before its
//   last number, must be refused, the first three at that item.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "data/coefficient_table.h"
#include "data/shipped_table.h"
#include "data/table_reader.h"
#include "printable_text.h"
#include "same_table.h"

namespace {

using kermacf::BinArray;
using kermacf::BinCount;
using kermacf::CoefficientTable;
using kermacf::ItemsPerRecord;
using kermacf::TableLoadResult;
using kermacf::test::SameTable;

constexpr int NumberCount = BinCount * ItemsPerRecord;

[[noreturn]] void Fail(const char* what, std::string_view text, const TableLoadResult& result)
{
    std::fprintf(stderr,
                 "%s\nreader: ok=%d reason=\"%s\" found=\"%s\" line=%d column=%d "
                 "record=%d item=%d\nfirst bytes of the text (%zu in all): \"",
                 what, result.Ok ? 1 : 0, result.Error.Reason.c_str(), result.Error.Found.c_str(),
                 result.Error.Line, result.Error.Column, result.Error.Record, result.Error.Item,
                 text.size());
    std::fprintf(stderr, "%s\"\n", kermacf::PrintableText(text, 400).c_str());
    std::abort();
}

// A table no file can give (row 0 filled), to see that a refusal leaves it alone.
CoefficientTable Sentinel()
{
    CoefficientTable table;
    for (const kermacf::CoefficientColumn& column : kermacf::CoefficientColumns)
        (table.*column.Values).fill(-123.25);
    return table;
}

// Hands out the stream one character per refill, so that the reader meets a buffer boundary at
// every character.
class OneByteBuffer : public std::streambuf
{
public:
    explicit OneByteBuffer(std::string_view text) : text_(text) {}

protected:
    int_type underflow() override
    {
        if (pos_ >= text_.size())
            return traits_type::eof();
        current_ = text_[pos_++];
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(current_);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    char current_ = 0;
};

// Byte offset of a 1-based line and column under the reader's rules (CR LF, CR and LF each end
// a line; columns count bytes, the CR of a CR LF included in none). npos when there is no such
// place in the text.
std::size_t OffsetOf(std::string_view text, int line, int column)
{
    int l = 1;
    int c = 1;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (l == line && c == column)
            return i;
        if (i == text.size())
            break;
        const char ch = text[i];
        if (ch == '\n' || (ch == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++l;
            c = 1;
        } else if (ch != '\r') {
            ++c;
        }
    }
    return std::string_view::npos;
}

TableLoadResult Parse(std::string_view text, CoefficientTable& table)
{
    return kermacf::ParseCoefficientTable(text, table);
}

// The outcome of one text, checked for a well-formed error.
TableLoadResult ParseChecked(std::string_view text, CoefficientTable& table)
{
    const CoefficientTable before = Sentinel();
    table = before;
    const TableLoadResult result = Parse(text, table);
    if (result.Ok) {
        for (const kermacf::CoefficientColumn& column : kermacf::CoefficientColumns)
            if ((table.*column.Values)[0] != 0.0 || std::signbit((table.*column.Values)[0]))
                Fail("row 0 of a column is not 0.0", text, result);
        return result;
    }
    const kermacf::TableLoadError& e = result.Error;
    if (e.Reason.empty())
        Fail("an error without a reason", text, result);
    if (e.Line < 1 || e.Column < 1 || e.Record < 1 || e.Record > BinCount || e.Item < 1 ||
        e.Item > ItemsPerRecord)
        Fail("an error without a position", text, result);
    const std::size_t offset = OffsetOf(text, e.Line, e.Column);
    if (offset == std::string_view::npos)
        Fail("the error position lies outside the text", text, result);
    if (!e.Found.empty()) {
        for (const char c : e.Found)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("the quoted item holds a control character", text, result);
        // The reader quotes the item as every message quotes outside text: its characters within
        // 40 bytes, control bytes and bytes of no valid UTF-8 character escaped. The text from the
        // error position, quoted the same way, must begin with it.
        const auto withoutEllipsis = [](std::string quoted) {
            if (quoted.size() >= 3 && quoted.compare(quoted.size() - 3, 3, "...") == 0)
                quoted.resize(quoted.size() - 3);
            return quoted;
        };
        const std::string found = withoutEllipsis(e.Found);
        const std::string here = withoutEllipsis(kermacf::PrintableText(text.substr(offset), 40));
        if (here.compare(0, found.size(), found) != 0)
            Fail("the quoted item does not stand at the error position", text, result);
    }
    if (!SameTable(table, before))
        Fail("a refused file changed the table", text, result);
    return result;
}

std::string Replace(std::string_view text, std::string_view comma)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',')
            out += comma;
        else
            out.push_back(text[i]);
    }
    return out;
}

// Every line end (CR LF, CR, LF) made one comma.
std::string LineEndsToCommas(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF that follows stands for the pair
        out.push_back(text[i] == '\r' || text[i] == '\n' ? ',' : text[i]);
    }
    return out;
}

void CheckRawText(std::string_view text)
{
    CoefficientTable table;
    const TableLoadResult result = ParseChecked(text, table);

    if (text.size() <= 4096) {
        CoefficientTable streamed = Sentinel();
        OneByteBuffer buffer(text);
        std::istream in(&buffer);
        const TableLoadResult viaStream = kermacf::ReadCoefficientTable(in, streamed);
        if (viaStream.Ok != result.Ok || (result.Ok && !SameTable(streamed, table)))
            Fail("a one-byte stream buffer reads the text differently", text, viaStream);
    }

    // Commas and line ends separate alike: make every separator one of them and the outcome
    // stays. The last byte of the input picks which.
    static constexpr std::string_view Separators[] = {",", "\n", "\r\n", "\r"};
    const std::string_view separator =
        Separators[text.empty() ? 0 : static_cast<unsigned char>(text.back()) % 4];
    const std::string variant = Replace(LineEndsToCommas(text), separator);
    CoefficientTable other;
    const TableLoadResult otherResult = ParseChecked(variant, other);
    if (otherResult.Ok != result.Ok)
        Fail("another line layout of the same items changes the outcome", variant, otherResult);
    if (result.Ok && !SameTable(other, table))
        Fail("another line layout of the same items changes the table", variant, otherResult);
}

// The fuzz input as a source of choices; past its end a generator seeded from it goes on.
class Choices
{
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size)
    {
        for (std::size_t i = 0; i < size; ++i)
            state_ = (state_ ^ data[i]) * 0x100000001B3ull;
    }

    std::uint8_t Byte()
    {
        if (pos_ < size_)
            return data_[pos_++];
        // splitmix64
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint8_t>(z ^ (z >> 31));
    }

    std::uint64_t Word()
    {
        std::uint64_t w = 0;
        for (int i = 0; i < 8; ++i)
            w = (w << 8) | Byte();
        return w;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint64_t state_ = 0xCBF29CE484222325ull;
};

double DrawNumber(Choices& choices)
{
    switch (choices.Byte() % 5) {
    case 0: { // any finite double, bit for bit
        double value = 0.0;
        const std::uint64_t bits = choices.Word();
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 1.5;
    }
    case 1: // a small whole number, signed
        return static_cast<double>(static_cast<std::int8_t>(choices.Byte()));
    case 2: // zero of either sign
        return (choices.Byte() & 1) != 0 ? -0.0 : 0.0;
    default: { // a coefficient-like value: a few digits times a power of ten
        const double mantissa = static_cast<double>(choices.Word() % 100000000ull) + 1.0;
        const int exponent = static_cast<int>(choices.Byte() % 40) - 25;
        return mantissa * std::pow(10.0, exponent);
    }
    }
}

// A coefficient: finite and above zero, as the reader requires.
double DrawCoefficient(Choices& choices)
{
    const double value = std::fabs(DrawNumber(choices));
    return value > 0.0 ? value : 1.5;
}

// A coefficient of column `item` (1..7) at `record` that a sound table may hold: the shipped
// table's, moved by a drawn part of up to 1e-4 (less than one bin's fall at 150 keV, far inside
// the 10 % of the rule near the NIST evaluation), so that the table keeps every physical rule
// while its numbers take any digits.
double DrawSoundCoefficient(Choices& choices, int record, int item)
{
    const double drawn = static_cast<double>(choices.Word() % 100001) * 1e-9;
    return kermacf::ShippedCoefficient(record, item + 1) * (1.0 + drawn);
}

// The number in one of the forms a plain decimal may take, each reading back as the same double.
std::string Write(double value, Choices& choices)
{
    char buffer[400];
    const std::uint8_t form = choices.Byte();
    std::to_chars_result written{};
    switch (form % 4) {
    case 0:
        written = std::to_chars(buffer, buffer + sizeof buffer, value);
        break;
    case 1:
        written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        break;
    case 2:
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        break;
    default:
        written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
        break;
    }
    std::string text(buffer, written.ptr);
    if (text.size() > 150) // the reader's item limit is 200 characters
        text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::scientific)
                                .ptr);
    if ((form & 0x10) != 0)
        for (char& c : text)
            if (c == 'e')
                c = 'E';
    const bool negative = !text.empty() && text[0] == '-';
    if ((form & 0x20) != 0 && !negative)
        text.insert(0, 1, '+');
    if ((form & 0x40) != 0) // leading zeros
        text.insert(negative || text[0] == '+' ? 1 : 0, "00");
    return text;
}

std::string_view DrawSeparator(Choices& choices)
{
    static constexpr std::string_view Separators[] = {
        ",", ",", ",", "\n", "\r\n", "\r", " ,", ", ", "\t,\t", " \n", "\t\r\n", " ", "\t",
    };
    return Separators[choices.Byte() % std::size(Separators)];
}

void CheckLayout(const std::uint8_t* data, std::size_t size)
{
    Choices choices(data, size);
    std::vector<double> numbers(NumberCount);
    for (int index = 0; index < NumberCount; ++index)
        numbers[index] =
            index % ItemsPerRecord == 0
                ? 0.5 * (index / ItemsPerRecord + 1)
                : DrawSoundCoefficient(choices, index / ItemsPerRecord + 1, index % ItemsPerRecord);

    // The plain layout: one record per line, the grid energy first.
    std::string plain;
    for (int record = 0; record < BinCount; ++record) {
        plain += std::to_string(0.5 * (record + 1));
        for (int item = 1; item < ItemsPerRecord; ++item) {
            char buffer[64];
            plain += ',';
            plain.append(buffer, std::to_chars(buffer, buffer + sizeof buffer,
                                               numbers[record * ItemsPerRecord + item])
                                     .ptr);
        }
        plain += '\n';
    }

    // The drawn layout: other forms, other separators, anything after the end.
    std::string drawn;
    if ((choices.Byte() & 3) == 0)
        drawn += " \t";
    std::size_t lastItemStart = 0;
    std::vector<std::size_t> separatorStart(NumberCount, 0); // before item `index`
    std::vector<std::size_t> separatorEnd(NumberCount, 0);
    std::vector<std::size_t> itemEnd(NumberCount, 0);
    for (int index = 0; index < NumberCount; ++index) {
        separatorStart[index] = drawn.size();
        if (index > 0)
            drawn += DrawSeparator(choices);
        separatorEnd[index] = drawn.size();
        if ((choices.Byte() & 7) == 0)
            drawn += ' ';
        lastItemStart = drawn.size();
        drawn += Write(numbers[index], choices);
        itemEnd[index] = drawn.size();
        if ((choices.Byte() & 7) == 0)
            drawn += '\t';
    }
    if ((choices.Byte() & 1) != 0) {
        drawn += DrawSeparator(choices);
        const std::size_t tail = choices.Byte() % 64;
        for (std::size_t i = 0; i < tail; ++i)
            drawn.push_back(static_cast<char>(choices.Byte()));
    }

    CoefficientTable fromPlain;
    const TableLoadResult plainResult = ParseChecked(plain, fromPlain);
    if (!plainResult.Ok)
        Fail("the plain layout of 2,400 numbers is refused", plain, plainResult);
    for (int index = 0; index < NumberCount; ++index) {
        if (index % ItemsPerRecord == 0)
            continue;
        const kermacf::CoefficientColumn& column =
            kermacf::CoefficientColumns[index % ItemsPerRecord - 1];
        const double got = (fromPlain.*column.Values)[index / ItemsPerRecord + 1];
        if (std::memcmp(&got, &numbers[index], sizeof got) != 0)
            Fail("a number of the plain layout is read as another double", plain, plainResult);
    }

    CoefficientTable fromDrawn;
    const TableLoadResult drawnResult = ParseChecked(drawn, fromDrawn);
    if (!drawnResult.Ok)
        Fail("a drawn layout of 2,400 numbers is refused", drawn, drawnResult);
    if (!SameTable(fromDrawn, fromPlain))
        Fail("a drawn layout gives another table than the plain one", drawn, drawnResult);

    // Two separators in a row before one item: an empty item, refused where it stands. The
    // pair must not form one CR LF.
    static constexpr std::string_view Hard[] = {",", "\n", "\r\n", "\r"};
    const int emptyAt = 1 + static_cast<int>(choices.Word() % (NumberCount - 1));
    const std::string_view first = Hard[choices.Byte() % 4];
    std::string_view second = Hard[choices.Byte() % 4];
    if (first.back() == '\r' && second.front() == '\n')
        second = ",";
    const std::string doubled = drawn.substr(0, separatorStart[emptyAt]) + std::string(first) +
                                std::string(second) + drawn.substr(separatorEnd[emptyAt]);
    CoefficientTable fromDoubled;
    const TableLoadResult doubledResult = ParseChecked(doubled, fromDoubled);
    if (doubledResult.Ok)
        Fail("an empty item between two separators is accepted", doubled, doubledResult);
    if (doubledResult.Error.Record != emptyAt / ItemsPerRecord + 1 ||
        doubledResult.Error.Item != emptyAt % ItemsPerRecord + 1)
        Fail("an empty item is refused at another record or item", doubled, doubledResult);

    // One coefficient zero or negative, or one energy off the grid by a whole number of bins
    // (written in its shortest form, whose last digit leaves no room for that): refused there.
    const int coefficientAt = [&] {
        const int index = static_cast<int>(choices.Word() % NumberCount);
        return index % ItemsPerRecord == 0 ? index + 1 : index;
    }();
    const int energyAt = static_cast<int>(choices.Word() % BinCount) * ItemsPerRecord;
    const double offGrid = numbers[energyAt] + 0.5 * (1 + choices.Byte() % 4) *
                                                   ((choices.Byte() & 1) != 0 ? 1.0 : -1.0);
    char buffer[64];
    for (const auto& [at, planted] :
         {std::pair{coefficientAt, (choices.Byte() & 1) != 0 ? 0.0 : -DrawCoefficient(choices)},
          std::pair{energyAt, offGrid}}) {
        const std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, planted).ptr);
        const std::string damaged =
            drawn.substr(0, separatorEnd[at]) + text + drawn.substr(itemEnd[at]);
        CoefficientTable fromDamaged;
        const TableLoadResult damagedResult = ParseChecked(damaged, fromDamaged);
        if (damagedResult.Ok)
            Fail("a coefficient not above zero or an energy off the grid is accepted", damaged,
                 damagedResult);
        if (damagedResult.Error.Record != at / ItemsPerRecord + 1 ||
            damagedResult.Error.Item != at % ItemsPerRecord + 1)
            Fail("a value fault is refused at another record or item", damaged, damagedResult);
    }

    // Cut anywhere before the last number: too few numbers, refused with a position.
    const std::size_t cut = choices.Word() % (lastItemStart + 1);
    CoefficientTable fromCut;
    const std::string_view truncated = std::string_view(drawn).substr(0, cut);
    if (ParseChecked(truncated, fromCut).Ok)
        Fail("a file cut before its last number is accepted", truncated, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the half: the input read as a file, or as the choices of a layout.
    if (size > 0 && data[0] == 0xFF)
        CheckLayout(data + 1, size - 1);
    else
        CheckRawText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
