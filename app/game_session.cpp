#include "app/game_session.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "game/player_texts.h"
#include "game/text_translation.h"
#include "records/file_io.h"
#include "records/record_tables.h"

namespace kov {

namespace {

std::string InFolder(const std::string& strFolder, const char* pszName) { return strFolder + '/' + pszName; }

} // namespace

GameSession::GameSession(const std::string& strRecordsFolder, SessionPorts ports, MakeSoundPlayers fnMakePlayers)
    : m_ports(std::move(ports)), m_field(m_rng, m_ports.board, m_ports.onFatal), m_lock(strRecordsFolder),
      m_save(InFolder(strRecordsFolder, kSaveFileName), m_rng),
      m_noGuess(InFolder(strRecordsFolder, kNoGuessFileName), static_cast<std::uint32_t>(std::time(nullptr))),
      m_history(InFolder(strRecordsFolder, kHistoryFileName), m_ports.prompter),
      m_pSound(std::make_unique<SoundSystem>(m_save.m_Settings[settings::bMusic],
                                             m_save.m_Settings[settings::bSoundEffect], std::move(fnMakePlayers))),
      m_flow(m_field, m_ports.screen, m_ports.window, m_ports.timer, *m_pSound, m_ports.prompter)
{
    // One seed per run; the mine laying and the default records draw from
    // this generator.
    m_rng.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    for (const OptionDecl& decl : kOptionDecls)
        FollowOption(decl.option);
    m_flow.SetRecorder(&m_history);
}

bool GameSession::LoadRecords()
{
    std::string strMessage;
    int nFailed = 0;
    bool bLoaded = false;
    while (!bLoaded) {
        {
            // No message box may open while another copy waits on the lock.
            SaveLockGuard guard(m_lock);
            if (guard.Held()) {
                // A copy killed while saving left its temporary behind.
                RemoveLeftoverTemps(std::filesystem::path(m_save.Path()).parent_path().string());
                nFailed = m_save.LoadSave(strMessage, true);
                bLoaded = true;
            }
        }
        if (!bLoaded && !WaitAgainForTheLock())
            return false;
    }
    if (nFailed != 0)
        m_ports.onFatal(strMessage);
    // The history of every game, beside the records but never needed by
    // them: whatever becomes of it, the game goes on.
    m_history.OpenAtStart();
    return true;
}

bool GameSession::WaitAgainForTheLock()
{
    const std::string strQuestion =
        Translated(kTextLockHeld) + "\n" + m_lock.Path() + "\n" + Translated(kTextWaitAgain);
    return m_ports.prompter.Ask(strQuestion, kTitleWaitAgain, PromptIcon::Question, PromptButtons::YesNo) ==
           PromptAnswer::Yes;
}

int GameSession::EarnedLevelNum()
{
    std::uint8_t& bFinalHard = m_save.m_Settings[settings::bFinalHard];
    const std::uint8_t bWasOpen = bFinalHard;
    if (CheckFinalHard(m_save.m_records, bFinalHard) == 0)
        return kLevelCount - 1;
    if (bWasOpen == 0)
        m_ports.prompter.Ask(kTextLevelUp, kTitleLevelUp, PromptIcon::Information, PromptButtons::Ok);
    return kLevelCount;
}

int GameSession::FirstLevel() const
{
    const auto nStored = static_cast<std::int8_t>(m_save.m_Settings[settings::nLastLevel]);
    return (nStored >= 1 && nStored <= m_flow.LevelNum()) ? nStored - 1 : kDefaultLevel;
}

bool GameSession::Hover(int X, int Y, bool bOverScreen)
{
    const bool bTakesOver = bOverScreen && m_keys.CursorShown();
    if (bTakesOver)
        m_keys.HideCursor();
    m_flow.Hover(X, Y);
    return bTakesOver;
}

void GameSession::LevelChanged(int nLevel)
{
    m_save.m_Settings[settings::nLastLevel] = static_cast<std::uint8_t>(nLevel + 1);
    m_keys.ResetCursor();
}

bool GameSession::Choose(PlayOption option, int nValue)
{
    if (nValue == m_options.Get(option))
        return false;
    m_options.Set(option, nValue);
    TellOptionNotices();
    FollowOption(option);
    return true;
}

void GameSession::FollowOption(PlayOption option)
{
    switch (option) {
    case PlayOption::Chording:
        m_flow.SetChording(m_options.IsOn(option));
        break;
    case PlayOption::NoGuess:
        m_field.SetNoGuessLaying(m_options.IsOn(option));
        break;
    // Asked at each change of the window's presence instead.
    case PlayOption::PauseWhenInactive:
    // Qt reads the scale once, before the first window.
    case PlayOption::Zoom:
        break;
    }
}

void GameSession::TellOptionNotices()
{
    for (const SettingsNotice& notice : m_options.TakeNotices()) {
        std::fprintf(stderr, "kovarine: %s\n", notice.strLog.c_str());
        if (notice.strText.empty())
            continue;
        m_flow.RunPaused([this, &notice] {
            m_ports.prompter.Ask(notice.strText, kTitleWarning, PromptIcon::Warning, PromptButtons::Ok);
            return true;
        });
    }
}

bool GameSession::ConfirmClose()
{
    bool bConfirmed = false;
    m_flow.RunPaused([this, &bConfirmed] {
        bConfirmed = m_ports.prompter.Ask(kTextCloseQuestion, kTitleClose, PromptIcon::Information,
                                          PromptButtons::OkCancel) == PromptAnswer::Ok;
        if (!bConfirmed)
            m_ports.screen.DrawButton(sbExit, ButtonLook::Rest);
        return !bConfirmed;
    });
    return bConfirmed;
}

void GameSession::StopPlay()
{
    m_pSound->StopBGM(false);
    m_pSound->StopSE();
}

void GameSession::SaveAtClose()
{
    // A record that could not be stored when it was won has its last chance
    // here.
    if (!m_save.SettingsChanged() && !m_save.HasUnstored())
        return;
    std::string strMessage;
    int nFailed = 0;
    {
        SaveLockGuard guard(m_lock);
        if (guard.Held()) {
            // Records other copies stored since start-up are kept; only the
            // settings come from this copy.
            std::string strIgnored;
            m_save.LoadSave(strIgnored, false);
            nFailed = m_save.WriteSave(strMessage);
        } else {
            nFailed = 1;
            strMessage = LockHeldText(m_save.Path());
        }
    }
    if (nFailed != 0)
        m_ports.prompter.Ask(strMessage, kTitleWarning, PromptIcon::Warning, PromptButtons::Ok);
}

} // namespace kov
