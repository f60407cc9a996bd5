// SPDX-License-Identifier: MIT
#include "message_presenter.h"

#include <cstdio>

#include <QGuiApplication>
#include <QMessageBox>

namespace kermacf {
namespace {

bool NobodySees()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

void ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    std::fprintf(stderr, "kermacf: %s\n%s\n", title.toUtf8().constData(),
                 text.toUtf8().constData());
    if (NobodySees())
        return;
    QMessageBox::warning(parent, title, text);
}

void ShowInformationBox(QWidget* parent, const QString& title, const QString& text)
{
    if (NobodySees()) {
        std::fprintf(stderr, "kermacf: %s\n%s\n", title.toUtf8().constData(),
                     text.toUtf8().constData());
        return;
    }
    QMessageBox::about(parent, title, text);
}

} // namespace kermacf
