// SPDX-License-Identifier: MIT
#include "open_file.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>

#include <unistd.h>
#endif

namespace kermacf::platform {

#ifdef _WIN32

std::FILE* OpenForReading(const std::filesystem::path& path)
{
    return _wfopen(path.c_str(), L"rb");
}

std::FILE* OpenForWriting(const std::filesystem::path& path)
{
    return _wfopen(path.c_str(), L"wb");
}

std::FILE* CreateForWriting(const std::filesystem::path& path)
{
    const int fd =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr)
        _close(fd);
    return file;
}

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return {static_cast<int>(GetLastError()), std::system_category()};
}

#else

std::FILE* OpenForReading(const std::filesystem::path& path)
{
    return std::fopen(path.c_str(), "rb");
}

std::FILE* OpenForWriting(const std::filesystem::path& path)
{
    return std::fopen(path.c_str(), "wb");
}

std::FILE* CreateForWriting(const std::filesystem::path& path)
{
    // 0666 less the umask, as a file that the shell's > creates.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

std::error_code MoveOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return {};
    return {errno, std::generic_category()};
}

#endif

} // namespace kermacf::platform
