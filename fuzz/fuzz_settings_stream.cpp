// SPDX-License-Identifier: MIT
// Fuzz target for the batch tool's reading of a settings file in pieces (UTF-8 as it is,
// Shift-JIS and UTF-16 decoded piece by piece), wherever the pieces end: what it reads through
// it reads as the whole text's reading does, and what it does not it leaves to that reading.
// - a streamed input is one the whole reading accepts, with the same note on how it was read;
// - its header, and its data rows read again block by block from the file and decoded on their
//   own as a thread reads them, are those of the whole decoded text, on the same lines.
// The first byte chooses the encoding named (as --encoding) and the size of the pieces.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "data_records.h"
#include "input_text.h"
#include "open_file.h"
#include "printable_text.h"
#include "row_blocks.h"
#include "settings_encoding.h"

namespace {

using namespace kermacf::batch;

[[noreturn]] void Fail(const char* what, std::string_view input, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\nfirst bytes of the input (%zu in all): \"%s\"\n", what,
                 detail.c_str(), input.size(), kermacf::PrintableText(input, 400).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    constexpr InputEncoding Encodings[] = {InputEncoding::Detect, InputEncoding::Utf8,
                                           InputEncoding::Cp932};
    const InputEncoding encoding = Encodings[data[0] % 3];
    const std::size_t pieceSize = 2 + data[0] / 3 % 32;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    // The bytes in a scratch file, as the tool keeps standard input; unbuffered, as there, so
    // that a disk too full to hold them is found here and not by the reading.
    std::FILE* file = kermacf::platform::CreateScratchFile();
    if (file == nullptr)
        return 0;
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (std::fwrite(input.data(), 1, input.size(), file) != input.size()) {
        std::fclose(file);
        return 0;
    }
    const SettingsSource source = SettingsSource::Scratch(file);
    const StreamedSettings streamed =
        StreamSettings(source, encoding, 2, "the input", kermacf::Language::English, pieceSize);
    if (streamed.End == StreamEnd::Failed)
        Fail("a readable input could not be streamed", input, streamed.Error);
    if (streamed.End == StreamEnd::Whole)
        return 0;

    const SettingsText whole = DecodeSettingsText(std::string(input), encoding, "the input");
    if (!whole.Ok)
        Fail("streamed an input that the whole reading refuses", input, whole.Error);
    if (streamed.Note != whole.Note || streamed.TakenAsShiftJis != whole.TakenAsShiftJis)
        Fail("the note differs from the whole reading's", input,
             "\"" + streamed.Note + "\" against \"" + whole.Note + "\"");
    SettingsScanner scan(2);
    static_cast<void>(scan.Feed(whole.Text, 0, true));
    if (scan.Failed())
        Fail("streamed an input whose whole text is damaged", input, whole.Text.substr(0, 200));
    const SettingsScanner& pieces = *streamed.Scanner;
    if (pieces.HasHeader() != scan.HasHeader() || pieces.HeaderText() != scan.HeaderText() ||
        pieces.HeaderLine() != scan.HeaderLine() || pieces.Separator() != scan.Separator())
        Fail("the header differs from the whole text's", input, pieces.HeaderText());

    const std::vector<CsvRecord> expected = kermacf::test::DataRecords(whole.Text);
    BlockTextReader reader(source, streamed.Decoding);
    std::size_t r = 0;
    std::string text;
    for (const RowBlock& block : streamed.Scanner->Blocks()) {
        if (!reader.Read(block, text))
            Fail("a block does not read again", input, std::to_string(block.Offset));
        CsvReader rows(text, {0, block.Line}, pieces.Separator());
        while (const std::optional<CsvRecord> record = rows.Next()) {
            if (IsBlankRecord(*record))
                continue;
            if (r == expected.size() || record->Fields != expected[r].Fields ||
                record->Line != expected[r].Line)
                Fail("a row read again differs from the whole text's", input,
                     "row " + std::to_string(r + 1) + " in \"" + text + "\"");
            ++r;
        }
        if (rows.Failed())
            Fail("a block read again is damaged", input, text);
    }
    if (r != expected.size())
        Fail("rows of the whole text are missing from the blocks", input,
             std::to_string(r) + " of " + std::to_string(expected.size()));
    return 0;
}
