#pragma once

#include <string>

#include <QString>

#include "game/ui_text.h"

namespace kov {

// A game text in the player's language, ready for a widget.
inline QString ShownText(const std::string& strSource) { return QString::fromStdString(Translated(strSource)); }

} // namespace kov
