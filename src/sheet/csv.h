// SPDX-License-Identifier: MIT
// Comma-separated values as RFC 4180 describes them: fields separated by commas, records by line
// ends (CRLF, LF or a lone CR), a field in double quotes may hold commas, line ends and quotes
// (doubled). Reading is strict about quotes, so that a damaged file is pointed out rather than
// misread. Tab-separated text, as a spreadsheet saves it or copies its cells, follows the same
// rules with a tab for the comma.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_record.h"
#include "message_table.h"

namespace kermacf::batch {

// No settings file has anywhere near this many columns; the fields of a longer record beyond
// these are counted, not held in memory.
inline constexpr std::size_t MaxFieldsPerRecord = 4096;

// The UTF-8 byte order mark: skipped at the start of a settings file, written first on request.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct CsvRecord
{
    std::vector<std::string> Fields; // the first MaxFieldsPerRecord fields
    std::size_t FieldCount = 0;      // fields in the record, also those beyond the kept ones
    int Line = 0;                    // 1-based line on which the record starts
};

// Where a record starts in a text: a reader placed there reads that record first (after any
// empty lines before it), with the right line numbers.
struct CsvPosition
{
    std::size_t Offset = 0;
    int Line = 1;
};

struct CsvError
{
    std::string Reason; // e.g. "the quoted field is never closed"
    // The same as a message, for the language the reader of the messages speaks.
    Message Fault = Message::CsvQuoteNeverClosed;
    int Line = 0;   // 1-based, counting line ends outside and inside quoted fields
    int Column = 0; // 1-based byte position within that line
};

struct CsvReadResult
{
    bool Ok = false;
    std::vector<CsvRecord> Records; // empty lines are left out
    CsvError Error;                 // meaningful when !Ok
};

// The separator of a settings text: a tab when the first line that is not empty (the header
// row) holds tabs and no commas, else a comma.
[[nodiscard]] char DetectSeparator(std::string_view text);

// Reads the records of a text one at a time. A UTF-8 byte order mark at the start is skipped,
// and empty lines hold no record. A quote inside an unquoted field, anything but a comma or a
// line end after a closing quote and a quoted field that the text ends inside are errors. Of a
// record with more than MaxFieldsPerRecord fields only the first are kept, the others counted.
// Bytes are passed on as they are. The text must outlive the reader.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text, char separator = ',');
    // Reads on from a position that an earlier reader of the same text gave (no byte order mark
    // is looked for there).
    CsvReader(std::string_view text, CsvPosition at, char separator = ',');

    // The next record; none at the end of the text or at an error (then Failed()).
    [[nodiscard]] std::optional<CsvRecord> Next();
    // Moves past the next record as Next() reads it, keeping none of its text: true when there
    // was one, and then `blank` says whether IsBlankRecord holds for it. Nothing is allocated, so
    // a whole file is checked at the speed of its bytes.
    [[nodiscard]] bool Skip(bool& blank);
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const CsvError& Error() const { return error_; }
    // Where the next call to Next() reads on from.
    [[nodiscard]] CsvPosition Position() const { return {pos_, line_}; }

private:
    [[nodiscard]] bool AtLineEnd() const;
    void SkipLineEnd();
    void NewLine();
    bool Fail(Message fault);
    // With no field to fill (Skip), `filled` is set when the field holds more than spaces and
    // tabs.
    bool ReadField(std::string* field, bool& quoted, bool& filled);
    bool ReadQuotedField(std::string* field, bool& filled);

    std::string_view text_;
    char separator_ = ',';
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
    bool failed_ = false;
    CsvError error_;
};

// True when every field of the record holds nothing but spaces and tabs: what a spreadsheet
// writes for an empty line (",,,,,,"). Such a record is skipped like an empty line.
[[nodiscard]] bool IsBlankRecord(const CsvRecord& record);

// All records of a text at once, by the rules of CsvReader.
[[nodiscard]] CsvReadResult ReadCsv(std::string_view text, char separator = ',');

// The writer lives in the core, so that the windows' exports write records the same way.
using kermacf::AppendCsvRecord;

} // namespace kermacf::batch
