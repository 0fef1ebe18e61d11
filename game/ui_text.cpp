/*
 * Passes a text through the installed lookup, or returns a copy of it while the pointer is null.
 */
#include "game/ui_text.h"

namespace kov {

namespace {

TextTranslator g_pTranslator = nullptr;

} // namespace

void SetTextTranslator(TextTranslator pTranslator) { g_pTranslator = pTranslator; }

std::string Translated(const std::string& strSource) { return g_pTranslator ? g_pTranslator(strSource) : strSource; }

} // namespace kov
