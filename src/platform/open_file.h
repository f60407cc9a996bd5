// SPDX-License-Identifier: MIT
// Opens, creates and replaces files by their paths in the system's own form (wide characters on
// Windows, where the narrow fopen() reads the name in the ANSI code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kermacf::platform {

// Opens for reading bytes; null with errno set when it cannot.
[[nodiscard]] std::FILE* OpenForReading(const std::filesystem::path& path);

// Opens for writing bytes (a device such as /dev/null, or a FIFO); null with errno set when it
// cannot.
[[nodiscard]] std::FILE* OpenForWriting(const std::filesystem::path& path);

// Creates a file for writing bytes where nothing has that name yet; null with errno set when it
// cannot (EEXIST when something is there).
[[nodiscard]] std::FILE* CreateForWriting(const std::filesystem::path& path);

// Creates a file without a name in the system's folder for temporary files, open for writing
// and reading bytes, that goes away when it is closed or the process ends however it ends; null
// with errno set when it cannot.
[[nodiscard]] std::FILE* CreateScratchFile();

// Puts the file `from` in the place of `to` in one step, replacing a file there; the system's
// reason when it cannot (on Windows, for one, when a spreadsheet holds `to` open).
[[nodiscard]] std::error_code MoveOver(const std::filesystem::path& from,
                                       const std::filesystem::path& to);

// Which file a path leads to, links followed: the device and the inode (on Windows the volume's
// serial number and the file ID), so that two names of one file compare equal.
struct FileIdentity
{
    std::uint64_t Device = 0;
    std::uint64_t File = 0;
    bool Regular = false; // a plain file, not a device, a FIFO or a folder
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at `path`; nothing when there is none or it cannot be read.
[[nodiscard]] std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
// The identity of what standard input reads (a file redirected with <, a pipe, a terminal).
[[nodiscard]] std::optional<FileIdentity> StandardInputIdentity();

// The existing file at `path` may not be written by this user: its mode has no write bit at all
// (a file made read-only on purpose, refused even to the administrator), or the system denies
// writing to it; on Windows its read-only attribute.
[[nodiscard]] bool IsReadOnlyFile(const std::filesystem::path& path);

// Gives the newly created file behind `stream` the permissions (on Windows the hidden, system and
// archive attributes) of the existing file at `existing` that it is to replace, and on POSIX its
// owner and group where this user may. Best effort: a file that cannot take them keeps its own.
void KeepAttributesOf(const std::filesystem::path& existing, std::FILE* stream,
                      const std::filesystem::path& created);

// The longest name the folder takes, in the units of the system's paths (bytes on POSIX, UTF-16
// units on Windows).
[[nodiscard]] std::size_t NameLimitIn(const std::filesystem::path& folder);

// Flushes the stream and then the system's cache of its file to the disk, so that a power cut
// after a rename finds the whole file; errno set when either fails.
[[nodiscard]] bool FlushToDisk(std::FILE* stream);

// Writes the folder's entries to the disk (on POSIX, after a rename in it; Windows' rename writes
// through itself). Best effort: a file system that cannot is left to its own schedule.
void FlushFolderToDisk(const std::filesystem::path& folder);

} // namespace kermacf::platform
