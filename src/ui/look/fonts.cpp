// SPDX-License-Identifier: MIT
#include "look/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "windows/twips.h"

namespace kermacf {

void InstallFontSubstitutions()
{
#ifdef _WIN32
    // A Windows without a Japanese user interface may list Meiryo by its English name only;
    // HG丸ｺﾞｼｯｸM-PRO is HGMaruGothicMPRO there. The Linux stand-ins come before the Windows faces
    // for the rounded heading (as on Linux, under wine) and close each list.
    const QStringList windowsGothic{QStringLiteral("Meiryo"), QStringLiteral("Yu Gothic"),
                                    QStringLiteral("MS Gothic")};
    QFont::insertSubstitutions(QString::fromUtf8(GothicFace),
                               windowsGothic + QStringList{QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QString::fromUtf8(RoundedGothicFace),
                               QStringList{QStringLiteral("HGMaruGothicMPRO"),
                                           QStringLiteral("Liberation Sans"),
                                           QStringLiteral("MotoyaLMaru")} +
                                   windowsGothic + QStringList{QStringLiteral("Noto Sans CJK JP")});
    // The page face, from the program's fonts folder, under whatever family name Windows gives it.
    QStringList page;
    const int font = QFontDatabase::addApplicationFont(QCoreApplication::applicationDirPath() +
                                                       QStringLiteral("/fonts/ipagp.ttf"));
    if (font >= 0)
        page = QFontDatabase::applicationFontFamilies(font);
    QFont::insertSubstitutions(QString::fromUtf8(PageFace), page + windowsGothic);
#else
    QFont::insertSubstitutions(QString::fromUtf8(GothicFace), {QStringLiteral("Noto Sans CJK JP")});
    // MotoyaLMaru is fixed-pitch: its Latin letters and punctuation run half an em each, which
    // widens the main heading from 959 to 999 px. Liberation Sans draws those, proportionally,
    // and MotoyaLMaru the kana and kanji it lacks (954 px).
    QFont::insertSubstitutions(QString::fromUtf8(RoundedGothicFace),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("MotoyaLMaru"),
                                QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QString::fromUtf8(PageFace),
                               {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
#endif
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
