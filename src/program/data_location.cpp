// SPDX-License-Identifier: MIT
#include "data_location.h"

#include <system_error>

#include "data/table_reader.h"
#include "path_text.h"
#include "program_folder.h"
#include "regular_file.h"

#ifndef KERMACF_DATA_DIR_FROM_BIN
#define KERMACF_DATA_DIR_FROM_BIN "../share/kermacf"
#endif

namespace kermacf {

std::vector<std::filesystem::path>
CoefficientFileCandidates(const std::filesystem::path& executableDirectory)
{
    std::vector<std::filesystem::path> candidates{CoefficientFileName};
    if (!executableDirectory.empty()) {
        candidates.push_back(executableDirectory / CoefficientFileName);
        candidates.push_back((executableDirectory / KERMACF_DATA_DIR_FROM_BIN / CoefficientFileName)
                                 .lexically_normal());
    }
    return candidates;
}

std::filesystem::path RunningExecutableDirectory()
{
    return platform::ProgramFolder();
}

CoefficientFileChoice ChooseCoefficientFile(std::span<const std::filesystem::path> places)
{
    CoefficientFileChoice choice;
    for (const std::filesystem::path& place : places) {
        choice.Searched.push_back(place);
        if (CheckPath(place).Kind != PathKind::Missing) {
            choice.File = place;
            break;
        }
    }
    return choice;
}

CoefficientFileChoice ChooseCoefficientFile(const std::filesystem::path& executableDirectory)
{
    return ChooseCoefficientFile(CoefficientFileCandidates(executableDirectory));
}

std::string SearchedPlacesText(const CoefficientFileChoice& choice)
{
    std::string places;
    for (const std::filesystem::path& place : choice.Searched)
        places += (places.empty() ? "" : ", ") + PathToUtf8(place);
    return places;
}

} // namespace kermacf
