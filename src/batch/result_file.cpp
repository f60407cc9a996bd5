// SPDX-License-Identifier: MIT
#include "result_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "error_text.h"
#include "interrupt_cleanup.h"
#include "open_file.h"
#include "path_text.h"

namespace kermacf::batch {
namespace {

std::string Reason(int error)
{
    return error != 0 ? std::string(std::strerror(error)) : std::string("write error");
}

} // namespace

std::filesystem::path TemporaryNameFor(const std::filesystem::path& name,
                                       const std::filesystem::path& suffix, std::size_t limit)
{
    using String = std::filesystem::path::string_type;
    const String& whole = name.native();
    const String& tail = suffix.native();
    if (whole.size() + tail.size() <= limit)
        return whole + tail;
    std::size_t keep = limit > tail.size() ? limit - tail.size() : 0;
    // Cut between characters: never after a UTF-8 lead byte or a high surrogate.
#ifdef _WIN32
    if (keep > 0 && keep < whole.size() && whole[keep] >= 0xDC00 && whole[keep] <= 0xDFFF)
        --keep;
#else
    while (keep > 0 && keep < whole.size() &&
           (static_cast<unsigned char>(whole[keep]) & 0xC0U) == 0x80U)
        --keep;
#endif
    return whole.substr(0, keep) + tail;
}

ResultFile::ResultFile(std::filesystem::path target, Language language)
    : target_(std::move(target)), language_(language)
{
}

ResultFile::~ResultFile()
{
    Discard();
}

void ResultFile::Discard()
{
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
        platform::KeepOnInterrupt();
    }
    temporary_.clear();
}

std::optional<std::string> ResultFile::Open()
{
    const std::string shown = PathToUtf8(target_);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(target_, ec);
    if (std::filesystem::is_directory(status))
        return Say(language_, Message::ResultsIsFolder, {shown});
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        errno = 0;
        stream_ = platform::OpenForWriting(target_);
        if (stream_ == nullptr)
            return Say(language_, Message::CannotOpenForResults, {shown, Reason(errno)});
        return std::nullopt;
    }
    place_ = target_;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target_, ec))) {
        const std::filesystem::path resolved = std::filesystem::canonical(target_, ec);
        if (!ec)
            place_ = resolved;
    }
    // The shell's > refuses a read-only file; the rename would replace it all the same.
    const bool replacing = std::filesystem::exists(status);
    if (replacing && platform::IsReadOnlyFile(place_))
        return Say(language_, Message::ResultsReadOnly, {shown});
    // In the folder of the file replaced, so that the final rename stays on one file system; a
    // name that says whose it is, should a power cut leave it behind, shortened where the name
    // and its ending would pass the folder's limit.
    const std::filesystem::path folder = place_.parent_path();
    const std::size_t limit = platform::NameLimitIn(folder);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string ending = ".";
        ending += std::to_string(random() % 1000000);
        ending += ".partial";
        const std::filesystem::path candidate =
            folder / TemporaryNameFor(place_.filename(), PathFromUtf8(ending), limit);
        errno = 0;
        stream_ = platform::CreateForWriting(candidate);
        if (stream_ != nullptr) {
            temporary_ = candidate;
            platform::RemoveOnInterrupt(temporary_);
            if (replacing)
                platform::KeepAttributesOf(place_, stream_, temporary_);
            return std::nullopt;
        }
        if (errno != EEXIST)
            break;
    }
    return Say(language_, Message::CannotCreateResults, {shown, Reason(errno)});
}

std::optional<std::string> ResultFile::Commit()
{
    const std::string shown = PathToUtf8(target_);
    // Closed even when the flush fails: Windows removes no file that is still open, so the
    // temporary file would stay beside the results. A temporary file reaches the disk before
    // the rename, so that a power cut leaves either the earlier file or the whole new one.
    errno = 0;
    const bool flushed =
        temporary_.empty() ? std::fflush(stream_) == 0 : platform::FlushToDisk(stream_);
    const int flushErrno = errno;
    errno = 0;
    const bool closed = std::fclose(stream_) == 0 && flushed;
    const int closeErrno = flushed ? errno : flushErrno;
    stream_ = nullptr;
    if (!closed) {
        Discard();
        return Say(language_, Message::CannotWriteResultsFile, {shown, Reason(closeErrno)});
    }
    if (temporary_.empty())
        return std::nullopt;
    if (const std::error_code ec = platform::MoveOver(temporary_, place_)) {
        Discard();
        return Say(language_, Message::CannotPutResultsInPlace, {shown, ErrorText(ec)});
    }
    platform::KeepOnInterrupt();
    temporary_.clear();
    platform::FlushFolderToDisk(place_.parent_path());
    return std::nullopt;
}

} // namespace kermacf::batch
