// SPDX-License-Identifier: MIT
#include "windows/screen_fit.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "windows/twips.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

double layoutScale = 1.0;
bool layoutScaleChosen = false;

// Room for the frame the window manager draws around a window: the borders and the title bar.
// Generous, since the frame is not known before the window is first shown.
constexpr int FrameWidthPx = 16;
constexpr int FrameHeightPx = 40;
// The border on one side of a window, half the frame's width.
constexpr int FrameSidePx = FrameWidthPx / 2;

// The reference data window's client area stands this far from the screen's corner.
constexpr int Form4LeftTwips = 150;
constexpr int Form4TopTwips = 495;

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace

void SetLayoutScale(double scale)
{
    layoutScale = scale;
}

double LayoutScale()
{
    return layoutScale;
}

double FittingLayoutScale(const QRect& available, const QRect& screen)
{
    if (available.isEmpty())
        return 1.0;
    const auto pixels = [](int twips) { return static_cast<double>(twips) / TwipsPerPixel; };
    const WindowSetting& form1 = Form1Window();
    const WindowSetting& form4 = Form4Window();
    // The main window is centred in the free area; the reference window's client area starts at
    // its fixed offset from the screen's corner and must end inside the free area too.
    const double widths[] = {(available.width() - FrameWidthPx) / pixels(form1.ClientWidth),
                             (available.right() + 1 - screen.left() - FrameSidePx) /
                                 pixels(Form4LeftTwips + form4.ClientWidth)};
    const double heights[] = {(available.height() - FrameHeightPx) / pixels(form1.ClientHeight),
                              (available.bottom() + 1 - screen.top() - FrameSidePx) /
                                  pixels(Form4TopTwips + form4.ClientHeight)};
    const double scale = std::min({1.0, widths[0], widths[1], heights[0], heights[1]});
    // Never so small that the text could not be read; a screen that small is cut off as before.
    return std::max(scale, 0.5);
}

void ChooseLayoutScaleOnce()
{
    if (layoutScaleChosen)
        return;
    layoutScaleChosen = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetLayoutScale(FittingLayoutScale(screen->availableGeometry(), screen->geometry()));
}

void KeepInsideScreen(QWidget& window)
{
    const QRect available = AvailableArea(&window);
    if (available.isEmpty())
        return;
    const QSize room(std::max(1, available.width() - FrameWidthPx),
                     std::max(1, available.height() - FrameHeightPx));
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(std::min(window.width(), room.width()),
                      std::min(window.height(), room.height()));
    // The frame's top-left corner inside the free area, and the client area's far corner too.
    const QRect frame = window.frameGeometry();
    const int left = std::clamp(frame.left(), available.left(),
                                std::max(available.left(), available.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        window.move(window.pos() + QPoint(left - frame.left(), top - frame.top()));
}

void PlaceBeside(QWidget& window, const QWidget& main)
{
    const QRect available = AvailableArea(&main);
    const QRect beside = main.frameGeometry();
    const int frameWidth = std::max(0, window.frameGeometry().width() - window.width());
    const int frameHeight = std::max(0, window.frameGeometry().height() - window.height());
    const int least = window.minimumSizeHint().width() + frameWidth;
    const int right = available.right() + 1 - (beside.right() + 1);
    const int left = beside.left() - available.left();
    const int below = available.bottom() + 1 - (beside.bottom() + 1);
    const int top = std::max(available.top(), beside.top());
    // The side with room for the window, narrowed down to its smallest width if need be: right,
    // then left; else below the main window where two thirds of its height fit there (made as
    // low as the room); else the screen's right edge.
    int width = window.width() + frameWidth;
    int height = window.height() + frameHeight;
    QPoint corner;
    if (right >= least) {
        width = std::min(width, right);
        corner = QPoint(beside.right() + 1, top);
    } else if (left >= least) {
        width = std::min(width, left);
        corner = QPoint(beside.left() - width, top);
    } else if (below >= std::max(window.minimumSizeHint().height() + frameHeight, 2 * height / 3)) {
        height = std::min(height, below);
        corner = QPoint(std::max(available.left(), beside.left()), beside.bottom() + 1);
    } else {
        // At its smallest width against the screen's right edge: over the main window's right
        // part, its results, which the window's own table repeats, and clear of the fields on
        // its left where the screen allows.
        width = std::min(width, std::max(least, right));
        corner = QPoint(available.right() + 1 - width, top);
    }
    if (width - frameWidth != window.width() || height - frameHeight != window.height())
        window.resize(width - frameWidth, height - frameHeight);
    window.move(corner);
    KeepInsideScreen(window);
}

} // namespace kermacf
