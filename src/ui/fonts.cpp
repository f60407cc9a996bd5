// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QString>
#include <QStringList>

#include "twips.h"

namespace kermacf {

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf8(GothicFace), {QStringLiteral("Noto Sans CJK JP")});
    // MotoyaLMaru is fixed-pitch: its Latin letters and punctuation run half an em each, which
    // widens the main heading from 959 to 999 px. Liberation Sans draws those, proportionally,
    // and MotoyaLMaru the kana and kanji it lacks (954 px).
    QFont::insertSubstitutions(QString::fromUtf8(RoundedGothicFace),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("MotoyaLMaru"),
                                QStringLiteral("Noto Sans CJK JP")});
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
