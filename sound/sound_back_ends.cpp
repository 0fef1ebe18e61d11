#include "sound/sound_back_ends.h"

#include <utility>

#include "sound/directx_players.h"
#include "sound/media_players.h"

namespace kov {

SoundBackEnds RealSoundBackEnds(EndNotifier::Poster fnPost)
{
    SoundBackEnds backEnds;
    backEnds.makeDirectX = [fnPost](const std::string& strSoundsFolder, const std::string& strSoundFont) {
        return std::make_unique<DirectXPlayerPair>(strSoundsFolder, strSoundFont, AudioOutput::Device, fnPost);
    };
    backEnds.makeMedia = [fnPost = std::move(fnPost)](const std::string& strSoundsFolder,
                                                      const std::string& strSoundFont, EndNotifier::Task fnOnEnd) {
        return std::make_unique<MediaPlayerSet>(strSoundsFolder, strSoundFont, AudioOutput::Device, fnPost,
                                                std::move(fnOnEnd));
    };
    return backEnds;
}

} // namespace kov
