#pragma once

#include <string>

#include <QString>

#include "game/player_texts.h"
#include "game/text_translation.h"

namespace kov {

// A game text in the player's language, ready for a widget.
inline QString ShownText(const std::string& strSource) { return QString::fromStdString(Translated(strSource)); }
inline QString ShownText(const NotedText& text)
{
    return QString::fromStdString(Translated(text.pszSource, text.pszNote));
}

} // namespace kov
