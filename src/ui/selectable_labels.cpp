// SPDX-License-Identifier: MIT
#include "selectable_labels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

namespace kermacf {

void MakeSelectable(QLabel& label)
{
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selectable text would otherwise take the focus on a click.
    label.setFocusPolicy(Qt::NoFocus);
    label.setContextMenuPolicy(Qt::NoContextMenu);
    label.setCursor(Qt::IBeamCursor);
}

void InstallLabelCopy(QWidget& window)
{
    auto* copy = new QShortcut(QKeySequence::Copy, &window);
    copy->setObjectName(QStringLiteral("CopySelectedLabelText"));
    QObject::connect(copy, &QShortcut::activated, &window, [&window] {
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->hasSelectedText()) {
                QGuiApplication::clipboard()->setText(label->selectedText());
                return;
            }
    });
}

} // namespace kermacf
