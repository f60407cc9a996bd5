// SPDX-License-Identifier: MIT
#include "look/flat_style.h"

#include <algorithm>

#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace kermacf {
namespace {

const QColor ButtonEdge(112, 112, 112);
const QColor FocusEdge(0, 0, 0);
const QColor FrameLine(160, 160, 160);

// Where Enter and Space act: the edge drawn black and two pixels wide, and a dotted frame inside
// it, as desktop buttons show their focus; an unfocused button keeps its face untouched.
void DrawButtonFocus(const QRect& rect, QPainter* painter)
{
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(FocusEdge, 1));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->drawRect(rect.adjusted(1, 1, -2, -2));
    painter->setPen(QPen(FocusEdge, 1, Qt::DotLine));
    painter->drawRect(rect.adjusted(4, 4, -5, -5));
    painter->restore();
}

} // namespace

FlatStyle::FlatStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonCommand: {
        // The face in its colour, one pixel of edge; a pressed button a shade darker with a
        // double edge.
        const bool pressed = (option->state & (State_Sunken | State_On)) != 0;
        const QColor face = option->palette.color(QPalette::Button);
        painter->save();
        painter->fillRect(option->rect, pressed ? face.darker(108) : face);
        painter->setPen(ButtonEdge);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        if (pressed)
            painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
        painter->restore();
        if ((option->state & State_HasFocus) != 0)
            DrawButtonFocus(option->rect, painter);
        return;
    }
    case PE_FrameFocusRect:
        // A command button draws its focus with its face (above); Fusion would add a second
        // frame of its own after a key press.
        if (qobject_cast<const QPushButton*>(widget) != nullptr)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    case PE_FrameGroupBox: {
        // The frame starts below the caption, where Fusion puts its own.
        constexpr int CaptionGap = 3; // px
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const int top = box != nullptr && box->title().isEmpty() && !box->isCheckable()
                            ? CaptionGap
                            : std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                       option->fontMetrics.height()) +
                                  CaptionGap;
        painter->save();
        painter->setPen(FrameLine);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, top, -1, -1));
        painter->restore();
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

} // namespace kermacf
