// SPDX-License-Identifier: MIT
// Text of another encoding turned into UTF-8 by the system's own converter: iconv of the C library
// on Linux, MultiByteToWideChar and WideCharToMultiByte on Windows. No code table is kept here,
// so Shift-JIS reads exactly as the system (and a spreadsheet on it) reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kermacf::platform {

enum class TextEncoding
{
    Cp932,   // Windows' Shift-JIS (code page 932), what Japanese Excel writes as CSV
    Utf16Le, // UTF-16, little-endian, without its byte order mark
    Utf16Be, // UTF-16, big-endian, without its byte order mark
};

struct Utf8Conversion
{
    bool Ok = false;
    std::string Text;          // the UTF-8 text, when Ok
    std::size_t BadOffset = 0; // when !Ok: the offset of the first byte that does not decode
    bool NoConverter = false;  // when !Ok: the system has no converter for this encoding
};

// Converts the whole of `bytes`; a byte sequence that is not valid in `from` (or is cut off at the
// end) stops the conversion at its offset.
[[nodiscard]] Utf8Conversion ConvertToUtf8(std::string_view bytes, TextEncoding from);

} // namespace kermacf::platform
