// SPDX-License-Identifier: MIT
// The settings file, or standard input: read whole, or checked and cut into blocks in pieces and
// read again block by block, so that memory stays flat in the input's length.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "message_table.h"
#include "row_blocks.h"
#include "settings_encoding.h"

namespace kermacf::batch {

// Far above any settings file (about two million rows); a longer input, or one that never ends
// (a device), is refused rather than read until the memory runs out.
inline constexpr std::size_t MaxInputBytes = std::size_t{64} << 20;

// The pieces a settings file is read in while it is checked.
inline constexpr std::size_t InputPieceSize = std::size_t{1} << 20;

struct InputTextResult
{
    bool Ok = false;
    std::string Text;  // the whole input, when Ok
    std::string Error; // when !Ok: one line naming the file and the reason
};

// Reads the file at `path` whole (the batch window's settings file; the batch tool streams its
// input instead, StreamSettings). `language`: of the error.
[[nodiscard]] InputTextResult ReadInputText(const std::string& path,
                                            Language language = Language::English);

// The encoding of a source's bytes, which its blocks are decoded from.
enum class SourceEncoding
{
    Utf8, // as it is
    Cp932,
    Utf16Le,
    Utf16Be,
};

// Where the settings bytes are read from, as often as needed: the settings file by its name, or
// a scratch copy of what standard input gave (or a pipe or a device named as the file), which
// cannot be read twice. Copies share the scratch file.
class SettingsSource
{
public:
    SettingsSource() = default;
    explicit SettingsSource(std::string path) : path_(std::move(path)) {}
    // Takes the scratch file, written to its end.
    [[nodiscard]] static SettingsSource Scratch(std::FILE* file);

    [[nodiscard]] bool Empty() const { return path_.empty() && !scratch_; }

private:
    friend class SourceReader;
    struct ScratchFile
    {
        explicit ScratchFile(std::FILE* file) : File(file) {}
        ScratchFile(const ScratchFile&) = delete;
        ScratchFile& operator=(const ScratchFile&) = delete;
        ~ScratchFile() { std::fclose(File); }
        std::FILE* File;
        std::mutex Lock; // one reader at a time moves its position
    };
    std::string path_;
    std::shared_ptr<ScratchFile> scratch_;
};

// Reads a source at any offset; each thread has its own.
class SourceReader
{
public:
    explicit SourceReader(const SettingsSource& source, Language language = Language::English)
        : source_(source), language_(language)
    {
    }
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;
    ~SourceReader();

    // Up to `length` bytes at `offset` into `into`, fewer only at the end; false, with Error()
    // saying why, when the source cannot be read.
    [[nodiscard]] bool ReadSome(std::size_t offset, std::size_t length, std::string& into);
    // Exactly the `length` bytes at `offset`; false when they cannot be read (the file is gone,
    // or is shorter than it was).
    [[nodiscard]] bool Read(std::size_t offset, std::size_t length, std::string& into);
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    const SettingsSource& source_;
    Language language_;
    std::FILE* file_ = nullptr; // the settings file, opened on the first read
    std::string error_;
};

// What standard input gave (or the pipe or device at `path`, "-" for standard input), kept in a
// scratch file so that it can be checked and then read again by the threads; held in memory
// instead when no scratch file can be had.
struct SpooledInput
{
    bool Ok = false;
    SettingsSource Source; // when Ok, unless the bytes are held in Text
    bool Held = false;     // when Ok: the bytes are in Text
    std::string Text;
    std::size_t Bytes = 0; // when Ok: how many there are
    std::string Error;     // when !Ok: one line naming the input and the reason
};
[[nodiscard]] SpooledInput SpoolInput(const std::string& path,
                                      Language language = Language::English);

// True when `path` names something other than a folder or a regular file, such as a pipe
// (a shell's <(...)) or a device, which reads once only.
[[nodiscard]] bool ReadsOnce(const std::string& path);

// The whole of a source, as ReadInputText reads a file.
[[nodiscard]] InputTextResult ReadWholeSource(const SettingsSource& source,
                                              const std::string& inputName,
                                              Language language = Language::English);

enum class StreamEnd
{
    Done,  // checked and cut into blocks from end to end
    Whole, // read it whole and decode it instead (DecodeSettingsText), which says what it finds
    Failed // Error says why the input could not be read
};

struct StreamedSettings
{
    StreamEnd End = StreamEnd::Failed;
    std::string Error; // when Failed
    // When Done: the encoding to decode each block from, and how an undeclared encoding was
    // read, as DecodeSettingsText says it.
    SourceEncoding Decoding = SourceEncoding::Utf8;
    std::string Note;
    bool TakenAsShiftJis = false;
    // When Done: the header, the separator and the blocks, as the scanner of the text found them
    // (no further piece is fed to it).
    std::unique_ptr<SettingsScanner> Scanner;
};

// Reads a source in pieces of `pieceSize` bytes (InputPieceSize; smaller in tests) through
// `scanner`, deciding its encoding from its bytes as DecodeSettingsText does, and decoding it
// piece by piece where it is Shift-JIS or UTF-16: each piece is cut after its last line end,
// which no character of these encodings holds, so that a character the piece's end splits is
// decoded whole with the next. The scanner places the blocks in the source's bytes. Whole where
// the input is refused (an encoding, a damaged record: the whole text's reading gives the line
// and byte) or is UTF-8 with a UTF-16 or UTF-32 look, so that every message stays as it was.
[[nodiscard]] StreamedSettings StreamSettings(const SettingsSource& source, InputEncoding encoding,
                                              std::size_t rowsPerBlock,
                                              const std::string& inputName,
                                              Language language = Language::English,
                                              std::size_t pieceSize = InputPieceSize);

// The blocks of a settings source read again on one thread (each thread has its own), decoded
// to UTF-8 when the source is.
class BlockTextReader
{
public:
    BlockTextReader(const SettingsSource& source, SourceEncoding decoding)
        : reader_(source), decoding_(decoding)
    {
    }
    // The text of the block; false when it no longer reads (or decodes) as it did.
    [[nodiscard]] bool Read(const RowBlock& block, std::string& into);

private:
    SourceReader reader_;
    SourceEncoding decoding_;
    std::string raw_;
};

} // namespace kermacf::batch
