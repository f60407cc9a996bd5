// SPDX-License-Identifier: MIT
#include "windows/caption_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kermacf {

CaptionButton::CaptionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void CaptionButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the face and the focus; the caption is laid out here, wrapped and centred.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // A caption keeps clear of the face's edge by a few pixels, as on the desktop whose buttons
    // the layout was drawn for; a long caption then breaks where that margin says.
    constexpr int CaptionMargin = 4; // px on each side
    const QRect textArea = style()
                               ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                               .adjusted(CaptionMargin, 0, -CaptionMargin, 0);
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace kermacf
