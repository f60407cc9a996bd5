// SPDX-License-Identifier: MIT
#include "csv.h"

#include <algorithm>

namespace kermacf::batch {

char DetectSeparator(std::string_view text)
{
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    const std::size_t start = text.find_first_not_of("\r\n");
    if (start == std::string_view::npos)
        return ',';
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::string_view header =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    return header.find('\t') != std::string_view::npos && header.find(',') == std::string_view::npos
               ? '\t'
               : ',';
}

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator)
{
    if (text_.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        pos_ = ByteOrderMark.size();
    lineStart_ = pos_;
}

CsvReader::CsvReader(std::string_view text, CsvPosition at, char separator)
    : text_(text), separator_(separator), pos_(std::min(at.Offset, text.size())), lineStart_(pos_),
      line_(at.Line)
{
}

std::optional<CsvRecord> CsvReader::Next()
{
    CsvRecord record;
    while (!failed_ && pos_ < text_.size()) {
        record.Fields.clear();
        record.FieldCount = 0;
        record.Line = line_;
        bool anyQuoted = false;
        for (;;) {
            std::string field;
            bool quoted = false;
            bool filled = false;
            if (!ReadField(&field, quoted, filled))
                return std::nullopt;
            anyQuoted = anyQuoted || quoted;
            ++record.FieldCount;
            if (record.Fields.size() < MaxFieldsPerRecord)
                record.Fields.push_back(std::move(field));
            if (pos_ < text_.size() && text_[pos_] == separator_) {
                ++pos_;
                continue;
            }
            SkipLineEnd();
            break;
        }
        // An empty line is one empty, unquoted field: it holds no record.
        const bool emptyLine = record.Fields.size() == 1 && record.Fields[0].empty() && !anyQuoted;
        if (!emptyLine)
            return record;
    }
    return std::nullopt;
}

bool CsvReader::Skip(bool& blank)
{
    while (!failed_ && pos_ < text_.size()) {
        std::size_t fields = 0;
        bool anyQuoted = false;
        bool filled = false;
        bool firstEmpty = false;
        for (;;) {
            const std::size_t start = pos_;
            bool quoted = false;
            if (!ReadField(nullptr, quoted, filled))
                return false;
            if (fields == 0)
                firstEmpty = pos_ == start;
            anyQuoted = anyQuoted || quoted;
            ++fields;
            if (pos_ < text_.size() && text_[pos_] == separator_) {
                ++pos_;
                continue;
            }
            SkipLineEnd();
            break;
        }
        if (fields == 1 && firstEmpty && !anyQuoted)
            continue; // an empty line
        blank = !filled && fields <= MaxFieldsPerRecord;
        return true;
    }
    return false;
}

bool CsvReader::AtLineEnd() const
{
    return text_[pos_] == '\r' || text_[pos_] == '\n';
}

// Moves past CRLF, LF or a lone CR, if one stands here, and counts the line.
void CsvReader::SkipLineEnd()
{
    if (pos_ >= text_.size())
        return;
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
        ++pos_;
    ++pos_;
    NewLine();
}

void CsvReader::NewLine()
{
    ++line_;
    lineStart_ = pos_;
}

bool CsvReader::Fail(Message fault)
{
    failed_ = true;
    error_.Fault = fault;
    error_.Reason = Say(Language::English, fault);
    error_.Line = line_;
    error_.Column = static_cast<int>(pos_ - lineStart_) + 1;
    return false;
}

// Reads one field up to (not including) the comma, line end or end of text after it.
bool CsvReader::ReadField(std::string* field, bool& quoted, bool& filled)
{
    if (pos_ < text_.size() && text_[pos_] == '"') {
        quoted = true;
        return ReadQuotedField(field, filled);
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == separator_ || c == '\n' || c == '\r')
            break;
        if (c == '"')
            return Fail(Message::CsvQuoteInsideField);
        ++pos_;
    }
    if (field != nullptr) {
        field->assign(text_.substr(start, pos_ - start));
        return true;
    }
    // A loop, not find_first_not_of, which looks each byte up in the set with a call of its own.
    for (std::size_t k = start; k < pos_ && !filled; ++k)
        filled = text_[k] != ' ' && text_[k] != '\t';
    return true;
}

bool CsvReader::ReadQuotedField(std::string* field, bool& filled)
{
    const int openLine = line_;
    const std::size_t openColumn = pos_ - lineStart_ + 1;
    ++pos_; // the opening quote
    for (;;) {
        if (pos_ >= text_.size()) {
            Fail(Message::CsvQuoteNeverClosed);
            error_.Line = openLine;
            error_.Column = static_cast<int>(openColumn);
            return false;
        }
        const char c = text_[pos_];
        if (c == '"') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                if (field != nullptr)
                    field->push_back('"');
                filled = true;
                pos_ += 2;
                continue;
            }
            ++pos_; // the closing quote
            if (pos_ < text_.size() && text_[pos_] != separator_ && !AtLineEnd())
                return Fail(Message::CsvTextAfterClosingQuote);
            return true;
        }
        if (field != nullptr)
            field->push_back(c);
        else
            filled = filled || (c != ' ' && c != '\t');
        ++pos_;
        // A line end inside quotes belongs to the field but still counts as a line.
        if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n')))
            NewLine();
    }
}

bool IsBlankRecord(const CsvRecord& record)
{
    // Fields beyond the kept ones are not known to be empty.
    if (record.FieldCount != record.Fields.size())
        return false;
    for (const std::string& field : record.Fields)
        for (const char c : field)
            if (c != ' ' && c != '\t')
                return false;
    return true;
}

CsvReadResult ReadCsv(std::string_view text, char separator)
{
    CsvReadResult result;
    CsvReader reader(text, separator);
    while (std::optional<CsvRecord> record = reader.Next())
        result.Records.push_back(std::move(*record));
    result.Ok = !reader.Failed();
    result.Error = reader.Error();
    return result;
}

} // namespace kermacf::batch
