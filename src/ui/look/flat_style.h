// SPDX-License-Identifier: MIT
// The widget style of the calculator: Fusion, with command buttons drawn flat in their face
// colour (not Fusion's gradient) and group frames drawn as a line only, so that the window's own
// background shows inside them.
#pragma once

#include <QProxyStyle>

namespace kermacf {

class FlatStyle : public QProxyStyle
{
    Q_OBJECT

public:
    FlatStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kermacf
