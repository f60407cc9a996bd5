// SPDX-License-Identifier: MIT
// The command line and the standard streams of a console program, in UTF-8 on every system.
// On Windows the narrow argv is in the ANSI code page (a Japanese folder name may arrive as "?"),
// the standard streams translate line ends, and a console shows bytes in its own code page: the
// wide command line is read instead, the streams are made binary, and text for a console window
// is handed to it in wide characters.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kermacf::platform {

// The arguments after the program name, each in UTF-8.
[[nodiscard]] std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes standard input and output byte streams: a CSV written to a file or a pipe has the same
// bytes (LF line ends) on Windows as on Linux, and no input byte is taken as an end of file.
void UseBinaryStandardStreams();

// For a windowed program given arguments (--help, --version): on Windows it has no console of its
// own, so its standard output and error go to the console of the command prompt that started it,
// unless they were redirected. Does nothing elsewhere.
void UseParentConsole();

// Writes UTF-8 text to a standard stream; a Windows console window gets it in wide characters.
// Returns false when the stream has failed (a full disk, a closed pipe), now or before.
[[nodiscard]] bool WriteUtf8(std::FILE* stream, std::string_view text);

// True when standard input is a terminal (a console window on Windows) rather than a file or a
// pipe: a person, not a CSV, is at the other end.
[[nodiscard]] bool StandardInputIsTerminal();

// True when the user's interface language is Japanese: Windows' display language; elsewhere the
// first of LC_ALL, LC_MESSAGES and LANG that is set.
[[nodiscard]] bool UserLanguageIsJapanese();

// On Windows, when the console window belongs to this process alone (it opened for a double-click
// of the program and closes when the program ends), writes `prompt` and waits for a key, so that
// what was written can be read. Does nothing elsewhere or in a command prompt.
void KeepOwnConsoleOpen(std::string_view prompt);

} // namespace kermacf::platform
