/*
 * Keeps a settings file as a list of lines, each with its own line end, so that changing one value
 * leaves the other lines' text as it was. Parse refuses the whole text if a single line is not
 * blank, a comment, a header or an entry, and the later steps rely on that. What a line is gets
 * worked out from its body at each lookup and is not stored. Value and SetValue find their line
 * through the same search, so the entry that is read is also the one that is rewritten.
 */
#include "app/settings_text.h"

#include <cstdint>

namespace kov {

namespace {

enum class LineKind { Blank, Comment, Group, Entry, Invalid };

// The result is a view into the argument and must not outlive it. Text of blanks and tabs alone
// gives an empty view.
std::string_view Trimmed(std::string_view str)
{
    const std::size_t nFirst = str.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos)
        return {};
    return str.substr(nFirst, str.find_last_not_of(" \t") - nFirst + 1);
}

LineKind KindOf(std::string_view strBody)
{
    const std::string_view str = Trimmed(strBody);
    if (str.empty())
        return LineKind::Blank;
    if (str.front() == ';' || str.front() == '#')
        return LineKind::Comment;
    // A lone "[" is its own last character and so is Invalid; a Group therefore has at least two
    // characters, which GroupOf needs for its size minus 2.
    if (str.front() == '[')
        return str.back() == ']' ? LineKind::Group : LineKind::Invalid;
    const std::size_t nEquals = str.find('=');
    // The text is trimmed already, so an equals sign at 0 means an empty key: " =5" is Invalid.
    return nEquals != std::string_view::npos && nEquals > 0 ? LineKind::Entry : LineKind::Invalid;
}

std::string_view GroupOf(std::string_view strBody)
{
    const std::string_view str = Trimmed(strBody);
    return Trimmed(str.substr(1, str.size() - 2));
}

std::string_view KeyOf(std::string_view strBody) { return Trimmed(strBody.substr(0, strBody.find('='))); }

// Well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF) without control characters other than the tab and the line
// ends. A binary file fails here long before its lines are looked at.
bool IsText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            // A carriage return passes only right before a newline; Parse then keeps the pair as
            // the line's end.
            const bool bLineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
            if ((c < 0x20 && c != '\t' && !bLineEnd) || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        std::size_t nLength = 0;
        // Only the second byte ever has a narrower range than 80 to BF. It rules out E0 80 80 as
        // overlong and ED A0 80 as a surrogate.
        std::uint8_t nLow = 0x80;
        std::uint8_t nHigh = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            nLength = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            nLength = 3;
            nLow = c == 0xE0 ? 0xA0 : 0x80;
            nHigh = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            nLength = 4;
            nLow = c == 0xF0 ? 0x90 : 0x80;
            nHigh = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused before the loop below could read
        // past it.
        if (i + nLength > text.size())
            return false;
        for (std::size_t n = 1; n < nLength; ++n) {
            const auto d = static_cast<std::uint8_t>(text[i + n]);
            if (d < (n == 1 ? nLow : 0x80) || d > (n == 1 ? nHigh : 0xBF))
                return false;
        }
        i += nLength;
    }
    return true;
}

} // namespace

std::optional<SettingsText> SettingsText::Parse(std::string_view text)
{
    if (!IsText(text))
        return std::nullopt;
    SettingsText settings;
    while (!text.empty()) {
        const std::size_t nEnd = text.find('\n');
        // Without a newline the rest of the text is the line and its end stays empty: "a=1\r\nb=2"
        // gives "a=1" with "\r\n" and "b=2" with nothing.
        std::string_view strLine = text.substr(0, nEnd);
        text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);
        Line line;
        if (nEnd != std::string_view::npos) {
            const bool bCarriage = !strLine.empty() && strLine.back() == '\r';
            line.strEnd = bCarriage ? "\r\n" : "\n";
            strLine.remove_suffix(bCarriage ? 1 : 0);
        }
        if (KindOf(strLine) == LineKind::Invalid)
            return std::nullopt;
        line.strBody = strLine;
        settings.m_lines.push_back(std::move(line));
    }
    return settings;
}

// The last match wins when a key is repeated, even if its group has several headers, since each
// header sets anew whether the lines below count. Names are compared with case.
std::size_t SettingsText::LastEntry(std::string_view strGroup, std::string_view strKey) const
{
    std::size_t nFound = std::string::npos;
    // Keys before any header are QSettings' General group, never ours.
    bool bInGroup = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& strBody = m_lines[i].strBody;
        const LineKind kind = KindOf(strBody);
        if (kind == LineKind::Group)
            bInGroup = GroupOf(strBody) == strGroup;
        else if (kind == LineKind::Entry && bInGroup && KeyOf(strBody) == strKey)
            nFound = i;
    }
    return nFound;
}

std::size_t SettingsText::LastHeader(std::string_view strGroup) const
{
    std::size_t nFound = std::string::npos;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (KindOf(m_lines[i].strBody) == LineKind::Group && GroupOf(m_lines[i].strBody) == strGroup)
            nFound = i;
    }
    return nFound;
}

std::optional<std::string> SettingsText::Value(std::string_view strGroup, std::string_view strKey) const
{
    const std::size_t nLine = LastEntry(strGroup, strKey);
    if (nLine == std::string::npos)
        return std::nullopt;
    const std::string& strBody = m_lines[nLine].strBody;
    // An Entry is sure to hold an equals sign, and the first one splits it: "a=b=c" has the value
    // "b=c".
    return std::string(Trimmed(std::string_view(strBody).substr(strBody.find('=') + 1)));
}

void SettingsText::SetValue(std::string_view strGroup, std::string_view strKey, std::string_view strValue)
{
    std::string strEntry(strKey);
    strEntry.append("=").append(strValue);
    const std::size_t nLine = LastEntry(strGroup, strKey);
    if (nLine != std::string::npos) {
        std::string& strBody = m_lines[nLine].strBody;
        // The key as it was written, blanks and all.
        strBody.resize(strBody.find('=') + 1);
        strBody.append(strValue);
        return;
    }
    const std::size_t nHeader = LastHeader(strGroup);
    // An empty file given Zoom 2 becomes "[View]\nZoom=2\n", with no blank line in front.
    if (nHeader == std::string::npos) {
        // A blank line between groups, as QSettings leaves them.
        if (!m_lines.empty() && KindOf(m_lines.back().strBody) != LineKind::Blank)
            InsertLine(m_lines.size(), std::string());
        std::string strHeader("[");
        strHeader.append(strGroup).append("]");
        InsertLine(m_lines.size(), std::move(strHeader));
        InsertLine(m_lines.size(), strEntry);
        return;
    }
    // The new entry goes below the group's last entry, or right under the header if it has none.
    // Blank lines and comments that close the group stay beneath it: with a header at 0, an entry
    // at 1, a blank at 2 and the next header at 3, it lands at 2.
    std::size_t nAfter = nHeader + 1;
    for (std::size_t i = nHeader + 1; i < m_lines.size(); ++i) {
        const LineKind kind = KindOf(m_lines[i].strBody);
        if (kind == LineKind::Group)
            break;
        if (kind == LineKind::Entry)
            nAfter = i + 1;
    }
    InsertLine(nAfter, strEntry);
}

// Each insertion shifts the lines from nAt on, so an index taken earlier may be stale; SetValue
// asks for the size again at each call.
void SettingsText::InsertLine(std::size_t nAt, std::string strBody)
{
    // The line before may have been the file's last, without its end.
    if (nAt > 0 && m_lines[nAt - 1].strEnd.empty())
        m_lines[nAt - 1].strEnd.push_back('\n');
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(nAt), Line{std::move(strBody), "\n"});
}

// Untouched lines come back byte for byte, since their bodies were never trimmed and their ends
// were kept.
std::string SettingsText::Text() const
{
    std::string text;
    for (const Line& line : m_lines)
        text.append(line.strBody).append(line.strEnd);
    return text;
}

} // namespace kov
