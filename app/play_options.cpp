#include "app/play_options.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QStandardPaths>

#include "game/player_texts.h"
#include "game/text_translation.h"

namespace kov {

namespace {

// The path and the cause go in the middle of the sentence, so it is put in
// the player's language here rather than where it is shown. Numbered
// markers let a translation order them as its language needs; the path
// goes in last, so a "%2" in a folder's name is left as it is.
std::string Sentence(const char* pszSource, const std::string& strPath, const std::string& strCause)
{
    std::string strText = Translated(pszSource);
    for (const auto& [strMarker, strValue] : {std::pair{"%2", strCause}, std::pair{"%1", strPath}}) {
        const std::size_t nAt = strText.find(strMarker);
        if (nAt != std::string::npos)
            strText.replace(nAt, 2, strValue);
    }
    return strText;
}

// The cause in the player's words, and in the log's.
std::pair<std::string, std::string> CauseOf(const SettingsRead& read)
{
    switch (read.fault) {
    case SettingsFault::NotRegularFile:
        return {Translated(kNotRegularFile), "not a regular file"};
    case SettingsFault::TooLarge:
        return {Translated(kCauseTooLarge), "larger than " + std::to_string(kMaxSettingsBytes) + " bytes"};
    case SettingsFault::NotSettings:
        return {Translated(kCauseNotSettings), "not a settings file"};
    case SettingsFault::Unreadable:
    case SettingsFault::None:
        break;
    }
    return {std::strerror(read.nError), std::strerror(read.nError)};
}

std::string DefaultPath()
{
    // Where QSettings kept the file for the organisation and application
    // "kovarine", so a player's earlier choices are found.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
           "/kovarine/kovarine.conf";
}

} // namespace

PlayOptions::PlayOptions() : PlayOptions(DefaultPath()) {}

PlayOptions::PlayOptions(std::string strPath) : m_strPath(std::move(strPath))
{
    const SettingsRead read = ReadSettingsFile(m_strPath);
    for (const OptionDecl& decl : kOptionDecls)
        m_values[IndexOf(decl.option)] = read.text ? ReadOption(*read.text, decl.option) : decl.nDefault;
    if (!read.text)
        LeaveAlone(read);
}

std::vector<SettingsNotice> PlayOptions::TakeNotices() { return std::exchange(m_notices, {}); }

void PlayOptions::Set(PlayOption option, int nValue)
{
    m_values[IndexOf(option)] = std::clamp(nValue, DeclOf(option).nMin, DeclOf(option).nMax);
    m_bUnsaved[IndexOf(option)] = true;
    if (!m_bLeftAlone)
        Store();
}

void PlayOptions::Store()
{
    // Read again: another copy of the game may have changed other options
    // since, and only this copy's own changes are its to write.
    SettingsRead read = ReadSettingsFile(m_strPath);
    if (!read.text) {
        LeaveAlone(read);
        return;
    }
    for (const OptionDecl& decl : kOptionDecls) {
        if (m_bUnsaved[IndexOf(decl.option)])
            WriteOption(*read.text, decl.option, Get(decl.option));
    }
    const int nError = WriteSettingsFile(m_strPath, read.text->Text());
    if (nError == 0) {
        m_bUnsaved.fill(false);
        return;
    }
    // Said once; every failure still goes to the log, and the next change
    // tries again with what this one could not save.
    m_notices.push_back(
        {m_bWriteFailureTold ? std::string() : Sentence(kTextSettingsNotSaved, m_strPath, std::strerror(nError)),
         "settings file " + m_strPath + " not written: " + std::strerror(nError)});
    m_bWriteFailureTold = true;
}

void PlayOptions::LeaveAlone(const SettingsRead& read)
{
    m_bLeftAlone = true;
    const auto [strCause, strLogCause] = CauseOf(read);
    m_notices.push_back(
        {Sentence(kTextSettingsNotRead, m_strPath, strCause),
         "settings file " + m_strPath + " not read (" + strLogCause + "), options kept in memory only"});
}

} // namespace kov
