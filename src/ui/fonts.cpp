// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QString>
#include <QStringList>

#include "twips.h"

namespace kermacf {

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf8(GothicFace), {QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QString::fromUtf8(RoundedGothicFace),
                               {QStringLiteral("MotoyaLMaru"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QString::fromUtf8(SerifFace), {QStringLiteral("Liberation Serif")});
}

QFont MakeFont(const char* face, double points)
{
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(PointsToPixels(points));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace kermacf
