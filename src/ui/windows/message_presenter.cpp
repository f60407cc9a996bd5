// SPDX-License-Identifier: MIT
#include "windows/message_presenter.h"

#include <cstdio>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "text/language.h"

namespace kermacf {
namespace {

bool NobodySees()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Gives a box the windows' own face (the application font): QMessageBox otherwise takes the
// system's message font, which on Windows is not the face the windows name (a serif face under
// wine).
void UseWindowFont(QMessageBox& box)
{
    const QFont font = QApplication::font();
    box.setFont(font);
    for (QWidget* child : box.findChildren<QWidget*>())
        child->setFont(font);
}

} // namespace

void ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    std::fprintf(stderr, "kermacf: %s\n%s\n", title.toUtf8().constData(),
                 text.toUtf8().constData());
    if (NobodySees())
        return;
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    UseWindowFont(box);
    box.exec();
}

void ShowInformationBox(QWidget* parent, const QString& title, const QString& text)
{
    if (NobodySees()) {
        std::fprintf(stderr, "kermacf: %s\n%s\n", title.toUtf8().constData(),
                     text.toUtf8().constData());
        return;
    }
    // Text that can be selected, so that the checksum or the reference can be copied into a
    // record.
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull())
        box.setIconPixmap(icon.pixmap(64, 64));
    // Qt's own about box (its version and licence terms) one click away; the box comes back
    // after it.
    QPushButton* aboutQt = box.addButton(AboutQtButtonText(), QMessageBox::HelpRole);
    aboutQt->setObjectName(QStringLiteral("AboutQt"));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    box.setDefaultButton(qobject_cast<QPushButton*>(ok));
    box.setEscapeButton(ok);
    UseWindowFont(box);
    for (;;) {
        box.exec();
        if (box.clickedButton() != aboutQt)
            return;
        QMessageBox::aboutQt(parent, AboutQtButtonText());
    }
}

QString AboutQtButtonText()
{
    return Tr("Messages", "Qt について");
}

} // namespace kermacf
