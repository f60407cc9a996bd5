// SPDX-License-Identifier: MIT
#include "look/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kermacf {

bool InstallQtTranslation()
{
#ifdef _WIN32
    // A static Qt has no translations folder of its own: the file is a resource of the program.
    const QString folder = QStringLiteral(":/kermacf/translations");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    // Owned by the application, which uses it until the end of the run.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace kermacf
