// SPDX-License-Identifier: MIT
#include "table_lookup.h"

#include <system_error>
#include <vector>

#include "data/data_location.h"
#include "data/table_reader.h"

namespace kermacf::batch {
namespace {

std::string Load(CoefficientTable& table, const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return "the coefficient file " + file.string() + " is a directory";
    const TableLoadResult result = LoadCoefficientTable(table, file);
    return result.Ok ? std::string{} : Describe(result.Error, file);
}

} // namespace

std::string LoadTable(CoefficientTable& table,
                      const std::optional<std::filesystem::path>& explicitFile,
                      const std::filesystem::path& executableDirectory)
{
    if (explicitFile)
        return Load(table, *explicitFile);
    const std::vector<std::filesystem::path> candidates =
        CoefficientFileCandidates(executableDirectory);
    std::string places;
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return Load(table, candidate);
        places += (places.empty() ? "" : ", ") + candidate.string();
    }
    return std::string("the coefficient file ") + CoefficientFileName +
           " was not found (looked for " + places + "); name one with --table FILE";
}

} // namespace kermacf::batch
