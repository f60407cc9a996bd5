// SPDX-License-Identifier: MIT
#include "version_report.h"

#include <memory>
#include <system_error>

#include "code_path_report.h"
#include "data/coefficient_table.h"
#include "data/table_reader.h"
#include "data_location.h"
#include "path_text.h"
#include "program_version.h"
#include "sha256.h"
#include "shipped_table.h"

namespace kermacf {

VersionReport MakeVersionReport(std::string_view program,
                                const std::optional<std::filesystem::path>& explicitFile,
                                const std::filesystem::path& executableDirectory)
{
    VersionReport report;
    report.Text = std::string(program) + " " + std::string(ProgramVersion) + "\n";
    // The walk's code path decides the last bits of every result.
    report.Text += CodePathLine() + "\n";

    std::filesystem::path file;
    if (explicitFile) {
        file = *explicitFile;
    } else {
        const CoefficientFileChoice choice = ChooseCoefficientFile(executableDirectory);
        if (!choice.Found()) {
            report.Text +=
                "coefficient file: none (looked for " + SearchedPlacesText(choice) + ")\n";
            return report;
        }
        file = choice.File;
    }
    std::error_code ec;
    const std::filesystem::path shown = std::filesystem::absolute(file, ec);
    report.Text += "coefficient file: " + PathToUtf8(ec ? file : shown) + "\n";

    // The digest comes from the same pass that reads the numbers; for a file that is refused,
    // the digest of its bytes (when they can be read at all) still tells which file it was.
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult loaded = LoadCoefficientTable(*table, file);
    if (loaded.Ok) {
        report.Text += "SHA-256: " + loaded.Source.Sha256 + "\n";
        TableSource source = loaded.Source;
        source.DiffersFromShipped = !MatchesShippedTable(*table);
        if (source.DiffersFromShipped)
            report.Text += ForeignTableWarning(source) + "\n";
        report.TableUsable = true;
        return report;
    }
    // A file too large to be a table is not read for its digest either, and one that turns out
    // to hold more than it reported (a /proc file reports 0) is read only up to the same limit
    // and refused as too large.
    TableLoadError refusal = loaded.Error;
    if (refusal.Fault != TableFault::TooLarge) {
        const FileDigest digest = Sha256OfFile(file, MaxCoefficientFileBytes);
        if (digest.Ok) {
            report.Text += "SHA-256: " + digest.Hex + "\n";
        } else if (digest.BeyondLimit) {
            std::error_code sizeError;
            const std::uintmax_t reported = std::filesystem::file_size(file, sizeError);
            refusal = BeyondLimitError(sizeError ? 0 : reported);
        }
    }
    report.Text += "refused: " + Describe(refusal, ec ? file : shown) + "\n";
    return report;
}

} // namespace kermacf
