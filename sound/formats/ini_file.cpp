#include "sound/formats/ini_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <istream>

namespace kov {

namespace {

constexpr size_t kMaxValueBytes = 255;

std::string Lower(std::string str)
{
    std::transform(str.begin(), str.end(), str.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
    if (str.size() >= 2 && str.front() == '"' && str.back() == '"')
        return str.substr(1, str.size() - 2);
    return str;
}

} // namespace

bool IniFile::Load(const std::string& strPath)
{
    m_sections.clear();
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    Read(in);
    return true;
}

void IniFile::Read(std::istream& in)
{
    m_sections.clear();
    std::string strLine;
    std::map<std::string, std::string>* pSection = nullptr;
    bool bFirstLine = true;
    while (std::getline(in, strLine)) {
        if (bFirstLine && strLine.rfind("\xEF\xBB\xBF", 0) == 0)
            strLine.erase(0, 3);
        bFirstLine = false;
        const std::string strText = Trim(strLine);
        if (strText.empty() || strText.front() == ';')
            continue;
        if (strText.front() == '[') {
            const size_t nClose = strText.find(']');
            pSection = nClose == std::string::npos ? nullptr : &m_sections[Lower(Trim(strText.substr(1, nClose - 1)))];
            continue;
        }
        const size_t nEquals = strText.find('=');
        if (pSection == nullptr || nEquals == std::string::npos)
            continue;
        pSection->emplace(Lower(Trim(strText.substr(0, nEquals))), Unquote(Trim(strText.substr(nEquals + 1))));
    }
}

std::optional<std::string> IniFile::Find(const std::string& strSection, const std::string& strKey) const
{
    const auto section = m_sections.find(Lower(strSection));
    if (section == m_sections.end())
        return std::nullopt;
    const auto key = section->second.find(Lower(strKey));
    if (key == section->second.end())
        return std::nullopt;
    return key->second;
}

int IniFile::GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const
{
    const std::optional<std::string> value = Find(strSection, strKey);
    if (!value)
        return nDefault;
    const std::string& str = *value;
    size_t i = 0;
    const bool bNegative = i < str.size() && str[i] == '-';
    if (bNegative)
        ++i;
    long long nValue = 0;
    for (; i < str.size() && std::isdigit(static_cast<unsigned char>(str[i])) != 0; ++i)
        nValue = std::min<long long>(nValue * 10 + (str[i] - '0'), INT_MAX);
    return static_cast<int>(bNegative ? -nValue : nValue);
}

std::string IniFile::GetString(const std::string& strSection, const std::string& strKey,
                               const std::string& strDefault) const
{
    return Find(strSection, strKey).value_or(strDefault).substr(0, kMaxValueBytes);
}

} // namespace kov
