// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "console_text.h"
#include "data_location.h"
#include "printable_text.h"
#include "version_report.h"

namespace kermacf {
namespace {

constexpr int ExitOk = 0;
constexpr int ExitUsageOrFile = 2;

#ifdef _WIN32
// The Windows edition is one folder: the programs, the coefficient file and the examples.
constexpr std::string_view Places =
    R"(It reads the coefficient file Att_coeff2023.dat from the working folder (a shortcut's
"Start in" folder); only when no file of that name is there, from the folder of kermacf.exe.
A file that is found but damaged, unreadable or not a regular file stops the start with a
message naming it; the next place is not tried. Started from inside a zip file, the program
finds no coefficient file: extract the whole zip to a folder first.)";
#else
constexpr std::string_view Places =
    R"(It reads the coefficient file Att_coeff2023.dat from the working directory; only when no file
of that name is there, from beside the program, then from ../share/kermacf relative to the
program. A file that is found but damaged, unreadable or not a regular file stops the start
with a message naming it; the next place is not tried. The menu entry starts the calculator in
its installed data folder, so that a stray copy elsewhere is never used.)";
#endif

std::string HelpText()
{
    return std::string(R"(Usage: kermacf [--language ja|en] [--help | --version]
Air kerma to absorbed dose conversion factors (water, soft tissue, skin) for one diagnostic
X-ray beam, in a window. Started without arguments, it opens the calculator in Japanese.

)") + std::string(Places) +
           R"(

Options:
  --language ja|en
              the language of the windows: ja (Japanese, the default) or en (English);
              KERMACF_LANGUAGE=en does the same, and the right-click menu (表示言語)
              switches while the program runs; nothing is stored
  -h, --help  show this help and exit
  --version   show the version, the code path of the calculation, the coefficient file that
              would be used from the current folder and its SHA-256, and exit, with a
              warning line when its numbers differ from the shipped table; the exit
              status is 2 when that file is missing or would be refused

For many settings at once, see kermacf-batch --help.
)";
}

// Writes to standard output through the console writer of the batch tool, so that a Japanese
// path shows as itself in a Windows console of any code page; a failed write (a full disk) is
// reported like a refused file.
int WriteAndExit(std::string_view text, int status)
{
    errno = 0;
    if (platform::WriteUtf8(stdout, text) && std::fflush(stdout) == 0)
        return status;
    const int error = errno;
    const std::string reason =
        error != 0 ? std::generic_category().message(error) : std::string("write error");
    (void)platform::WriteUtf8(stderr, "kermacf: cannot write to standard output: " + reason + "\n");
    return ExitUsageOrFile;
}

} // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string_view>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The value of --language is no option of its own ("--language --help" is refused
        // later as a language that does not exist, not answered as a request for help).
        if (argument == "--language") {
            ++i;
            continue;
        }
        if (argument == "--help" || argument == "-h")
            return WriteAndExit(HelpText(), ExitOk);
        if (argument == "--version") {
            const VersionReport report =
                MakeVersionReport("kermacf", std::nullopt, RunningExecutableDirectory());
            return WriteAndExit(report.Text, report.TableUsable ? ExitOk : ExitUsageOrFile);
        }
    }
    return std::nullopt;
}

namespace {

bool IsLanguage(std::string_view name)
{
    return name == "ja" || name == "en";
}

std::string UnknownLanguage(std::string_view where, std::string_view name)
{
    return "kermacf: " + std::string(where) + " names no language: " + QuotedText(name) +
           "; use ja (Japanese) or en (English)\n";
}

} // namespace

WindowArguments ReadWindowArguments(const std::vector<std::string_view>& arguments)
{
    WindowArguments read;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::optional<std::string_view> value;
        if (argument == "--language") {
            if (i + 1 == arguments.size()) {
                (void)platform::WriteUtf8(stderr, "kermacf: --language needs a language: ja "
                                                  "(Japanese) or en (English)\n");
                read.ExitStatus = ExitUsageOrFile;
                return read;
            }
            value = arguments[++i];
        } else if (argument.starts_with("--language=")) {
            value = argument.substr(std::string_view("--language=").size());
        } else {
            read.ExitStatus = RefuseArguments({argument});
            return read;
        }
        if (!IsLanguage(*value)) {
            (void)platform::WriteUtf8(stderr, UnknownLanguage("--language", *value));
            read.ExitStatus = ExitUsageOrFile;
            return read;
        }
        read.Language = std::string(*value);
    }
    return read;
}

std::optional<std::string> LanguageFromEnvironment()
{
    const char* value = std::getenv("KERMACF_LANGUAGE");
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    if (!IsLanguage(value)) {
        (void)platform::WriteUtf8(stderr, UnknownLanguage("KERMACF_LANGUAGE", value));
        return std::nullopt;
    }
    return std::string(value);
}

int RefuseArguments(const std::vector<std::string_view>& arguments)
{
    // Quoted as the batch tool quotes its arguments, control bytes written out, so that an
    // escape sequence typed by mistake is shown rather than sent to the terminal.
    std::string message = "kermacf: unknown argument " + QuotedText(arguments.front()) +
                          "\nTry 'kermacf --help' for the options.\n";
    (void)platform::WriteUtf8(stderr, message);
    return ExitUsageOrFile;
}

} // namespace kermacf
