// SPDX-License-Identifier: MIT
// A command button whose caption wraps onto further lines when it is wider than the button, as
// the calculate button's two-line caption needs.
#pragma once

#include <QPushButton>

namespace kermacf {

class CaptionButton : public QPushButton
{
    Q_OBJECT

public:
    CaptionButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kermacf
