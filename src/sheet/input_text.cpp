// SPDX-License-Identifier: MIT
#include "input_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "open_file.h"
#include "path_text.h"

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

std::string Problem(ReadEnd end, const std::string& what, int readErrno)
{
    if (end == ReadEnd::TooLong)
        return what + " is longer than " + std::to_string(MaxInputBytes >> 20) +
               " MiB; split the settings into smaller files";
    return "cannot read " + what + ": " + std::strerror(readErrno);
}

} // namespace

InputTextResult ReadInputText(const std::string& path)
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
            return fail(Problem(end, "standard input", errno));
        result.Ok = true;
        return result;
    }
    const std::string what = "the settings file " + path;
    // The name is UTF-8 on every system; the file is opened by the system's own path form.
    const std::filesystem::path filePath = PathFromUtf8(path);
    std::error_code ec;
    if (std::filesystem::is_directory(filePath, ec))
        return fail("cannot read " + what + ": it is a directory");
    std::FILE* file = platform::OpenForReading(filePath);
    if (file == nullptr)
        return fail("cannot open " + what + ": " + std::strerror(errno));
    const ReadEnd end = ReadAll(file, result.Text);
    const int readErrno = errno;
    std::fclose(file);
    if (end != ReadEnd::Complete)
        return fail(Problem(end, what, readErrno));
    result.Ok = true;
    return result;
}

} // namespace kermacf::batch
