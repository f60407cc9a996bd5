// SPDX-License-Identifier: MIT
#include "open_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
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

namespace {

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        GetFileInformationByHandle(handle, &info) == 0)
        return std::nullopt;
    FileIdentity identity;
    identity.Device = info.dwVolumeSerialNumber;
    identity.File = (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow;
    identity.Regular = GetFileType(handle) == FILE_TYPE_DISK &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return identity;
}

HANDLE HandleOf(std::FILE* stream)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands the handle as an integer
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// The C runtime's stream over a handle that CreateFileW opened, `flags` and `mode` as its access
// (binary); null, the handle closed, when the runtime cannot take it.
std::FILE* StreamOfHandle(HANDLE handle, int flags, const char* mode)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime takes the handle as an integer
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, mode);
    if (file == nullptr)
        _close(fd);
    return file;
}

} // namespace

std::FILE* CreateForWriting(const std::filesystem::path& path)
{
    // Shared for deletion, so that an interrupted run can remove the file while it is still open.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    return StreamOfHandle(handle, _O_WRONLY | _O_BINARY, "wb");
}

std::FILE* CreateScratchFile()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        errno = ENOENT;
        return nullptr;
    }
    // A new name each try; the system deletes the file when its last handle closes.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = L"kermacf-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(GetTickCount64()) + L"-" +
                                  std::to_wstring(attempt) + L".tmp";
        HANDLE handle =
            CreateFileW((folder / name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            errno = ErrnoOf(GetLastError());
            return nullptr;
        }
        return StreamOfHandle(handle, _O_RDWR | _O_BINARY, "w+b");
    }
    errno = EEXIST;
    return nullptr;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path)
{
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> StandardInputIdentity()
{
    return IdentityOfHandle(GetStdHandle(STD_INPUT_HANDLE));
}

bool IsReadOnlyFile(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void KeepAttributesOf(const std::filesystem::path& existing, std::FILE* stream,
                      const std::filesystem::path& /*created*/)
{
    const DWORD attributes = GetFileAttributesW(existing.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO info{}; // times of zero are left as they are
    info.FileAttributes = (attributes & Kept) != 0 ? attributes & Kept : FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(HandleOf(stream), FileBasicInfo, &info, sizeof info);
}

std::size_t NameLimitIn(const std::filesystem::path& /*folder*/)
{
    return MAX_PATH - 5; // 255 UTF-16 units, NTFS's and FAT's long names alike
}

bool FlushToDisk(std::FILE* stream)
{
    if (std::fflush(stream) != 0)
        return false;
    if (FlushFileBuffers(HandleOf(stream)) == 0) {
        errno = ErrnoOf(GetLastError());
        return false;
    }
    return true;
}

void FlushFolderToDisk(const std::filesystem::path& /*folder*/) {}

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

std::FILE* CreateScratchFile()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        errno = ENOENT;
        return nullptr;
    }
    std::string name = (folder / "kermacf-XXXXXX").string();
    // Not handed to a program the tool might start, as the files it writes are not.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Unnamed at once: nothing is left behind, whatever ends the process.
    ::unlink(name.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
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

namespace {

FileIdentity IdentityOfStatus(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            S_ISREG(status.st_mode)};
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return IdentityOfStatus(status);
}

std::optional<FileIdentity> StandardInputIdentity()
{
    struct stat status
    {
    };
    if (::fstat(STDIN_FILENO, &status) != 0)
        return std::nullopt;
    return IdentityOfStatus(status);
}

bool IsReadOnlyFile(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

void KeepAttributesOf(const std::filesystem::path& existing, std::FILE* stream,
                      const std::filesystem::path& /*created*/)
{
    struct stat status
    {
    };
    if (::stat(existing.c_str(), &status) != 0)
        return;
    const int fd = ::fileno(stream);
    // The owner first: a change of owner clears the set-user-ID bits that the mode then restores.
    struct stat own
    {
    };
    if (::fstat(fd, &own) == 0 && (own.st_uid != status.st_uid || own.st_gid != status.st_gid))
        static_cast<void>(::fchown(fd, status.st_uid, status.st_gid));
    static_cast<void>(::fchmod(fd, status.st_mode & 07777U));
}

std::size_t NameLimitIn(const std::filesystem::path& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

bool FlushToDisk(std::FILE* stream)
{
    return std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
}

void FlushFolderToDisk(const std::filesystem::path& folder)
{
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

#endif

} // namespace kermacf::platform
