// SPDX-License-Identifier: MIT
// What a user of the calculator waits for, timed from outside as an X client would see it: from
// the program's start to its main window mapped and first painted, from a click on the calculate
// button to the last repaint of the results, from Ctrl+G to the spectrum window painted, from
// Ctrl+S to the first dialog painted (the report's notes), and from Return in the file dialog to
// the report on disk.
//
//   startup_bench [--runs N] CALCULATOR
//
// Needs an X server without a window manager (xvfb-run; bench/startup.sh) and the DAMAGE and
// XTEST extensions: DAMAGE reports every drawing into a window, XTEST sends the click and keys as
// the server's own input. Each run starts the calculator in a fresh scratch folder, which it is
// given as its documents folder (XDG_CONFIG_HOME/user-dirs.dirs), so that the report is saved
// there under the name the file dialog proposes; then it ends it. Prints each run and the medians.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The calculate button's centre in the main window, in pixels: its place in the layout is
// 5880, 3480 twips with a size of 1935 x 1215 twips, at 15 twips a pixel.
constexpr int CalculateX = (5880 + 1935 / 2) / 15;
constexpr int CalculateY = (3480 + 1215 / 2) / 15;

// A text cursor's blink repaints a strip a few pixels wide: not a repaint of the results.
constexpr int NarrowestRepaint = 8;

struct TopLevel
{
    std::optional<Clock::time_point> Mapped;
    std::optional<Clock::time_point> FirstPaint;
    std::optional<Clock::time_point> LastPaint;
};

class Session
{
public:
    Session()
    {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr)
            Fail("no X display (run under xvfb-run, see bench/startup.sh)");
        int error = 0;
        if (XDamageQueryExtension(display_, &damageEvent_, &error) == 0)
            Fail("the X server has no DAMAGE extension");
        int event = 0;
        int major = 0;
        int minor = 0;
        if (XTestQueryExtension(display_, &event, &error, &major, &minor) == 0)
            Fail("the X server has no XTEST extension");
        // A window may be gone before it is watched; that is no reason to stop.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        root_ = DefaultRootWindow(display_);
        // Top-level windows are children of the root when no window manager reparents them.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~Session() { XCloseDisplay(display_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[noreturn]] static void Fail(const std::string& message)
    {
        std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
        std::exit(1);
    }

    // Reads what is still queued from an earlier run, then forgets every window.
    void Forget()
    {
        XSync(display_, False);
        while (XPending(display_) > 0)
            Handle();
        windows_.clear();
    }

    // Reads events until `done` holds or `timeout` passes; false on the timeout.
    template <class Done> bool Until(Done done, std::chrono::milliseconds timeout)
    {
        const Clock::time_point end = Clock::now() + timeout;
        for (;;) {
            while (XPending(display_) > 0)
                Handle();
            if (done())
                return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), 5)));
        }
    }

    // Waits until `window` has had no repaint for `quiet`; the time of its last repaint.
    Clock::time_point Settled(Window window, std::chrono::milliseconds quiet)
    {
        for (;;) {
            const std::optional<Clock::time_point> last = windows_[window].LastPaint;
            const bool repainted = Until([&] { return windows_[window].LastPaint != last; }, quiet);
            if (!repainted)
                return last.value_or(Clock::now());
        }
    }

    // The first window mapped at or after `after`.
    [[nodiscard]] std::optional<Window> MappedSince(Clock::time_point after) const
    {
        std::optional<Window> first;
        for (const auto& [window, state] : windows_) {
            if (state.Mapped && *state.Mapped >= after &&
                (!first || *state.Mapped < *windows_.at(*first).Mapped))
                first = window;
        }
        return first;
    }

    TopLevel& State(Window window) { return windows_[window]; }

    void MoveTo(Window window, int x, int y)
    {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, root_, x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        XSync(display_, False);
    }

    Clock::time_point PressAndRelease()
    {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }

    // Focus on `window`, then the key (with Ctrl when asked); the time the key went out.
    Clock::time_point Key(Window window, KeySym key, bool control)
    {
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        const KeyCode ctrl = XKeysymToKeycode(display_, XK_Control_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (control)
            XTestFakeKeyEvent(display_, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent(display_, ctrl, False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }

private:
    void Handle()
    {
        XEvent event;
        XNextEvent(display_, &event);
        const Clock::time_point now = Clock::now();
        // Window numbers of an ended program are given out again, so a window counts from its
        // creation to its destruction only.
        if (event.type == CreateNotify) {
            // Watched from its creation, so that its first paint is not missed.
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles);
            windows_[event.xcreatewindow.window] = TopLevel{};
        } else if (event.type == DestroyNotify) {
            windows_.erase(event.xdestroywindow.window);
        } else if (event.type == MapNotify) {
            if (const auto known = windows_.find(event.xmap.window); known != windows_.end())
                known->second.Mapped = now;
        } else if (event.type == damageEvent_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const auto known = windows_.find(damage.drawable);
            if (damage.area.width < NarrowestRepaint || known == windows_.end())
                return;
            TopLevel& window = known->second;
            if (!window.FirstPaint)
                window.FirstPaint = now;
            window.LastPaint = now;
        }
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    std::map<Window, TopLevel> windows_;
};

struct Run
{
    double Mapped = 0;          // start to main window mapped
    double Painted = 0;         // start to its first paint
    double ClickToResult = 0;   // click to the results' last repaint
    double SpectrumPainted = 0; // Ctrl+G to the spectrum window's first paint
    double DialogPainted = 0;   // Ctrl+S to the first dialog's first paint
    double ReportWritten = 0;   // Return in the file dialog to the report on disk
};

constexpr std::chrono::milliseconds Patience{10000};
constexpr std::chrono::milliseconds Quiet{300};

std::optional<std::filesystem::path> ReportIn(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf")
            return entry.path();
    }
    return std::nullopt;
}

Run MeasureOnce(Session& x, const std::string& calculator)
{
    char scratchName[] = "/tmp/kermacf-startup-XXXXXX";
    if (mkdtemp(scratchName) == nullptr)
        Session::Fail("cannot make a scratch folder");
    const std::filesystem::path scratch = scratchName;
    // The scratch folder as the documents folder, where the save dialogs start.
    if (std::FILE* dirs = std::fopen((scratch / "user-dirs.dirs").c_str(), "w")) {
        std::fprintf(dirs, "XDG_DOCUMENTS_DIR=\"%s\"\n", scratchName);
        std::fclose(dirs);
    } else {
        Session::Fail("cannot write the scratch folder's user-dirs.dirs");
    }
    x.Forget();

    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(scratchName) != 0 || setenv("XDG_CONFIG_HOME", scratchName, 1) != 0)
            _exit(127);
        execl(calculator.c_str(), calculator.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (!x.Until([&] { return x.MappedSince(start).has_value(); }, Patience))
        Session::Fail("the main window was not mapped within 10 s");
    const Window main = *x.MappedSince(start);
    if (!x.Until([&] { return x.State(main).FirstPaint.has_value(); }, Patience))
        Session::Fail("the main window was not painted within 10 s");
    run.Mapped = MillisecondsSince(start, *x.State(main).Mapped);
    run.Painted = MillisecondsSince(start, *x.State(main).FirstPaint);
    x.Settled(main, Quiet);

    // The pointer first, so that the button's hover look is drawn before the click is timed.
    x.MoveTo(main, CalculateX, CalculateY);
    x.Settled(main, Quiet);
    const Clock::time_point clicked = x.PressAndRelease();
    const Clock::time_point result = x.Settled(main, Quiet);
    run.ClickToResult = MillisecondsSince(clicked, result);
    // The pointer away again before a tooltip shows, so that no tooltip is taken for a window
    // that a key opened; the keys go to the window given the focus.
    x.MoveTo(main, -50, -50);
    x.Settled(main, Quiet);

    const Clock::time_point spectrumKey = x.Key(main, XK_g, true);
    const auto paintedSince = [&](Clock::time_point key) {
        const std::optional<Window> w = x.MappedSince(key);
        return w && x.State(*w).FirstPaint;
    };
    if (!x.Until([&] { return paintedSince(spectrumKey); }, Patience))
        Session::Fail("Ctrl+G: no spectrum window painted within 10 s");
    const Window spectrum = *x.MappedSince(spectrumKey);
    run.SpectrumPainted = MillisecondsSince(spectrumKey, *x.State(spectrum).FirstPaint);
    x.Settled(spectrum, Quiet);

    const Clock::time_point saveKey = x.Key(main, XK_s, true);
    if (!x.Until([&] { return paintedSince(saveKey); }, Patience))
        Session::Fail("Ctrl+S: no dialog painted within 10 s");
    const Window dialog = *x.MappedSince(saveKey);
    run.DialogPainted = MillisecondsSince(saveKey, *x.State(dialog).FirstPaint);
    x.Settled(dialog, Quiet);

    // The report asks for its notes first, then for the file, which the file dialog proposes in
    // the documents folder: Return takes each dialog's proposal. A calculator without the notes
    // dialog saves at the first Return; either way the time runs from the Return that saves.
    Clock::time_point confirmed = x.Key(dialog, XK_Return, false);
    const auto fileDialog = [&]() -> std::optional<Window> {
        const std::optional<Window> next = x.MappedSince(confirmed);
        if (next && *next != dialog && x.State(*next).FirstPaint)
            return next;
        return std::nullopt;
    };
    if (!x.Until([&] { return ReportIn(scratch) || fileDialog(); }, Patience))
        Session::Fail("Return: neither a file dialog nor a report within 10 s");
    if (!ReportIn(scratch)) {
        const Window files = *fileDialog();
        x.Settled(files, Quiet);
        confirmed = x.Key(files, XK_Return, false);
    }
    std::optional<std::filesystem::path> report;
    while (!(report = ReportIn(scratch))) {
        if (MillisecondsSince(confirmed, Clock::now()) > 10000)
            Session::Fail("Return: no report written within 10 s");
        usleep(100);
    }
    // Written through a temporary file renamed at the end: its name appears when it is whole.
    run.ReportWritten = MillisecondsSince(confirmed, Clock::now());

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::filesystem::remove_all(scratch);
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const char* label, const Run& run)
{
    std::printf("%-8s %8.1f %8.1f %8.2f %9.1f %8.1f %8.1f\n", label, run.Mapped, run.Painted,
                run.ClickToResult, run.SpectrumPainted, run.DialogPainted, run.ReportWritten);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 11;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (argc != first + 1)
        Session::Fail("usage: startup_bench [--runs N] CALCULATOR");
    const std::string calculator = argv[first];

    Session x;
    std::printf("times in ms: start to the main window mapped, to its first paint; click to the "
                "results repainted;\nCtrl+G to the spectrum window painted; Ctrl+S to the first "
                "dialog painted; Return to the report written\n");
    std::printf("%-8s %8s %8s %8s %9s %8s %8s\n", "run", "mapped", "painted", "click", "Ctrl+G",
                "Ctrl+S", "written");
    std::vector<Run> all;
    for (int k = 0; k < runs; ++k) {
        all.push_back(MeasureOnce(x, calculator));
        PrintRow(std::to_string(k + 1).c_str(), all.back());
    }
    const auto median = [&](double Run::*field) {
        std::vector<double> values;
        values.reserve(all.size());
        for (const Run& run : all)
            values.push_back(run.*field);
        return Median(values);
    };
    Run middle;
    middle.Mapped = median(&Run::Mapped);
    middle.Painted = median(&Run::Painted);
    middle.ClickToResult = median(&Run::ClickToResult);
    middle.SpectrumPainted = median(&Run::SpectrumPainted);
    middle.DialogPainted = median(&Run::DialogPainted);
    middle.ReportWritten = median(&Run::ReportWritten);
    PrintRow("median", middle);
    return 0;
}
