// SPDX-License-Identifier: MIT
#include "table_lookup.h"

#include <system_error>

#include "data_location.h"
#include "shipped_table.h"

namespace kermacf::batch {
namespace {

TableLookup Load(CoefficientTable& table, const std::filesystem::path& file, Language words)
{
    // Named in full, so that a file found in the working directory is not mistaken for another.
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::absolute(file, ec);
    if (ec)
        shown = file;
    TableLoadResult result = LoadCoefficientTable(table, file);
    if (!result.Ok)
        return {false, DescribeTableRefusal(result.Error, shown, words), {}};
    result.Source.File = shown;
    result.Source.DiffersFromShipped = !MatchesShippedTable(table);
    return {true, {}, result.Source};
}

} // namespace

TableLookup LoadTable(CoefficientTable& table,
                      const std::optional<std::filesystem::path>& explicitFile,
                      const std::filesystem::path& executableDirectory, Language words)
{
    if (explicitFile)
        return Load(table, *explicitFile, words);
    const CoefficientFileChoice choice = ChooseCoefficientFile(executableDirectory);
    if (choice.Found())
        return Load(table, choice.File, words);
    std::string error = Say(words, Message::CoefficientFileNotFound,
                            {CoefficientFileName, SearchedPlacesText(choice)});
    if (RunsFromInsideZip(executableDirectory))
        error += Say(words, Message::StartedInsideZip);
    return {false, error, {}};
}

} // namespace kermacf::batch
