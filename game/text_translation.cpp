/*
 * Sends texts through one lookup pointer shared by the whole process; while it is null, the source
 * comes back unchanged and the note is ignored.
 */
#include "game/text_translation.h"

namespace kov {

namespace {

TextTranslator g_pTranslator = nullptr;

} // namespace

void SetTextTranslator(TextTranslator pTranslator) { g_pTranslator = pTranslator; }

std::string Translated(const std::string& strSource) { return Translated(strSource.c_str(), nullptr); }

std::string Translated(const char* pszSource, const char* pszNote)
{
    return g_pTranslator ? g_pTranslator(pszSource, pszNote) : pszSource;
}

} // namespace kov
