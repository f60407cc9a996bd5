// SPDX-License-Identifier: MIT
// The layout tables give positions and sizes in twips (1/1440 inch) and fonts in points; the
// windows are drawn in logical pixels at 96 per inch, where 15 twips and 0.75 pt make one pixel,
// times the layout scale: 1 wherever the windows fit the screen, less where they would not.
#pragma once

#include <algorithm>
#include <cmath>

#include <QRect>

namespace kermacf {

inline constexpr int TwipsPerPixel = 15;

// The factor every fixed layout is drawn at (screen_fit.h chooses it once, before the first
// window is built): 1 on a screen where the windows fit, so that each control stands exactly at
// its place; below 1 where a small screen or a large text scale would cut a window off, so that
// the window shrinks as a whole with its proportions kept.
void SetLayoutScale(double scale);
[[nodiscard]] double LayoutScale();

// Every coordinate of the tables is a whole number of pixels at the scale of 1; rounding only
// guards the others.
inline int Px(int twips)
{
    const double scale = LayoutScale();
    if (scale == 1.0)
        return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
    return static_cast<int>(std::lround(twips * scale / TwipsPerPixel));
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

// Font sizes are set in pixels so that text keeps its size against the pixel geometry whatever
// dots per inch the screen reports: 9.75 pt is 13 px, 12 pt 16 px, 20.25 pt 27 px.
// (Pages use this unscaled; the windows' fonts are scaled with their layout, ScaledPixels.)
inline int PointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// A window font's pixel size at the layout scale, never below one pixel.
inline int ScaledPixels(double points)
{
    const double scale = LayoutScale();
    if (scale == 1.0)
        return PointsToPixels(points);
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * scale)));
}

} // namespace kermacf
