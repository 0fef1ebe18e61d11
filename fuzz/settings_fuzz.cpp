// Feeds arbitrary bytes to the options' file reader as kovarine.conf's
// text. What it takes for a settings file must give every option a value of
// its type and range, write back to text it reads again the same, and take
// a change of one option without moving any other.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/option_table.h"
#include "app/settings_text.h"
#include "fuzz_check.h"

namespace {

std::array<int, kov::kPlayOptionCount> ReadAll(const kov::SettingsText& text)
{
    std::array<int, kov::kPlayOptionCount> values{};
    for (const kov::OptionDecl& decl : kov::kOptionDecls) {
        const int nValue = kov::ReadOption(text, decl.option);
        FUZZ_CHECK(nValue >= decl.nMin && nValue <= decl.nMax);
        values[kov::IndexOf(decl.option)] = nValue;
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view input(reinterpret_cast<const char*>(pData), nSize);
    std::optional<kov::SettingsText> text = kov::SettingsText::Parse(input);
    if (!text)
        return 0;
    FUZZ_CHECK(text->Text() == input);
    const std::array<int, kov::kPlayOptionCount> before = ReadAll(*text);

    // The option and the value to set come from the input too.
    const std::size_t nOption = nSize % kov::kPlayOptionCount;
    const kov::OptionDecl& decl = kov::kOptionDecls[nOption];
    const int nValue = decl.nMin + static_cast<int>(nSize / kov::kPlayOptionCount) % (decl.nMax - decl.nMin + 1);
    kov::WriteOption(*text, decl.option, nValue);

    const std::optional<kov::SettingsText> reread = kov::SettingsText::Parse(text->Text());
    FUZZ_CHECK(reread.has_value());
    const std::array<int, kov::kPlayOptionCount> after = ReadAll(*reread);
    for (std::size_t i = 0; i < after.size(); ++i)
        FUZZ_CHECK(after[i] == (i == nOption ? nValue : before[i]));
    // One line changed or added, with at most a blank line and a header.
    FUZZ_CHECK(reread->Text().size() <= input.size() + 1 + 1 + 2 + std::string_view(decl.pszGroup).size() + 1 +
                                            std::string_view(decl.pszKey).size() + 1 + 5 + 1);
    return 0;
}
