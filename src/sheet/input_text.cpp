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
#include "settings_encoding.h"

namespace kermacf::batch {
namespace {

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

} // namespace

// Opens the settings file, or says why not.
std::FILE* OpenSettings(const std::string& path, std::string& error,
                        Language language = Language::English)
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

InputTextResult ReadInputText(const std::string& path, Language language)
{
    InputTextResult result;
    const auto fail = [&result](std::string error) {
        result.Text.clear();
        result.Error = std::move(error);
        return std::move(result);
    };
    if (path == "-") {
        const ReadEnd end = ReadAll(stdin, result.Text);
        if (end != ReadEnd::Complete)
            return fail(Problem(end, Say(language, Message::StandardInput), errno, language));
        result.Ok = true;
        return result;
    }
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

FileScan ScanInputFile(const std::string& path, bool asciiUnlessMarked, SettingsScanner& scanner,
                       Language language)
{
    constexpr std::size_t PieceSize = std::size_t{1} << 20;
    FileScan scan;
    std::FILE* file = OpenSettings(path, scan.Error, language);
    if (file == nullptr)
        return scan;
    std::string piece;    // the text from byte `base` on that the scanner has not taken yet
    std::size_t base = 0; // where `piece` starts in the file
    // Left uninitialised: a short file touches only the pages it fills.
    const auto buffer = std::make_unique_for_overwrite<char[]>(PieceSize);
    bool marked = false; // the file starts with the UTF-8 byte order mark
    scan.End = FileScanEnd::Done;
    for (bool first = true;; first = false) {
        const std::size_t got = std::fread(buffer.get(), 1, PieceSize, file);
        const int readErrno = errno;
        if (got < PieceSize && std::ferror(file) != 0) {
            scan = {FileScanEnd::Failed,
                    Problem(ReadEnd::Failed, SettingsFile(path, language), readErrno, language)};
            break;
        }
        const bool last = got < PieceSize;
        piece.append(buffer.get(), got);
        if (base + piece.size() > MaxInputBytes) {
            scan = {FileScanEnd::Failed,
                    Problem(ReadEnd::TooLong, SettingsFile(path, language), 0, language)};
            break;
        }
        // UTF-16 shows in the first bytes: its byte order mark, or NUL bytes beside the header's
        // ASCII names.
        const std::string_view start = std::string_view(piece).substr(0, 256);
        if (first && (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF" ||
                      start.find('\0') != std::string_view::npos)) {
            scan.End = FileScanEnd::NotUtf8;
            break;
        }
        const std::size_t done = scanner.Feed(piece, base, last);
        // Checked as far as the scanner took it, to the end of a record and so of a character;
        // the rest comes again with the next piece.
        const std::size_t upTo = last ? piece.size() : done;
        const std::string_view taken = std::string_view(piece).substr(0, upTo);
        if (first)
            marked = piece.substr(0, ByteOrderMark.size()) == ByteOrderMark;
        // ASCII is UTF-8 as it is, and told eight bytes at a time: the byte-by-byte check of
        // UTF-8 took a third of the scan's time.
        const bool ascii = AllAscii(taken);
        const bool nonAscii = asciiUnlessMarked && !marked && !ascii;
        if (scanner.Failed() || nonAscii || (!ascii && FirstInvalidUtf8(taken) < taken.size())) {
            // Decoded whole, and a damaged record reported as in the decoded text.
            scan.End = FileScanEnd::NotUtf8;
            break;
        }
        if (last)
            break;
        piece.erase(0, done);
        base += done;
    }
    std::fclose(file);
    return scan;
}

FileBlockReader::~FileBlockReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool FileBlockReader::Read(std::size_t offset, std::size_t length, std::string& into)
{
    if (file_ == nullptr) {
        std::string error;
        file_ = OpenSettings(path_, error);
        if (file_ == nullptr)
            return false;
    }
    // Settings files are below MaxInputBytes, within a long on every system.
    into.resize(length);
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(into.data(), 1, length, file_) == length;
}

} // namespace kermacf::batch
