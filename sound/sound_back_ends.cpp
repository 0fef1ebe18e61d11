/*
 * Returns two factories, one for each sound mode, that construct their players on the sound device
 * only when called. Both keep their own copies of the poster and the cache folder, so they do not
 * depend on the arguments given here.
 */
#include "sound/sound_back_ends.h"

#include <utility>

#include "sound/directx_players.h"
#include "sound/media_players.h"

namespace kov {

SoundBackEnds RealSoundBackEnds(EndNotifier::Poster fnPost, const std::string& strCacheFolder)
{
    SoundBackEnds backEnds;
    backEnds.makeDirectX = [fnPost, strCacheFolder](const std::string& strSoundsFolder,
                                                    const std::string& strSoundFont) {
        return std::make_unique<DirectXPlayerPair>(strSoundsFolder, strSoundFont, AudioOutput::Device, fnPost,
                                                   strCacheFolder);
    };
    // This factory may take fnPost by move only because the one above has already copied it.
    backEnds.makeMedia = [fnPost = std::move(fnPost), strCacheFolder](const std::string& strSoundsFolder,
                                                                      const std::string& strSoundFont,
                                                                      EndNotifier::Task fnOnEnd) {
        return std::make_unique<MediaPlayerSet>(strSoundsFolder, strSoundFont, AudioOutput::Device, fnPost,
                                                std::move(fnOnEnd), strCacheFolder);
    };
    return backEnds;
}

} // namespace kov
