#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

// kovarine.conf as QSettings writes it: [Group] headers, Key=value lines,
// blank lines and ; or # comments. It is kept line by line, so that a change
// rewrites the one line it changes and every other byte stays as the player
// or another copy of the game left it.
class SettingsText {
public:
    // Nothing for what is not a settings file: bytes that are not UTF-8
    // text, or a line that is none of the kinds above.
    static std::optional<SettingsText> Parse(std::string_view text);

    // The value of the last Key= line in a [strGroup] group, without the
    // blanks around it, as QSettings reads it.
    std::optional<std::string> Value(std::string_view strGroup, std::string_view strKey) const;
    // Changes the value on that line; a key not there yet is added after
    // the group's last entry, a group not there yet at the end.
    void SetValue(std::string_view strGroup, std::string_view strKey, std::string_view strValue);

    std::string Text() const;

private:
    struct Line {
        std::string strBody;
        // "\n", "\r\n", or nothing on a last line without its end.
        std::string strEnd;
    };

    // The index of the last line in the group with that key, and of the
    // group's last header; npos when there is none.
    std::size_t LastEntry(std::string_view strGroup, std::string_view strKey) const;
    std::size_t LastHeader(std::string_view strGroup) const;
    void InsertLine(std::size_t nAt, std::string strBody);

    std::vector<Line> m_lines;
};

} // namespace kov
