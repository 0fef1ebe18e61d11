#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace kov {

// A read-only INI file, looked up the way the Windows private-profile
// functions do: section and key names ignore case, the first of two equal
// keys wins, values are trimmed and lose one pair of enclosing quotes.
class IniFile {
public:
    // A stream that cannot be read gives every lookup its default.
    explicit IniFile(std::istream& in);
    // The leading decimal number of the value (0 when it has none); the
    // default only when the key is absent.
    int GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const;
    // At most 255 bytes, as the game's 256-byte buffers held; the default
    // only when the key is absent, so a present empty value stays empty.
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault) const;

private:
    std::optional<std::string> Find(const std::string& strSection, const std::string& strKey) const;

    // By the section's and the key's names in lower case, a line break
    // (which no line holds) between them.
    std::map<std::string, std::string> m_values;
};

} // namespace kov
