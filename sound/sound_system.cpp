#include "sound/sound_system.h"

#include <span>
#include <utility>

#include "game/player_texts.h"

namespace kov {

SoundSystem::SoundSystem(std::uint8_t& bMusic, std::uint8_t& bSoundEffect, SoundBackEnds backEnds)
    : m_bMusic(bMusic), m_bSoundEffect(bSoundEffect), m_backEnds(std::move(backEnds))
{
}

SoundSystem::~SoundSystem() = default;

bool SoundSystem::SetUp(const std::string& strProgramFolder, Prompter& prompter, LateFailure fnLate)
{
    m_pPrompter = &prompter;
    m_fnLate = std::move(fnLate);
    const SoundConfig config = ReadSoundConfig(SoundConfigPath(strProgramFolder));
    m_nSoundStyle = config.nSoundStyle;
    const std::string strSounds = strProgramFolder + "/sounds/";
    if (m_nSoundStyle == kSoundDirectX) {
        m_pDirectX = m_backEnds.makeDirectX(strSounds, config.strSoundFont);
    } else if (m_nSoundStyle == kSoundMediaPlayers) {
        m_pMedia = m_backEnds.makeMedia(strSounds, config.strSoundFont, [pAlive = std::weak_ptr<bool>(m_pAlive), this] {
            if (pAlive.lock())
                mpMidiBGMxxNotify();
        });
    }

    const bool bAnyEffect = LoadSlots(kEffectSlot, config.strEffect, strSounds, false);
    if (m_bSoundEffect == 1)
        m_menu.bSEChecked = bAnyEffect;
    m_menu.bSEEnabled = bAnyEffect;

    const bool bAnyMusic = LoadSlots(1, config.strMusic, strSounds, true);
    if (m_bMusic == 1)
        m_menu.bBGMChecked = bAnyMusic;
    m_menu.bBGMEnabled = bAnyMusic;

    if (!m_menu.bSEEnabled && !m_menu.bBGMEnabled)
        m_menu.bOptionEnabled = false;
    if (!WarnIfIncomplete())
        return false;
    m_nCurBGM = 0;
    // Last, so that a player reporting at once finds the set-up done.
    const auto fnInstruments = [pAlive = std::weak_ptr<bool>(m_pAlive), this](bool bLoaded) {
        if (pAlive.lock() && !bLoaded)
            MusicLost();
    };
    if (m_pDirectX && bAnyMusic)
        m_pDirectX->LoadInstruments(fnInstruments);
    else if (m_pMedia && bAnyMusic)
        m_pMedia->LoadInstruments(fnInstruments);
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
    for (int i = 0; i < BGM_NUM; ++i)
        m_bLoaded[static_cast<size_t>(1 + i)] = 0;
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
    for (size_t i = 0; i < names.size() && m_nSoundStyle != kSoundSilent; ++i) {
        const int nSlot = nFirst + static_cast<int>(i);
        const std::string strPath = strFolder + names[i] + (bMidi ? ".mid" : ".wav");
        bool bLoaded = false;
        if (m_pDirectX) {
            bLoaded = bMidi ? m_pDirectX->HasMusicPlayer() && m_pDirectX->LoadMidi(strPath, -1)
                            : m_pDirectX->HasEffectPlayer() && m_pDirectX->LoadWave(strPath);
        } else if (m_pMedia) {
            bLoaded = m_pMedia->Open(nSlot, strPath);
        }
        m_bLoaded[static_cast<size_t>(nSlot)] = bLoaded ? 1 : 0;
        bAny = bAny || bLoaded;
    }
    return bAny;
}

void SoundSystem::PlayBGM(int nBGM, bool bResume)
{
    const int nPrev = m_nCurBGM;
    m_nCurBGM = 0;
    if (nBGM < 1 || nBGM > BGM_NUM || !IsLoaded(nBGM))
        return;
    if (m_pDirectX && m_pDirectX->HasMusicPlayer()) {
        m_nCurBGM = nBGM;
        // The music that was current starts from its beginning when it is
        // next resumed.
        if (!bResume)
            m_pDirectX->MarkRestart(nPrev - 1);
        if (!m_menu.bBGMChecked)
            return;
        if (bResume && nBGM == nPrev)
            m_pDirectX->ResumeMusic(nBGM - 1);
        else
            m_pDirectX->PlayMusic(nBGM - 1);
    } else if (m_pMedia) {
        m_nCurBGM = nBGM;
        if (!bResume)
            m_pMedia->Rewind(nBGM);
        if (m_menu.bBGMChecked)
            m_pMedia->Play(nBGM, true);
    }
}

void SoundSystem::StopBGM(bool bKeep)
{
    const int nCur = m_nCurBGM;
    if (m_nSoundStyle == kSoundDirectX) {
        // The current number stays, so switching music on resumes it.
        if (nCur > 0 && m_pDirectX && m_pDirectX->HasMusicPlayer())
            m_pDirectX->StopMusic();
        return;
    }
    if (!bKeep)
        m_nCurBGM = 0;
    if (m_pMedia && nCur > 0 && IsLoaded(nCur))
        m_pMedia->Stop(nCur);
}

void SoundSystem::PlaySE(int nSE)
{
    if (nSE < 1 || nSE > SE_NUM || !IsLoaded(kEffectSlot + nSE - 1))
        return;
    if (m_pDirectX && m_pDirectX->HasEffectPlayer()) {
        if (m_menu.bSEChecked)
            m_pDirectX->PlayEffect(nSE - 1);
    } else if (m_pMedia) {
        // Rewound even while effects are off.
        m_pMedia->Rewind(kEffectSlot + nSE - 1);
        if (m_menu.bSEChecked)
            m_pMedia->Play(kEffectSlot + nSE - 1, false);
    }
}

void SoundSystem::StopSE()
{
    if (m_pDirectX && m_pDirectX->HasEffectPlayer()) {
        m_pDirectX->StopAll();
    } else if (m_pMedia) {
        for (int i = 0; i < SE_NUM; ++i) {
            if (IsLoaded(kEffectSlot + i))
                m_pMedia->Stop(kEffectSlot + i);
        }
    }
}

void SoundSystem::mnuOptBGMClick()
{
    if (!m_menu.bBGMEnabled)
        return;
    if (m_menu.bBGMChecked) {
        m_menu.bBGMChecked = false;
        StopBGM(true);
        m_bMusic = 0;
    } else {
        m_menu.bBGMChecked = true;
        PlayBGM(m_nCurBGM, true);
        m_bMusic = 1;
    }
}

void SoundSystem::mnuOptSEClick()
{
    if (!m_menu.bSEEnabled)
        return;
    if (m_menu.bSEChecked) {
        m_menu.bSEChecked = false;
        StopSE();
        m_bSoundEffect = 0;
    } else {
        // No sound starts: the next explosion is the first one heard.
        m_menu.bSEChecked = true;
        m_bSoundEffect = 1;
    }
}

void SoundSystem::mpMidiBGMxxNotify()
{
    if (m_nCurBGM > 0 && m_menu.bBGMChecked)
        PlayBGM(m_nCurBGM, false);
}

} // namespace kov
