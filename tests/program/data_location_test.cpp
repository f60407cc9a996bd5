// SPDX-License-Identifier: MIT
// Which coefficient file is used: only a place where nothing has the file's name moves the search
// on; whatever stands there (a damaged file, a folder, a link to nothing) is chosen, so that it is
// refused with its own fault rather than silently passed over.
#include "data_location.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/table_reader.h"
#include "path_text.h"
#include "regular_file.h"
#include "scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kermacf {
namespace {

class CoefficientPlaces : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(scratch_.Path() / "first");
        std::filesystem::create_directories(scratch_.Path() / "second");
        std::ofstream(Second(), std::ios::binary) << "a table";
    }

    std::filesystem::path First() const { return scratch_.Path() / "first" / CoefficientFileName; }
    std::filesystem::path Second() const
    {
        return scratch_.Path() / "second" / CoefficientFileName;
    }
    CoefficientFileChoice Choose() const
    {
        const std::vector<std::filesystem::path> places{First(), Second()};
        return ChooseCoefficientFile(places);
    }

    const test::ScratchFolder scratch_{"places"};
};

TEST_F(CoefficientPlaces, NothingInTheFirstPlaceMovesTheSearchOn)
{
    const CoefficientFileChoice choice = Choose();
    EXPECT_EQ(choice.File, Second());
    EXPECT_EQ(choice.Searched, (std::vector{First(), Second()}));
}

TEST_F(CoefficientPlaces, AnythingStandingInTheFirstPlaceIsChosen)
{
    const std::pair<const char*, void (*)(const std::filesystem::path&)> kinds[] = {
        {"an empty file", [](const std::filesystem::path& p) { std::ofstream{p}; }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
#ifndef _WIN32 // no FIFOs on Windows, and wine makes no symbolic links
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"a link to nothing",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("nowhere", p); }},
        {"a link loop",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink(p, p); }},
#endif
    };
    for (const auto& [name, make] : kinds) {
        make(First());
        const CoefficientFileChoice choice = Choose();
        EXPECT_EQ(choice.File, First()) << name;
        EXPECT_EQ(choice.Searched, std::vector{First()}) << name;
        std::filesystem::remove_all(First());
    }
}

TEST_F(CoefficientPlaces, NothingAnywhereIsNotFoundAfterLookingEverywhere)
{
    std::filesystem::remove(Second());
    const CoefficientFileChoice choice = Choose();
    EXPECT_FALSE(choice.Found());
    EXPECT_EQ(choice.Searched, (std::vector{First(), Second()}));
}

TEST_F(CoefficientPlaces, APathThroughAFileCountsAsNothingThere)
{
    // The installed data folder computed from a program folder that is not one (ENOTDIR).
    const std::vector<std::filesystem::path> places{Second() / CoefficientFileName, Second()};
    EXPECT_EQ(ChooseCoefficientFile(places).File, Second());
}

TEST(CoefficientFileCandidates, AreTheWorkingDirectoryThenBesideTheProgramThenItsDataFolder)
{
    const std::filesystem::path program = std::filesystem::path("/opt/k/bin").make_preferred();
    const std::vector<std::filesystem::path> places = CoefficientFileCandidates(program);
    EXPECT_EQ(places[0], std::filesystem::path(CoefficientFileName));
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[1], program / CoefficientFileName);
#ifdef _WIN32
    // One folder holds the Windows edition: no data folder of a Linux install is searched.
    EXPECT_EQ(places.size(), 2u);
#else
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[2].filename(), std::filesystem::path(CoefficientFileName));
    EXPECT_EQ(places[2].parent_path().filename(), "kermacf");
#endif
}

TEST(CoefficientFileCandidates, ListTheWorkingDirectoryOnceWhenItIsTheProgramsFolder)
{
    // Started from its own folder (a double-click in Explorer), nothing is there to be found.
    const std::filesystem::path current = std::filesystem::current_path();
    const std::vector<std::filesystem::path> places = CoefficientFileCandidates(current);
    EXPECT_EQ(places.front(), std::filesystem::path(CoefficientFileName));
    for (std::size_t k = 1; k < places.size(); ++k)
        EXPECT_NE(places[k], current / CoefficientFileName) << k;
    // Also when the system spells the folder with a trailing separator.
    EXPECT_EQ(CoefficientFileCandidates(current / "").size(), places.size());
}

TEST(RunsFromInsideZip, TellsExplorersFolderOfAZipFromAnyOther)
{
    const struct
    {
        const char* folder;
        bool insideZip;
    } cases[] = {
        {"C:/Users/山田/AppData/Local/Temp/Temp1_kermacf-1.0-win64.zip/kermacf-1.0-win64", true},
        {"C:/Users/x/AppData/Local/Temp/Temp12_KERMACF.ZIP", true},
        {"C:/Users/山田/Downloads/kermacf-1.0-win64", false},
        {"C:/Users/x/Temp1_notes/kermacf", false},
        {"D:/Temp_old.zip/kermacf", false},
        {"/home/x/Temp1_.zip", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunsFromInsideZip(PathFromUtf8(c.folder)), c.insideZip) << c.folder;
}

TEST(CheckPath, TellsARegularFileFromNothingAndFromWhatCannotBeReadAsOne)
{
#ifndef _WIN32
    EXPECT_EQ(CheckPath("/proc/self/mem").Kind, PathKind::RegularFile);
    EXPECT_EQ(CheckPath("/dev/null").Kind, PathKind::NotRegular);
#endif
    EXPECT_EQ(CheckPath("/nonexistent/kermacf").Kind, PathKind::Missing);
    EXPECT_EQ(CheckPath(std::filesystem::temp_directory_path()).Kind, PathKind::NotRegular);
}

} // namespace
} // namespace kermacf
