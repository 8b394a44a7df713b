// The application's set-up before the window: German texts, identity, icon, accessibility.
#pragma once

#include <QIcon>

class QApplication;

namespace apqr::ui {

// The desktop entry's id; the icon in the hicolor theme has the same name.
inline constexpr auto kDesktopId = "de.apqr.Apqr";

// Makes the program German whatever the user's locale: the default QLocale
// becomes German (Germany), and Qt's own German texts (standard buttons,
// the text boxes' context menu, key names) are loaded from Qt's translations
// directory. The translator belongs to the application. Returns whether the
// translations were found; without them Qt's texts stay English.
bool installGermanTexts(QApplication& app);

// The window icon: the program's SVG compiled in as a resource; where Qt's
// SVG icon engine is missing, the PNGs rendered from it at build time (the
// Windows build), else the installed theme icon.
QIcon applicationIcon();

// Name, version, organisation and desktop entry as the desktop and the
// window manager see them, and the window icon.
void setApplicationIdentity(QApplication& app);

// Replaces a style that paints with the system's theme instead of the
// palette (Qt's native styles for Windows) by Fusion, so that the fixed
// colours and every colour scheme reach every control.
void drawWithThePalette();

// Everything the program sets up before its window is created: the above
// and the interfaces a screen reader gets for our widgets. A style the user
// chose (-style, or QT_STYLE_OVERRIDE) stays, native or not.
void setUpApplication(QApplication& app, bool styleChosen);

}  // namespace apqr::ui
