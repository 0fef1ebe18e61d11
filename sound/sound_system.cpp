#include "sound/sound_system.h"

#include <algorithm>
#include <span>
#include <utility>

#include "game/player_texts.h"

namespace kov {

SoundSystem::SoundSystem(std::uint8_t& bMusic, std::uint8_t& bSoundEffect, MakeSoundPlayers fnMakePlayers)
    : m_bMusic(bMusic), m_bSoundEffect(bSoundEffect), m_fnMakePlayers(std::move(fnMakePlayers))
{
}

bool SoundSystem::SetUp(const std::string& strProgramFolder, Prompter& prompter, LateFailure fnLate)
{
    m_pPrompter = &prompter;
    m_fnLate = std::move(fnLate);
    const SoundConfig config = ReadSoundConfig(SoundConfigPath(strProgramFolder));
    m_nSoundStyle = config.nSoundStyle;
    const std::string strSounds = strProgramFolder + "/sounds/";
    if (m_nSoundStyle != kSoundSilent) {
        m_players = m_fnMakePlayers(strSounds, config.strSoundFont, [pAlive = std::weak_ptr<bool>(m_pAlive), this] {
            if (pAlive.lock())
                mpMidiBGMxxNotify();
        });
    }
    // The media players play on one output, which reports the music's end:
    // without both, neither plays.
    if (m_nSoundStyle == kSoundMediaPlayers && !(m_players.pEffects && m_players.pMusic))
        m_players = {};

    m_menu.bSEEnabled = LoadSlots(kEffectSlot, config.strEffect, strSounds, false);
    m_menu.bSEChecked = m_bSoundEffect == 1 && m_menu.bSEEnabled;
    const bool bAnyMusic = LoadSlots(1, config.strMusic, strSounds, true);
    m_menu.bBGMEnabled = bAnyMusic;
    m_menu.bBGMChecked = m_bMusic == 1 && bAnyMusic;
    m_menu.bOptionEnabled = m_menu.bSEEnabled || bAnyMusic;
    if (!WarnIfIncomplete())
        return false;
    // Last, so that a player reporting at once finds the set-up done. A
    // music player whose SoundFont fails has released itself and plays
    // nothing; the cues stop reaching it once we hear of it.
    if (bAnyMusic) {
        m_players.pMusic->LoadInstruments([pAlive = std::weak_ptr<bool>(m_pAlive), this](bool bLoaded) {
            if (pAlive.lock() && !bLoaded)
                MusicLost();
        });
    }
    return true;
}

bool SoundSystem::WarnIfIncomplete()
{
    if (m_bWarned || m_nSoundStyle == kSoundSilent || (m_menu.bSEEnabled && m_menu.bBGMEnabled))
        return true;
    m_bWarned = true;
    return m_pPrompter->Ask(kTextSoundWarning, kTitleSoundWarning, PromptIcon::Warning, PromptButtons::YesNo) !=
           PromptAnswer::No;
}

// The music turned out unplayable after the window was shown: the menu and
// the warning become what a failed load at start-up would have made them.
void SoundSystem::MusicLost()
{
    std::fill(m_bLoaded.begin() + 1, m_bLoaded.end(), false);
    m_nCurBGM = 0;
    m_menu.bBGMChecked = false;
    m_menu.bBGMEnabled = false;
    m_menu.bOptionEnabled = m_menu.bSEEnabled;
    const bool bGoOn = WarnIfIncomplete();
    if (m_fnLate)
        m_fnLate(bGoOn);
}

bool SoundSystem::LoadSlots(int nFirst, std::span<const std::string> names, const std::string& strFolder, bool bMidi)
{
    bool bAny = false;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string strPath = strFolder + names[i] + (bMidi ? ".mid" : ".wav");
        // A media player plays its piece once per Play.
        const bool bLoaded =
            bMidi ? m_players.pMusic && m_players.pMusic->LoadMidi(strPath, m_nSoundStyle == kSoundDirectX ? -1 : 0)
                  : m_players.pEffects && m_players.pEffects->LoadWave(strPath);
        m_bLoaded[static_cast<size_t>(nFirst) + i] = bLoaded;
        bAny = bAny || bLoaded;
    }
    return bAny;
}

// A cue reaches only a slot that loaded, and so a player that is there.
void SoundSystem::PlayBGM(int nBGM, bool bResume)
{
    const int nPrev = m_nCurBGM;
    m_nCurBGM = 0;
    if (nBGM < 1 || nBGM > BGM_NUM || !IsLoaded(nBGM))
        return;
    m_nCurBGM = nBGM;
    C_DMusic& music = *m_players.pMusic;
    if (m_nSoundStyle == kSoundMediaPlayers) {
        if (!bResume)
            music.RewindPiece(nBGM - 1);
        if (m_menu.bBGMChecked)
            music.PlayPiece(nBGM - 1, true);
        return;
    }
    // The music that was current starts from its beginning when it is next
    // resumed.
    if (!bResume)
        music.MarkRestart(nPrev - 1);
    if (!m_menu.bBGMChecked)
        return;
    if (bResume && nBGM == nPrev)
        music.ResumeMusic(nBGM - 1);
    else
        music.PlayMusic(nBGM - 1);
}

void SoundSystem::StopBGM(bool bKeep)
{
    const int nCur = m_nCurBGM;
    if (nCur == 0)
        return;
    if (m_nSoundStyle == kSoundDirectX) {
        // The current number stays, so switching music on resumes it.
        m_players.pMusic->StopMusic();
        return;
    }
    if (!bKeep)
        m_nCurBGM = 0;
    m_players.pMusic->StopPiece(nCur - 1);
}

void SoundSystem::PlaySE(int nSE)
{
    if (nSE < 1 || nSE > SE_NUM || !IsLoaded(kEffectSlot + nSE - 1))
        return;
    // The media player is rewound even while effects are off.
    if (m_nSoundStyle == kSoundMediaPlayers)
        m_players.pEffects->RewindEffect(nSE - 1);
    if (m_menu.bSEChecked)
        m_players.pEffects->PlayEffect(nSE - 1);
}

void SoundSystem::StopSE()
{
    for (int i = 0; i < SE_NUM; ++i) {
        if (IsLoaded(kEffectSlot + i))
            m_players.pEffects->StopEffect(i);
    }
}

void SoundSystem::mnuOptBGMClick()
{
    if (!m_menu.bBGMEnabled)
        return;
    m_menu.bBGMChecked = !m_menu.bBGMChecked;
    m_bMusic = m_menu.bBGMChecked ? 1 : 0;
    if (m_menu.bBGMChecked)
        PlayBGM(m_nCurBGM, true);
    else
        StopBGM(true);
}

void SoundSystem::mnuOptSEClick()
{
    if (!m_menu.bSEEnabled)
        return;
    m_menu.bSEChecked = !m_menu.bSEChecked;
    m_bSoundEffect = m_menu.bSEChecked ? 1 : 0;
    // Switched on, no sound starts: the next explosion is the first heard.
    if (!m_menu.bSEChecked)
        StopSE();
}

void SoundSystem::mpMidiBGMxxNotify()
{
    if (m_nCurBGM > 0 && m_menu.bBGMChecked)
        PlayBGM(m_nCurBGM, false);
}

} // namespace kov
