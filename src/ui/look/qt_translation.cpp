// SPDX-License-Identifier: MIT
#include "look/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kermacf {
namespace {

QTranslator* installed = nullptr;

} // namespace

bool InstallQtTranslation()
{
    if (installed != nullptr)
        return true;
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
    installed = translator;
    return true;
}

void RemoveQtTranslation()
{
    if (installed == nullptr)
        return;
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
}

} // namespace kermacf
