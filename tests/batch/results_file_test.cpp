// SPDX-License-Identifier: MIT
// How the tool meets a person: --output writes a whole file or none, a start with nothing to read
// at a terminal explains itself in the user's language, and a header in the wrong shape says
// what is wrong with it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_runs.h"
#include "path_text.h"
#include "result_file.h"

#ifndef _WIN32
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kermacf::batch::test {
namespace {

const std::string Header = "room,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n";

std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ResultsFileTest, OutputHoldsWhatStandardOutputWouldAndNothingElse)
{
    const std::string input = Header + "A,12,2.5,1,0,75,1\nB,12,2.5,1,0,2,1\n";
    const ProgramRun piped = RunBatch({"--bom"}, input);
    ASSERT_EQ(piped.ExitStatus, 1) << piped.Err;

    const std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile("results-place", "")).replace_filename("results");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "results.csv";
    for (const char* option : {"-o", "--output"}) {
        const ProgramRun run = RunBatch({"--bom", option, file.string()}, input);
        EXPECT_EQ(run.ExitStatus, 1) << option << ": " << run.Err;
        EXPECT_EQ(run.Out, "") << option;
        EXPECT_EQ(Contents(file), piped.Out) << option;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"results.csv"}) << option;
    }
    const ProgramRun joined = RunBatch({"--output=" + file.string()}, input);
    EXPECT_EQ(joined.ExitStatus, 1) << joined.Err;
    EXPECT_EQ(Contents(file), RunBatch({}, input).Out);
    // - is standard output, as it is standard input for the settings.
    EXPECT_EQ(RunBatch({"--bom", "-o", "-"}, input).Out, piped.Out);
}

TEST(ResultsFileTest, AFailedRunKeepsTheEarlierFileAndLeavesNoPartialOne)
{
    const std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile("kept-place", "")).replace_filename("kept");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "factors.csv";
    const struct
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        const char* messagePart;
    } cases[] = {
        {"a header without the columns", {}, "room,tube_voltage_kv\nA,70\n", "lacks the column"},
        {"damaged quoting", {}, Header + "\"A,12,2.5,1,0,75,1\n", "never closed"},
        {"a missing coefficient file",
         {"--table", (folder / "none.dat").string()},
         Header + "A,12,2.5,1,0,75,1\n",
         "none.dat"},
    };
    for (const auto& c : cases) {
        {
            std::ofstream(file, std::ios::binary) << "the earlier results\n";
        }
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", file.string()});
        const ProgramRun run = RunBatch(arguments, c.input);
        EXPECT_EQ(run.ExitStatus, 2) << c.name;
        EXPECT_NE(run.Err.find(c.messagePart), std::string::npos) << c.name << ": " << run.Err;
        EXPECT_EQ(Contents(file), "the earlier results\n") << c.name;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"factors.csv"}) << c.name;
    }
    // Where no file can be made, the run says so before computing anything.
    const std::string nowhere = (folder / "no such folder" / "factors.csv").string();
    const ProgramRun missingFolder = RunBatch({"-o", nowhere}, Header + "A,12,2.5,1,0,75,1\n");
    EXPECT_EQ(missingFolder.ExitStatus, 2);
    EXPECT_NE(missingFolder.Err.find("cannot create the results file"), std::string::npos)
        << missingFolder.Err;
    const ProgramRun folderNamed = RunBatch({"-o", folder.string()}, Header);
    EXPECT_EQ(folderNamed.ExitStatus, 2);
    EXPECT_NE(folderNamed.Err.find("it is a folder"), std::string::npos) << folderNamed.Err;
}

// A fresh, empty folder in the scratch area.
std::filesystem::path EmptyFolder(const std::string& name)
{
    std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile(name + "-place", "")).replace_filename(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ResultsFileTest, AnOutputThatIsTheSettingsFileIsRefusedAndNothingWritten)
{
    const std::filesystem::path folder = EmptyFolder("same-file");
    const std::filesystem::path settings = folder / "s.csv";
    const std::string text = Header + "A,12,2.5,1,0,75,1\n";
    const struct
    {
        const char* name;
        std::filesystem::path output; // created as a hard link or a symbolic one when not settings
        bool symbolic;
    } cases[] = {
        {"the same name", settings, false},
        {"another way to the same name", folder / "." / "s.csv", false},
        {"a hard link", folder / "hard.csv", false},
        {"a symbolic link", folder / "soft.csv", true},
    };
    for (const auto& c : cases) {
        {
            std::ofstream(settings, std::ios::binary) << text;
        }
        std::error_code ec;
        if (c.output.filename() != "s.csv") {
            std::filesystem::remove(c.output, ec);
            if (c.symbolic)
                std::filesystem::create_symlink("s.csv", c.output, ec);
            else
                std::filesystem::create_hard_link(settings, c.output, ec);
            if (ec)
                GTEST_SKIP() << c.name << ": no link here: " << ec.message();
        }
        const ProgramRun run = RunBatch({"-o", c.output.string(), settings.string()});
        EXPECT_EQ(run.ExitStatus, 2) << c.name << ": " << run.Err;
        EXPECT_NE(run.Err.find("is the settings file " + settings.string() + " itself"),
                  std::string::npos)
            << c.name << ": " << run.Err;
        EXPECT_NE(run.Err.find("name another file for --output"), std::string::npos) << run.Err;
        EXPECT_EQ(Contents(settings), text) << c.name;
        EXPECT_EQ(run.Out, "") << c.name;
        std::filesystem::remove(c.output, ec);
    }
    // Another file of the same text is no reason to refuse.
    {
        std::ofstream(settings, std::ios::binary) << text;
    }
    const std::filesystem::path copy = folder / "copy.csv";
    std::filesystem::copy_file(settings, copy);
    EXPECT_EQ(RunBatch({"-o", copy.string(), settings.string()}).ExitStatus, 0);
    EXPECT_EQ(Contents(settings), text);
}

TEST(ResultsFileTest, ALongNameThatTheFolderTakesTakesTheResults)
{
    // 249 bytes, which a shell's > creates; its temporary name must stay within the 255 bytes of
    // the file system however long its ending.
    const std::filesystem::path folder = EmptyFolder("long-name");
    const std::string input = Header + "A,12,2.5,1,0,75,1\n";
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        {"ASCII", std::string(245, 'a') + ".csv"},
#ifndef _WIN32 // the limit counts bytes here, UTF-16 units on Windows
        {"Japanese",
         [] {
             std::string name;
             for (int k = 0; k < 83; ++k)
                 name += "\xE9\x83\xA8"; // 部, 3 bytes: 249 in all
             return name;
         }()},
#endif
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = folder / PathFromUtf8(c.file);
        {
            std::ofstream(file, std::ios::binary) << "earlier\n";
        }
        ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
        const ProgramRun run = RunBatch({"-o", file.string()}, input);
        EXPECT_EQ(run.ExitStatus, 0) << c.name << ": " << run.Err;
        EXPECT_EQ(Contents(file), RunBatch({}, input).Out) << c.name;
        EXPECT_EQ(FolderEntries(folder).size(), 1u) << c.name;
        std::filesystem::remove(file);
    }
}

TEST(ResultsFileTest, ATemporaryNameIsCutBetweenCharactersToItsLimit)
{
    const struct
    {
        const char* name;
        std::string file;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"short enough", "a.csv", 255, "a.csv.1.partial"},
        {"exactly at the limit", "abcde", 15, "abcde.1.partial"},
        {"cut", "abcdefgh", 14, "abcd.1.partial"},
#ifndef _WIN32
        {"cut before a character's last bytes", "\xE9\x83\xA8\xE9\x83\xA8", 14,
         "\xE9\x83\xA8.1.partial"},
#endif
        {"nothing left of the name", "abc", 5, ".1.partial"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathToUtf8(TemporaryNameFor(PathFromUtf8(c.file), ".1.partial", c.limit)),
                  c.expected)
            << c.name;
}

#ifndef _WIN32
TEST(ResultsFileTest, TheReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsRefused)
{
    const std::filesystem::path folder = EmptyFolder("permissions");
    const std::filesystem::path file = folder / "factors.csv";
    const std::string input = Header + "A,12,2.5,1,0,75,1\n";
    const struct
    {
        const char* name;
        ::mode_t mode;
        bool refused;
    } cases[] = {
        {"private", 0600, false},
        {"shared with the group", 0640, false},
        {"executable", 0755, false},
        {"read-only", 0444, true},
        {"read-only to its owner", 0400, true},
    };
    for (const auto& c : cases) {
        {
            std::ofstream(file, std::ios::binary) << "earlier\n";
        }
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const ProgramRun run = RunBatch({"-o", file.string()}, input);
        struct stat status
        {
        };
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777U, c.mode) << c.name;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"factors.csv"}) << c.name;
        if (c.refused) {
            EXPECT_EQ(run.ExitStatus, 2) << c.name;
            EXPECT_NE(run.Err.find("the file is read-only; make it writable or name another file"),
                      std::string::npos)
                << c.name << ": " << run.Err;
            EXPECT_EQ(Contents(file), "earlier\n") << c.name;
        } else {
            EXPECT_EQ(run.ExitStatus, 0) << c.name << ": " << run.Err;
            EXPECT_EQ(Contents(file), RunBatch({}, input).Out) << c.name;
        }
        ::chmod(file.c_str(), 0600);
        std::filesystem::remove(file);
    }
}

TEST(ResultsFileTest, StandardInputThatIsTheOutputIsRefused)
{
    const std::filesystem::path settings = EmptyFolder("same-input") / "s.csv";
    const std::string text = Header + "A,12,2.5,1,0,75,1\n";
    {
        std::ofstream(settings, std::ios::binary) << text;
    }
    const std::string command = std::string(KERMACF_BATCH_PROGRAM) + " -o '" + settings.string() +
                                "' < '" + settings.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Contents(settings), text);
}

// Starts the program on `settings` writing to `output`, with the default action for the signals
// whatever the test was started with; its process ID.
::pid_t StartBatch(const std::filesystem::path& settings, const std::filesystem::path& output)
{
    const ::pid_t child = ::fork();
    if (child == 0) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        const std::string program = KERMACF_BATCH_PROGRAM;
        ::execl(program.c_str(), program.c_str(), "--jobs", "1", "-o", output.c_str(),
                settings.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

TEST(ResultsFileTest, AnInterruptedRunRemovesItsTemporaryFileAndKeepsTheEarlierOne)
{
    const std::filesystem::path folder = EmptyFolder("interrupted");
    const std::filesystem::path settings = folder.parent_path() / "interrupted-settings.csv";
    {
        std::ofstream out(settings, std::ios::binary);
        out << Header;
        for (int row = 0; row < 400000; ++row)
            out << "R" << row << ",12,2.5," << row % 7 << ",0," << 40 + row % 100 << ",1\n";
    }
    const std::filesystem::path file = folder / "factors.csv";
    const struct
    {
        const char* name;
        int signal;
    } cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        {
            std::ofstream(file, std::ios::binary) << "earlier\n";
        }
        const ::pid_t child = StartBatch(settings, file);
        ASSERT_GT(child, 0);
        // Signalled once its temporary file holds some results.
        bool started = false;
        for (int wait = 0; wait < 3000 && !started; ++wait) {
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                started = started || (entry.path().extension() == ".partial" &&
                                      std::filesystem::file_size(entry.path()) > 0);
            if (!started)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(started) << c.name;
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"factors.csv"}) << c.name;
        EXPECT_EQ(Contents(file), "earlier\n") << c.name;
    }
}

TEST(ResultsFileTest, TheResultsReachTheDiskBeforeTheRenameAndTheFolderAfterIt)
{
    // The order of the calls as strace records them: fsync of the file, the rename, fsync of
    // the folder.
    if (std::system("strace -V > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    const std::filesystem::path folder = EmptyFolder("synced");
    const std::string settings = WriteScratchFile("synced.csv", Header + "A,12,2.5,1,0,75,1\n");
    const std::filesystem::path log = folder.parent_path() / "synced.strace";
    const std::string command =
        "strace -f -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o '" + log.string() +
        "' " + KERMACF_BATCH_PROGRAM + " -o '" + (folder / "factors.csv").string() + "' '" +
        settings + "'";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "strace cannot trace here";
    const std::string calls = Contents(log);
    const std::size_t rename = calls.find("rename");
    ASSERT_NE(rename, std::string::npos) << calls;
    EXPECT_NE(calls.rfind("sync(", rename), std::string::npos) << calls;
    EXPECT_NE(calls.find("sync(", rename), std::string::npos) << calls;
}

TEST(ResultsFileTest, ADeviceIsWrittenAsItIsAndALinkKept)
{
    // /dev/null cannot be replaced by a file; the link keeps leading to the file it named.
    const std::string input = Header + "A,12,2.5,1,0,75,1\n";
    const ProgramRun toNull = RunBatch({"-o", "/dev/null"}, input);
    EXPECT_EQ(toNull.ExitStatus, 0) << toNull.Err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    const ProgramRun full = RunBatch({"-o", "/dev/full"}, input);
    EXPECT_EQ(full.ExitStatus, 2);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    const std::filesystem::path target = WriteScratchFile("linked-results.csv", "old\n");
    const std::filesystem::path link = target.parent_path() / "link-to-results.csv";
    std::filesystem::create_symlink(target.filename(), link);
    const ProgramRun run = RunBatch({"-o", link.string()}, input);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Contents(target), RunBatch({}, input).Out);
}

// The descriptors this process holds open.
std::size_t OpenDescriptors()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(ResultsFileTest, ALastWriteThatFailsClosesTheTemporaryFileBeforeItIsRemoved)
{
    // The last buffered bytes are refused when the file is closed (the file-size limit stands in
    // for a full disk). The temporary file must be closed before it is removed: Windows removes no
    // file that is still open, and it would stay beside the results.
    const std::filesystem::path folder =
        std::filesystem::path(WriteScratchFile("closed-place", "")).replace_filename("closed");
    std::filesystem::create_directories(folder);
    const std::size_t before = OpenDescriptors();
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{100, limit.rlim_max};
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::optional<std::string> failure;
    {
        ResultFile file(folder / "results.csv");
        ASSERT_EQ(file.Open(), std::nullopt);
        const std::string text(500, 'x');
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.Stream()), text.size());
        failure = file.Commit();
        EXPECT_EQ(OpenDescriptors(), before);
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signal);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("File too large"), std::string::npos) << *failure;
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{});
}

TEST(StartWithoutSettingsTest, ATerminalAtStandardInputGetsTheUsageInTheUsersLanguage)
{
    const struct
    {
        const char* environment;
        const char* part;
    } cases[] = {
        {"LANG=C.UTF-8 LC_ALL= LC_MESSAGES=", "no settings file named"},
        {"LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES=", "設定ファイル (CSV) が指定されていません"},
        {"LANG=C LC_ALL=ja_JP.UTF-8", "設定ファイル (CSV) が指定されていません"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunBatchOnTerminal({"--digits", "3"}, c.environment);
        EXPECT_EQ(run.ExitStatus, 2) << c.environment;
        EXPECT_NE(run.Out.find(c.part), std::string::npos) << c.environment << ": " << run.Out;
        EXPECT_NE(run.Out.find("kermacf-batch --help"), std::string::npos) << run.Out;
    }
    // A file named, or - for standard input, is read as asked.
    const std::string settings = WriteScratchFile("at-terminal.csv", Header);
    EXPECT_EQ(RunBatchOnTerminal({settings}, "LANG=C").ExitStatus, 0);
}
#endif

TEST(HeaderHintTest, AHeaderInTheWrongShapeSaysWhatIsWrong)
{
    const struct
    {
        const char* name;
        std::string header;
        const char* hint;
    } cases[] = {
        // Tab-separated text is read as such; tabs among commas are a mixture.
        {"tabs and commas", "room\ttarget_angle_deg,inherent_filter_mm_al\ttube_voltage_kv\n",
         "the header row mixes tabs and commas"},
        {"semicolons", "room;target_angle_deg;tube_voltage_kv\n",
         "the separator is a comma, not a semicolon"},
        {"capitals",
         "room,Target_Angle_Deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
         "tube_voltage_kv,rectification\n",
         "names are lower case ('Target_Angle_Deg' is read as a label"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunBatch({}, c.header);
        EXPECT_EQ(run.ExitStatus, 2) << c.name;
        EXPECT_NE(run.Err.find(c.hint), std::string::npos) << c.name << ": " << run.Err;
    }
    // A label that holds a semicolon is no hint of anything.
    const ProgramRun plain = RunBatch({}, "note;x,tube_voltage_kv\n");
    EXPECT_EQ(plain.Err.find("separator"), std::string::npos) << plain.Err;
}

} // namespace
} // namespace kermacf::batch::test
