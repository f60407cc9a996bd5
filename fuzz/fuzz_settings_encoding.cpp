// SPDX-License-Identifier: MIT
// Fuzz target for the batch tool's reading of a settings file's bytes as UTF-8 text (UTF-8,
// Shift-JIS through the system's converter, UTF-16 by its byte order mark), in every mode:
// - what is accepted is valid UTF-8, and a valid UTF-8 text without a UTF-16 mark is taken
//   unchanged;
// - what is refused names a line and a byte that lie within the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "printable_text.h"
#include "settings_encoding.h"

namespace {

using kermacf::batch::DecodeSettingsText;
using kermacf::batch::FirstInvalidUtf8;
using kermacf::batch::InputEncoding;
using kermacf::batch::SettingsText;

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\nfirst bytes of the input (%zu in all): \"%s\"\n", what,
                 detail.c_str(), text.size(), kermacf::PrintableText(text, 400).c_str());
    std::abort();
}

// The number after `word` in the message, or -1.
long NumberAfter(const std::string& message, std::string_view word)
{
    const std::size_t at = message.find(word);
    if (at == std::string::npos)
        return -1;
    return std::strtol(message.c_str() + at + word.size(), nullptr, 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool utf16Mark = input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF";
    for (const InputEncoding encoding :
         {InputEncoding::Detect, InputEncoding::Utf8, InputEncoding::Cp932}) {
        const SettingsText read = DecodeSettingsText(std::string(input), encoding, "the input");
        if (read.Ok) {
            if (FirstInvalidUtf8(read.Text) != read.Text.size())
                Fail("accepted text is not UTF-8", input, read.Text.substr(0, 200));
            if (encoding != InputEncoding::Cp932 && !utf16Mark &&
                FirstInvalidUtf8(input) == input.size() && read.Note.empty() && read.Text != input)
                Fail("valid UTF-8 was changed", input, read.Text.substr(0, 200));
            continue;
        }
        const long line = NumberAfter(read.Error, "line ");
        const long byte = NumberAfter(read.Error, ", byte ");
        if (read.Error.find("byte order mark") != std::string::npos ||
            read.Error.find("no converter") != std::string::npos)
            continue;
        if (line < 1 || byte < 1 || static_cast<std::size_t>(byte) > size + 1 ||
            static_cast<std::size_t>(line) > size + 1)
            Fail("a refusal without a position in the input", input, read.Error);
    }
    return 0;
}
