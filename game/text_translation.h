#pragma once

#include <string>

namespace kov {

// A text of game/player_texts.h in the player's language. The Qt side
// installs the lookup at start-up; until then, and in tests of the game
// alone, a text is shown as it is written. Texts are UTF-8.
using TextTranslator = std::string (*)(const char* pszSource, const char* pszNote);
void SetTextTranslator(TextTranslator pTranslator);
std::string Translated(const std::string& strSource);
// Words the table holds twice, told apart by their note.
std::string Translated(const char* pszSource, const char* pszNote);

} // namespace kov
