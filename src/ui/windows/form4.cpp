// SPDX-License-Identifier: MIT
#include "windows/form4.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "windows/accessible_names.h"
#include "windows/selectable_labels.h"
#include "windows/twips.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

// Where the client area's top-left corner goes, from the screen's top-left corner.
constexpr int PlaceLeft = 150; // twips
constexpr int PlaceTop = 495;  // twips

// What a screen reader says of the results: each named after its caption and unit.
constexpr const char* ConventionalDescription =
    QT_TRANSLATE_NOOP("Form4", "実効エネルギーから算出した値 (従来法)");
constexpr AccessibleControl Spoken[] = {
    {"Label6", "Label7", "Label40", ConventionalDescription},
    {"Label2", "Label1", "Label3", ConventionalDescription},
    {"Label68", "Label39", nullptr, ConventionalDescription},
    {"Label69", "Label54", nullptr, ConventionalDescription},
    {"Label70", "Label58", nullptr, ConventionalDescription},
};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

Form4::Form4()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyWindowSetting(*this, Form4Window());
    BuildControls(*this, Form4Window(), Form4Controls(), Form4Lines());

    QPoint screenCorner;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenCorner = screen->geometry().topLeft();
    setGeometry(QRect(screenCorner + QPoint(Px(PlaceLeft), Px(PlaceTop)), size()));

    for (const char* name : {"Label6", "Label2", "Label68", "Label69", "Label70"})
        MakeSelectable(Label(name));
    InstallLabelCopy(*this);

    auto* close = findChild<QPushButton*>(QStringLiteral("Command1"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    NameForScreenReaders(*this, Form4Window(), Form4Controls(), Spoken);
}

void Form4::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        TranslateControls(*this, Form4Window(), Form4Controls());
        NameForScreenReaders(*this, Form4Window(), Form4Controls(), Spoken);
    }
    QWidget::changeEvent(event);
}

Status Form4::ShowReferenceData(CalculationState& state)
{
    // The product is formed in double precision before it is rounded for display.
    const double hvlMm = 10 * state.Hvl;
    Label("Label6").setText(Text(FormatFactor(hvlMm)));
    Label("Label2").setText(Text(FormatEnergy(state.EffectiveEnergy)));
    if (Status status = CalculateReferenceFactors(state); !status.Ok())
        return status;
    Label("Label68").setText(Text(FormatFactor(state.ReferenceFactors.Water)));
    Label("Label69").setText(Text(FormatFactor(state.ReferenceFactors.SoftTissue)));
    Label("Label70").setText(Text(FormatFactor(state.ReferenceFactors.Skin)));
    AnnounceValues(*this);
    show();
    activateWindow();
    return Completed();
}

QLabel& Form4::Label(const char* name) const
{
    return *findChild<QLabel*>(QString::fromUtf8(name));
}

} // namespace kermacf
