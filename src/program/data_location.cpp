// SPDX-License-Identifier: MIT
#include "data_location.h"

#include <algorithm>
#include <cwctype>
#include <string_view>
#include <system_error>

#include "data/table_reader.h"
#include "path_text.h"
#include "program_folder.h"
#include "regular_file.h"

#ifndef KERMACF_DATA_DIR_FROM_BIN
#define KERMACF_DATA_DIR_FROM_BIN "../share/kermacf"
#endif

namespace kermacf {
namespace {

// A path as the system compares names: on Windows without regard to the case of letters.
std::filesystem::path::string_type Comparable(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::filesystem::path::string_type text = (ec ? path : absolute).lexically_normal().native();
#ifdef _WIN32
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
#endif
    return text;
}

bool SamePlace(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return (std::filesystem::equivalent(a, b, ec) && !ec) || Comparable(a) == Comparable(b);
}

// Adds a place unless it is one already listed (the working directory is often the program's).
void AddPlace(std::vector<std::filesystem::path>& places, std::filesystem::path place)
{
    for (const std::filesystem::path& known : places)
        if (SamePlace(known, place))
            return;
    places.push_back(std::move(place));
}

bool EndsWithZip(std::string_view name)
{
    constexpr std::string_view Zip = ".zip";
    // A name before the extension.
    if (name.size() <= Zip.size())
        return false;
    const std::string_view end = name.substr(name.size() - Zip.size());
    return std::equal(end.begin(), end.end(), Zip.begin(), [](char c, char z) {
        return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == z;
    });
}

} // namespace

std::vector<std::filesystem::path>
CoefficientFileCandidates(const std::filesystem::path& executableDirectory)
{
    std::vector<std::filesystem::path> candidates{CoefficientFileName};
    if (!executableDirectory.empty()) {
        AddPlace(candidates, executableDirectory / CoefficientFileName);
#ifndef _WIN32
        // The Windows edition is one folder, programs and table together; only a Linux install
        // has a data folder of its own beside bin/.
        AddPlace(candidates, (executableDirectory / KERMACF_DATA_DIR_FROM_BIN / CoefficientFileName)
                                 .lexically_normal());
#endif
    }
    return candidates;
}

bool RunsFromInsideZip(const std::filesystem::path& programFolder)
{
    for (const std::filesystem::path& part : programFolder) {
        const std::string name = PathToUtf8(part);
        // Temp<N>_<name of the zip>.zip
        std::size_t digits = 4;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
            ++digits;
        if (name.rfind("Temp", 0) == 0 && digits > 4 && digits < name.size() &&
            name[digits] == '_' && EndsWithZip(name.substr(digits + 1)))
            return true;
    }
    return false;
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
    for (const std::filesystem::path& place : choice.Searched) {
        // Whole, as the window's message shows them: the bare name of the working directory's
        // place says nothing of where that was.
        std::error_code ec;
        std::filesystem::path shown = std::filesystem::absolute(place, ec);
        if (ec)
            shown = place;
        places += (places.empty() ? "" : ", ") + PathToUtf8(shown.make_preferred());
    }
    return places;
}

} // namespace kermacf
