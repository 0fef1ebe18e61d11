#pragma once

#include <string>

namespace kov {

// Every text the player reads is written in Japanese, the game's own
// language, and kept in one place as a constant. UiText marks such a
// constant for the translation tools: the build tells lupdate to read it as
// QT_TR_NOOP, so the namespace kov is the context of all of them.
constexpr const char* UiText(const char* pszSource) { return pszSource; }

// The text in the player's language. The Qt side installs the lookup at
// start-up; until then, and in tests of the game alone, a text is shown as
// it is written. Texts are UTF-8.
using TextTranslator = std::string (*)(const std::string& strSource);
void SetTextTranslator(TextTranslator pTranslator);
std::string Translated(const std::string& strSource);

} // namespace kov
