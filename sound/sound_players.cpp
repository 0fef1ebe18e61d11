/*
 * Creates the effect and music players and initialises each, dropping one that fails while still
 * returning the other. Effects come first because the music player is handed their pointer, which
 * is null if they failed.
 */
#include "sound/sound_players.h"

#include <utility>

namespace kov {

SoundPlayers OpenSoundPlayers(AudioOutput output, const std::string& strSoundsFolder,
                              const std::string& strSoundFont, GuiPoster fnPost, GuiTask fnEnded,
                              const std::string& strCacheFolder)
{
    SoundPlayers players{std::make_unique<C_DSound>(), std::make_unique<C_DMusic>()};
    // The callback copies fnPost, so it has to be built before the call below moves the poster
    // away. It posts fnEnded rather than running it directly.
    if (!players.pEffects->Initialize(output, [fnPost, fnEnded] { fnPost(fnEnded); }))
        players.pEffects.reset();
    if (!players.pMusic->Initialize(players.pEffects.get(), strSoundsFolder, strSoundFont, std::move(fnPost),
                                    strCacheFolder))
        players.pMusic.reset();
    return players;
}

MakeSoundPlayers RealSoundPlayers(GuiPoster fnPost, const std::string& strCacheFolder)
{
    return [fnPost, strCacheFolder](const std::string& strSoundsFolder, const std::string& strSoundFont,
                                    GuiTask fnEnded) {
        return OpenSoundPlayers(AudioOutput::Device, strSoundsFolder, strSoundFont, fnPost, std::move(fnEnded),
                                strCacheFolder);
    };
}

} // namespace kov
