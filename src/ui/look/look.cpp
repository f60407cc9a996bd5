// SPDX-License-Identifier: MIT
#include "look/look.h"

#include <QApplication>

#include "look/flat_style.h"
#include "look/fonts.h"
#include "look/qt_translation.h"

// The pictures live in a static library, whose resources must be registered by name; the macro
// may not stand inside a namespace.
static void RegisterPictures()
{
    Q_INIT_RESOURCE(resources);
}

namespace kermacf {

void PrepareApplicationLook()
{
    RegisterPictures();
    InstallFontSubstitutions();
    // Tooltips and message boxes take the application font; the main window's own font.
    QApplication::setFont(MakeFont(GothicFace, 9.75));
    // Fusion honours the button face colours of the layout tables on every desktop (native
    // desktop styles may ignore them); the flat style draws those faces in their colour alone.
    QApplication::setStyle(new FlatStyle);
    // Qt's dialogs in Japanese; without the translation they stay English and work as before.
    static_cast<void>(InstallQtTranslation());
}

} // namespace kermacf
