// SPDX-License-Identifier: MIT
// The bytes of a settings file as UTF-8 text. Japanese Excel saves "CSV (comma delimited)" in
// Shift-JIS (code page 932) and "Unicode text" in UTF-16; read as bytes, its labels would reach the
// output as bytes that are not UTF-8. A file that is valid UTF-8 is taken as it is, one that is
// not is read as CP932 when it is valid there, and a UTF-16 byte order mark is honoured. A file
// whose bytes read both as UTF-8 and as CP932 is taken as UTF-8 with a note; EUC-JP and UTF-32
// are recognised and refused by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "message_table.h"

namespace kermacf::batch {

enum class InputEncoding
{
    Detect, // UTF-8 when valid, else CP932 when valid; UTF-16 by its byte order mark
    Utf8,   // --encoding utf-8
    Cp932,  // --encoding cp932
};

struct SettingsText
{
    bool Ok = false;
    std::string Text; // UTF-8, when Ok
    // When Ok: how an undeclared encoding was read, for one line on stderr after the input's name;
    // with TakenAsShiftJis the whole line, the input named in it.
    std::string Note;
    bool TakenAsShiftJis = false; // the Note says that undeclared Shift-JIS (CP932) was read
    std::string Error; // when !Ok: the encoding problem and the first offending line and byte
};

// `inputName` names the file in the messages ("the settings file a.csv", "standard input").
// A UTF-16 byte order mark (FF FE, FE FF) decides when no encoding is named (neither UTF-8 nor
// CP932 text can start with it) and contradicts one that is. The UTF-8 byte order mark is left
// for the CSV reader to skip.
// `language`: of the refusal and the note.
[[nodiscard]] SettingsText DecodeSettingsText(std::string bytes, InputEncoding encoding,
                                              std::string_view inputName,
                                              Language language = Language::English);

// The offset of the first byte that does not belong to valid UTF-8 (overlong forms, surrogates
// and code points above U+10FFFF included), or the size of the text when it is all valid.
[[nodiscard]] std::size_t FirstInvalidUtf8(std::string_view text);

// How a text reads as EUC-JP (see DecodeSettingsText): whether every byte above 0x7F is in one
// of its characters, and the offsets of the first such character and of the first with a byte
// that Shift-JIS's kana never have. A text cut after a line end reads as its parts do.
struct EucJpReading
{
    bool Form = false;
    std::optional<std::size_t> First;
    std::optional<std::size_t> Telling;
};
[[nodiscard]] EucJpReading ReadAsEucJp(std::string_view bytes);

// A quarter or more of the first 256 bytes are NUL: UTF-16 without its byte order mark, whose
// header's ASCII names have a NUL beside every character, where CSV text has none.
[[nodiscard]] bool LooksLikeUtf16(std::string_view bytes);

// The note for a text that is valid UTF-8 and valid Shift-JIS: how its first non-ASCII characters
// read either way. `text` holds them (it may start well before them and end soon after).
[[nodiscard]] std::string Utf8ThoughShiftJisNote(std::string_view text, Language language);

} // namespace kermacf::batch
