// SPDX-License-Identifier: MIT
// Prints a program's version information as Explorer's Properties > Details reads it, through the
// same Windows calls: for each language of its Translation table, each string a line
// "LANGUAGE KEY=VALUE" in UTF-8 (LANGUAGE as 041104b0), then "fixed FILEVERSION a.b.c.d".
//   version_info.exe PROGRAM.exe
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

void PrintUtf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 2) {
        std::fprintf(stderr, "usage: version_info PROGRAM.exe\n");
        return 2;
    }
    const wchar_t* program = arguments[1];
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    std::vector<unsigned char> block(size);
    if (size == 0 || !GetFileVersionInfoW(program, 0, size, block.data())) {
        std::fprintf(stderr, "no version information (error %lu)\n", GetLastError());
        return 1;
    }
    struct Translation
    {
        WORD Language;
        WORD CodePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length == 0) {
        std::fprintf(stderr, "no Translation table\n");
        return 1;
    }
    const wchar_t* keys[] = {L"ProductName",     L"ProductVersion", L"FileVersion",
                             L"FileDescription", L"CompanyName",    L"LegalCopyright",
                             L"OriginalFilename"};
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        wchar_t language[16];
        swprintf(language, 16, L"%04x%04x", translations[i].Language, translations[i].CodePage);
        for (const wchar_t* key : keys) {
            const std::wstring path = std::wstring(L"\\StringFileInfo\\") + language + L"\\" + key;
            wchar_t* value = nullptr;
            UINT characters = 0;
            if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value),
                               &characters) &&
                characters > 0) {
                PrintUtf8(std::wstring(language) + L" " + key + L"=" + value + L"\n");
            }
        }
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
        fixed != nullptr)
        std::printf("fixed FILEVERSION %lu.%lu.%lu.%lu\n", HIWORD(fixed->dwFileVersionMS),
                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                    LOWORD(fixed->dwFileVersionLS));
    return 0;
}
