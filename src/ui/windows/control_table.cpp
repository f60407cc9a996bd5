// SPDX-License-Identifier: MIT
#include "windows/control_table.h"

#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "look/fonts.h"
#include "windows/caption_button.h"
#include "windows/twips.h"

namespace kermacf {
namespace {

QColor ToColor(const Rgb& rgb)
{
    return {rgb.Red, rgb.Green, rgb.Blue};
}

Qt::Alignment ToAlignment(TextAlignment alignment)
{
    return (alignment == TextAlignment::Centred ? Qt::AlignHCenter : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// A window's font at the layout scale (the face's stand-ins as MakeFont gives them).
QFont WindowFont(const FontChoice& spec)
{
    QFont font = MakeFont(spec.Face, spec.Points);
    font.setPixelSize(ScaledPixels(spec.Points));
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

void BuildControls(QWidget& window, std::span<const ControlRow> controls,
                   std::span<const LineRow> lines)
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
}

const ControlRow* FindControl(std::span<const ControlRow> controls, const char* name)
{
    const auto found = std::find_if(controls.begin(), controls.end(), [name](const ControlRow& c) {
        return std::strcmp(c.Name, name) == 0;
    });
    return found == controls.end() ? nullptr : &*found;
}

} // namespace kermacf
