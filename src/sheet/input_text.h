// SPDX-License-Identifier: MIT
// The whole text of the settings file, or of standard input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "message_table.h"
#include "row_blocks.h"

namespace kermacf::batch {

// Far above any settings file (about two million rows); a longer input, or one that never ends
// (a device), is refused rather than read until the memory runs out.
inline constexpr std::size_t MaxInputBytes = std::size_t{64} << 20;

struct InputTextResult
{
    bool Ok = false;
    std::string Text;  // the whole input, when Ok
    std::string Error; // when !Ok: one line naming the file and the reason
};

// Reads the file at `path`, or standard input when it is "-".
// `language`: of the error.
[[nodiscard]] InputTextResult ReadInputText(const std::string& path,
                                            Language language = Language::English);

enum class FileScanEnd
{
    Done,    // the whole file went through the scanner
    NotUtf8, // read it whole and decode it instead: not UTF-8 as it is, or a damaged record
    Failed,  // Error says why the file could not be read
};

struct FileScan
{
    FileScanEnd End = FileScanEnd::Failed;
    std::string Error; // when Failed: one line naming the file and the reason
};

// Reads the settings file at `path` in pieces of a MiB through `scanner`, keeping none of it but
// the piece being read: the text is checked and cut into blocks in flat memory, whatever its
// length. Stops with NotUtf8 where a piece is not valid UTF-8, when the file starts with a UTF-16
// byte order mark or NUL bytes, at a damaged record, and with `asciiUnlessMarked` at a byte beyond
// ASCII in a file without the UTF-8 byte order mark (such bytes may be Shift-JIS as well, which
// the decoder says), so that the caller decodes the file whole as DecodeSettingsText does and
// reports what it finds as in the decoded text.
[[nodiscard]] FileScan ScanInputFile(const std::string& path, bool asciiUnlessMarked,
                                     SettingsScanner& scanner,
                                     Language language = Language::English);

// Reads blocks of a settings file again, on one thread: each thread has its own.
class FileBlockReader
{
public:
    explicit FileBlockReader(std::string path) : path_(std::move(path)) {}
    FileBlockReader(const FileBlockReader&) = delete;
    FileBlockReader& operator=(const FileBlockReader&) = delete;
    ~FileBlockReader();

    // The `length` bytes at `offset`; false when they cannot be read (the file is gone, or is
    // shorter than it was).
    [[nodiscard]] bool Read(std::size_t offset, std::size_t length, std::string& into);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

} // namespace kermacf::batch
