// SPDX-License-Identifier: MIT
// Fuzz target for the batch tool's settings reader, in two halves (an input starting with byte
// FF goes to the second):
// - the input as a settings file: the CSV reader gives records or an error whose position lies
//   in the text; records written back and read again are the same; the header and every row go
//   through the column rules, and a row they accept holds finite parameters within their limits;
// - records drawn from the input (fields of any bytes: commas, quotes, CR, LF, NUL) written with
//   LF, CR LF or CR record ends and an optional byte order mark: reading gives them back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "columns.h"
#include "csv.h"
#include "printable_text.h"

namespace {

using kermacf::batch::AppendCsvRecord;
using kermacf::batch::CsvReadResult;
using kermacf::batch::ReadCsv;

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s\nfirst bytes of the text (%zu in all): \"", what, text.size());
    std::fprintf(stderr, "%s\"\n", kermacf::PrintableText(text, 400).c_str());
    std::abort();
}

std::vector<std::vector<std::string>> FieldsOf(const CsvReadResult& csv)
{
    std::vector<std::vector<std::string>> records;
    for (const auto& record : csv.Records)
        records.push_back(record.Fields);
    return records;
}

// Reads a copy of the text in a heap block of exactly its size.
CsvReadResult ReadExact(std::string_view text)
{
    std::vector<char> copy(text.begin(), text.end());
    return ReadCsv(std::string_view(copy.data(), copy.size()));
}

// Byte offset of a 1-based line and column under the reader's rules (CR LF, CR and LF end a
// line, inside quotes too; line 1 starts after a byte order mark); npos when there is none.
std::size_t OffsetOf(std::string_view text, int line, int column)
{
    std::size_t lineStart = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (int l = 1; l < line; ++l) {
        std::size_t i = lineStart;
        while (i < text.size() && text[i] != '\n' && text[i] != '\r')
            ++i;
        if (i >= text.size())
            return std::string_view::npos;
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lineStart = i;
    }
    const std::size_t offset = lineStart + static_cast<std::size_t>(column - 1);
    return offset <= text.size() ? offset : std::string_view::npos;
}

void CheckColumnRules(const CsvReadResult& csv)
{
    if (csv.Records.empty())
        return;
    const auto header = kermacf::batch::MapHeader(csv.Records[0].Fields, {});
    if (!header.Ok) {
        if (header.Error.empty())
            Fail("a refused header without a reason", "");
        return;
    }
    for (std::size_t r = 1; r < csv.Records.size(); ++r) {
        const auto row = kermacf::batch::ReadRowSettings(csv.Records[r].Fields, header.Map);
        if (!row.Ok) {
            if (row.Error.empty())
                Fail("a refused row without a reason", "");
            continue;
        }
        const kermacf::BeamParameters& p = row.Settings.Parameters;
        const bool finite = std::isfinite(p.TargetAngle) && std::isfinite(p.InherentFilter) &&
                            std::isfinite(p.AddedAl) && std::isfinite(p.AddedCu) &&
                            std::isfinite(p.TubeVoltage);
        const int waveform = static_cast<int>(p.Rectification);
        if (!finite || p.InherentFilter < 0 || p.AddedAl < 0 || p.AddedCu < 0 ||
            !(p.TargetAngle > 0 && p.TargetAngle <= 90) || waveform < 1 || waveform > 3)
            Fail("a row outside the limits is accepted", "");
        if (row.Settings.MeasuredHvlMm &&
            !(*row.Settings.MeasuredHvlMm > 0 && std::isfinite(*row.Settings.MeasuredHvlMm)))
            Fail("a measured HVL outside the limits is accepted", "");
    }
}

void CheckRawText(std::string_view text)
{
    const CsvReadResult csv = ReadExact(text);
    if (!csv.Ok) {
        if (csv.Error.Reason.empty() || csv.Error.Line < 1 || csv.Error.Column < 1)
            Fail("an error without a reason or a position", text);
        if (OffsetOf(text, csv.Error.Line, csv.Error.Column) == std::string_view::npos)
            Fail("the error position lies outside the text", text);
        return;
    }
    std::size_t bytes = 0;
    int line = 0;
    for (const auto& record : csv.Records) {
        if (record.Fields.empty())
            Fail("a record without a field", text);
        if (record.Fields.size() == 1 && record.Fields[0].empty() &&
            OffsetOf(text, record.Line, 1) < text.size() &&
            text[OffsetOf(text, record.Line, 1)] != '"')
            Fail("an empty line is read as a record", text);
        if (record.Line <= line)
            Fail("records out of line order", text);
        line = record.Line;
        for (const std::string& field : record.Fields)
            bytes += field.size();
    }
    if (bytes > text.size())
        Fail("the fields hold more bytes than the text", text);

    // A first field that itself starts with the bytes of a byte order mark keeps them only
    // behind a mark of its own.
    std::string written;
    for (const auto& record : csv.Records)
        AppendCsvRecord(written, record.Fields);
    if (written.substr(0, 3) == "\xEF\xBB\xBF")
        written.insert(0, "\xEF\xBB\xBF");
    const CsvReadResult again = ReadExact(written);
    if (!again.Ok || FieldsOf(again) != FieldsOf(csv))
        Fail("records written back read differently", written);

    CheckColumnRules(csv);
}

class Choices
{
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void CheckDrawnRecords(const std::uint8_t* data, std::size_t size)
{
    Choices choices(data, size);
    const std::uint8_t style = choices.Byte();
    static constexpr std::string_view RecordEnds[] = {"\n", "\r\n", "\r"};
    const std::string_view recordEnd = RecordEnds[style % 3];

    // Fields of bytes drawn from the input, the characters that need quotes made frequent.
    static constexpr char Specials[] = {',', '"', '\r', '\n', '\0', ' '};
    std::vector<std::vector<std::string>> records;
    while (!choices.Done() && records.size() < 64) {
        std::vector<std::string> fields(1 + choices.Byte() % 8);
        for (std::string& field : fields) {
            const std::size_t length = choices.Byte() % 16;
            for (std::size_t i = 0; i < length && !choices.Done(); ++i) {
                const std::uint8_t b = choices.Byte();
                field.push_back(b < 48 ? Specials[b % sizeof Specials] : static_cast<char>(b));
            }
        }
        records.push_back(std::move(fields));
    }

    std::string text;
    for (const auto& fields : records) {
        std::string one;
        AppendCsvRecord(one, fields);
        one.pop_back(); // the writer's "\n"
        text += one;
        text += recordEnd;
    }
    if ((style & 0x20) != 0 && !text.empty())
        text.resize(text.size() - recordEnd.size()); // no final line end
    if ((style & 0x10) != 0 || text.substr(0, 3) == "\xEF\xBB\xBF")
        text.insert(0, "\xEF\xBB\xBF");

    const CsvReadResult csv = ReadExact(text);
    if (!csv.Ok)
        Fail("written records are refused", text);
    if (FieldsOf(csv) != records)
        Fail("written records read differently", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0 && data[0] == 0xFF)
        CheckDrawnRecords(data + 1, size - 1);
    else
        CheckRawText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
