// SPDX-License-Identifier: MIT
#include "message_presenter.h"

#include <cstdio>

#include <QGuiApplication>
#include <QMessageBox>

namespace kermacf {

void ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    std::fprintf(stderr, "kermacf: %s\n%s\n", title.toUtf8().constData(),
                 text.toUtf8().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox::warning(parent, title, text);
}

} // namespace kermacf
