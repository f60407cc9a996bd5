// SPDX-License-Identifier: MIT
#include "windows/accessible_names.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVariant>

#include "windows/control_table.h"

namespace kermacf {
namespace {

// The dynamic property that marks a result label with its spoken name.
constexpr const char* ResultName = "kermacfResultName";

QString Trimmed(QString text)
{
    // The captions carry leading blanks, ideographic ones among them.
    return text.replace(QChar(0x3000), u' ').simplified();
}

} // namespace

void NameForScreenReaders(QWidget& window, const WindowSetting& setting,
                          std::span<const ControlRow> rows,
                          std::span<const AccessibleControl> controls)
{
    const auto captionOf = [&](const char* name) {
        const ControlRow* row = name != nullptr ? FindControl(rows, name) : nullptr;
        return row != nullptr ? Trimmed(CaptionOf(setting, *row)) : QString();
    };
    for (const AccessibleControl& c : controls) {
        auto* widget = window.findChild<QWidget*>(QString::fromUtf8(c.Control));
        if (widget == nullptr)
            continue;
        QString name = captionOf(c.Caption);
        if (const QString unit = captionOf(c.Unit); !unit.isEmpty())
            name += QStringLiteral(" (%1)").arg(unit);
        widget->setAccessibleName(name);
        widget->setAccessibleDescription(
            c.Description != nullptr ? QCoreApplication::translate(setting.Context, c.Description)
                                     : QString());
        if (qobject_cast<QLabel*>(widget) != nullptr)
            widget->setProperty(ResultName, name);
    }
    AnnounceValues(window);
}

void AnnounceValues(QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QVariant name = label->property(ResultName);
        if (!name.isValid())
            continue;
        const QString value = label->text();
        label->setAccessibleName(value.isEmpty() ? name.toString()
                                                 : name.toString() + u' ' + value);
    }
}

} // namespace kermacf
