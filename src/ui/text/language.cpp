// SPDX-License-Identifier: MIT
#include "text/language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

#include "look/qt_translation.h"

namespace kermacf {
namespace {

Language current = Language::Japanese;

// Owned by the application; installed only while the windows speak English.
QTranslator* EnglishTranslator()
{
    static QTranslator* translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        // Built into the program by lrelease from src/ui/translations/kermacf_en.ts.
        static_cast<void>(t->load(QStringLiteral(":/kermacf/translations/kermacf_en.qm")));
        return t;
    }();
    return translator;
}

} // namespace

void SetLanguage(Language language)
{
    QTranslator* english = EnglishTranslator();
    if (language == Language::English) {
        RemoveQtTranslation();
        if (current != Language::English)
            QCoreApplication::installTranslator(english);
    } else {
        QCoreApplication::removeTranslator(english);
        static_cast<void>(InstallQtTranslation());
    }
    current = language;
    // Qt posts the change to every window; it takes effect now, not after the next events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

Language CurrentLanguage()
{
    return current;
}

QString Tr(const char* context, const char* japanese)
{
    return QCoreApplication::translate(context, japanese);
}

} // namespace kermacf
