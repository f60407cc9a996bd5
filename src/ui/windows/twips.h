// SPDX-License-Identifier: MIT
// The layout tables give positions and sizes in twips (1/1440 inch) and fonts in points; the
// windows are drawn in logical pixels at 96 per inch, where 15 twips and 0.75 pt make one pixel.
#pragma once

#include <cmath>

#include <QRect>

namespace kermacf {

inline constexpr int TwipsPerPixel = 15;

// Every coordinate of the tables is a whole number of pixels; rounding only guards the others.
constexpr int Px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

// Font sizes are set in pixels so that text keeps its size against the pixel geometry whatever
// dots per inch the screen reports: 9.75 pt is 13 px, 12 pt 16 px, 20.25 pt 27 px.
inline int PointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

} // namespace kermacf
