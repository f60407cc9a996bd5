// SPDX-License-Identifier: MIT
#include "result_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "open_file.h"
#include "path_text.h"

namespace kermacf::batch {
namespace {

std::string Reason(int error)
{
    return error != 0 ? std::string(std::strerror(error)) : std::string("write error");
}

} // namespace

ResultFile::ResultFile(std::filesystem::path target) : target_(std::move(target)) {}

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
    }
    temporary_.clear();
}

std::optional<std::string> ResultFile::Open()
{
    const std::string shown = PathToUtf8(target_);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(target_, ec);
    if (std::filesystem::is_directory(status))
        return "cannot write the results to " + shown + ": it is a folder; name a file";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        errno = 0;
        stream_ = platform::OpenForWriting(target_);
        if (stream_ == nullptr)
            return "cannot open " + shown + " for the results: " + Reason(errno);
        return std::nullopt;
    }
    place_ = target_;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target_, ec))) {
        const std::filesystem::path resolved = std::filesystem::canonical(target_, ec);
        if (!ec)
            place_ = resolved;
    }
    // In the folder of the file replaced, so that the final rename stays on one file system; a
    // name that says whose it is, should a power cut leave it behind.
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path name = place_.filename();
        name += ".";
        name += std::to_string(random() % 1000000);
        name += ".partial";
        const std::filesystem::path candidate = place_.parent_path() / name;
        errno = 0;
        stream_ = platform::CreateForWriting(candidate);
        if (stream_ != nullptr) {
            temporary_ = candidate;
            return std::nullopt;
        }
        if (errno != EEXIST)
            break;
    }
    return "cannot create the results file " + shown +
           " (a temporary file in its folder): " + Reason(errno);
}

std::optional<std::string> ResultFile::Commit()
{
    const std::string shown = PathToUtf8(target_);
    // Closed even when the flush fails: Windows removes no file that is still open, so the
    // temporary file would stay beside the results.
    errno = 0;
    const bool flushed = std::fflush(stream_) == 0;
    const int flushErrno = errno;
    errno = 0;
    const bool closed = std::fclose(stream_) == 0 && flushed;
    const int closeErrno = flushed ? errno : flushErrno;
    stream_ = nullptr;
    if (!closed) {
        Discard();
        return "cannot write the results file " + shown + ": " + Reason(closeErrno);
    }
    if (temporary_.empty())
        return std::nullopt;
    if (const std::error_code ec = platform::MoveOver(temporary_, place_)) {
        Discard();
        return "cannot put the results in place of " + shown + ": " + ec.message() +
               "; an earlier file of that name is left as it was";
    }
    temporary_.clear();
    return std::nullopt;
}

} // namespace kermacf::batch
