// SPDX-License-Identifier: MIT
#include "text_encoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>

#include <iconv.h>
#endif

namespace kermacf::platform {

#ifdef _WIN32
namespace {

constexpr UINT ShiftJisCodePage = 932;

// The UTF-8 form of valid UTF-16; false for an unpaired surrogate.
bool WideToUtf8(const std::wstring& wide, std::string& out)
{
    if (wide.empty())
        return true;
    const int size = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr,
                                          0, nullptr, nullptr);
    if (bytes <= 0)
        return false;
    out.assign(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, out.data(), bytes,
                        nullptr, nullptr);
    return true;
}

// Where the converter refused: each character (one byte, or a lead byte and its trail byte) is
// tried on its own, so the system still decides what is valid.
std::size_t FirstInvalidCp932(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const bool lead = IsDBCSLeadByteEx(ShiftJisCodePage, static_cast<BYTE>(bytes[at])) != 0;
        const std::size_t length = lead ? 2 : 1;
        if (at + length > bytes.size())
            return at;
        wchar_t wide[2];
        if (MultiByteToWideChar(ShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data() + at,
                                static_cast<int>(length), wide, 2) == 0)
            return at;
        at += length;
    }
    return bytes.size();
}

Utf8Conversion FromCp932(std::string_view bytes)
{
    Utf8Conversion result;
    if (bytes.empty()) {
        result.Ok = true;
        return result;
    }
    if (IsValidCodePage(ShiftJisCodePage) == 0) {
        result.NoConverter = true;
        return result;
    }
    const int size = static_cast<int>(bytes.size());
    const int length =
        MultiByteToWideChar(ShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        result.BadOffset = FirstInvalidCp932(bytes);
        return result;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(ShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                        length);
    result.Ok = WideToUtf8(wide, result.Text);
    return result;
}

Utf8Conversion FromUtf16(std::string_view bytes, bool bigEndian)
{
    Utf8Conversion result;
    std::wstring wide;
    wide.reserve(bytes.size() / 2);
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
        const auto first = static_cast<unsigned char>(bytes[k]);
        const auto second = static_cast<unsigned char>(bytes[k + 1]);
        wide.push_back(
            static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    // An unpaired surrogate: the first unit that is neither a pair's half nor a character.
    for (std::size_t k = 0; k < wide.size(); ++k) {
        const unsigned unit = wide[k];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && k + 1 < wide.size() && wide[k + 1] >= 0xDC00 && wide[k + 1] <= 0xDFFF) {
            ++k;
            continue;
        }
        if (high || low) {
            result.BadOffset = 2 * k;
            return result;
        }
    }
    if (bytes.size() % 2 != 0) {
        result.BadOffset = bytes.size() - 1;
        return result;
    }
    result.Ok = WideToUtf8(wide, result.Text);
    return result;
}

} // namespace

Utf8Conversion ConvertToUtf8(std::string_view bytes, TextEncoding from)
{
    switch (from) {
    case TextEncoding::Cp932:
        return FromCp932(bytes);
    case TextEncoding::Utf16Le:
        return FromUtf16(bytes, false);
    case TextEncoding::Utf16Be:
        return FromUtf16(bytes, true);
    }
    return {};
}

#else

namespace {

const char* IconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932:
        return "CP932";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return "";
}

} // namespace

Utf8Conversion ConvertToUtf8(std::string_view bytes, TextEncoding from)
{
    Utf8Conversion result;
    iconv_t converter = iconv_open("UTF-8", IconvName(from));
    // iconv_open() gives (iconv_t)-1 when the system has no such converter.
    if (converter == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
        result.NoConverter = true;
        return result;
    }
    // iconv takes a char** for its input although it never writes there.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // A CP932 character of two bytes needs at most three in UTF-8, a UTF-16 unit at most three.
    std::string out(bytes.size() * 2 + 16, '\0');
    std::size_t used = 0;
    bool failed = false;
    while (inLeft > 0) {
        char* next = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t done = iconv(converter, &in, &inLeft, &next, &outLeft);
        used = static_cast<std::size_t>(next - out.data());
        if (done != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ: an invalid sequence; EINVAL: a character cut off by the end of the text.
        failed = true;
        break;
    }
    iconv_close(converter);
    if (failed) {
        result.BadOffset = static_cast<std::size_t>(in - bytes.data());
        return result;
    }
    out.resize(used);
    result.Text = std::move(out);
    result.Ok = true;
    return result;
}

#endif

} // namespace kermacf::platform
