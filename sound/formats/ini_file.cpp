/*
 * Parses INI text once, in the constructor, into a flat map, and answers each lookup from that map
 * without going back to the stream. The parser trims each line, tracks the section it is in and
 * stores pairs under one key made by KeyOf. Find builds the same key, and both getters go through
 * it, so names are folded alike on either side.
 */
#include "sound/formats/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <istream>

namespace kov {

namespace {

constexpr size_t kMaxValueBytes = 255;

std::string Lower(std::string str)
{
    std::ranges::transform(str, str.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return str;
}

std::string Trim(const std::string& str)
{
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(str.begin(), str.end(), isSpace);
    const auto last = std::find_if_not(str.rbegin(), str.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string{};
}

std::string Unquote(const std::string& str)
{
    return str.size() >= 2 && str.front() == '"' && str.back() == '"' ? str.substr(1, str.size() - 2) : str;
}

std::string KeyOf(const std::string& strSection, const std::string& strKey)
{
    // The separator keeps the pairs apart: section "ab" with key "c" would otherwise meet "a" with
    // "bc".
    return Lower(strSection) + '\n' + Lower(strKey);
}

} // namespace

IniFile::IniFile(std::istream& in)
{
    std::string strLine;
    std::optional<std::string> section;
    bool bFirstLine = true;
    while (std::getline(in, strLine)) {
        if (bFirstLine && strLine.starts_with("\xEF\xBB\xBF"))
            strLine.erase(0, 3);
        bFirstLine = false;
        const std::string strText = Trim(strLine);
        if (strText.empty() || strText.front() == ';')
            continue;
        if (strText.front() == '[') {
            const size_t nClose = strText.find(']');
            // A header without ']' leaves no section, so the keys below it are ignored until the
            // next header.
            section = nClose == std::string::npos ? std::nullopt : std::optional(Trim(strText.substr(1, nClose - 1)));
            continue;
        }
        const size_t nEquals = strText.find('=');
        // The split is at the first '=', so "a=b=c" gives "b=c"; emplace leaves an earlier equal
        // key as it is.
        if (section && nEquals != std::string::npos)
            m_values.emplace(KeyOf(*section, Trim(strText.substr(0, nEquals))),
                             Unquote(Trim(strText.substr(nEquals + 1))));
    }
}

std::optional<std::string> IniFile::Find(const std::string& strSection, const std::string& strKey) const
{
    const auto value = m_values.find(KeyOf(strSection, strKey));
    return value == m_values.end() ? std::nullopt : std::optional(value->second);
}

int IniFile::GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const
{
    const std::string str = Find(strSection, strKey).value_or(std::to_string(nDefault));
    // Stays 0 when no digits lead, as in "abc"; "12abc" gives 12, and a number too large for int
    // is clamped.
    int nValue = 0;
    if (std::from_chars(str.data(), str.data() + str.size(), nValue).ec == std::errc::result_out_of_range)
        return str.front() == '-' ? INT_MIN : INT_MAX;
    return nValue;
}

std::string IniFile::GetString(const std::string& strSection, const std::string& strKey,
                               const std::string& strDefault) const
{
    return Find(strSection, strKey).value_or(strDefault).substr(0, kMaxValueBytes);
}

} // namespace kov
