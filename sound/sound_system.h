#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "game/prompter.h"
#include "game/sound_cues.h"
#include "sound/sound_config.h"
#include "sound/sound_players.h"

namespace kov {

// The Sound menu as the cues see it; the main window mirrors it to its
// actions mnuOption, mnuOptBGM and mnuOptSE after set-up and each click.
struct SoundMenu {
    bool bOptionEnabled = true;
    bool bBGMEnabled = true;
    bool bBGMChecked = false;
    bool bSEEnabled = true;
    bool bSEChecked = false;
};

// The sound of the main window: the mode read from kov_snds.ini, the
// loaded slots, the current music, the Sound menu and the game's cues.
class SoundSystem : public SoundCues {
public:
    // bMusic and bSoundEffect are the two switch bytes of the settings
    // block; set-up reads them, the menu handlers write them.
    SoundSystem(std::uint8_t& bMusic, std::uint8_t& bSoundEffect, MakeSoundPlayers fnMakePlayers);
    ~SoundSystem() override = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Called on the GUI thread when the music's instruments turn out to be
    // missing after set-up: the menu has changed, and bGoOn is false when
    // the player answered No to the warning asked then.
    using LateFailure = std::function<void(bool bGoOn)>;

    // The start-up step: strProgramFolder without a trailing slash. False
    // when the player answered No to the warning, and the game must end
    // with kTextGameCouldNotStart. The music's SoundFont may still be
    // loading when it returns; fnLate hears if it fails.
    bool SetUp(const std::string& strProgramFolder, Prompter& prompter, LateFailure fnLate = {});

    void PlayBGM(int nBGM, bool bResume) override;
    void StopBGM(bool bKeep) override;
    void PlaySE(int nSE) override;
    void StopSE() override;

    void mnuOptBGMClick();
    void mnuOptSEClick();
    void mpMidiBGMxxNotify();

    const SoundMenu& Menu() const { return m_menu; }
    bool IsLoaded(int nSlot) const { return m_bLoaded.at(static_cast<size_t>(nSlot)); }

private:
    static constexpr int kEffectSlot = 0; // then music 1 to 4 in slots 1 to 4

    // True when any loaded.
    bool LoadSlots(int nFirst, std::span<const std::string> names, const std::string& strFolder, bool bMidi);
    // The warning, asked at most once; false when answered No.
    bool WarnIfIncomplete();
    void MusicLost();

    std::uint8_t& m_bMusic;
    std::uint8_t& m_bSoundEffect;
    MakeSoundPlayers m_fnMakePlayers;
    int m_nSoundStyle = kSoundSilent;
    int m_nCurBGM = 0;
    std::array<bool, SE_NUM + BGM_NUM> m_bLoaded{};
    SoundPlayers m_players;
    SoundMenu m_menu;
    Prompter* m_pPrompter = nullptr;
    LateFailure m_fnLate;
    bool m_bWarned = false;
    // End reports are queued on the event loop; one that arrives after we
    // are gone finds this expired.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

} // namespace kov
