/*
 * Turns an option's stored text into a number and back, with the option's line in the table giving
 * its place, type, range and default. A read parses the text by type and falls back to the default
 * on any miss. A write changes only the text in memory, so the caller still has to save it.
 */
#include "app/option_table.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace kov {

namespace {

std::optional<int> ParseBool(std::string_view str)
{
    // QSettings writes true and false; a hand-written 1 or 0 means the same
    // to it. Anything else, "maybe" included, is no answer at all.
    struct Word {
        std::string_view str;
        int nValue;
    };
    static constexpr Word kWords[] = {{"true", 1}, {"false", 0}, {"1", 1}, {"0", 0}};
    for (const Word& word : kWords) {
        if (str.size() != word.str.size())
            continue;
        bool bSame = true;
        for (std::size_t i = 0; i < str.size(); ++i) {
            // Folds ASCII capitals only, so "TRUE" matches in any locale.
            const char c = str[i] >= 'A' && str[i] <= 'Z' ? static_cast<char>(str[i] - 'A' + 'a') : str[i];
            bSame = bSame && c == word.str[i];
        }
        if (bSame)
            return word.nValue;
    }
    return std::nullopt;
}

// The whole string must be one number: from_chars takes no leading blank or plus sign, so "+2",
// "2x" and a number too large for int all give nothing.
std::optional<int> ParseInt(std::string_view str)
{
    int nValue = 0;
    const auto [pEnd, error] = std::from_chars(str.data(), str.data() + str.size(), nValue);
    if (str.empty() || error != std::errc() || pEnd != str.data() + str.size())
        return std::nullopt;
    return nValue;
}

} // namespace

int ReadOption(const SettingsText& text, PlayOption option)
{
    const OptionDecl& decl = DeclOf(option);
    const std::optional<std::string> strStored = text.Value(decl.pszGroup, decl.pszKey);
    if (!strStored)
        return decl.nDefault;
    const std::optional<int> nValue = decl.type == OptionType::Bool ? ParseBool(*strStored) : ParseInt(*strStored);
    // Out of range means the default, not the nearest end: for Zoom, 1 to 3, a stored 0 or 99
    // reads as 1.
    return nValue && *nValue >= decl.nMin && *nValue <= decl.nMax ? *nValue : decl.nDefault;
}

void WriteOption(SettingsText& text, PlayOption option, int nValue)
{
    const OptionDecl& decl = DeclOf(option);
    // The range is not checked here; PlayOptions::Set clamps before it stores.
    const std::string strValue =
        decl.type == OptionType::Bool ? (nValue != 0 ? "true" : "false") : std::to_string(nValue);
    text.SetValue(decl.pszGroup, decl.pszKey, strValue);
}

} // namespace kov
