// SPDX-License-Identifier: MIT
#include "input_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "open_file.h"
#include "path_text.h"
#include "text_encoding.h"

namespace kermacf::batch {
namespace {

using platform::TextEncoding;

enum class ReadEnd
{
    Complete,
    TooLong,
    Failed,
};

// Reads a stream to its end, or to one byte beyond MaxInputBytes.
ReadEnd ReadAll(std::FILE* stream, std::string& text)
{
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
        text.append(buffer, got);
        if (text.size() > MaxInputBytes)
            return ReadEnd::TooLong;
        if (got < sizeof buffer)
            return std::ferror(stream) == 0 ? ReadEnd::Complete : ReadEnd::Failed;
    }
}

std::string Problem(ReadEnd end, const std::string& what, int readErrno, Language language)
{
    if (end == ReadEnd::TooLong)
        return Say(language, Message::InputTooLong, {what, std::to_string(MaxInputBytes >> 20)});
    return Say(language, Message::CannotReadInput, {what, std::strerror(readErrno)});
}

// How the messages name the settings file.
std::string SettingsFile(const std::string& path, Language language)
{
    return Say(language, Message::SettingsFileNamed, {path});
}

// True when no byte has its high bit set.
bool AllAscii(std::string_view text)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    std::uint64_t seen = 0;
    std::size_t k = 0;
    for (; k + sizeof seen <= text.size(); k += sizeof seen) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + k, sizeof word);
        seen |= word;
    }
    for (; k < text.size(); ++k)
        seen |= static_cast<unsigned char>(text[k]);
    return (seen & HighBits) == 0;
}

// Opens the settings file, or says why not.
std::FILE* OpenSettings(const std::string& path, std::string& error, Language language)
{
    const std::string what = SettingsFile(path, language);
    // The name is UTF-8 on every system; the file is opened by the system's own path form.
    const std::filesystem::path filePath = PathFromUtf8(path);
    std::error_code ec;
    if (std::filesystem::is_directory(filePath, ec)) {
        error = Say(language, Message::InputIsDirectory, {what});
        return nullptr;
    }
    std::FILE* file = platform::OpenForReading(filePath);
    if (file == nullptr)
        error = Say(language, Message::CannotOpenInput, {what, std::strerror(errno)});
    return file;
}

// The bytes of one code unit of an encoding, and the line ends it is cut after.
std::size_t UnitOf(std::optional<TextEncoding> encoding)
{
    return encoding && *encoding != TextEncoding::Cp932 ? 2 : 1;
}

bool IsLineEndAt(std::string_view bytes, std::size_t at, std::optional<TextEncoding> encoding)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (UnitOf(encoding) == 1)
        return byte(at) == '\n' || byte(at) == '\r';
    const bool big = *encoding == TextEncoding::Utf16Be;
    const unsigned unit = big ? (byte(at) << 8U) | byte(at + 1) : (byte(at + 1) << 8U) | byte(at);
    return unit == '\n' || unit == '\r';
}

// The end of the last line end in `bytes` (whole units from 0) that lies in the unit holding byte
// `from` or after it, or 0 when there is none: where a piece is cut so that no character is split.
// UTF-8, Shift-JIS and EUC-JP have no byte of a line end inside a character, nor UTF-16 a unit of
// one inside a surrogate pair.
std::size_t AfterLastLineEnd(std::string_view bytes, std::size_t from,
                             std::optional<TextEncoding> encoding)
{
    const std::size_t unit = UnitOf(encoding);
    const std::size_t first = from / unit * unit;
    for (std::size_t end = bytes.size() / unit * unit; end >= first + unit; end -= unit)
        if (IsLineEndAt(bytes, end - unit, encoding))
            return end;
    return 0;
}

// The source read from `from` on in pieces, each ending after a line end (or at the end of the
// source): what a piece-by-piece check sees.
class LinePieces
{
public:
    LinePieces(const SettingsSource& source, std::size_t from, std::size_t pieceSize,
               std::optional<TextEncoding> encoding, Language language)
        : reader_(source, language), next_(from), base_(from),
          pieceSize_(std::max<std::size_t>(pieceSize, 2)), encoding_(encoding)
    {
    }

    // The next piece and where it starts; false at the end (Failed() tells a read error).
    bool Next(std::string_view& piece, std::size_t& at)
    {
        pending_.erase(0, cut_);
        base_ += cut_;
        cut_ = 0;
        for (;;) {
            if (ended_ && pending_.empty())
                return false;
            if (!ended_) {
                if (!reader_.ReadSome(next_, pieceSize_, chunk_)) {
                    failed_ = true;
                    return false;
                }
                next_ += chunk_.size();
                ended_ = chunk_.size() < pieceSize_;
                // What is pending holds no line end (it is what followed the last one), so that
                // only the new bytes are searched: a line of many pieces is searched once.
                searchFrom_ = pending_.size();
                pending_ += chunk_;
                if (next_ > MaxInputBytes) {
                    tooLong_ = true;
                    failed_ = true;
                    return false;
                }
            }
            cut_ = ended_ ? pending_.size() : AfterLastLineEnd(pending_, searchFrom_, encoding_);
            if (cut_ > 0) {
                piece = std::string_view(pending_).substr(0, cut_);
                at = base_;
                return true;
            }
        }
    }

    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] std::string Problem(const std::string& what, Language language) const
    {
        if (tooLong_)
            return batch::Problem(ReadEnd::TooLong, what, 0, language);
        return reader_.Error();
    }

private:
    SourceReader reader_;
    std::size_t next_;           // the next byte to read
    std::size_t base_;           // where pending_ starts
    std::size_t cut_ = 0;        // the bytes of pending_ handed out as the last piece
    std::size_t searchFrom_ = 0; // where a line end may lie in pending_
    std::size_t pieceSize_;
    std::optional<TextEncoding> encoding_;
    std::string pending_;
    std::string chunk_;
    bool ended_ = false;
    bool failed_ = false;
    bool tooLong_ = false;
};

// The length of the character at the start of `bytes` in an encoding: a UTF-8 lead byte, a
// Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC), a UTF-16 high surrogate.
std::size_t CharacterLength(std::string_view bytes, std::size_t at,
                            std::optional<TextEncoding> encoding)
{
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (!encoding) {
        if (byte < 0x80)
            return 1;
        return byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    }
    if (*encoding == TextEncoding::Cp932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 2 : 1;
    const auto high = static_cast<unsigned char>(
        *encoding == TextEncoding::Utf16Be ? byte : static_cast<unsigned char>(bytes[at + 1]));
    return high >= 0xD8 && high <= 0xDB ? 4 : 2;
}

// Offsets of the decoded text in the source's bytes: the text being fed and the bytes it was
// decoded from walked side by side, one character of each at a time (each encoding decodes one
// character to one).
class DecodedOffsets final : public SourceOffsets
{
public:
    explicit DecodedOffsets(TextEncoding encoding) : encoding_(encoding) {}

    // The text fed from text offset `textBase` on, and its bytes from source offset `sourceBase`.
    void Feeding(std::string_view text, std::size_t textBase, std::string_view bytes,
                 std::size_t sourceBase)
    {
        text_ = text;
        bytes_ = bytes;
        textBase_ = textBase;
        sourceBase_ = sourceBase;
        textAt_ = 0;
        bytesAt_ = 0;
    }

    std::size_t SourceOffset(std::size_t textOffset) override
    {
        const std::size_t to = std::min(textOffset - textBase_, text_.size());
        if (to == text_.size()) {
            textAt_ = to;
            bytesAt_ = bytes_.size();
        }
        while (textAt_ < to) {
            // ASCII stands for itself in Shift-JIS, for one unit in UTF-16.
            const auto byte = static_cast<unsigned char>(text_[textAt_]);
            textAt_ += byte < 0x80 ? 1 : CharacterLength(text_, textAt_, std::nullopt);
            bytesAt_ += byte < 0x80 && encoding_ == TextEncoding::Cp932
                            ? 1
                            : CharacterLength(bytes_, bytesAt_, encoding_);
        }
        return sourceBase_ + bytesAt_;
    }

private:
    TextEncoding encoding_;
    std::string_view text_;
    std::string_view bytes_;
    std::size_t textBase_ = 0;
    std::size_t sourceBase_ = 0;
    std::size_t textAt_ = 0;
    std::size_t bytesAt_ = 0;
};

enum class ScanEnd
{
    Done,
    NotValid, // not valid in the encoding (or, for UTF-8, a byte beyond ASCII where none may be)
    Damaged,  // a damaged record
    Failed,
};

// What a reading as UTF-8 saw beside its verdict.
struct Utf8Facts
{
    bool Marked = false;       // the UTF-8 byte order mark starts the text
    bool NonAscii = false;     // a byte beyond ASCII
    std::string FirstNonAscii; // the first bytes from the first byte beyond ASCII on
    std::string Error;         // when Failed
};

// Reads the source as UTF-8 through the scanner, keeping nothing but the piece being read.
ScanEnd ScanUtf8(const SettingsSource& source, SettingsScanner& scanner, std::size_t pieceSize,
                 const std::string& what, Utf8Facts& facts, Language language)
{
    LinePieces pieces(source, 0, pieceSize, std::nullopt, language);
    std::string text; // the text from byte `base` on that the scanner has not taken yet
    std::size_t base = 0;
    std::string_view piece;
    std::size_t at = 0;
    bool first = true;
    bool more = pieces.Next(piece, at);
    for (;;) {
        if (pieces.Failed()) {
            facts.Error = pieces.Problem(what, language);
            return ScanEnd::Failed;
        }
        const bool last = !more;
        if (more)
            text.append(piece);
        if (first)
            facts.Marked = text.substr(0, ByteOrderMark.size()) == ByteOrderMark;
        first = false;
        const std::size_t done = scanner.Feed(text, base, last);
        if (scanner.Failed())
            return ScanEnd::Damaged;
        // Checked as far as the scanner took it, to the end of a record and so of a character;
        // the rest comes again with the next piece.
        const std::string_view taken = std::string_view(text).substr(0, last ? text.size() : done);
        // ASCII is UTF-8 as it is, and told eight bytes at a time: the byte-by-byte check of
        // UTF-8 took a third of the scan's time.
        if (!AllAscii(taken)) {
            if (FirstInvalidUtf8(taken) < taken.size())
                return ScanEnd::NotValid;
            if (!facts.NonAscii) {
                facts.NonAscii = true;
                const std::size_t from =
                    std::find_if(taken.begin(), taken.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
                    taken.begin();
                // Eight characters of four bytes at the most: what the note quotes.
                facts.FirstNonAscii.assign(taken.substr(from, 32));
            }
        }
        if (last)
            return ScanEnd::Done;
        text.erase(0, done);
        base += done;
        more = pieces.Next(piece, at);
    }
}

// Reads the source from `skip` on decoded from `encoding` through the scanner, whose blocks are
// placed by `offsets` in the source's bytes.
ScanEnd ScanDecoded(const SettingsSource& source, std::size_t skip, TextEncoding encoding,
                    SettingsScanner& scanner, DecodedOffsets& offsets, std::size_t pieceSize,
                    const std::string& what, std::string& error, Language language)
{
    LinePieces pieces(source, skip, pieceSize, encoding, language);
    std::string text;  // the decoded text from text offset `base` on not taken yet
    std::string bytes; // the source's bytes it was decoded from, from `sourceBase` on
    std::size_t base = 0;
    std::size_t sourceBase = skip;
    std::string_view piece;
    std::size_t at = 0;
    bool more = pieces.Next(piece, at);
    for (;;) {
        if (pieces.Failed()) {
            error = pieces.Problem(what, language);
            return ScanEnd::Failed;
        }
        const bool last = !more;
        if (more) {
            platform::Utf8Conversion decoded = platform::ConvertToUtf8(piece, encoding);
            if (!decoded.Ok)
                return ScanEnd::NotValid;
            text += decoded.Text;
            bytes.append(piece);
        }
        offsets.Feeding(text, base, bytes, sourceBase);
        const std::size_t done = scanner.Feed(text, base, last);
        if (scanner.Failed())
            return ScanEnd::Damaged;
        if (last)
            return ScanEnd::Done;
        const std::size_t sourceDone = offsets.SourceOffset(base + done);
        text.erase(0, done);
        base += done;
        bytes.erase(0, sourceDone - sourceBase);
        sourceBase = sourceDone;
        more = pieces.Next(piece, at);
    }
}

// What a reading as Shift-JIS needs to know of a text (see DecodeSettingsText): whether it
// converts from end to end, and whether it is EUC-JP by its form with a byte that told it.
struct ShiftJisReading
{
    bool Read = false; // false: the source could not be read
    bool Valid = false;
    bool EucJpTold = false;
};

ShiftJisReading ReadAsShiftJis(const SettingsSource& source, std::size_t pieceSize,
                               Language language)
{
    LinePieces pieces(source, 0, pieceSize, TextEncoding::Cp932, language);
    std::string_view piece;
    std::size_t at = 0;
    ShiftJisReading reading;
    reading.Valid = true;
    bool eucForm = true;
    bool eucTelling = false;
    while (pieces.Next(piece, at)) {
        if (reading.Valid && !platform::ConvertToUtf8(piece, TextEncoding::Cp932).Ok)
            reading.Valid = false;
        if (eucForm) {
            const EucJpReading euc = ReadAsEucJp(piece);
            eucForm = euc.Form;
            eucTelling = eucTelling || euc.Telling.has_value();
        }
        if (!reading.Valid && !eucForm)
            break;
    }
    reading.Read = !pieces.Failed();
    reading.EucJpTold = eucForm && eucTelling;
    return reading;
}

} // namespace

InputTextResult ReadInputText(const std::string& path, Language language)
{
    InputTextResult result;
    const auto fail = [&result](std::string error) {
        result.Text.clear();
        result.Error = std::move(error);
        return std::move(result);
    };
    const std::string what = SettingsFile(path, language);
    std::string error;
    std::FILE* file = OpenSettings(path, error, language);
    if (file == nullptr)
        return fail(error);
    const ReadEnd end = ReadAll(file, result.Text);
    const int readErrno = errno;
    std::fclose(file);
    if (end != ReadEnd::Complete)
        return fail(Problem(end, what, readErrno, language));
    result.Ok = true;
    return result;
}

SettingsSource SettingsSource::Scratch(std::FILE* file)
{
    SettingsSource source;
    source.scratch_ = std::make_shared<ScratchFile>(file);
    return source;
}

SourceReader::~SourceReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool SourceReader::ReadSome(std::size_t offset, std::size_t length, std::string& into)
{
    into.resize(length);
    const auto readFrom = [&](std::FILE* file) {
        // Settings files are below MaxInputBytes, within a long on every system.
        if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
            return false;
        const std::size_t got = std::fread(into.data(), 1, length, file);
        into.resize(got);
        return got == length || std::ferror(file) == 0;
    };
    bool ok = false;
    if (source_.scratch_) {
        const std::lock_guard<std::mutex> lock(source_.scratch_->Lock);
        std::clearerr(source_.scratch_->File);
        ok = readFrom(source_.scratch_->File);
    } else {
        if (file_ == nullptr) {
            file_ = OpenSettings(source_.path_, error_, language_);
            if (file_ == nullptr)
                return false;
        }
        ok = readFrom(file_);
    }
    if (!ok) {
        const std::string what = source_.scratch_ ? Say(language_, Message::StandardInput)
                                                  : SettingsFile(source_.path_, language_);
        error_ = Problem(ReadEnd::Failed, what, errno, language_);
    }
    return ok;
}

bool SourceReader::Read(std::size_t offset, std::size_t length, std::string& into)
{
    return ReadSome(offset, length, into) && into.size() == length;
}

bool ReadsOnce(const std::string& path)
{
    if (path == "-")
        return true;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

SpooledInput SpoolInput(const std::string& path, Language language)
{
    SpooledInput spooled;
    const bool standardInput = path == "-";
    const std::string what =
        standardInput ? Say(language, Message::StandardInput) : SettingsFile(path, language);
    std::FILE* input = stdin;
    if (!standardInput) {
        input = OpenSettings(path, spooled.Error, language);
        if (input == nullptr)
            return spooled;
    }
    const auto close = [&] {
        if (!standardInput)
            std::fclose(input);
    };
    std::FILE* scratch = platform::CreateScratchFile();
    // Unbuffered: a write that fails fails at once, with nothing of it left in a buffer, and the
    // threads' reads of a block at a time go to the file straight.
    if (scratch != nullptr)
        std::setvbuf(scratch, nullptr, _IONBF, 0);
    std::string held; // what went nowhere else: without a scratch file, or after it failed
    std::size_t total = 0;
    const auto buffer = std::make_unique_for_overwrite<char[]>(1 << 16);
    for (;;) {
        const std::size_t got = std::fread(buffer.get(), 1, 1 << 16, input);
        const int readErrno = errno;
        total += got;
        if (total > MaxInputBytes || (got < (1 << 16) && std::ferror(input) != 0)) {
            close();
            if (scratch != nullptr)
                std::fclose(scratch);
            spooled.Error = Problem(total > MaxInputBytes ? ReadEnd::TooLong : ReadEnd::Failed,
                                    what, readErrno, language);
            return spooled;
        }
        if (scratch != nullptr && std::fwrite(buffer.get(), 1, got, scratch) != got) {
            // A full disk: what the scratch file took is held in memory with the rest. Read back
            // short, the bytes are refused rather than computed with a part of them left out.
            held.resize(total - got);
            std::rewind(scratch);
            const std::size_t kept = std::fread(held.data(), 1, held.size(), scratch);
            const int keptErrno = std::ferror(scratch) != 0 ? errno : EIO;
            std::fclose(scratch);
            scratch = nullptr;
            if (kept != held.size()) {
                close();
                spooled.Error = Problem(ReadEnd::Failed, what, keptErrno, language);
                return spooled;
            }
        }
        if (scratch == nullptr)
            held.append(buffer.get(), got);
        if (got < (1 << 16))
            break;
    }
    close();
    spooled.Ok = true;
    spooled.Bytes = total;
    if (scratch != nullptr) {
        spooled.Source = SettingsSource::Scratch(scratch);
        return spooled;
    }
    spooled.Held = true;
    spooled.Text = std::move(held);
    return spooled;
}

InputTextResult ReadWholeSource(const SettingsSource& source, const std::string& inputName,
                                Language language)
{
    InputTextResult result;
    SourceReader reader(source, language);
    std::string piece;
    for (std::size_t at = 0;; at += piece.size()) {
        if (!reader.ReadSome(at, 1 << 20, piece)) {
            result.Error = reader.Error();
            return result;
        }
        result.Text += piece;
        if (result.Text.size() > MaxInputBytes) {
            result.Text.clear();
            result.Error = Problem(ReadEnd::TooLong, inputName, 0, language);
            return result;
        }
        if (piece.size() < (1 << 20))
            break;
    }
    result.Ok = true;
    return result;
}

namespace {

// The start of a text that DecodeSettingsText refuses whatever follows: UTF-32, UTF-16 against a
// named encoding, UTF-16 without its mark.
bool RefusedByItsStart(std::string_view head, InputEncoding encoding)
{
    using namespace std::string_view_literals;
    const bool utf16 = head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF";
    if (head.substr(0, 4) == "\xFF\xFE\0\0"sv || head.substr(0, 4) == "\0\0\xFE\xFF"sv)
        return true;
    if (utf16)
        return encoding != InputEncoding::Detect;
    return encoding == InputEncoding::Detect && LooksLikeUtf16(head);
}

// Streams the source from `skip` on decoded from `from` into `result`: Done, or Whole where it
// does not decode (or a record is damaged), or Failed.
void StreamDecoded(const SettingsSource& source, std::size_t skip, TextEncoding from,
                   std::size_t rowsPerBlock, const std::string& inputName, Language language,
                   std::size_t pieceSize, StreamedSettings& result)
{
    DecodedOffsets offsets(from);
    auto scanner = std::make_unique<SettingsScanner>(rowsPerBlock, &offsets);
    std::string error;
    const ScanEnd end =
        ScanDecoded(source, skip, from, *scanner, offsets, pieceSize, inputName, error, language);
    if (end == ScanEnd::Failed) {
        result.End = StreamEnd::Failed;
        result.Error = error;
    } else if (end == ScanEnd::Done) {
        result.End = StreamEnd::Done;
        result.Decoding = from == TextEncoding::Cp932     ? SourceEncoding::Cp932
                          : from == TextEncoding::Utf16Le ? SourceEncoding::Utf16Le
                                                          : SourceEncoding::Utf16Be;
        result.Scanner = std::move(scanner);
    }
}

} // namespace

StreamedSettings StreamSettings(const SettingsSource& source, InputEncoding encoding,
                                std::size_t rowsPerBlock, const std::string& inputName,
                                Language language, std::size_t pieceSize)
{
    StreamedSettings result;
    SourceReader reader(source, language);
    std::string head;
    if (!reader.ReadSome(0, 256, head)) {
        result.Error = reader.Error();
        return result;
    }
    result.End = StreamEnd::Whole;
    if (RefusedByItsStart(head, encoding))
        return result;
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
        const bool little = head.starts_with("\xFF\xFE");
        StreamDecoded(source, 2, little ? TextEncoding::Utf16Le : TextEncoding::Utf16Be,
                      rowsPerBlock, inputName, language, pieceSize, result);
        return result;
    }
    if (encoding == InputEncoding::Cp932) {
        StreamDecoded(source, 0, TextEncoding::Cp932, rowsPerBlock, inputName, language, pieceSize,
                      result);
        return result;
    }

    auto scanner = std::make_unique<SettingsScanner>(rowsPerBlock);
    Utf8Facts facts;
    const ScanEnd end = ScanUtf8(source, *scanner, pieceSize, inputName, facts, language);
    if (end == ScanEnd::Failed) {
        result.End = StreamEnd::Failed;
        result.Error = facts.Error;
        return result;
    }
    if (end == ScanEnd::Damaged || (end == ScanEnd::NotValid && encoding != InputEncoding::Detect))
        return result;
    if (end == ScanEnd::Done) {
        // Half-width katakana in Shift-JIS are often valid UTF-8 too (ﾃｽ is C3 BD, ý): UTF-8 is
        // taken, and said, when both read the non-ASCII bytes and nothing declared the file.
        if (encoding == InputEncoding::Detect && facts.NonAscii && !facts.Marked) {
            const ShiftJisReading other = ReadAsShiftJis(source, pieceSize, language);
            if (!other.Read)
                return result;
            if (other.Valid)
                result.Note = Utf8ThoughShiftJisNote(facts.FirstNonAscii, language);
        }
        result.End = StreamEnd::Done;
        result.Scanner = std::move(scanner);
        return result;
    }
    // Not UTF-8: Shift-JIS when it is valid there and not told to be EUC-JP.
    const ShiftJisReading other = ReadAsShiftJis(source, pieceSize, language);
    if (!other.Read || !other.Valid || other.EucJpTold)
        return result;
    StreamDecoded(source, 0, TextEncoding::Cp932, rowsPerBlock, inputName, language, pieceSize,
                  result);
    if (result.End == StreamEnd::Done) {
        result.Note = Say(language, Message::ReadAsShiftJis, {inputName});
        result.TakenAsShiftJis = true;
    }
    return result;
}

bool BlockTextReader::Read(const RowBlock& block, std::string& into)
{
    if (decoding_ == SourceEncoding::Utf8)
        return reader_.Read(block.Offset, block.Length, into);
    if (!reader_.Read(block.Offset, block.Length, raw_))
        return false;
    const TextEncoding from = decoding_ == SourceEncoding::Cp932     ? TextEncoding::Cp932
                              : decoding_ == SourceEncoding::Utf16Le ? TextEncoding::Utf16Le
                                                                     : TextEncoding::Utf16Be;
    platform::Utf8Conversion decoded = platform::ConvertToUtf8(raw_, from);
    if (!decoded.Ok)
        return false;
    into = std::move(decoded.Text);
    return true;
}

} // namespace kermacf::batch
