// SPDX-License-Identifier: MIT
#include "windows/control_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "look/fonts.h"
#include "windows/caption_button.h"
#include "windows/twips.h"

namespace kermacf {
namespace {

QColor ToColor(const Rgb& rgb)
{
    return {rgb.Red, rgb.Green, rgb.Blue};
}

// Whether a row's text is a caption for the reader (and so in the translation): the start text of
// a field and the design text of a value label (its own name) are not.
bool IsCaption(const ControlRow& row)
{
    return row.Kind != ControlKind::TextBox && row.Kind != ControlKind::Picture &&
           std::strcmp(row.Text, row.Name) != 0;
}

QString Translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Whether `text` in `font` fits a box of `width` x `height` pixels, on its own lines or wrapped
// at spaces.
bool Fits(const QFont& font, const QString& text, int width, int height, bool wrap)
{
    const QFontMetrics metrics(font);
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000),
                                              Qt::AlignLeft | (wrap ? Qt::TextWordWrap : 0), text);
    return needed.width() <= width && needed.height() <= height;
}

// The room a control gives its caption: the label's contents, a button's face inside its edge, an
// option button right of its indicator, a frame's title line.
QSize CaptionRoom(const QWidget& widget, ControlKind kind)
{
    const QStyle* style = widget.style();
    switch (kind) {
    case ControlKind::Label:
        return static_cast<const QLabel&>(widget).contentsRect().size();
    case ControlKind::Button:
        return {widget.width() - 8, widget.height() - 4};
    case ControlKind::OptionButton:
        return {widget.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) - 2,
                widget.height()};
    case ControlKind::Frame:
        return {widget.width() - 16, QFontMetrics(widget.font()).height()};
    case ControlKind::TextBox:
    case ControlKind::Picture:
        break;
    }
    return widget.size();
}

void SetCaption(QWidget& widget, const ControlRow& row, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(&widget))
        frame->setTitle(text);
    static_cast<void>(row);
}

// A caption longer than its control (an English one in a control drawn for the Japanese) takes a
// second line where the control is tall enough, else a smaller size, never cut off. The
// Japanese captions fit their controls as they are and keep the table's font.
void FitCaption(QWidget& widget, const ControlRow& row, const QString& text, const QFont& base)
{
    widget.setFont(base);
    auto* label = qobject_cast<QLabel*>(&widget);
    if (label != nullptr)
        label->setWordWrap(false);
    if (row.SizesToText && label != nullptr) {
        // A heading takes the size of its text; it must stay within its guide width.
        QFont font = base;
        label->adjustSize();
        // To the window's right edge, short of a margin as wide as the left one (at most 16 px).
        const int room =
            widget.parentWidget() != nullptr
                ? widget.parentWidget()->width() - widget.x() - std::min(widget.x(), Px(240))
                : Px(row.Place.Width);
        while (label->width() > std::max(room, Px(row.Place.Width)) && font.pixelSize() > 6) {
            font.setPixelSize(font.pixelSize() - 1);
            label->setFont(font);
            label->adjustSize();
        }
        return;
    }
    const QSize room = CaptionRoom(widget, row.Kind);
    const bool wraps = row.Kind == ControlKind::Button; // the caption button wraps by itself
    if (Fits(base, text, room.width(), room.height(), wraps))
        return;
    if (label != nullptr && Fits(base, text, room.width(), room.height(), true)) {
        label->setWordWrap(true);
        return;
    }
    // A smaller size: on one line, or on two (an option button breaks its caption at the space
    // nearest its middle, a label wraps where it is tall enough), whichever keeps the larger
    // text, down to half the table's size.
    const bool wrapLabel = label != nullptr && room.height() >= 2 * QFontMetrics(base).height();
    QString twoLines = text;
    if (row.Kind == ControlKind::OptionButton) {
        int middle = -1;
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == u' ' &&
                (middle < 0 || std::abs(i - text.size() / 2) < std::abs(middle - text.size() / 2)))
                middle = i;
        if (middle > 0)
            twoLines = text.left(middle) + u'\n' + text.mid(middle + 1);
    }
    const int half = std::max(6, base.pixelSize() / 2);
    const auto largest = [&](const QString& shown, bool wrap) {
        QFont font = base;
        while (font.pixelSize() > half && !Fits(font, shown, room.width(), room.height(), wrap))
            font.setPixelSize(font.pixelSize() - 1);
        return font;
    };
    const QFont oneLine = largest(text, wraps);
    const QFont split = largest(twoLines, wraps || wrapLabel);
    const bool useSplit = split.pixelSize() > oneLine.pixelSize();
    widget.setFont(useSplit ? split : oneLine);
    if (label != nullptr)
        label->setWordWrap(useSplit && wrapLabel);
    if (useSplit && twoLines != text)
        SetCaption(widget, row, twoLines);
}

Qt::Alignment ToAlignment(TextAlignment alignment)
{
    return (alignment == TextAlignment::Centred ? Qt::AlignHCenter : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// A window's font at the layout scale (the face's stand-ins as MakeFont gives them).
QFont WindowFont(const FontChoice& choice)
{
    QFont font = MakeFont(choice.Face, choice.Points);
    font.setPixelSize(ScaledPixels(choice.Points));
    return font;
}

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// Font, text colour, tooltip and geometry, common to every kind.
void ApplyCommon(QWidget& widget, const ControlRow& row)
{
    widget.setObjectName(QString::fromUtf8(row.Name));
    if (row.Font.Face != nullptr)
        widget.setFont(WindowFont(row.Font));
    if (row.Foreground) {
        SetColour(widget, QPalette::WindowText, ToColor(*row.Foreground));
        SetColour(widget, QPalette::Text, ToColor(*row.Foreground));
        SetColour(widget, QPalette::ButtonText, ToColor(*row.Foreground));
    }
    if (row.ToolTip != nullptr)
        widget.setToolTip(QString::fromUtf8(row.ToolTip));
    widget.setGeometry(TwipsRect(row.Place.Left, row.Place.Top, row.Place.Width, row.Place.Height));
}

QWidget* MakeLabel(QWidget& parent, const ControlRow& row)
{
    auto* label = new QLabel(&parent);
    ApplyCommon(*label, row);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(row.Text));
    label->setAlignment(ToAlignment(row.Alignment));
    label->setMargin(0);
    // The captions carry their own leading blank; no indent beside the border.
    label->setIndent(0);
    if (row.Border) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
    }
    if (row.Background) {
        label->setAutoFillBackground(true);
        SetColour(*label, QPalette::Window, ToColor(*row.Background));
    }
    if (row.SizesToText)
        label->adjustSize();
    return label;
}

QWidget* MakeTextBox(QWidget& parent, const ControlRow& row)
{
    auto* box = new QLineEdit(&parent);
    ApplyCommon(*box, row);
    box->setAlignment(ToAlignment(row.Alignment));
    return box;
}

QWidget* MakeFrame(QWidget& parent, const ControlRow& row)
{
    auto* frame = new QGroupBox(QString::fromUtf8(row.Text), &parent);
    ApplyCommon(*frame, row);
    return frame;
}

QWidget* MakeOptionButton(QWidget& parent, const ControlRow& row)
{
    QWidget* container = &parent;
    if (row.Frame != nullptr)
        if (auto* frame = parent.findChild<QGroupBox*>(QString::fromUtf8(row.Frame)))
            container = frame;
    auto* option = new QRadioButton(QString::fromUtf8(row.Text), container);
    // The frame's caption colour must not pass on to the buttons inside it.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        SetColour(*option, role, QApplication::palette().color(role));
    ApplyCommon(*option, row);
    return option;
}

QWidget* MakeButton(QWidget& parent, const ControlRow& row)
{
    auto* button = new CaptionButton(QString::fromUtf8(row.Text), &parent);
    ApplyCommon(*button, row);
    if (row.Background)
        SetColour(*button, QPalette::Button, ToColor(*row.Background));
    // Enter on a button that has the focus presses it, as Space does.
    button->setAutoDefault(true);
    return button;
}

QWidget* MakePicture(QWidget& parent, const ControlRow& row)
{
    auto* picture = new QLabel(&parent);
    ApplyCommon(*picture, row);
    picture->setPixmap(QPixmap(QString::fromUtf8(row.Image)));
    picture->setFocusPolicy(Qt::NoFocus);
    return picture;
}

// A line of width w covers w pixels across, centred on its coordinate (the extra pixel of an
// even width on the upper or left side), and runs from end to end inclusive.
QRect LineRect(const LineRow& row)
{
    const int w = row.WidthPx;
    const QPoint from(Px(std::min(row.X1, row.X2)) - w / 2, Px(std::min(row.Y1, row.Y2)) - w / 2);
    const QPoint to(Px(std::max(row.X1, row.X2)) + (w - 1) / 2,
                    Px(std::max(row.Y1, row.Y2)) + (w - 1) / 2);
    return {from, to};
}

} // namespace

void ApplyWindowSetting(QWidget& window, const WindowSetting& row)
{
    window.setWindowTitle(QString::fromUtf8(row.Title));
    window.setFixedSize(Px(row.ClientWidth), Px(row.ClientHeight));
    window.setFont(WindowFont(row.Font));
    window.setWindowIcon(QIcon(QString::fromUtf8(row.Icon)));
}

void BuildControls(QWidget& window, const WindowSetting& setting,
                   std::span<const ControlRow> controls, std::span<const LineRow> lines)
{
    for (const ControlRow& row : controls) {
        switch (row.Kind) {
        case ControlKind::Label:
            MakeLabel(window, row);
            break;
        case ControlKind::TextBox:
            MakeTextBox(window, row);
            break;
        case ControlKind::Frame:
            MakeFrame(window, row);
            break;
        case ControlKind::OptionButton:
            MakeOptionButton(window, row);
            break;
        case ControlKind::Button:
            MakeButton(window, row);
            break;
        case ControlKind::Picture:
            MakePicture(window, row);
            break;
        }
    }
    for (const LineRow& row : lines) {
        auto* line = new QWidget(&window);
        line->setObjectName(QString::fromUtf8(row.Name));
        line->setAutoFillBackground(true);
        SetColour(*line, QPalette::Window, ToColor(row.Colour));
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setGeometry(LineRect(row));
        line->raise();
    }
    TranslateControls(window, setting, controls);
}

void TranslateControls(QWidget& window, const WindowSetting& setting,
                       std::span<const ControlRow> controls)
{
    window.setWindowTitle(Translated(setting.Context, setting.Title));
    for (const ControlRow& row : controls) {
        auto* widget = window.findChild<QWidget*>(QString::fromUtf8(row.Name));
        if (widget == nullptr)
            continue;
        if (row.ToolTip != nullptr)
            widget->setToolTip(Translated(setting.Context, row.ToolTip));
        if (!IsCaption(row) || *row.Text == '\0')
            continue;
        const QString text = CaptionOf(setting, row);
        SetCaption(*widget, row, text);
        const QFont base = row.Font.Face != nullptr ? WindowFont(row.Font) : QFont();
        if (text == QString::fromUtf8(row.Text) && LayoutScale() == 1.0) {
            // The table's own caption at the table's scale, in the table's font, as built.
            widget->setFont(base);
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                label->setWordWrap(false);
                if (row.SizesToText)
                    label->adjustSize();
            }
            continue;
        }
        // An English caption longer than its control, and a Japanese one on a layout drawn
        // smaller than the table's, whose rounded font may come out wider, are fitted.
        FitCaption(*widget, row, text, base);
    }
}

QString CaptionOf(const WindowSetting& setting, const ControlRow& row)
{
    if (!IsCaption(row))
        return QString::fromUtf8(row.Text);
    return Translated(setting.Context, row.Text);
}

const ControlRow* FindControl(std::span<const ControlRow> controls, const char* name)
{
    const auto found = std::find_if(controls.begin(), controls.end(), [name](const ControlRow& c) {
        return std::strcmp(c.Name, name) == 0;
    });
    return found == controls.end() ? nullptr : &*found;
}

} // namespace kermacf
