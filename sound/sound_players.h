#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sound/engine/c_dsound.h"
#include "sound/music/c_dmusic.h"

namespace kov {

// The two players, the same in both modes. Either is null when its
// Initialize failed. The music may render into the effect player's engine,
// so it goes first: members go in reverse.
struct SoundPlayers {
    std::unique_ptr<C_DSound> pEffects;
    std::unique_ptr<C_DMusic> pMusic;
};

// How the sound set-up makes its players for the sounds folder and the
// SoundFont that kov_snds.ini names; fnEnded runs on the GUI thread when a
// sound asked to report its end has played to it.
using MakeSoundPlayers = std::function<SoundPlayers(const std::string& strSoundsFolder,
                                                    const std::string& strSoundFont, GuiTask fnEnded)>;

// The real players, the music sharing the effect player's output. fnPost
// queues a task on the GUI thread from the players' own threads;
// strCacheFolder, when given, keeps the trimmed SoundFont between starts.
SoundPlayers OpenSoundPlayers(AudioOutput output, const std::string& strSoundsFolder,
                              const std::string& strSoundFont, GuiPoster fnPost, GuiTask fnEnded,
                              const std::string& strCacheFolder = {});

// The same on the sound card.
MakeSoundPlayers RealSoundPlayers(GuiPoster fnPost, const std::string& strCacheFolder = {});

} // namespace kov
