// SPDX-License-Identifier: MIT
#include "interrupt_cleanup.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kermacf::platform {
namespace {

using Char = std::filesystem::path::value_type;

// The name is copied into a buffer of its own before the handler may read it, and the handler
// reads it only while `armed` says so: a handler may neither allocate nor take a lock.
std::vector<Char> name;           // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<const Char*> armed{}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
static_assert(std::atomic<const Char*>::is_always_lock_free);

#ifdef _WIN32

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT ||
        event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // The file is open for writing, shared for deletion: it goes when the process ends.
        if (const Char* file = armed.exchange(nullptr))
            DeleteFileW(file);
    }
    return FALSE; // the next handler, the system's, ends the process
}

void InstallHandlers()
{
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

#else

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnSignal(int signal)
{
    if (const Char* file = armed.exchange(nullptr))
        ::unlink(file);
    // SA_RESETHAND gave the signal its default action again: raised anew, it ends the process
    // with the status a shell reports for it.
    ::raise(signal);
}

void InstallHandlers()
{
    for (const int signal : Signals) {
        struct sigaction previous
        {
        };
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

#endif

} // namespace

void RemoveOnInterrupt(const std::filesystem::path& file)
{
    static std::once_flag installed;
    armed.store(nullptr);
    const auto& native = file.native();
    name.assign(native.begin(), native.end());
    name.push_back(Char{});
    armed.store(name.data());
    std::call_once(installed, InstallHandlers);
}

void KeepOnInterrupt()
{
    armed.store(nullptr);
}

} // namespace kermacf::platform
