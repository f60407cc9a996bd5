// SPDX-License-Identifier: MIT
#include "windows/selectable_labels.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

namespace kermacf {
namespace {

// A press in one selectable label ends the selection in the others, so that Ctrl+C copies what
// was selected last.
class SingleSelection : public QObject
{
public:
    explicit SingleSelection(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            for (QLabel* label : window_.findChildren<QLabel*>())
                if (label != watched && label->hasSelectedText())
                    label->setSelection(0, 0);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

} // namespace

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
    auto* single = new SingleSelection(window);
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse))
            label->installEventFilter(single);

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
