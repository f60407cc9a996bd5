// SPDX-License-Identifier: MIT
// The calculator: the main window's load step reads the coefficient table from its fixed places,
// then the window is shown and the program runs until it is closed. --help and --version are
// answered first, without a window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>

#include "code_path_report.h"
#include "command_line.h"
#include "console_text.h"
#include "data_location.h"
#include "error_text.h"
#include "look/look.h"
#include "system_message.h"
#include "text/language.h"
#include "windows/form1.h"

int main(int argc, char** argv)
{
    // The system's error words in UTF-8 in every message (on Windows, not the ANSI code page's).
    kermacf::UseErrorTextSource(kermacf::platform::SystemMessage);
    // On Windows a windowed program: --help and --version are written to the command prompt's
    // console.
    if (argc > 1)
        kermacf::platform::UseParentConsole();
    if (const std::string warning = kermacf::CodePathWarning(); !warning.empty())
        static_cast<void>(kermacf::platform::WriteUtf8(stderr, "kermacf: " + warning + "\n"));
    if (const auto status =
            kermacf::AnswerCommandLine(std::vector<std::string_view>(argv + 1, argv + argc)))
        return *status;

    QApplication app(argc, argv);
    // The toolkit has taken its own options (such as -platform) out of argv.
    const kermacf::WindowArguments window =
        kermacf::ReadWindowArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (window.ExitStatus)
        return *window.ExitStatus;
    kermacf::PrepareApplicationLook();
    // Japanese unless --language or KERMACF_LANGUAGE asks for English (the option wins).
    const std::optional<std::string> language =
        window.Language ? window.Language : kermacf::LanguageFromEnvironment();
    if (language == "en")
        kermacf::SetLanguage(kermacf::Language::English);

    // The working directory first, then beside the program, then its installed data folder.
    // The folder comes from the system in its own path form (wide on Windows), not through a
    // narrow string.
    const auto places = kermacf::CoefficientFileCandidates(kermacf::RunningExecutableDirectory());

    kermacf::Form1 form1;
    if (!form1.Load(places))
        return EXIT_FAILURE;
    form1.ShowCentred();
    return QApplication::exec();
}
