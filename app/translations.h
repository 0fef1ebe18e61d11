#pragma once

#include <QLocale>

namespace kov {

// The game's texts are written in Japanese and shown as written to a player
// whose desktop speaks Japanese first; every other player gets the English
// translation, the one the game carries.
bool PrefersJapanese(const QLocale& locale);

// Puts the menus, window titles and message boxes into the language chosen
// for locale: installs the translator on the application and hands the same
// lookup to the game's Qt-free code. Call it before any window is made.
void InstallTranslations(const QLocale& locale);

} // namespace kov
