// SPDX-License-Identifier: MIT
#include "console_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#else
#include <cstdlib>

#include <unistd.h>
#endif

namespace kermacf::platform {

#ifdef _WIN32
namespace {

std::string ToUtf8(const wchar_t* text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    out.pop_back(); // the terminating NUL
    return out;
}

// The console window behind a standard stream; null when the stream goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv + (argc > 0 ? 1 : 0), argv + argc};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(ToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

void UseBinaryStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void UseParentConsole()
{
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool outUnset = unset(STD_OUTPUT_HANDLE);
    const bool errUnset = unset(STD_ERROR_HANDLE);
    if ((!outUnset && !errUnset) || AttachConsole(ATTACH_PARENT_PROCESS) == 0)
        return;
    if (outUnset && std::freopen("CONOUT$", "w", stdout) != nullptr)
        _setmode(_fileno(stdout), _O_BINARY);
    if (errUnset && std::freopen("CONOUT$", "w", stderr) != nullptr)
        _setmode(_fileno(stderr), _O_BINARY);
}

bool WriteUtf8(std::FILE* stream, std::string_view text)
{
    if (HANDLE console = ConsoleOf(stream); console != nullptr && !text.empty()) {
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
        std::fflush(stream);
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written,
                          nullptr) != 0)
            return true;
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::ferror(stream) == 0;
}

bool StandardInputIsTerminal()
{
    return ConsoleOf(stdin) != nullptr;
}

bool UserLanguageIsJapanese()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

void KeepOwnConsoleOpen(std::string_view prompt)
{
    DWORD processes[2] = {};
    if (GetConsoleProcessList(processes, 2) != 1)
        return;
    const HANDLE input = ConsoleOf(stdin);
    if (input == nullptr)
        return;
    (void)WriteUtf8(stderr, prompt);
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0)
            break;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0)
            break;
    }
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void UseBinaryStandardStreams() {}

void UseParentConsole() {}

bool WriteUtf8(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::ferror(stream) == 0;
}

bool StandardInputIsTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}

bool UserLanguageIsJapanese()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return std::string_view(value).substr(0, 2) == "ja";
    }
    return false;
}

void KeepOwnConsoleOpen(std::string_view /*prompt*/) {}

#endif

} // namespace kermacf::platform
